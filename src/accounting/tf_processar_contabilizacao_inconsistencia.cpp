/*
 * Window listing the rows of the accounting inconsistency table in a data grid and printing them.
 * The constructor builds the toolbar and the grid, binds the grid to Q_Inconsistencia, then calls
 * retranslateUi and FormCreate. FormCreate opens the query and fills sEmpresaContabil and
 * sPeriodoContabil from the server. Printing rebuilds an InconsistencyReport from the open query
 * through Relatorio, whose header texts come from RelatorioBeforePrint, so FormCreate must have
 * run before printing.
 */
#include "tf_processar_contabilizacao_inconsistencia.h"

#include "data/common_routines.h"
#include "data/data_module_library.h"
#include "db/display_format.h"
#include "ui/error_guard.h"

#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    TDataModule_Library& dataModule, QWidget* parent)
    : TF_Single_Form5(parent), ToolButton1(new QFrame(ToolBar1)),
      B_Imprime(new TSpeedButton(ToolBar1, QStringLiteral("B_Imprime"), 65)),
      Q_Inconsistencia(dataModule.Database1), cxGrid1(new ui::DataGrid(content())), dataModule_(dataModule) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560 + Panel_ToolBar->height());

    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFrameShape(QFrame::VLine);
    ToolButton1->setFixedWidth(8);
    addToolButton(ToolButton1);
    addToolButton(B_Imprime);
    connect(B_Imprime, &QToolButton::clicked, this, ui::guard([this] { B_ImprimeClick(); }));

    // The grid shows DESCRICAO, the error text cut to its first 250 characters, while Relatorio
    // prints the whole DESCRICAO_ERRO. Rows come ordered by date and then species, which is also
    // the printout's order.
    Q_Inconsistencia.setSql(QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao from "
                                           "vorta_fis.inconsistencia_contabilizacao i "
                                           "order by i.data, i.especie"));

    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->view()->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    // Binding comes before retranslateUi so that its check on model() finds the grid bound and
    // renames the columns.
    cxGrid1->bind(Q_Inconsistencia, columns());
    // Shows the row count with thousands grouping after "Total:", and 0 while the query is closed.
    cxGrid1->setFooter([](const db::Dataset& rows) {
        return db::formatNumber(rows.isActive() ? rows.recordCount() : 0, QStringLiteral("Total:,0"));
    });
    retranslateUi();
    FormCreate();
}

QList<ui::GridColumn> TF_ProcessarContabilizacaoInconsistencia::columns() const {
    // Each grid column is named after the view plus its field, for example
    // "cxGrid1DBTableView1DATA", and is always centred vertically.
    auto column = [](const char* field, const QString& caption, int width, Qt::Alignment alignment) {
        ui::GridColumn gridColumn;
        gridColumn.name = QStringLiteral("cxGrid1DBTableView1") + QLatin1String(field);
        gridColumn.fieldName = QLatin1String(field);
        gridColumn.caption = caption;
        gridColumn.width = width;
        gridColumn.alignment = alignment | Qt::AlignVCenter;
        return gridColumn;
    };
    return {column("CODIGO_EMPRESA", tr("Empresa"), 76, Qt::AlignRight),
            column("DATA", tr("Data"), 74, Qt::AlignLeft),
            column("CHAVE", tr("Chave"), 69, Qt::AlignRight),
            column("ESPECIE", tr("Espécie"), 126, Qt::AlignLeft),
            column("DOCUMENTO", tr("Documento"), 146, Qt::AlignLeft),
            column("DESCRICAO", tr("Descrição"), 300, Qt::AlignLeft)};
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    // Before the grid is bound (the base's construction), there are no columns to name.
    if (cxGrid1->model())
        cxGrid1->setColumns(columns());
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    // Opened only after the grid is bound. The company code from EmpresaAtual goes to NomeEmpresa
    // as a double, so a session without a company (0) shows "<Todas>".
    Q_Inconsistencia.open();
    db::Connection& database = dataModule_.Database1;
    sEmpresaContabil = NomeEmpresa(database, EmpresaAtual(database).toDouble());
    const QString today = DataServidor(database).toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends of the period are the same server date, joined by the translated " a ".
    sPeriodoContabil = today + tr(" a ") + today;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(accounting::ReportHeader& header) const {
    header.empresa = sEmpresaContabil;
    header.periodo = sPeriodoContabil;
}

accounting::InconsistencyReport TF_ProcessarContabilizacaoInconsistencia::Relatorio() const {
    // The "-" placeholders stand only until RelatorioBeforePrint overwrites them; the issue date
    // is the client's date, whereas the period came from the server.
    accounting::ReportHeader header{QStringLiteral("-"), QStringLiteral("-"), QDate::currentDate()};
    RelatorioBeforePrint(header);
    QList<accounting::ReportLine> lines;
    // One report line per query row in the query's order; each value is formatted by displayText
    // with an empty pattern.
    for (int row = 0; row < Q_Inconsistencia.recordCount(); ++row) {
        auto text = [this, row](const char* field) {
            return db::displayText(Q_Inconsistencia.valueAt(row, Q_Inconsistencia.fieldByName(field).index()),
                                   {});
        };
        lines.append({text("CODIGO_EMPRESA"), text("DATA"), text("CHAVE"), text("ESPECIE"), text("DOCUMENTO"),
                      text("DESCRICAO_ERRO")});
    }
    return accounting::InconsistencyReport(header, lines);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    Relatorio().print();
}
