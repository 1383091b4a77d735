/*
 * A modal dialog for editing filter criteria rows (connector, field, operator, two values) held in
 * the in-memory Q_Criterio. A grid lists the rows, and one set of editors above it shows the
 * current row. Dataset hooks call showCurrentRow to load the editors, and user edits flow back
 * through writeField, with showingRow_ keeping a refresh from writing itself back. Filtro fills
 * the field list, keeps the list query's parameter values and runs the dialog. On OK, applyFilter
 * builds a WHERE block, test-opens it on the same connection, and only then replaces the list
 * query's SQL, keeping its tail and rebinding the parameters.
 */
#include "tf_filtro_global2.h"

#include "filter_statement.h"
#include "tf_single_form5.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The operators that change which value editors accept input: NULO takes no value and ENTRE takes
// two.
const QString nulo = QStringLiteral("NULO");
const QString entre = QStringLiteral("ENTRE");

// Widths shared by the column titles, the row's controls and the grid's columns.
constexpr int conectorWidth = 45;
// Each grid column is these plus 2, except the last, so the grid's columns line up under the
// editors.
constexpr int campoWidth = 170;
constexpr int operadorWidth = 110;
constexpr int valorWidth = 125;

ui::GridColumn criteriaColumn(const char* fieldName, int width) {
    ui::GridColumn column;
    column.name = QString::fromLatin1(fieldName);
    column.fieldName = column.name;
    column.width = width;
    return column;
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : TF_Global_Form5(parent), B_OK(TF_Single_Form5::makeToolButton(ToolBar1, QStringLiteral("B_OK"), 65)),
      B_Cancela(TF_Single_Form5::makeToolButton(ToolBar1, QStringLiteral("B_Cancela"), 65)),
      Panel1(new QFrame(content())), Panel2(new QFrame(Panel1)), Label5(new QLabel(Panel2)),
      Label1(new QLabel(Panel2)), Label2(new QLabel(Panel2)), Label3(new QLabel(Panel2)),
      DBNavigator1(new QFrame(Panel2)), DBNavigator1Insert(new QToolButton(DBNavigator1)),
      DBNavigator1Delete(new QToolButton(DBNavigator1)), DBCtrlGrid1(new ui::DataGrid(Panel1)),
      DBComboBox3(new QComboBox(Panel2)), DBComboBox1(new QComboBox(Panel2)),
      DBComboBox2(new QComboBox(Panel2)), DBEdit1(new QLineEdit(Panel2)), DBEdit2(new QLineEdit(Panel2)) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(602, 309);

    addToolButton(B_OK);
    addToolButton(B_Cancela);
    connect(B_OK, &QToolButton::clicked, this, ui::guard([this] { B_OK1Click(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guard([this] { B_Cancela1Click(); }));

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    auto* panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(4, 4, 4, 4);
    panel1Layout->addWidget(Panel2);
    panel1Layout->addWidget(DBCtrlGrid1);
    panel1Layout->addStretch();
    auto* contentLayout = new QVBoxLayout(content());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(Panel1);

    buildHeader();
    buildRowEditors();
    bindCriteria();
    retranslateUi();
}

void TF_FiltroGlobal2::buildHeader() {
    const std::pair<QLabel*, const char*> labels[] = {
        {Label5, "Label5"}, {Label1, "Label1"}, {Label2, "Label2"}, {Label3, "Label3"}};
    for (const auto& [label, name] : labels)
        label->setObjectName(QString::fromLatin1(name));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);

    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1Insert->setObjectName(QStringLiteral("DBNavigator1Insert"));
    DBNavigator1Delete->setObjectName(QStringLiteral("DBNavigator1Delete"));
    auto* navigatorLayout = new QHBoxLayout(DBNavigator1);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    // Auto-raised and fixed at 25x22, the two buttons sit flush on the right of the title row.
    for (QToolButton* button : {DBNavigator1Insert, DBNavigator1Delete}) {
        button->setAutoRaise(true);
        button->setFixedSize(25, 22);
        navigatorLayout->addWidget(button);
    }
    DBNavigator1Insert->setText(QStringLiteral("+"));
    DBNavigator1Delete->setText(QStringLiteral("-"));
    // The navigator deletes without asking.
    connect(DBNavigator1Insert, &QToolButton::clicked, this, ui::guard([this] { Q_Criterio.insert(); }));
    connect(DBNavigator1Delete, &QToolButton::clicked, this, ui::guard([this] {
                if (Q_Criterio.isActive() && !Q_Criterio.isEmpty())
                    Q_Criterio.remove();
            }));
}

void TF_FiltroGlobal2::buildRowEditors() {
    DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox2->addItems({QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"),
                           entre, QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"),
                           QStringLiteral("INICIADO"), QStringLiteral("MAIOR"), QStringLiteral("MAIOR IGUAL"),
                           QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL"), nulo});
    // The criteria table's widths.
    DBEdit1->setMaxLength(40);
    DBEdit2->setMaxLength(40);
    // Starts with the forbidden cursor because the second value is editable only under ENTRE.
    DBEdit2->setCursor(Qt::ForbiddenCursor);

    auto* layout = new QGridLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(2);
    layout->addWidget(Label5, 0, 0, 1, 3);
    layout->addWidget(DBNavigator1, 0, 3, 1, 2, Qt::AlignRight);
    layout->addWidget(Label1, 1, 1);
    layout->addWidget(Label2, 1, 2);
    layout->addWidget(Label3, 1, 3);
    const std::pair<QWidget*, int> editors[] = {{DBComboBox3, conectorWidth},
                                                {DBComboBox1, campoWidth},
                                                {DBComboBox2, operadorWidth},
                                                {DBEdit1, valorWidth},
                                                {DBEdit2, valorWidth}};
    int column = 0;
    for (const auto& [editor, width] : editors) {
        editor->setFixedWidth(width);
        layout->addWidget(editor, 2, column++);
    }

    // activated and textEdited fire only on user action, not on the programmatic changes in
    // showCurrentRow, so loading a row does not write it back.
    connect(DBComboBox3, &QComboBox::activated, this,
            ui::guard([this] { writeField("CONECTOR", DBComboBox3->currentText()); }));
    connect(DBComboBox1, &QComboBox::activated, this,
            ui::guard([this] { writeField("CAMPO", DBComboBox1->currentText()); }));
    connect(DBComboBox2, &QComboBox::activated, this, ui::guard([this] {
                writeField("OPERADOR", DBComboBox2->currentText());
                DBComboBox2Change();
            }));
    // Each keystroke goes straight to the current row's field.
    connect(DBEdit1, &QLineEdit::textEdited, this,
            ui::guard([this] { writeField("VALOR1", DBEdit1->text()); }));
    connect(DBEdit2, &QLineEdit::textEdited, this,
            ui::guard([this] { writeField("VALOR2", DBEdit2->text()); }));
    DBEdit1->installEventFilter(this);
    DBEdit2->installEventFilter(this);
}

void TF_FiltroGlobal2::bindCriteria() {
    Q_Criterio.setFieldDefs(framework::criteriaFields());
    DBCtrlGrid1->bind(Q_Criterio,
                      {criteriaColumn("CONECTOR", conectorWidth + 2), criteriaColumn("CAMPO", campoWidth + 2),
                       criteriaColumn("OPERADOR", operadorWidth + 2),
                       criteriaColumn("VALOR1", valorWidth + 2), criteriaColumn("VALOR2", valorWidth)});
    DBCtrlGrid1->view()->horizontalHeader()->hide();
    DBCtrlGrid1->view()->verticalHeader()->hide();
    // Eight rows at a time.
    DBCtrlGrid1->setFixedHeight(8 * DBCtrlGrid1->view()->verticalHeader()->defaultSectionSize() + 4);

    // Opening, scrolling, deleting and cancelling all reload the editors from the current row.
    const auto refresh = [this](db::Dataset&) { showCurrentRow(); };
    Q_Criterio.afterOpen = refresh;
    Q_Criterio.afterScroll = refresh;
    Q_Criterio.afterDelete = refresh;
    Q_Criterio.afterCancel = refresh;
    Q_Criterio.afterInsert = [this](db::Dataset&) { Q_CriterioAfterInsert(); };
}

void TF_FiltroGlobal2::retranslateUi() {
    TF_Global_Form5::retranslateUi();
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    Label5->setText(tr("Critério de Seleção"));
    Label1->setText(tr("Campo"));
    Label2->setText(tr("Operador"));
    Label3->setText(tr("Valor"));
}

// The second value's lock is re-checked on click, double-click and focus, so tabbing into it
// updates it too; events always go on to the base filter.
bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == DBEdit1 && type == QEvent::MouseButtonPress)
        ui::guarded([this] { DBEdit1Click(); });
    if (watched == DBEdit2 &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::FocusIn))
        ui::guarded([this] { DBEdit2Click(); });
    return TF_Global_Form5::eventFilter(watched, event);
}

// Trimmed, so stored padding never stops a combo match or a comparison with NULO or ENTRE.
QString TF_FiltroGlobal2::currentText(const char* fieldName) const {
    return Q_Criterio.fieldByName(QString::fromLatin1(fieldName)).asString().trimmed();
}

// Loads the editors from the current row, or clears and disables them when there is none (recNo
// below zero). Text not among a combo's items gives index -1 and a blank combo. The scope guard
// clears showingRow_ on every exit.
void TF_FiltroGlobal2::showCurrentRow() {
    showingRow_ = true;
    const auto done = qScopeGuard([this] { showingRow_ = false; });
    const bool hasRow = Q_Criterio.isActive() && Q_Criterio.recNo() >= 0;
    for (QWidget* editor :
         std::initializer_list<QWidget*>{DBComboBox3, DBComboBox1, DBComboBox2, DBEdit1, DBEdit2})
        editor->setEnabled(hasRow);
    const auto show = [this, hasRow](QComboBox* box, const char* fieldName) {
        box->setCurrentIndex(hasRow ? box->findText(currentText(fieldName)) : -1);
    };
    show(DBComboBox3, "CONECTOR");
    show(DBComboBox1, "CAMPO");
    show(DBComboBox2, "OPERADOR");
    DBEdit1->setText(hasRow ? currentText("VALOR1") : QString());
    DBEdit2->setText(hasRow ? currentText("VALOR2") : QString());
    // Locks or unlocks the value editors for the operator just loaded.
    if (hasRow) {
        DBEdit1Click();
        DBEdit2Click();
    }
}

// Writes are ignored during a refresh or without a current row. A browsing row goes into edit
// first, and an empty value makes the field null rather than an empty string.
void TF_FiltroGlobal2::writeField(const char* fieldName, const QString& value) {
    if (showingRow_ || !Q_Criterio.isActive() || Q_Criterio.recNo() < 0)
        return;
    if (Q_Criterio.state() == db::DatasetState::Browse)
        Q_Criterio.edit();
    db::Field& field = Q_Criterio.fieldByName(QString::fromLatin1(fieldName));
    if (value.isEmpty())
        field.clear();
    else
        field.setString(value);
}

// Posts only a row in edit or insert, so a row in browse is left as it is.
void TF_FiltroGlobal2::postPendingRow() {
    const db::DatasetState state = Q_Criterio.state();
    if (state == db::DatasetState::Edit || state == db::DatasetState::Insert)
        Q_Criterio.post();
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert() {
    // The row's controls show the new, blank row before its defaults are set.
    showCurrentRow();
    // Every new row starts with connector E and operator IGUAL.
    Q_Criterio.fieldByName(QStringLiteral("CONECTOR")).setString(QStringLiteral("E"));
    Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).setString(QStringLiteral("IGUAL"));
    // After the first refresh, a blank field combo means the new row's field is not among the list
    // query's fields, so it takes CampoDefault; the second refresh shows the defaults.
    if (DBComboBox1->currentIndex() < 0)
        Q_Criterio.fieldByName(QStringLiteral("CAMPO")).setString(CampoDefault);
    showCurrentRow();
}

// NULO clears both values, ENTRE keeps both, any other operator clears only the second. For
// example, switching from ENTRE to IGUAL drops VALOR2.
void TF_FiltroGlobal2::DBComboBox2Change() {
    const QString operador = currentText("OPERADOR");
    if (operador == nulo) {
        writeField("VALOR1", QString());
        writeField("VALOR2", QString());
        DBEdit1->clear();
        DBEdit2->clear();
    } else if (operador != entre) {
        writeField("VALOR2", QString());
        DBEdit2->clear();
    }
    DBEdit1Click();
    DBEdit2Click();
}

// The first value is read-only only under NULO.
void TF_FiltroGlobal2::DBEdit1Click() {
    const bool closed = DBComboBox2->currentText() == nulo;
    DBEdit1->setReadOnly(closed);
    DBEdit1->setCursor(closed ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// The second value is editable only under ENTRE.
void TF_FiltroGlobal2::DBEdit2Click() {
    const bool open = DBComboBox2->currentText() == entre;
    DBEdit2->setReadOnly(!open);
    DBEdit2->setCursor(open ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::B_OK1Click() {
    // The row being typed is posted first, so applyFilter reads it along with the others.
    postPendingRow();
    accept();
}

void TF_FiltroGlobal2::B_Cancela1Click() {
    reject();
}

// The field combo lists the list query's fields, and CampoDefault is the first of them, or empty
// for a query with none. The parameter values are kept by position for the test and final queries,
// and the scope guard forgets them on every return, including a throwing applyFilter.
void TF_FiltroGlobal2::Filtro(db::Query& MTable) {
    DBComboBox1->clear();
    for (int index = 0; index < MTable.fieldCount(); ++index)
        DBComboBox1->addItem(MTable.field(index).name());
    CampoDefault = MTable.fieldCount() > 0 ? MTable.field(0).name() : QString();

    const auto forgetValues = qScopeGuard([this] { ParametersValues.clear(); });
    for (const QString& name : MTable.paramNames())
        ParametersValues.push_back(MTable.param(name).value());

    Q_Criterio.first();
    // OK stays false unless applyFilter gets the new SQL open.
    OK = false;
    if (exec() != QDialog::Accepted)
        return;
    applyFilter(MTable);
}

void TF_FiltroGlobal2::applyFilter(db::Query& MTable) {
    const framework::MarkedStatement statement = framework::splitAtMarkers(MTable.sql());
    std::vector<framework::FilterCriterion> criteria;
    for (Q_Criterio.first(); !Q_Criterio.eof(); Q_Criterio.next())
        criteria.push_back({currentText("CONECTOR"), currentText("CAMPO"), currentText("OPERADOR"),
                            currentText("VALOR1"), currentText("VALOR2")});
    // Each field's kind comes from the list query, or nullopt for a name it lacks; whereBlock uses
    // this lookup.
    const framework::FieldKindLookup kindOf = [&MTable](const QString& name) -> std::optional<db::FieldKind> {
        if (const db::Field* field = MTable.findField(name))
            return field->kind();
        return std::nullopt;
    };

    bool criteriaRead = true;
    QStringList candidate = statement.body;
    try {
        candidate += framework::whereBlock(criteria, kindOf);
    } catch (const framework::InvalidDateError&) {
        ui::Prompts::current().show(ui::MessageKind::Error, tr("Data Inválida!") + QStringLiteral("\n\r") +
                                                                tr("Formato válido : DD/MM/AAAA"));
        ui::abortSilently();
    } catch (const framework::CriterionError&) {
        // Criteria that cannot be read get the same error message as criteria that fail the test.
        criteriaRead = false;
    }

    // The test runs on the list query's own session, as the list query will.
    db::Query QryTeste(MTable.connection());
    QryTeste.setSql(candidate);
    // On failure the list query is left untouched with its old SQL and data.
    if (!criteriaRead || !TestaCriterio(QryTeste)) {
        ui::Prompts::current().show(ui::MessageKind::Error, tr("Erro no Critério de Seleção!"));
        return;
    }
    MTable.close();
    // The body with the new WHERE block is joined back to the statement's tail, and the kept
    // parameter values are rebound before opening.
    MTable.setSql(candidate + statement.tail);
    bindParameters(MTable);
    MTable.open();
    OK = true;
}

bool TF_FiltroGlobal2::TestaCriterio(db::Query& QryTeste) {
    // The candidate is replaced by its probe form, and the kept parameters are bound. An open that
    // throws a std::exception just leaves the query inactive, so the result is whether it opened;
    // it is closed either way.
    QryTeste.setSql(framework::probeStatement(QryTeste.sql()));
    bindParameters(QryTeste);
    try {
        QryTeste.open();
    } catch (const std::exception&) {
        // The server's reason is not shown: the user only learns that the criteria fail.
    }
    const bool opened = QryTeste.isActive();
    QryTeste.close();
    return opened;
}

// Binds the kept values by position, up to the shorter of the two lists; for example, with three
// parameter names and two values, the third parameter is left as it was.
void TF_FiltroGlobal2::bindParameters(db::Query& query) const {
    const QStringList names = query.paramNames();
    for (qsizetype position = 0; position < names.size() && position < qsizetype(ParametersValues.size());
         ++position)
        query.param(names.at(position)).setValue(ParametersValues[size_t(position)]);
}
