/*
 * A lookup dialog whose grid shows the statement the caller put in Query, with an optional search
 * panel above the grid. FormShow shows or hides the panel according to WordSearch, sets the
 * WordSearch parameter and reopens the query. Each open rebuilds the grid columns from the query's
 * fields through afterOpen. Open runs the dialog modally; on accept it returns one field of the
 * current row and keeps all the fields for GetResults. OrdenaColunaGrid, run on header clicks,
 * rewrites the query text to sort, falling back to the earlier text if the server refuses it.
 */
#include "tf_pesquisa_global.h"

#include "db/database_error.h"
#include "lookup_statement.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"
#include "ui/wait_cursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>

TF_PesquisaGlobal::TF_PesquisaGlobal(db::Connection& connection, QWidget* parent)
    : LookupDialog(connection, new TDBGrid, parent), DBGrid1(static_cast<TDBGrid*>(grid())),
      Panel1(new QFrame(content())), B_Pesquisa(new QPushButton(Panel1)), Label1(new QLabel(Panel1)),
      Word_Search(new QLineEdit(Panel1)), RadioButton1(new QRadioButton(Panel1)),
      RadioButton2(new QRadioButton(Panel1)), RadioButton3(new QRadioButton(Panel1)),
      PopupMenu2(new QMenu(this)), Pesquisar2(new TMenuItem(PopupMenu2, QStringLiteral("Pesquisar2"))) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(426, 336);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The fixed height fits the panel's two rows: the search field with its button, and the search
    // modes.
    Panel1->setFixedHeight(62);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // With autoDefault off, Enter in the panel is not taken by this button as the dialog's
    // default; enterPressed handles that key.
    B_Pesquisa->setAutoDefault(false);
    Label1->setObjectName(QStringLiteral("Label1"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // FormShow clears this "%" before any search runs.
    Word_Search->setText(QStringLiteral("%"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // With RadioButton1 checked, setSearchParameter wraps the text in % on both sides.
    RadioButton1->setChecked(true);
    auto* rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(6, 4, 6, 4);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Word_Search);
    searchRow->addWidget(B_Pesquisa);
    auto* modeRow = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{Label1, RadioButton1, RadioButton2, RadioButton3})
        modeRow->addWidget(control);
    rows->addLayout(searchRow);
    rows->addLayout(modeRow);
    // Index 0 puts the panel above the grid.
    contentLayout()->insertWidget(0, Panel1);
    connect(B_Pesquisa, &QPushButton::clicked, this, ui::guard([this] { B_PesquisaClick(); }));

    // Both menus belong to their controls: the grid's keys act in the grid only.
    QTableView* view = DBGrid1->view();
    for (QAction* item : std::initializer_list<QAction*>{Pesquisar1, Cancela1}) {
        // The base puts these actions only in PopupMenu1; adding them to the view with this
        // context is what makes F3 and Esc work inside the grid.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        view->addAction(item);
    }
    // The base leaves Pesquisar1 unconnected; here it runs the search.
    connect(Pesquisar1, &QAction::triggered, this, ui::guard([this] { Pesquisar1Click(); }));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(Pesquisar2);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });
    connect(Pesquisar2, &QAction::triggered, this, ui::guard([this] { Pesquisar2Click(); }));
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ui::guarded([this, column] { DBGrid1TitleClick(column); }); });
    // Each time the query opens, the columns are rebuilt from its fields; the predicate given here
    // hides none of them.
    Query.afterOpen = [this](db::Dataset&) { showQueryFields([](const QString&) { return false; }); };
    TF_PesquisaGlobal::retranslateUi();
}

void TF_PesquisaGlobal::retranslateUi() {
    LookupDialog::retranslateUi();
    Pesquisar1->setText(tr("&Pesquisar"));
    Pesquisar2->setText(tr("&Localizar"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
}

void TF_PesquisaGlobal::FormShow() {
    // Without WordSearch, Pesquisar1 (and so F3) is disabled, the panel is hidden, and the
    // WordSearch parameter keeps whatever value it had.
    Pesquisar1->setEnabled(WordSearch);
    // Each opening starts with an empty search, so the first pattern in the default mode is "%%".
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        setSearchParameter();
    }
    // Closing first makes the statement run again with the current parameter, even if the query
    // was already open.
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::setSearchParameter() {
    // Upper-cased to meet the statement's upper-cased comparison. For "  ab ": "%AB%" by default,
    // "AB%" with RadioButton2, "%AB" with RadioButton3.
    const QString text = Word_Search->text().toUpper().trimmed();
    QString pattern = u'%' + text + u'%';
    if (RadioButton2->isChecked())
        pattern = text + u'%';
    else if (RadioButton3->isChecked())
        pattern = u'%' + text;
    Query.param(QStringLiteral("WordSearch")).setText(pattern);
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    setSearchParameter();
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::Pesquisar1Click() {
    B_Pesquisa->click();
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    // After searching, focus moves to the grid, so the next Enter accepts the current row.
    B_Pesquisa->click();
    DBGrid1->view()->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    OrdenaColunaGrid(*DBGrid1, column);
}

bool TF_PesquisaGlobal::enterPressed(QObject* watched) {
    auto* control = qobject_cast<QWidget*>(watched);
    // Enter anywhere in the grid accepts through B_OK; in the panel it searches and moves focus to
    // the grid; anywhere else it returns false and the key goes on.
    if (control && DBGrid1->isAncestorOf(control)) {
        OK1Click();
        return true;
    }
    if (control && (control == Panel1 || Panel1->isAncestorOf(control))) {
        Pesquisar2Click();
        return true;
    }
    return false;
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent* event) {
    // Esc cancels from the grid only (its menu's shortcut), not from the whole window.
    if (event->key() == Qt::Key_Escape) {
        // Skipping LookupDialog::keyPressEvent keeps QDialog from rejecting the dialog on Esc.
        event->ignore();
        return;
    }
    LookupDialog::keyPressEvent(event);
}

QVariant TF_PesquisaGlobal::Open() {
    // The closer closes Query however Open returns, whether accepted, cancelled or by exception.
    lookup::QueryCloser closer(Query);
    if (exec() != QDialog::Accepted)
        return {};
    // ResultField is 1-based, so 1 reads field 0 of the query's current row.
    const QVariant value = Query.field(ResultField - 1).value();
    // Results is replaced only on accept.
    Results.clear();
    for (int field = 0; field < Query.fieldCount(); ++field)
        Results.append(Query.field(field).value());
    return value;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    // QList::value gives a null QVariant when the index is out of range, so index 0, or an index
    // past the field count, returns null.
    return Results.value(index - 1);
}

void OrdenaColunaGrid(ui::DataGrid& grid, int column) {
    ui::WaitCursor wait;
    // Only grids whose dataset is a db::Query can be sorted; any other grid is left as it is.
    auto* query = dynamic_cast<db::Query*>(&grid.model()->dataset());
    if (!query)
        return;
    const QStringList previous = query->sql();
    QString text;
    // Every line gets a line break, so the joined text ends with exactly the one break that
    // sortedStatementText leaves out.
    for (const QString& line : previous)
        text += line + u'\n';
    // The parameters keep their values while the text changes.
    query->setSql(QStringList{lookup::sortedStatementText(text, grid.model()->column(column).fieldName)});
    try {
        query->close();
        query->open();
    } catch (const db::DatabaseError&) {
        ui::Prompts::current().show(ui::MessageKind::Error, TF_PesquisaGlobal::tr("Erro no filtro!"));
        // The earlier lines go back and run once more, keeping the parameters they had.
        query->setSql(previous);
        query->close();
        query->open();
    }
}
