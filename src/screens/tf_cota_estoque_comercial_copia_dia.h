#pragma once

#include "engine/quota_day.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <utility>
#include <vector>

// The choices of a copy into the open day: the day copied (the previous one proposed), all
// products or one line, and the percentage the quantities are scaled by.
class TF_CotaEstoqueComercialCopiaDia : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialCopiaDia(const std::vector<quota::SourceDay>& days,
                                    const std::optional<quota::SourceDay>& proposed,
                                    const std::vector<std::pair<int, QString>>& lines, int chosenLine,
                                    QWidget* parent);

    quota::CopyOptions options() const;

    QLabel* lblDiaOrigem;
    QComboBox* cmbDiaOrigem;
    QRadioButton* rbTodosProdutos;
    QRadioButton* rbLinha;
    QComboBox* cmbLinha;
    QLabel* lblPercentual;
    QSpinBox* edtPercentual;
    QPushButton* btnVisualizar;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};
