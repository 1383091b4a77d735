/*
 * Base of the list windows: a main query with an update object, a toolbar and a context menu whose
 * items click the buttons, and command states recomputed from the user's rights and from whether
 * the query has rows. FormShow reads the rights before opening MainTable, and the query's
 * afterOpen, afterPost and afterDelete hooks re-run Ativa_Desativa_Botoes after each change. The
 * filter command copies the window's saved criteria into a fresh filter dialog, lets it re-query
 * MainTable, and copies the criteria back only when the dialog applied them. Title clicks re-query
 * sorted, and print previews a report of the first grid a descendant assigned.
 */
#include "tf_entry_grid5.h"

#include "filter_statement.h"
#include "statement_markers.h"
#include "tf_filtro_global2.h"
#include "tf_listagem5.h"
#include "ui/error_guard.h"
#include "ui/wait_cursor.h"
#include "user_rights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>

namespace {

// Empties the target and appends a copy of every source row, field by position.
void copyRows(db::Dataset& target, db::Dataset& source) {
    // Closing and reopening empties the target before the copy; the source is left positioned past
    // its last row.
    target.close();
    target.open();
    for (source.first(); !source.eof(); source.next()) {
        target.append();
        // Fields are matched by position and only up to the smaller field count, so both datasets
        // must list the criteria fields in the same order.
        for (int field = 0; field < std::min(target.fieldCount(), source.fieldCount()); ++field)
            target.field(field).setValue(source.field(field).value());
        target.post();
    }
}

// The query is closed before its SQL is replaced and reopened with the order on orderBy; the wait
// cursor stays for the whole re-query.
void reopenOrderedBy(db::Query& query, const QString& orderBy) {
    ui::WaitCursor wait;
    query.close();
    query.setSql(framework::orderedByField(query.sql(), orderBy));
    query.open();
}

} // namespace

