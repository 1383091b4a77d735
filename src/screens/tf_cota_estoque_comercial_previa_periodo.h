#pragma once

#include "engine/quota_period.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// The quotas a plan of a period would change: date, product, region or sector, the quota now
// and after, what is sold and reserved, and whether the new quota falls below it.
class PeriodPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Code, Product, Part, Now, After, SoldAndReserved, Warning, ColumnCount };

    PeriodPlanModel(const quota::QuotaPeriod& period, const quota::PeriodPlan& plan,
                    QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const quota::QuotaPeriod& period_;
    const quota::PeriodPlan& plan_;
};

// What a plan of the period would write, shown before anything is written: Gravar writes it
// all in one transaction, Cancelar writes nothing.
class TF_CotaEstoqueComercialPreviaPeriodo : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPreviaPeriodo(const quota::QuotaPeriod& period, const quota::PeriodPlan& plan,
                                         const QString& title, QWidget* parent);

    QLabel* lblResumo;
    QTableView* grdPlano;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    const quota::PeriodPlan& plan_;
    QString title_;
    PeriodPlanModel model_;
};
