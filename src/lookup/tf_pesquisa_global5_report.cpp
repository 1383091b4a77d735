/*
 * Builds the lookup dialog for report filters. A caller fills parametrosPesquisa and calls Open,
 * which wraps the statement in baseStatement, opens it, binds the eleven designed grid columns to
 * its fields and runs the dialog. On OK it returns the text of the result field for the chosen
 * row, or for every ticked row in multiple selection. Searches rebuild the statement from
 * baseStatement each time, adding the word condition and, when the active panel shows, a condition
 * on the active flag. The parameters are reset after an accepted Open, by done on any other close,
 * and when Open catches an exception.
 */
#include "tf_pesquisa_global5_report.h"

#include "framework/statement_markers.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"
#include "ui/wait_cursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <stdexcept>

namespace {

// bindFields compares field names to this after upper-casing them, so the tick column is found
// whatever case the statement spells it in.
const QString kSel = QStringLiteral("SEL");

QStringList baseStatement(const QString& sql) {
    // The caller's statement becomes derived table T, followed by the marker lines the search
    // helpers work on. searchRows starts again from this list, so neither an earlier search nor a
    // title-click order carries over.
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), framework::kWhereMarker,
            framework::kOrderByMarker};
}

// The eleven columns as designed, bound to no field.
QList<ui::GridColumn> designedColumns() {
    QList<ui::GridColumn> columns;
    // Counts from 0 up to grdAtivo inclusive, giving 11 columns named Column1 to Column11.
    for (int column = 0; column <= TF_PesquisaGlobal5Report::grdAtivo; ++column) {
        ui::GridColumn each;
        each.name = QStringLiteral("cxGrid1DBTableView1Column%1").arg(column + 1);
        columns.append(each);
    }
    ui::GridColumn& tick = columns[TF_PesquisaGlobal5Report::grdColunSelecionado];
    tick.name = QStringLiteral("grdColunSelecionado");
    tick.width = 41;
    tick.readOnly = false;
    tick.checkBox = true;
    // Column 1 holds the first field in single selection, where field i goes to column i+1.
    columns[1].width = 50;
    ui::GridColumn& active = columns[TF_PesquisaGlobal5Report::grdAtivo];
    active.name = QStringLiteral("grdAtivo");
    active.visible = false;
    return columns;
}

} // namespace

