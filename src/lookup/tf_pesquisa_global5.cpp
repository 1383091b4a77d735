/*
 * Builds the lookup dialog that searches from a toolbar button instead of a button in the search
 * row, and opens through WrappedLookupDialog::openWrapped with the caller's order field. The
 * Localizar button is enabled only while the word box holds text. A search that finds exactly one
 * row clicks OK, so openWrapped returns that row's field at once. Otherwise the cursor moves to
 * the first row.
 */
#include "tf_pesquisa_global5.h"

#include "ui/error_guard.h"

TF_PesquisaGlobal5::TF_PesquisaGlobal5(db::Connection& connection, QWidget* parent)
    : WrappedLookupDialog(connection, new TDBGrid,
                          {lookup::kStartingWith, lookup::kEndingWith, lookup::kContaining,
                           QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                           QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")},
                          parent),
      DBGrid1(static_cast<TDBGrid*>(grid())),
      B_Localiza(new TSpeedButton(ToolBar1, QStringLiteral("B_Localiza"), 65)),
      B_Tabela(new TSpeedButton(ToolBar1, QStringLiteral("B_Tabela"), 65)) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Panel1->setFixedHeight(54);
    // Null: the search row gets no button, because searching goes through the toolbar's
    // B_Localiza.
    layOutSearchRow(nullptr);
    addToolButton(B_Localiza);
    addToolButton(B_Tabela);
    B_Tabela->hide();
    // The word box starts empty, so the button starts disabled; Word_SearchChange enables it on
    // the first typed character.
    B_Localiza->setEnabled(false);
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard([this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, ui::guard([this] { Word_SearchChange(); }));
    sortOnTitleClicks();
    TF_PesquisaGlobal5::retranslateUi();
}

void TF_PesquisaGlobal5::retranslateUi() {
    WordSearchDialog::retranslateUi();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField) {
    return openWrapped(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// B_OK is clicked only when the reopened query has one row; e.g. a search that finds 1 row closes
// the dialog with that row current. Several rows put the cursor on the first one so OK takes the
// top row, and no rows leaves the query as it is.
void TF_PesquisaGlobal5::B_LocalizaClick() {
    searchQuery();
    if (Query.recordCount() == 1)
        B_OK->click();
    else if (!Query.isEmpty())
        Query.first();
}
