#pragma once

#include "tf_entry_grid5.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

// A list by company and period: the company combo, the two dates of the period and the
// list grid, which descendants bind.
class TCF_Disponibilidade : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TCF_Disponibilidade(db::Connection& connection, QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* Label1;
    QComboBox* DBLookupComboBox1;
    QLabel* Label2;
    QDateEdit* DataInicial;
    QDateEdit* DataFinal;
    QLabel* A_ImportDataFlex;
    TSpeedButton* B_ImportDataFlex;
    TDBGrid* DBGrid1;

protected:
    void retranslateUi() override;
};
