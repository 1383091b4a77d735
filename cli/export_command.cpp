#include "export_command.h"

#include "breakdown_rows.h"
#include "database_session.h"
#include "db/database_error.h"
#include "export_sheet.h"
#include "ordinary_day.h"
#include "terminal_progress.h"

namespace cli {

namespace {

// The grids' display formats: quantities in whole units, weights to three decimals.
const QString kQuantity = QStringLiteral("###,###,##0");
const QString kWeight = QStringLiteral("###,###,##0.000");

// The product grid of the detail screen: its visible columns, bands and formats. The
// "Disponível" band shows on a day that is not locked, in the product layout only.
SheetLayout productLayout(bool showAvailable) {
    SheetLayout layout;
    layout.bands = {QStringLiteral("Cota Estoque"), QStringLiteral("Campanha"), QStringLiteral("Vendido"),
                    QStringLiteral("Disponível")};
    layout.columns = {
        {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"), -1, {}},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), -1, {}},
        {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 0, kQuantity},
        {QStringLiteral("PESO"), QStringLiteral("Peso"), 0, kWeight},
        {QStringLiteral("QUANTIDADE_CAMPANHA"), QStringLiteral("Quantidade"), 1, kQuantity},
        {QStringLiteral("PESO_CAMPANHA"), QStringLiteral("Peso"), 1, kWeight},
        {QStringLiteral("QUANTIDADE_VENDA"), QStringLiteral("Quantidade"), 2, kQuantity},
        {QStringLiteral("PESO_VENDA"), QStringLiteral("Peso"), 2, kWeight},
    };
    if (showAvailable) {
        layout.columns.push_back(
            {QStringLiteral("QUANTIDADE_DISPO"), QStringLiteral("Quantidade"), 3, kQuantity});
        layout.columns.push_back({QStringLiteral("PESO_DISPO"), QStringLiteral("Peso"), 3, kWeight});
    }
    return layout;
}

// The region or sector grid of the detail screen, with the product and the key in front of
// it, since its rows are every product's.
SheetLayout breakdownLayout(bool regions) {
    SheetLayout layout;
    layout.bands = {QStringLiteral("Cota Estoque"), QStringLiteral("Vendido"), QStringLiteral("Disponível")};
    layout.columns = {
        {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"), -1, {}},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), -1, {}},
        {QStringLiteral("PARTE"), regions ? QStringLiteral("Região") : QStringLiteral("Setor"), -1, {}},
        {QStringLiteral("NOME"), QStringLiteral("Nome"), -1, {}},
        {QStringLiteral("QUANTIDADE_INICIAL"), QStringLiteral("Qtde."), 0, kQuantity},
        {QStringLiteral("PESO_INICIAL"), QStringLiteral("Peso"), 0, kWeight},
        {QStringLiteral("VENDIDO"), QStringLiteral("Qtde."), 1, kQuantity},
        {QStringLiteral("PESO_VENDIDO"), QStringLiteral("Peso"), 1, kWeight},
        {QStringLiteral("QUANTIDADE_DISPONIVEL"), QStringLiteral("Qtde."), 2, kQuantity},
        {QStringLiteral("PESO_DISPONIVEL"), QStringLiteral("Peso"), 2, kWeight},
    };
    return layout;
}

} // namespace

ExitStatus runExport(const CommandLine& line) {
    TerminalProgress progress;
    DatabaseSession session(line.conninfo, line.company);
    OrdinaryDay day(session.connection(), line.company, line.date);
    quota::QuotaDay& engine = day.quota();
    if (progress.enabled())
        engine.setProgress(&progress);
    // Everything is read before the file is written; a refusal of the server (a lock held too
    // long by another session, say) reads as its plain message.
    std::vector<ExportedSheet> sheets;
    db::Query breakdown(session.connection());
    try {
        const quota::DayState state = engine.open();
        if (state == quota::DayState::Campaign)
            throw Failure(kRefused, QStringLiteral("o %1 é de campanha").arg(day.name()).toStdString());
        quota::LoadOptions everyRow;
        everyRow.fetchAll = true;
        engine.load(everyRow);

        progress.show(QStringLiteral("Aguarde, gravando a planilha ..."), 50);
        sheets.push_back({QStringLiteral("Produtos"),
                          productLayout(state != quota::DayState::Locked && !engine.breakdownMode()),
                          &engine.Q_Produto});
        // A company that splits its quotas lists those rows of every product on a second sheet,
        // read before anything is written: a failure leaves no file.
        if (engine.breakdownMode()) {
            const bool regions = engine.regionMode();
            breakdown.setSql(breakdownRows(regions));
            breakdown.param(QStringLiteral("DIA")).setFloat(engine.dayId());
            breakdown.param(QStringLiteral("EMPRESA")).setFloat(engine.company());
            breakdown.open();
            sheets.push_back({regions ? QStringLiteral("Regiões") : QStringLiteral("Setores"),
                              breakdownLayout(regions), &breakdown});
        }
    } catch (const db::DatabaseError& error) {
        throw Failure(kRefused, "a leitura foi recusada: " + session.errorText(error).toStdString());
    }
    writeWorkbook(line.file, sheets);
    progress.clear();
    return kDone;
}

} // namespace cli