TF_EntryGrid5::TF_EntryGrid5(db::Connection& connection, QWidget* parent)
    : TF_Global_Form5(parent), Template_Separator1(new QFrame(ToolBar1)),
      B_Novo(new TSpeedButton(ToolBar1, QStringLiteral("B_Novo"), 65)),
      B_Altera(new TSpeedButton(ToolBar1, QStringLiteral("B_Altera"), 65)),
      B_Exclui(new TSpeedButton(ToolBar1, QStringLiteral("B_Exclui"), 65)),
      Template_Separator2(new QFrame(ToolBar1)),
      B_Localiza(new TSpeedButton(ToolBar1, QStringLiteral("B_Localiza"), 65)),
      B_Pesquisa_Principal(new TSpeedButton(ToolBar1, QStringLiteral("B_Pesquisa_Principal"), 65)),
      B_Filtro(new TSpeedButton(ToolBar1, QStringLiteral("B_Filtro"), 65)),
      B_Print(new TSpeedButton(ToolBar1, QStringLiteral("B_Print"), 65)),
      Template_Separator3(new QFrame(ToolBar1)),
      B_Sair(new TSpeedButton(ToolBar1, QStringLiteral("B_Sair"), 65)), PopupMenu1(new QMenu(this)),
      Novo1(new TMenuItem(PopupMenu1, QStringLiteral("Novo1"), Qt::Key_Insert)),
      Altera1(new TMenuItem(PopupMenu1, QStringLiteral("Altera1"), QKeySequence(Qt::ALT | Qt::Key_Return))),
      Exclui1(new TMenuItem(PopupMenu1, QStringLiteral("Exclui1"), QKeySequence(Qt::CTRL | Qt::Key_Delete))),
      Filtro1(new TMenuItem(PopupMenu1, QStringLiteral("Filtro1"), QKeySequence(Qt::CTRL | Qt::Key_F))),
      Imprime1(new TMenuItem(PopupMenu1, QStringLiteral("Imprime1"), QKeySequence(Qt::CTRL | Qt::Key_P))),
      Sair1(new TMenuItem(PopupMenu1, QStringLiteral("Sair1"), QKeySequence(Qt::ALT | Qt::Key_F4))),
      MainTable(connection), connection_(connection) {
    resize(619, 323);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedWidth(5);
    for (QFrame* divider : {Template_Separator2, Template_Separator3}) {
        divider->setFrameShape(QFrame::VLine);
        divider->setFixedWidth(8);
    }
    Template_Separator2->setObjectName(QStringLiteral("Template_Separator2"));
    Template_Separator3->setObjectName(QStringLiteral("Template_Separator3"));
    for (QWidget* item : std::initializer_list<QWidget*>{
             Template_Separator1, B_Novo, B_Altera, B_Exclui, Template_Separator2, B_Localiza,
             B_Pesquisa_Principal, B_Filtro, B_Print, Template_Separator3, B_Sair})
        addToolButton(item);
    // The search button exists but starts hidden; Ativa_Desativa_Botoes leaves hidden buttons'
    // states alone.
    B_Pesquisa_Principal->hide();
    connect(B_Altera, &QToolButton::clicked, this, ui::guard([this] { B_AlteraClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this, ui::guard([this] { B_ExcluiClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guard([this] { B_LocalizaClick(); }));
    connect(B_Filtro, &QToolButton::clicked, this, ui::guard([this] { B_FiltroClick(); }));
    connect(B_Print, &QToolButton::clicked, this, ui::guard([this] { B_PrintClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guard([this] { B_SairClick(); }));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const std::pair<TMenuItem*, TSpeedButton*> items[] = {{Novo1, B_Novo},     {Altera1, B_Altera},
                                                          {Exclui1, B_Exclui}, {Filtro1, B_Filtro},
                                                          {Imprime1, B_Print}, {Sair1, B_Sair}};
    // Each item is added to the popup and to the window, so its shortcut works with the menu
    // closed. A separator goes before the filter item (N1) and before the exit item (N2).
    for (const auto& [item, button] : items) {
        if (item == Filtro1 || item == Sair1)
            PopupMenu1->addSeparator()->setObjectName(item == Filtro1 ? QStringLiteral("N1")
                                                                      : QStringLiteral("N2"));
        PopupMenu1->addAction(item);
        addAction(item);
        // Triggering an item clicks its button, which does nothing while that button is disabled.
        connect(item, &QAction::triggered, this, ui::guard([button = button] { button->click(); }));
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    // Given the same criteria field definitions as the filter dialog's dataset, so copyRows can
    // move rows between them by position.
    Q_Criterio_Filtro2.setFieldDefs(framework::criteriaFields());
    MainTable.setUpdateObject(&UPD_MainTable);
    // Opening, posting to or deleting from the main query all recompute which commands are
    // enabled.
    MainTable.afterOpen = [this](db::Dataset&) { MainTableAfterOpen(); };
    MainTable.afterPost = [this](db::Dataset&) { Ativa_Desativa_Botoes(); };
    MainTable.afterDelete = [this](db::Dataset&) { Ativa_Desativa_Botoes(); };
    retranslateUi();
}

TF_EntryGrid5::~TF_EntryGrid5() {
    // FormDestroy.
    MainTable.afterOpen = nullptr;
    MainTable.close();
}

void TF_EntryGrid5::retranslateUi() {
    TF_Global_Form5::retranslateUi();
    const struct {
        QAbstractButton* button;
        QAction* item;
        QString caption;
        const char* hint;
    } commands[] = {
        {B_Novo, Novo1, tr("&Novo"), "Cria um novo registro"},
        {B_Altera, Altera1, tr("&Altera"), "Altera o registro corrente"},
        {B_Exclui, Exclui1, tr("&Exclui"), "Exclui o registro corrente"},
        {B_Localiza, nullptr, tr("&Localiza"), "Localiza um registro"},
        {B_Pesquisa_Principal, nullptr, QStringLiteral("&Pesquisa"), "Localiza um registro"},
        {B_Filtro, Filtro1, tr("&Filtro"), "Filtra os dados"},
        {B_Print, Imprime1, tr("&Imprime"), "Imprime relatório de conferência"},
        {B_Sair, Sair1, tr("&Sair"), "Fechar a janela"},
    };
    // A menu item takes its button's caption; the search buttons have no menu item. Tooltips are
    // UTF-8 literals and are not translated.
    for (const auto& command : commands) {
        command.button->setText(command.caption);
        command.button->setToolTip(QString::fromUtf8(command.hint));
        if (command.item)
            command.item->setText(command.caption);
    }
}

void TF_EntryGrid5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // Restored from minimised: the window is as the user left it.
    if (event->spontaneous())
        return;
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    ui::guarded([this] { FormShow(); });
}

// Runs on each non-spontaneous show. The saved criteria start empty, the events are processed so
// the window paints before the queries run, and the rights are read before MainTable opens so that
// afterOpen already sees them.
void TF_EntryGrid5::FormShow() {
    Q_Criterio_Filtro2.close();
    Q_Criterio_Filtro2.open();
    QApplication::processEvents();
    const framework::UserRights rights = framework::readUserRights(connection_);
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
    MainTable.open();
    // Runs again after open, so the command states always follow the rights just read.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterOpen() {
    Ativa_Desativa_Botoes();
}

// New depends only on the insert right; edit and print need a current row; delete needs a row and
// the delete right. For example, on an empty list with no restrictions, only new stays enabled
// among these. Each menu item then copies its button's state.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    const bool hasRow = MainTable.isActive() && !MainTable.isEmpty();
    auto setIfVisible = [](TSpeedButton* button, bool enabled) {
        if (!button->isHidden())
            button->setEnabled(enabled);
    };
    setIfVisible(B_Altera, hasRow);
    setIfVisible(B_Print, hasRow);
    setIfVisible(B_Exclui, hasRow && !NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::B_SairClick() {
    close();
}

// Virtual; descendants extend it with their own search.
void TF_EntryGrid5::B_LocalizaClick() {
    // An edit in progress writes its text to its field as it loses focus.
    if (QWidget* active = focusWidget())
        active->clearFocus();
}

// The dialog is rebuilt on each use. F_FiltroGlobal2 becomes null again once the unique_ptr
// deletes it.
void TF_EntryGrid5::B_FiltroClick() {
    // Owned here for the one use, released on every path.
    std::unique_ptr<TF_FiltroGlobal2> filter = std::make_unique<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = filter.get();
    copyRows(filter->Q_Criterio, Q_Criterio_Filtro2);
    filter->Filtro(MainTable);
    // OK is set only when the new SQL was tested and opened, so a cancelled or rejected filter
    // leaves the saved criteria as they were.
    if (filter->OK)
        copyRows(Q_Criterio_Filtro2, filter->Q_Criterio);
}

// Prints the first non-null of Grid, cxGridTV and cxGridBandTV; with none set, nothing happens.
void TF_EntryGrid5::B_PrintClick() {
    const std::pair<ui::DataGrid*, framework::ReportGridKind> sources[] = {
        {Grid, framework::ReportGridKind::DataGrid},
        {cxGridTV, framework::ReportGridKind::TableView},
        {cxGridBandTV, framework::ReportGridKind::BandedView}};
    for (const auto& [grid, kind] : sources) {
        if (!grid)
            continue;
        TF_Listagem5 report(connection_);
        report.CriaRelatorio(*grid, kind);
        // "Listagem " carries its blank; the Spanish and English words do not.
        const QString prefix = tr("Listagem ");
        // For instance, a prefix "Listagem " and the title "Clientes" give "Listagem Clientes"; a
        // prefix with no trailing blank gets one added.
        report.QRLabel1.caption =
            prefix + (prefix.endsWith(u' ') ? QString() : QStringLiteral(" ")) + windowTitle();
        report.preview();
        return;
    }
}

void TF_EntryGrid5::CliqueTitulo(const QString& fieldName) {
    reopenOrderedBy(MainTable, fieldName);
}

// Needs the grid's dataset to be a db::Query and a focused cell; otherwise it returns without
// re-querying.
void TF_EntryGrid5::CliqueTituloCxGrid(ui::DataGrid& pGrid) {
    auto* query = dynamic_cast<db::Query*>(&pGrid.model()->dataset());
    const QModelIndex focused = pGrid.view()->currentIndex();
    if (!query || !focused.isValid())
        return;
    const int column = focused.column();
    QHeaderView* header = pGrid.view()->horizontalHeader();
    // Only this column shown ascending flips to descending. First click on a column gives ASC, a
    // second gives DESC, a third ASC again; a click on another column starts at ASC.
    const bool ascendingNow =
        header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder;
    const QString direction = ascendingNow ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QStringList lines = framework::orderedByField(query->sql(), pGrid.model()->column(column).fieldName);
    // The direction is appended to the last line that orderedByField returns, so that call must
    // return at least one line.
    lines.last() += u' ' + direction;
    ui::WaitCursor wait;
    query->close();
    query->setSql(lines);
    query->open();
    // The header's indicator records the direction just used, which the next click reads.
    header->setSortIndicator(column, ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Empties the saved criteria; FormShow starts them empty again in any case.
void TF_EntryGrid5::FormClose() {
    Q_Criterio_Filtro2.close();
}

void TF_EntryGrid5::closeEvent(QCloseEvent* event) {
    ui::guarded([this] { FormClose(); });
    TF_Global_Form5::closeEvent(event);
}

bool TF_EntryGrid5::eventFilter(QObject* watched, QEvent* event) {
    return framework::previewEnter(this, watched, event) || TF_Global_Form5::eventFilter(watched, event);
}
