#pragma once

#include "lookup_dialog.h"
#include "lookup_statement.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

enum pgStyle { pgSingle, pgWordSearch };

namespace lookup {

// A lookup dialog that searches its statement by column, operator and case option: the
// search panel, the search line it puts into the statement, and the title clicks that
// order the rows by a column while keeping the search.
class WordSearchDialog : public LookupDialog {
    Q_OBJECT
public:
    // `operators`: the operator list in the order the dialog offers it.
    WordSearchDialog(db::Connection& connection, ui::DataGrid* grid, const QStringList& operators,
                     QWidget* parent = nullptr);

    QString Predicado(const QString& operador, const QString& valor) const;
    void Pesquisar1Click();
    void Localizar1Click();
    void DBGrid1TitleClick(int column);

    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu2;
    TMenuItem* Localizar1;
    // 1 while the search panel is offered.
    int Tag = 0;

protected:
    // The search button, shown while the search panel is offered.
    virtual QAbstractButton* searchButton() const = 0;
    // The search itself, which F3 and Enter in the search text run whether or not the
    // search button is enabled: an emptied text searches again and brings every row back.
    virtual void runSearch() = 0;
    // The lines with the search line of the field, operator, case option and text shown.
    QStringList withSearchOf(const QStringList& lines) const;
    // Puts the search line into the query's statement and reopens the query.
    void searchQuery();
    // The operator chosen in the operator list, as the statement knows it.
    QString chosenOperator() const;
    // Title clicks order the rows by the clicked column.
    void sortOnTitleClicks();
    // The search controls in one row, with `searchButtonInPanel` after the search text when
    // the dialog has one there.
    void layOutSearchRow(QWidget* searchButtonInPanel);

    void FormShow() override;
    bool enterPressed(QObject* watched) override;
    void retranslateUi() override;

private:
    CaseOption caseOption() const;
};

// A lookup dialog over a statement it wraps for searching: TF_PesquisaGlobal5 and
// TF_PesquisaGlobal2 differ only in what they show of ROWID, where their search button is
// and whether one matching row is accepted at once.
class WrappedLookupDialog : public WordSearchDialog {
    Q_OBJECT
public:
    WrappedLookupDialog(db::Connection& connection, ui::DataGrid* grid, const QStringList& operators,
                        QWidget* parent = nullptr);

protected:
    // The value of field number `ResultField` (1-based) of the row the user accepts; null
    // when cancelled. Database errors go to the caller.
    QVariant openWrapped(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                         pgStyle Style, const QString& OrderField);
    // Whether ROWID is shown in the grid and offered in the field list.
    virtual bool showsRowid() const = 0;
    void QueryAfterOpen();
};

} // namespace lookup
