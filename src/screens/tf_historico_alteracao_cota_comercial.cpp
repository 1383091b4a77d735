/*
 * Lists the operations that changed one quota day's quotas above a grid of history lines, and
 * undoes the selected operation after a preview. The constructor picks one of two history queries
 * by the first letter of the segmentation mode and opens it, then reads the operations through
 * showOperations. Selecting an operation filters the open query down to that operation's lines. An
 * undo reopens that query and reads the list again. operations_ follows the same order as the
 * tree's top-level items, which selectedOperation and retranslateUi rely on, and retranslateUi
 * also rebuilds both grids' columns using the caption read while the query opened.
 */
#include "screens/tf_historico_alteracao_cota_comercial.h"

#include "engine/quota_history_statements.h"
#include "screens/tf_desfazer_operacao_cota.h"
#include "ui/error_guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

namespace {

using History = TF_HistoricoAlteracaoCotaComercial;

ui::GridColumn textColumn(const QString& field, const QString& caption, int width) {
    ui::GridColumn column;
    // name and fieldName both take the field; the region and sector description column later
    // changes its name and keeps the field.
    column.name = column.fieldName = field;
    column.caption = caption;
    column.width = width;
    return column;
}

// The grid has no group rows: the group fields lead the columns, in group level order, each
// shown once at the head of its group, and the statements list the rows in that order, so
// every group shows whole and expanded. The columns fit the window as it opens.
QList<ui::GridColumn> historyColumns(QList<ui::GridColumn> groups, const ui::GridColumn& description) {
    // Every leading column passed in is marked as grouping rows, so it shows its value once, at
    // the head of its group.
    for (ui::GridColumn& group : groups)
        group.groupsRows = true;
    // The long captions take two lines, so the figures under them need no more room than theirs.
    ui::GridColumn previous = textColumn(QStringLiteral("VALOR_ANTERIOR"),
                                         History::tr("Quantidade Anterior").replace(u' ', u'\n'), 75);
    ui::GridColumn current =
        textColumn(QStringLiteral("VALOR_ATUAL"), History::tr("Quantidade Atual").replace(u' ', u'\n'), 75);
    // The two quantity columns align right so their digits line up.
    previous.alignment = current.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The columns run: group columns, description, date, user, field, previous value, current
    // value. Column 1 is the product column in both grids, which is why retranslateUi stretches
    // column 1.
    groups << description << textColumn(QStringLiteral("DATA_ALTERACAO"), History::tr("Data"), 120)
           << textColumn(QStringLiteral("USUARIO"), History::tr("Usuário"), 90)
           << textColumn(QStringLiteral("NOME_CAMPO"), History::tr("Campo"), 100) << previous << current;
    return groups;
}

// The kind of an operation as the list names it.
QString kindCaption(const quota::OperationSummary& operation) {
    const QString& kind = operation.kind;
    // The kind is compared against fixed lowercase codes, and an unknown code is shown as stored.
    if (kind == u"gravacao")
        return History::tr("Gravação");
    if (kind == u"importacao")
        return History::tr("Importação");
    if (kind == u"copia")
        return History::tr("Cópia");
    if (kind == u"rateio")
        return History::tr("Rateio");
    if (kind == u"plano")
        return History::tr("Plano do período");
    if (kind == u"transporte")
        return History::tr("Transporte");
    if (kind == u"desfazer")
        return History::tr("Desfazer (operação %1)").arg(QLocale().toString(operation.undid, 'f', 0));
    if (kind == u"exclusao_dia")
        return History::tr("Exclusão da data");
    return kind;
}

// Each column as wide as what it shows, the product column taking what the window has left;
// the user may widen any of them.
void fitToWindow(ui::DataGrid& grid, int stretchingColumn) {
    QHeaderView* header = grid.view()->horizontalHeader();
    // Turning off stretch-last stops the final column from taking the spare width meant for
    // stretchingColumn. Interactive mode lets the user drag the widths computed just below.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Only the rows loaded at this moment are measured, so a query opened after this call does not
    // change the widths.
    grid.view()->resizeColumnsToContents();
    header->setSectionResizeMode(stretchingColumn, QHeaderView::Stretch);
}

} // namespace