// Sorting and colouring are handled by the grid itself here, not through sortOnTitleClicks.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(db::Connection& connection, QWidget* parent)
    : WordSearchDialog(connection, new ui::DataGrid,
                       {lookup::kStartingWith, lookup::kEndingWith, lookup::kContaining, QStringLiteral("="),
                        QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                        QStringLiteral("<>")},
                       parent),
      cxGrid1(grid()), B_Localiza(new TSpeedButton(ToolBar1, QStringLiteral("B_Localiza"), 65)),
      B_Tabela(new TSpeedButton(ToolBar1, QStringLiteral("B_Tabela"), 65)), Panel3(new QFrame(Panel1)),
      Panel4(new QFrame(Panel1)), Panel5(new QFrame(Panel4)), pnlAtivo(new QFrame(Panel4)),
      chkAtivos(new QCheckBox(pnlAtivo)), chkInativos(new QCheckBox(pnlAtivo)),
      pnlMultiplasSelecao(new QFrame(content())),
      b_SelecionarTodos(new TSpeedButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"), 25)),
      b_DesmarcarTodos(new TSpeedButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"), 25)),
      b_InverterSelecao(new TSpeedButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"), 25)),
      columns_(designedColumns()) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(526, 380);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    addToolButton(B_Localiza);
    addToolButton(B_Tabela);
    B_Tabela->hide();
    B_Localiza->setEnabled(false);

    Panel1->setFixedHeight(57);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel5->setObjectName(QStringLiteral("Panel5"));
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    // The filter starts on active records only; FormShow restores this same state each time the
    // window appears.
    chkAtivos->setChecked(true);
    auto* panelRow = new QHBoxLayout(Panel1);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addWidget(Panel4, 1);
    panelRow->addWidget(Panel3);
    auto* radios = new QVBoxLayout(Panel3);
    radios->setContentsMargins(4, 0, 4, 0);
    radios->setSpacing(0);
    for (QWidget* radio : std::initializer_list<QWidget*>{RadioMaiuscula, RadioMinuscula, RadioIdentico})
        radios->addWidget(radio);
    auto* left = new QVBoxLayout(Panel4);
    left->setContentsMargins(4, 2, 4, 2);
    left->setSpacing(0);
    left->addWidget(Panel5);
    left->addWidget(pnlAtivo);
    auto* searchRow = new QHBoxLayout(Panel5);
    searchRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, Word_Search})
        searchRow->addWidget(control);
    auto* situations = new QHBoxLayout(pnlAtivo);
    situations->setContentsMargins(0, 0, 0, 0);
    situations->addWidget(chkAtivos);
    situations->addWidget(chkInativos);
    situations->addStretch();

    pnlMultiplasSelecao->setFixedHeight(25);
    auto* selectionRow = new QHBoxLayout(pnlMultiplasSelecao);
    selectionRow->setContentsMargins(0, 0, 0, 0);
    selectionRow->setSpacing(0);
    for (QWidget* button :
         std::initializer_list<QWidget*>{b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        selectionRow->addWidget(button);
    selectionRow->addStretch();
    contentLayout()->addWidget(pnlMultiplasSelecao);

    // Ticks set by editing and posting SEL go through UPD_Query.
    Query.setUpdateObject(&UPD_Query);
    // A click on the tick column's check box is posted to the query at once, so chosenValues and
    // markRows read it.
    cxGrid1->setPostEdits(true);
    cxGrid1->setSortOnHeaderClick(true);
    // A selected row: white on dark blue; others as cellColor says.
    QPalette palette = cxGrid1->view()->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1->view()->setPalette(palette);
    // The column argument is ignored, so a whole row gets one colour.
    cxGrid1->setCellColor(
        [this](int position, int) { return std::optional(cxGrid1DBTableView1CustomDrawCell(position)); });

    connect(B_Localiza, &QToolButton::clicked, this, ui::guard([this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, ui::guard([this] { Word_SearchChange(); }));
    connect(chkAtivos, &QCheckBox::clicked, this, ui::guard([this] { chkAtivosClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, ui::guard([this] { chkInativosClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, ui::guard([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, ui::guard([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, ui::guard([this] { b_InverterSelecaoClick(); }));
    TF_PesquisaGlobal5Report::retranslateUi();
    // Starts from the defaults: ResultField 1, DefaultField 2, DefaultOperator 3 and single
    // selection.
    LimpaParametros();
}

void TF_PesquisaGlobal5Report::retranslateUi() {
    WordSearchDialog::retranslateUi();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::MontaConsulta() {
    Query.close();
    // Opens the unfiltered statement, so the grid can bind to its fields before any search.
    Query.setSql(baseStatement(parametrosPesquisa.Sql));
    Query.open();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    try {
        // The closer lives only inside the try block, so it is destroyed before the catch runs,
        // even when bindFields throws length_error.
        lookup::QueryCloser closer(Query);
        return chooseRows();
    } catch (const std::exception&) {
        // The caller only learns that nothing was chosen.
        LimpaParametros();
        // This is also what a cancel returns, so a caller cannot tell the two apart.
        return std::nullopt;
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::chooseRows() {
    const bool multiple = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multiple);
    QString& activeField = parametrosPesquisa.nomeCampoAtivo;
    // Any occurrence of ATIVO in the upper-cased statement counts, including one inside a longer
    // word. For "SELECT ID, NOME, ATIVO FROM CLIENTES" with no field named, the field becomes
    // ATIVO and pnlAtivo is shown.
    if (activeField.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QStringLiteral("ATIVO")))
        activeField = QStringLiteral("ATIVO");
    pnlAtivo->setVisible(!activeField.isEmpty());
    // Restores the design so that bindings from a previous Open do not linger in unused columns.
    columns_ = designedColumns();
    // Preset before bindFields, which swaps in the statement's own spelling when it finds the
    // field.
    columns_[grdAtivo].fieldName = activeField;

    MontaConsulta();
    B_Localiza->show();
    Panel1->show();
    Pesquisar1->setEnabled(true);
    bindFields(multiple);
    // Indexes refer to the list after the active field is removed; SEL is also gone in multiple
    // selection. With the defaults, DefaultField 2 picks the second remaining field and
    // DefaultOperator 3 picks index 2, which is kContaining in this operator order. A value of 0
    // leaves no entry chosen.
    ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
    ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
    Tag = 1;

    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Read before LimpaParametros, because chosenValues needs ResultField and the selection mode.
    QStringList chosen = chosenValues(multiple);
    LimpaParametros();
    return chosen;
}

// In single selection field i goes to column i+1 and column 0 stays unbound; in multiple selection
// field i goes to column i, so SEL must be the first field to land in the tick column.
void TF_PesquisaGlobal5Report::bindFields(bool multiple) {
    const QString& activeField = parametrosPesquisa.nomeCampoAtivo;
    ComboBox1->clear();
    int activeEntry = -1;
    for (int field = 0; field < Query.fieldCount(); ++field) {
        const QString name = Query.field(field).name();
        ComboBox1->addItem(name);
        if (name.toUpper() == activeField)
            activeEntry = field;
        const int column = multiple ? field : field + 1;
        // Single selection therefore takes at most ten fields and multiple selection eleven; the
        // error ends Open with no result.
        if (column > grdAtivo)
            throw std::length_error("more fields than the view has columns");
        columns_[column].fieldName = name;
        columns_[column].caption = name;
    }
    // The condition names the field as the statement spells it.
    if (activeEntry >= 0) {
        // Removing the entry also keeps the active flag out of the searchable fields.
        columns_[grdAtivo].fieldName = ComboBox1->itemText(activeEntry);
        ComboBox1->removeItem(activeEntry);
    }
    // Counted before SEL leaves the list. Single selection with ID, NOME, ATIVO: 2 entries remain,
    // shown is 3, columns 1 and 2 are visible, column 0 is hidden and column 3 is hidden. Multiple
    // selection with SEL, ID, NOME: shown is 3, and columns 0 to 2 are visible.
    const int shown = ComboBox1->count() + (multiple ? 0 : 1);
    for (int column = 0; column < grdAtivo; ++column)
        columns_[column].visible = column >= shown ? false : column != grdColunSelecionado || multiple;
    if (multiple)
        columns_[grdColunSelecionado].caption.clear();
    QHeaderView* header = cxGrid1->view()->horizontalHeader();
    // Counts the list before SEL is removed; more than three entries size columns to their
    // contents, fewer stretch them across the grid.
    header->setSectionResizeMode(ComboBox1->count() > 3 ? QHeaderView::ResizeToContents
                                                        : QHeaderView::Stretch);
    // Only the last entry named SEL is removed, so the tick column is never offered as a search
    // field.
    for (int entry = ComboBox1->count() - 1; multiple && entry >= 0; --entry) {
        if (ComboBox1->itemText(entry).toUpper() == kSel) {
            ComboBox1->removeItem(entry);
            break;
        }
    }
    cxGrid1->model()->setColumns(columns_);
}

QStringList TF_PesquisaGlobal5Report::chosenValues(bool multiple) {
    const int resultField = parametrosPesquisa.ResultField.toInt();
    QStringList chosen;
    if (!multiple) {
        // ResultField counts from 1 over data fields: 1 takes field 0 of the current row.
        chosen.append(Query.field(resultField - 1).asString());
        return chosen;
    }
    // In multiple selection field 0 is SEL, so ResultField indexes directly: with SEL, ID, NOME
    // and ResultField 1 the value is ID.
    Query.first();
    // A lone row is returned whether or not it is ticked.
    if (Query.recordCount() == 1) {
        chosen.append(Query.field(resultField).asString());
        return chosen;
    }
    const db::Field& tick = Query.fieldByName(kSel);
    // Every row is scanned from the first. If none is ticked the list is empty, which is still a
    // result rather than nullopt.
    for (; !Query.eof(); Query.next()) {
        if (tick.asInteger() == 1)
            chosen.append(Query.field(resultField).asString());
    }
    return chosen;
}

void TF_PesquisaGlobal5Report::FormShow() {
    // The first search runs with whatever word is in the box, which may be empty.
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The window is still being shown: a single match is accepted once it is up.
    if (searchRows() && Query.recordCount() == 1)
        QMetaObject::invokeMethod(B_OK, &QAbstractButton::click, Qt::QueuedConnection);
}

void TF_PesquisaGlobal5Report::done(int result) {
    // FormCloseQuery: anything but OK leaves the parameters as after creation.
    if (result != QDialog::Accepted)
        LimpaParametros();
    // An accepted close is reset by chooseRows instead, after chosenValues has read the
    // parameters.
    WordSearchDialog::done(result);
}

bool TF_PesquisaGlobal5Report::searchRows() {
    // With the active panel shown and neither box ticked, the search is refused and the query is
    // left open as it was.
    if (activeFilterShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::Prompts::current().show(ui::MessageKind::Information,
                                    tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return false;
    }
    ui::WaitCursor wait;
    // Any former search goes with the former statement.
    QStringList lines = withSearchOf(baseStatement(parametrosPesquisa.Sql));
    // Assumes withSearchOf has already placed the word condition, so this appends an AND to it.
    // Ativos alone gives " AND <quoted field> = 1 ", Inativos alone gives " AND <quoted field> = 0
    // ", and both ticked add an empty line with no restriction.
    if (activeFilterShown()) {
        const QString active = framework::quotedIdentifier(columns_[grdAtivo].fieldName);
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines.append(QStringLiteral(" AND ") + active + QStringLiteral(" = 1 "));
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            lines.append(QStringLiteral(" AND ") + active + QStringLiteral(" = 0 "));
        else
            lines.append(QString());
    }
    Query.close();
    Query.setSql(lines);
    Query.open();
    return true;
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (!searchRows())
        return;
    // Same outcome as TF_PesquisaGlobal5: one row accepts at once and several move to the first
    // row. A refused search returns before this.
    if (Query.recordCount() == 1)
        B_OK->click();
    else if (!Query.isEmpty())
        Query.first();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    // Each tick or untick searches again at once; unticking the only ticked box brings up the
    // refusal message.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::gridDoubleClicked() {
    cxGrid1DBTableView1DblClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    // Also reached by a double click in the empty area, hence the checks.
    if (!Query.isActive() || Query.isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        // In multiple selection the double-clicked row is ticked before OK. If other rows remain,
        // chosenValues returns every ticked row, this one included.
        Query.edit();
        Query.fieldByName(kSel).setValue(1);
        Query.post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::markRows(const std::function<int(qint64 tick)>& tick) {
    if (!Query.isActive() || Query.isEmpty())
        return;
    // The bookmark brings the cursor back to the row the user was on after the walk.
    const db::Bookmark current = Query.bookmark();
    db::Field& sel = Query.fieldByName(kSel);
    // Uses the grid's display order, so the walk follows any sorting by header click; each row is
    // edited and posted on its own.
    cxGrid1->forEachRowInDisplayOrder([&](int position) {
        Query.moveTo(position);
        Query.edit();
        sel.setValue(tick(sel.asInteger()));
        Query.post();
    });
    Query.gotoBookmark(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    markRows([](qint64) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    markRows([](qint64) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    // Any nonzero value counts as ticked: 0 becomes 1, while 1 and 2 both become 0.
    markRows([](qint64 tick) { return tick != 0 ? 0 : 1; });
}

QColor TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int position) const {
    if (activeFilterShown()) {
        // The field is looked up by name at each draw, so it follows the column bound by the
        // latest bindFields.
        const db::Field* active = Query.isActive() ? Query.findField(columns_[grdAtivo].fieldName) : nullptr;
        // A null, 0 or any text other than "1" is drawn red.
        if (active && db::valueText(Query.valueAt(position, active->index())) != QStringLiteral("1"))
            return QColor(Qt::red);
    }
    return QColor(Qt::black);
}
