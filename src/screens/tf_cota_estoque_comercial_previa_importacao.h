#pragma once

#include "engine/quota_import_check.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// The rows of a checked workbook that are refused or written with a warning.
class ImportProblemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImportProblemsModel(const quota::ImportCheck& check, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<quota::ImportEntry> problems_;
};

// What an import is about to do, before it writes: how many rows are written, written with a
// warning and refused, and the refused and warned rows with the reason. Confirm writes the
// accepted rows; cancel writes nothing.
class TF_CotaEstoqueComercialPreviaImportacao : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPreviaImportacao(const quota::ImportCheck& check, QWidget* parent);

    QLabel* lblResumo;
    QTableView* grdProblemas;
    QPushButton* btnConfirmar;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    const quota::ImportCheck& check_;
    ImportProblemsModel model_;
};