// day_ keeps the quota day's id so showOperations can read the day's operations again after an
// undo. The queries, like connection_, use the connection passed in.
TF_HistoricoAlteracaoCotaComercial::TF_HistoricoAlteracaoCotaComercial(db::Connection& connection,
                                                                       double pParametroSQL,
                                                                       const QString& pTipoCotaSegmentar,
                                                                       QWidget* AOwner)
    : TF_Single_Form5(AOwner), splOperacoes(new QSplitter(Qt::Vertical, content())),
      grdOperacoes(new QTreeWidget(splOperacoes)), btnDesfazer(new QPushButton(content())),
      pgctrlGrids(new QStackedWidget(splOperacoes)), tbProdutos(new QWidget(pgctrlGrids)),
      tbRegiaoSetor(new QWidget(pgctrlGrids)), grdHistoricoProduto(new ui::DataGrid(tbProdutos)),
      grdHistoricoRegiao_e_Setor(new ui::DataGrid(tbRegiaoSetor)), qryProduto(connection),
      qryRegiaoSetor(connection), connection_(connection), day_(pParametroSQL) {
    setObjectName(QStringLiteral("F_HistoricoAlteracaoCotaComercial"));
    resize(874, 426);
    for (auto [widget, name] : std::initializer_list<std::pair<QObject*, const char*>>{
             {splOperacoes, "splOperacoes"},
             {grdOperacoes, "grdOperacoes"},
             {btnDesfazer, "btnDesfazer"},
             {pgctrlGrids, "pgctrlGrids"},
             {tbProdutos, "tbProdutos"},
             {tbRegiaoSetor, "tbRegiaoSetor"},
             {grdHistoricoProduto, "grdHistoricoProduto"},
             {grdHistoricoRegiao_e_Setor, "grdHistoricoRegiao_e_Setor"}})
        widget->setObjectName(QString::fromLatin1(name));
    // Each page holds only its grid, with no margins; the stack shows one page at a time, chosen
    // below by the mode.
    for (auto [page, grid] :
         {std::pair{tbProdutos, grdHistoricoProduto}, std::pair{tbRegiaoSetor, grdHistoricoRegiao_e_Setor}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        pgctrlGrids->addWidget(page);
    }
    grdOperacoes->setRootIsDecorated(false);
    grdOperacoes->setSelectionMode(QAbstractItemView::SingleSelection);
    // One column per OperationColumn value; OperationQuotas is the last value, so the count is 5.
    grdOperacoes->setColumnCount(OperationQuotas + 1);
    splOperacoes->addWidget(grdOperacoes);
    splOperacoes->addWidget(pgctrlGrids);
    // Extra height goes to the history pages at index 1 rather than to the operations list.
    splOperacoes->setStretchFactor(1, 3);
    // The list takes the keys first: Home or an arrow picks an operation, Alt+D undoes it.
    grdOperacoes->setFocus();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDesfazer);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splOperacoes, 1);
    layout->addLayout(buttons);
    connect(grdOperacoes, &QTreeWidget::itemSelectionChanged, this,
            ui::guard([this] { grdOperacoesSelectionChanged(); }));
    connect(btnDesfazer, &QPushButton::clicked, this, ui::guard([this] { btnDesfazerClick(); }));

    // Both queries get their SQL and are bound to their grids here, but at most one is opened
    // below. The selection handler and the undo pass over a query that is not active.
    qryProduto.setSql(quota::productHistory());
    qryRegiaoSetor.setSql(quota::regionSectorHistory());
    grdHistoricoProduto->bind(qryProduto, {});
    grdHistoricoRegiao_e_Setor->bind(qryRegiaoSetor, {});

    // Only the first letter counts. 'R' and 'S' both use the region and sector query, passing the
    // letter as TIPO_COTA, and 'P' opens the product query. Any other letter, or an empty string,
    // leaves both queries closed and shows the empty product page.
    const QString mode = pTipoCotaSegmentar.left(1);
    if (mode == u"R" || mode == u"S") {
        pgctrlGrids->setCurrentWidget(tbRegiaoSetor);
        qryRegiaoSetor.param("ID_DISPONIBILIDADE_VENDA").setFloat(pParametroSQL);
        qryRegiaoSetor.param("TIPO_COTA").setText(mode);
        qryRegiaoSetor.open();
        if (!qryRegiaoSetor.isEmpty())
            descriptionCaption_ = qryRegiaoSetor.fieldByName("CAPTION_FIELD").asString();
    } else {
        pgctrlGrids->setCurrentWidget(tbProdutos);
        if (mode == u"P") {
            qryProduto.param("ID_DISPONIBILIDADE_VENDA").setFloat(pParametroSQL);
            qryProduto.open();
        }
    }
    // retranslateUi runs last so that fitToWindow measures rows that are already open.
    showOperations();
    retranslateUi();
}

