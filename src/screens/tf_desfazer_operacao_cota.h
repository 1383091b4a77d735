#pragma once

#include "engine/quota_operations.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <vector>

// The quotas an undo takes back: date, product, region or sector, the quota now, the one it
// goes back to, the one the operation wrote, and what happens to it; conflicts in red.
class UndoPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Code, Product, Part, Now, Before, Written, State, ColumnCount };

    explicit UndoPreviewModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setItems(std::vector<quota::UndoItem> items);
    const std::vector<quota::UndoItem>& items() const { return items_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<quota::UndoItem> items_;
};

// The preview of an undo, shown before anything is written: every quota going back to its
// value before the operation, the conflicts (quotas changed since) marked and left as they
// are unless "Incluir conflitos" is ticked, which asks the preview again. Confirm undoes; cancel
// writes nothing.
class TF_DesfazerOperacaoCota : public QDialog {
    Q_OBJECT
public:
    // preview: what the undo would write, with or without the conflicts; it writes nothing.
    using Preview = std::function<std::vector<quota::UndoItem>(bool includeConflicts)>;
    TF_DesfazerOperacaoCota(const QString& operation, Preview preview, QWidget* parent);

    bool includeConflicts() const { return chkIncluirConflitos->isChecked(); }

    QLabel* lblResumo;
    QCheckBox* chkIncluirConflitos;
    QTableView* grdItens;
    QPushButton* btnDesfazer;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void chkIncluirConflitosClick();
    void retranslateUi();

    QString operation_;
    Preview preview_;
    UndoPreviewModel model_;
};
