#pragma once

#include "word_search_dialog.h"

// The lookup dialog that wraps a screen's statement: search by column, operator and case
// option, order by title clicks, and accept at once a search that finds exactly one row.
// ROWID is neither shown nor offered for searching.
class TF_PesquisaGlobal5 : public lookup::WrappedLookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(db::Connection& connection, QWidget* parent = nullptr);

    // The value of field `ResultField` (1-based) of the chosen row, null when cancelled.
    // `OrderField`, when given, orders the first display.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);
    void B_LocalizaClick();
    void Word_SearchChange();

    TDBGrid* DBGrid1;
    TSpeedButton* B_Localiza;
    TSpeedButton* B_Tabela;

protected:
    QAbstractButton* searchButton() const override { return B_Localiza; }
    void runSearch() override { B_LocalizaClick(); }
    bool showsRowid() const override { return false; }
    void retranslateUi() override;
};
