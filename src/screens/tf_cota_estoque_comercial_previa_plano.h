#pragma once

#include "engine/quota_plan.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// The quotas of a copy or a split: product, region or sector, the quota now and after, what
// is sold and reserved, and whether the new quota falls below it.
class QuotaPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Code,
        Product,
        Part,
        Now,
        After,
        WeightAfter,
        SoldAndReserved,
        PeriodSales,
        Warning,
        ColumnCount
    };

    explicit QuotaPlanModel(const quota::QuotaPlan& plan, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const quota::QuotaPlan& plan_;
};

// What a copy or a split would write, shown before anything is written: confirm writes it
// all at once, cancel writes nothing.
class TF_CotaEstoqueComercialPreviaPlano : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPreviaPlano(const quota::QuotaPlan& plan, const QString& title, QWidget* parent);

    QLabel* lblResumo;
    QTableView* grdPlano;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    const quota::QuotaPlan& plan_;
    QString title_;
    QuotaPlanModel model_;
};
