#pragma once

#include "db/dataset.h"
#include "db/dataset_listener.h"

#include <QLineEdit>
#include <functional>

// A single-line edit bound to one field of a dataset. It shows the current row's value,
// puts the dataset into edit when the user types, and on losing focus writes its text into
// the field and then runs its exit handler. The detail base recognises it (and classes
// derived from it) before a save: see TF_DetailGrid5::ExecutaOnExit.
class TDBEdit : public QLineEdit, private db::DatasetListener {
    Q_OBJECT
public:
    TDBEdit(QWidget* parent, const QString& name);
    ~TDBEdit() override;

    void setDataField(db::Dataset* dataset, const QString& fieldName);
    db::Dataset* dataset() const { return dataset_; }
    const QString& dataField() const { return fieldName_; }

    // Writes the typed text into the field when it differs from what the field holds.
    // Numbers are read with the workstation's separators, dates as dd/mm/yyyy; text that
    // is not a valid value of the field's kind raises an error and leaves the field alone.
    void updateRecord();

    // Run after the text was written on leaving the edit for another control of its window,
    // with the edit as sender.
    std::function<void(QObject* sender)> OnExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFieldValue();
    void datasetReset() override { showFieldValue(); }
    void rowAboutToBeInserted(int) override {}
    void rowInserted(int) override { showFieldValue(); }
    void rowAboutToBeRemoved(int) override {}
    void rowRemoved(int) override { showFieldValue(); }
    void rowChanged(int) override { showFieldValue(); }
    void currentChanged(int) override { showFieldValue(); }
    void stateChanged() override { showFieldValue(); }
    void datasetDestroyed() override { dataset_ = nullptr; }

    db::Dataset* dataset_ = nullptr;
    QString fieldName_;
    bool typed_ = false;
};
