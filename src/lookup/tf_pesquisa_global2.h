#pragma once

#include "word_search_dialog.h"

#include <QPushButton>

// The lookup dialog that wraps a screen's statement and searches it like
// TF_PesquisaGlobal5, with its search button on the search panel; every search is shown,
// however many rows it finds, and ROWID is shown and offered like any field.
class TF_PesquisaGlobal2 : public lookup::WrappedLookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(db::Connection& connection, QWidget* parent = nullptr);

    // The value of field `ResultField` (1-based) of the chosen row, null when cancelled.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    void B_PesquisaClick();

    TDBGrid* DBGrid1;
    QPushButton* B_Pesquisa;

protected:
    QAbstractButton* searchButton() const override;
    void runSearch() override { B_PesquisaClick(); }
    bool showsRowid() const override { return true; }
    void retranslateUi() override;
};
