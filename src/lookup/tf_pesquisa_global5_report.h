#pragma once

#include "db/update_sql.h"
#include "word_search_dialog.h"

#include <QCheckBox>
#include <optional>

// What a caller asks of TF_PesquisaGlobal5Report; it goes back to these values after every
// use, so a caller sets it before every Open.
struct TParametrosPesquisa {
    QString Sql;
    // Among the data fields, counted from 1: the field whose values Open returns.
    QVariant ResultField = 1;
    // 1-based entries of the field and operator lists chosen at start.
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    // The field holding 1 for an active record and 0 for an inactive one; empty for none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    // Rows are ticked in a first numeric column named SEL (1 ticked, 0 not).
    bool utilizaMultiplasSelecao = false;
};

// The lookup dialog for report filters: it searches the caller's statement like
// TF_PesquisaGlobal5, restricts it to active or inactive records when the statement has
// an active flag, and in multiple selection returns the values of every ticked row. Ticks
// live in the query's cache only: nothing is written to the database.
class TF_PesquisaGlobal5Report : public lookup::WordSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(db::Connection& connection, QWidget* parent = nullptr);

    // The values, as text, of the returned field of the chosen rows; none when the user
    // cancels or the statement fails (the failure is not shown).
    std::optional<QStringList> Open();
    void B_LocalizaClick();
    void Word_SearchChange();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // The text colour of the row at a query position: red for a record that is not active
    // while the active filter is shown, black otherwise (a selected row is drawn white on
    // dark blue by the grid's palette).
    QColor cxGrid1DBTableView1CustomDrawCell(int position) const;

    TParametrosPesquisa parametrosPesquisa;

    ui::DataGrid* cxGrid1;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Tabela;
    QFrame* Panel3;
    QFrame* Panel4;
    QFrame* Panel5;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    TSpeedButton* b_SelecionarTodos;
    TSpeedButton* b_DesmarcarTodos;
    TSpeedButton* b_InverterSelecao;
    db::UpdateSql UPD_Query;

    // The view's columns: the tick, nine data columns, and the hidden active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;

protected:
    QAbstractButton* searchButton() const override { return B_Localiza; }
    void runSearch() override { B_LocalizaClick(); }
    void FormShow() override;
    void gridDoubleClicked() override;
    void done(int result) override;
    void retranslateUi() override;

private:
    void LimpaParametros();
    // The caller's statement with the markers, opened.
    void MontaConsulta();
    std::optional<QStringList> chooseRows();
    // Binds the view's columns to the query's fields and fills the field list.
    void bindFields(bool multiple);
    QStringList chosenValues(bool multiple);
    // Runs the search; false when it was refused.
    bool searchRows();
    // Sets SEL of every row, in the grid's order, to tick(its value).
    void markRows(const std::function<int(qint64 tick)>& tick);
    bool activeFilterShown() const { return !pnlAtivo->isHidden(); }

    QList<ui::GridColumn> columns_;
};
