#pragma once

#include "db/dataset.h"
#include "db/query.h"
#include "tf_global_form5.h"
#include "ui/data_grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <vector>

// The "Filtro" window: the user composes a filter of a list screen as rows of criteria
// (connector, field, operator, values). On OK the rows become the list statement's WHERE
// block; the statement is tried on the server without fetching rows, and only a statement the
// server accepts replaces the list query's.
//
// The list screen fills Q_Criterio (open) before Filtro and reads it back when OK is set.
class TF_FiltroGlobal2 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);

    // Shows the window modally on the list query (open, with its field list) and, on OK,
    // rewrites its WHERE block and reopens it. A value of a date field that is not a date is
    // reported and ends the call with a silent abort.
    void Filtro(db::Query& MTable);

    void Q_CriterioAfterInsert();
    void DBComboBox2Change();
    void DBEdit1Click();
    void DBEdit2Click();
    void B_OK1Click();
    void B_Cancela1Click();

    // The last Filtro changed the list query.
    bool OK = false;

    // The criteria: an in-memory table of five text columns, CONECTOR, CAMPO, OPERADOR,
    // VALOR1 and VALOR2. Rows are added, changed and deleted in memory only and never written
    // to the database, so it needs neither a statement nor update statements.
    db::Dataset Q_Criterio;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Label5;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QFrame* DBNavigator1;
    QToolButton* DBNavigator1Insert;
    QToolButton* DBNavigator1Delete;
    // The criteria rows; the controls below edit the current one.
    ui::DataGrid* DBCtrlGrid1;
    QComboBox* DBComboBox3;
    QComboBox* DBComboBox1;
    QComboBox* DBComboBox2;
    QLineEdit* DBEdit1;
    QLineEdit* DBEdit2;

protected:
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildRowEditors();
    void bindCriteria();
    // Shows the current criteria row in the row's controls.
    void showCurrentRow();
    // Writes a control's value into the current row, editing it when it is only browsed.
    void writeField(const char* fieldName, const QString& value);
    QString currentText(const char* fieldName) const;
    void applyFilter(db::Query& MTable);
    bool TestaCriterio(db::Query& QryTeste);
    void bindParameters(db::Query& query) const;
    void postPendingRow();

    // The list query's parameter values, by position, while Filtro runs.
    std::vector<db::ParamValue> ParametersValues;
    // The name of the list query's first field.
    QString CampoDefault;
    bool showingRow_ = false;
};
