/*
 * Builds the lookup dialog whose search button sits in the search row, between the word box and
 * the case options. Opening goes through WrappedLookupDialog::openWrapped with no order field.
 * Clicking the button, pressing Enter in the word box and F3 all reach B_PesquisaClick. That runs
 * searchQuery, which adds the current search condition to the query's statement and reopens it.
 * The results are left on screen whatever their count.
 */
#include "tf_pesquisa_global2.h"

#include "ui/error_guard.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(db::Connection& connection, QWidget* parent)
    : WrappedLookupDialog(connection, new TDBGrid,
                          {lookup::kContaining, lookup::kStartingWith, lookup::kEndingWith,
                           QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                           QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")},
                          parent),
      DBGrid1(static_cast<TDBGrid*>(grid())), B_Pesquisa(new QPushButton(Panel1)) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // Enter belongs to the key rules, not to a default button.
    B_Pesquisa->setAutoDefault(false);
    Panel1->setFixedHeight(51);
    // Passing the button puts it in the panel's row, right after the word box and before the case
    // options.
    layOutSearchRow(B_Pesquisa);
    connect(B_Pesquisa, &QPushButton::clicked, this, ui::guard([this] { B_PesquisaClick(); }));
    sortOnTitleClicks();
    // Sets this class's button text and, through WordSearchDialog, the texts shared by every
    // lookup dialog.
    TF_PesquisaGlobal2::retranslateUi();
}

QAbstractButton* TF_PesquisaGlobal2::searchButton() const {
    return B_Pesquisa;
}

void TF_PesquisaGlobal2::retranslateUi() {
    WordSearchDialog::retranslateUi();
    B_Pesquisa->setText(tr("&Pesquisar"));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style) {
    // An empty order field is passed, unlike TF_PesquisaGlobal5::Open, which forwards its
    // caller's.
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    // Unlike TF_PesquisaGlobal5, a single match is not accepted on its own; the user still picks
    // the row.
    searchQuery();
}
