#pragma once

#include "engine/quota_day_hooks.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

// The quotas another user stored after this screen read them, met while saving: for each,
// what was read, what is stored now and by whom, and what was typed, with the choice to keep
// the typed value or take the stored one. The save goes on with the choices once confirmed;
// closing the window keeps every stored value.
class TF_CotaEstoqueComercialConflitos : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialConflitos(const std::vector<quota::QuotaConflict>& conflicts, QWidget* parent);

    // The choice made for each conflict, in their order.
    std::vector<quota::ConflictChoice> choices() const;
    void keepAllTyped(bool keep);

    QLabel* lblResumo;
    QTableWidget* grdConflitos;
    QPushButton* btnManterDigitados;
    QPushButton* btnUsarGravados;
    QPushButton* btnContinuar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void fillRows();

    const std::vector<quota::QuotaConflict>& conflicts_;
};