void TF_HistoricoAlteracaoCotaComercial::showOperations() {
    // The operations are read from the database each time. clear() removes the old items, and the
    // call at the end updates the button and the filters for a list with nothing selected.
    operations_ = quota::dayOperations(connection_, day_);
    grdOperacoes->clear();
    for (const quota::OperationSummary& operation : operations_) {
        auto* item = new QTreeWidgetItem(grdOperacoes);
        item->setText(OperationNumber, QLocale().toString(operation.id, 'f', 0));
        item->setText(OperationKind, kindCaption(operation));
        item->setText(OperationUser, operation.user);
        item->setText(OperationTime,
                      QLocale().toString(operation.time, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        item->setText(OperationQuotas, QString::number(operation.quotasChanged));
        // Only the operation number and the quota count align right.
        for (const int column : {OperationNumber, OperationQuotas})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    grdOperacoesSelectionChanged();
}

const quota::OperationSummary* TF_HistoricoAlteracaoCotaComercial::selectedOperation() const {
    const QList<QTreeWidgetItem*> selected = grdOperacoes->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // A tree item's top-level index is its index in operations_ because showOperations fills both
    // in the same loop.
    return &operations_.at(static_cast<std::size_t>(grdOperacoes->indexOfTopLevelItem(selected.front())));
}

void TF_HistoricoAlteracaoCotaComercial::grdOperacoesSelectionChanged() {
    const quota::OperationSummary* operation = selectedOperation();
    // A day deletion is listed but cannot be undone from here; with nothing selected, the button
    // is off.
    btnDesfazer->setEnabled(operation && operation->kind != u"exclusao_dia");
    for (db::Query* lines : {&qryProduto, &qryRegiaoSetor}) {
        if (!lines->isActive())
            continue;
        if (operation)
            lines->setFilter([id = operation->id](const db::RecordView& row) {
                return row.value(QStringLiteral("ID_OPERACAO")).toDouble() == id;
            });
        else
            lines->clearFilter();
    }
}

void TF_HistoricoAlteracaoCotaComercial::btnDesfazerClick() {
    const quota::OperationSummary* operation = selectedOperation();
    if (!operation)
        return;
    const double id = operation->id;
    // The preview gets the id as text, plus a callback that works out the undo's effect with or
    // without conflicting changes for the dialog to call.
    TF_DesfazerOperacaoCota preview(
        QLocale().toString(id, 'f', 0),
        [this, id](bool includeConflicts) { return quota::previewUndo(connection_, id, includeConflicts); },
        this);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The undo is written with the conflict choice left in the preview, and desfezOperacao()
    // reports it afterwards.
    quota::applyUndo(connection_, id, preview.includeConflicts());
    desfezOperacao_ = true;
    // Only a query that is open is read again, so a mode that opened none stays closed;
    // showOperations then resets the selection and the filters.
    for (db::Query* lines : {&qryProduto, &qryRegiaoSetor}) {
        if (lines->isActive()) {
            lines->close();
            lines->open();
        }
    }
    showOperations();
}

TF_HistoricoAlteracaoCotaComercial::~TF_HistoricoAlteracaoCotaComercial() {
    // The grids go before the queries they show.
    delete grdHistoricoProduto;
    delete grdHistoricoRegiao_e_Setor;
}

void TF_HistoricoAlteracaoCotaComercial::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Histórico Alteração Cota Estoque Comercial"));
    grdOperacoes->setHeaderLabels(
        {tr("Operação"), tr("Tipo"), tr("Usuário"), tr("Data"), tr("Cotas Alteradas")});
    // Kind captions are translated text, so rows already listed are renamed; row r matches
    // operations_[r].
    for (int row = 0; row < grdOperacoes->topLevelItemCount(); ++row)
        grdOperacoes->topLevelItem(row)->setText(OperationKind,
                                                 kindCaption(operations_.at(std::size_t(row))));
    btnDesfazer->setText(tr("&Desfazer"));
    const ui::GridColumn line = textColumn(QStringLiteral("LINHA_DESCRICAO"), tr("Linha"), 110);
    grdHistoricoProduto->setColumns(
        historyColumns({line}, textColumn(QStringLiteral("DESCRICAO"), tr("Produto"), 220)));
    fitToWindow(*grdHistoricoProduto, 1);
    ui::GridColumn description =
        textColumn(QStringLiteral("DESCRICAO"),
                   descriptionCaption_.isEmpty() ? tr("Descrição") : descriptionCaption_, 110);
    // The description column of the region and sector grid gets its own name but still shows the
    // DESCRICAO field.
    description.name = QStringLiteral("cxGridDBColumnDESCRICAO");
    grdHistoricoRegiao_e_Setor->setColumns(
        historyColumns({line, textColumn(QStringLiteral("PRODUTO"), tr("Produto"), 170)}, description));
    fitToWindow(*grdHistoricoRegiao_e_Setor, 1);
}
