/*
 * Provides the search machinery shared by the lookup dialogs, plus the wrapped variant that opens
 * a screen's statement. WordSearchDialog builds the search panel with its field list, operator
 * list, word box and case options, and the Localizar popup. It turns the panel's choices into a
 * condition placed in the statement's search line. Subclasses decide through runSearch what a
 * search does and through searchButton where it lives. WrappedLookupDialog::openWrapped loads the
 * statement and fills the field list before exec, because searches and title clicks build on
 * Query.sql().
 */
#include "word_search_dialog.h"

#include "framework/statement_markers.h"
#include "ui/error_guard.h"
#include "ui/wait_cursor.h"

#include <QHBoxLayout>
#include <QHeaderView>

namespace lookup {

namespace {

bool isRowid(const QString& fieldName) {
    // The comparison ignores case, so rowid and RowId match too.
    return fieldName.toUpper() == QStringLiteral("ROWID");
}

} // namespace

WordSearchDialog::WordSearchDialog(db::Connection& connection, ui::DataGrid* grid,
                                   const QStringList& operators, QWidget* parent)
    : LookupDialog(connection, grid, parent), Panel1(new QFrame(content())), ComboBox1(new QComboBox(Panel1)),
      ComboBox2(new QComboBox(Panel1)), Word_Search(new QLineEdit(Panel1)),
      RadioMaiuscula(new QRadioButton(Panel1)), RadioMinuscula(new QRadioButton(Panel1)),
      RadioIdentico(new QRadioButton(Panel1)), PopupMenu2(new QMenu(this)),
      Localizar1(new TMenuItem(PopupMenu2, QStringLiteral("Localizar1"))) {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // Upper-case comparison is the default case option.
    RadioMaiuscula->setChecked(true);
    // The entries show translated words; their data is the operator the statement knows.
    for (const QString& operador : operators)
        ComboBox2->addItem(operador, operador);
    // Index 0 puts the search panel above the grid.
    contentLayout()->insertWidget(0, Panel1);

    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(Localizar1);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
    connect(Localizar1, &QAction::triggered, this, ui::guard([this] { Localizar1Click(); }));

    // F3 and Esc act anywhere in the window.
    addAction(Pesquisar1);
    addAction(Cancela1);
    connect(Pesquisar1, &QAction::triggered, this, ui::guard([this] { Pesquisar1Click(); }));
    // A right click elsewhere in the window opens LookupDialog's PopupMenu1; the word box has its
    // own PopupMenu2.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    WordSearchDialog::retranslateUi();
}

// Order in the row: field, operator, word, then the optional button, then the three case options.
// Null leaves the button out.
void WordSearchDialog::layOutSearchRow(QWidget* searchButtonInPanel) {
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 4, 6, 4);
    for (QWidget* control : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, Word_Search})
        row->addWidget(control);
    if (searchButtonInPanel)
        row->addWidget(searchButtonInPanel);
    for (QWidget* control : std::initializer_list<QWidget*>{RadioMaiuscula, RadioMinuscula, RadioIdentico})
        row->addWidget(control);
}

void WordSearchDialog::retranslateUi() {
    LookupDialog::retranslateUi();
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    // Works from the item data, so the lookup still holds after a language change. Operators other
    // than the three word matches keep their symbol as their text.
    for (int entry = 0; entry < ComboBox2->count(); ++entry) {
        const QString operador = ComboBox2->itemData(entry).toString();
        QString caption = operador;
        if (operador == kStartingWith)
            caption = tr("Iniciado");
        else if (operador == kEndingWith)
            caption = tr("Finalizado");
        else if (operador == kContaining)
            caption = tr("Contendo");
        ComboBox2->setItemText(entry, caption);
    }
}

QString WordSearchDialog::Predicado(const QString& operador, const QString& valor) const {
    return predicate(operador, valor);
}

QString WordSearchDialog::chosenOperator() const {
    return ComboBox2->currentData().toString();
}

CaseOption WordSearchDialog::caseOption() const {
    if (RadioMinuscula->isChecked())
        return CaseOption::Lower;
    if (RadioIdentico->isChecked())
        return CaseOption::Identical;
    return CaseOption::Upper;
}

