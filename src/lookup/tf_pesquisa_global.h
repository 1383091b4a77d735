#pragma once

#include "lookup_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The lookup dialog over a statement the calling screen puts into Query. The statement
// filters by a text parameter named WordSearch (compared with upper-cased text), which the
// search panel fills; title clicks order the rows, alternating ascending and descending.
// Accepting a row keeps all its fields for GetResults.
class TF_PesquisaGlobal : public lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(db::Connection& connection, QWidget* parent = nullptr);

    // The value of field `ResultField` (1-based) of the chosen row, null when cancelled;
    // a cancel leaves the results of the last accepted row as they were.
    QVariant Open();
    // Field `index` (1-based) of the last accepted row.
    QVariant GetResults(int index) const;
    void B_PesquisaClick();
    void Pesquisar1Click();
    void Pesquisar2Click();
    void DBGrid1TitleClick(int column);

    // 1-based number of the field Open returns.
    int ResultField = 1;
    // Whether the search panel is offered.
    bool WordSearch = false;

    TDBGrid* DBGrid1;
    QFrame* Panel1;
    QPushButton* B_Pesquisa;
    QLabel* Label1;
    QLineEdit* Word_Search;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QMenu* PopupMenu2;
    TMenuItem* Pesquisar2;

protected:
    void FormShow() override;
    bool enterPressed(QObject* watched) override;
    void retranslateUi() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // WordSearch from the search text, upper-cased and trimmed, as the search mode says.
    void setSearchParameter();

    QVariantList Results;
};

// Orders the rows of a grid over a query by the clicked column: the query's ordering is
// replaced, its filter and parameters kept, and clicks on the same column alternate
// ascending and descending. A statement the server refuses shows "Erro no filtro!" and
// the previous statement comes back.
void OrdenaColunaGrid(ui::DataGrid& grid, int column);