QStringList WordSearchDialog::withSearchOf(const QStringList& lines) const {
    const QString operador = chosenOperator();
    // The field is taken from the list's text, so removed entries such as ROWID, SEL or the active
    // flag can never be searched. The same case option shapes both the column expression and the
    // searched value.
    const QString condition = columnExpression(ComboBox1->currentText(), caseOption(), operador) + u' ' +
                              Predicado(operador, searchValue(Word_Search->text(), caseOption()));
    return withSearchLine(lines, condition);
}

void WordSearchDialog::searchQuery() {
    ui::WaitCursor wait;
    // Builds on the current statement, so an order set by a title click is kept.
    const QStringList lines = withSearchOf(Query.sql());
    Query.close();
    Query.setSql(lines);
    Query.open();
}

void WordSearchDialog::Pesquisar1Click() {
    runSearch();
}

void WordSearchDialog::Localizar1Click() {
    runSearch();
    // Focus moves to the grid so that Enter next goes to OK1Click and accepts the current row.
    grid()->view()->setFocus();
}

void WordSearchDialog::sortOnTitleClicks() {
    // The lambda calls ui::guarded itself, because sectionClicked carries the column argument.
    connect(grid()->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ui::guarded([this, column] { DBGrid1TitleClick(column); }); });
}

void WordSearchDialog::DBGrid1TitleClick(int column) {
    ui::WaitCursor wait;
    // The field comes from the clicked model column's binding, not from the header text.
    const QStringList lines =
        framework::orderedByField(Query.sql(), grid()->model()->column(column).fieldName);
    Query.close();
    Query.setSql(lines);
    Query.open();
}

void WordSearchDialog::FormShow() {
    // Tag 1 means the search panel is in use, so the word box gets the focus; otherwise the grid
    // does.
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grid()->view()->setFocus();
    }
}

// Enter in the word box searches, anywhere else it accepts; returning true marks the key as
// handled.
bool WordSearchDialog::enterPressed(QObject* watched) {
    if (watched == Word_Search)
        Localizar1Click();
    else
        OK1Click();
    return true;
}

WrappedLookupDialog::WrappedLookupDialog(db::Connection& connection, ui::DataGrid* grid,
                                         const QStringList& operators, QWidget* parent)
    : WordSearchDialog(connection, grid, operators, parent) {
    // Every open, including those made by searches and title clicks, applies the field visibility
    // again.
    Query.afterOpen = [this](db::Dataset&) { QueryAfterOpen(); };
}

QVariant WrappedLookupDialog::openWrapped(const QString& SQL, int ResultField, int DefaultField,
                                          int DefaultOperator, pgStyle Style, const QString& OrderField) {
    QueryCloser closer(Query);
    Query.close();
    Query.setSql(wrappedStatement(SQL, OrderField));
    Query.open();
    const bool wordSearch = Style == pgWordSearch;
    // Any style other than pgWordSearch hides the panel and the button and disables F3, leaving
    // the grid alone.
    searchButton()->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        ComboBox1->clear();
        for (int field = 0; field < Query.fieldCount(); ++field)
            ComboBox1->addItem(Query.field(field).name());
        // The default is chosen on the full list, before ROWID leaves it.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // With ROWID, ID, NOME and DefaultField 2, ID is chosen and stays chosen after ROWID is
        // removed.
        for (int entry = ComboBox1->count() - 1; !showsRowid() && entry >= 0; --entry) {
            if (isRowid(ComboBox1->itemText(entry))) {
                ComboBox1->removeItem(entry);
                break;
            }
        }
        // Operators are never removed, so this index is taken as given; 0 leaves none chosen.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    Tag = wordSearch ? 1 : 0;
    if (exec() != QDialog::Accepted)
        return {};
    // ResultField counts from 1: 1 returns field 0 of the row current at OK. Hidden ROWID still
    // counts, since the query keeps it.
    return Query.field(ResultField - 1).value();
}

void WrappedLookupDialog::QueryAfterOpen() {
    // The ROWID column is hidden unless the subclass shows it; other fields are kept.
    showQueryFields([this](const QString& fieldName) { return !showsRowid() && isRowid(fieldName); });
}

} // namespace lookup
