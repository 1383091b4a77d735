/*
 * Holds the editing state of one quota day: the company parameters, the product grid with its
 * region or sector breakdown, two client lists used while saving, and the statements that write
 * them. Every method that reads the day goes through dayRecord_, which must point at the day's
 * record before open() or load(). open() reads the company's mode and sets the day's state, load()
 * opens the product rows, and each later scroll reopens the breakdown for the current product.
 * Product quotas are saved together by saveQuotas, which repeats a transaction pass until the
 * server reports no conflicts; breakdown rows are written one by one as they are posted. The flags
 * abrindoQueryProduto and showingStored_ stop the dataset events while this code moves or edits
 * rows itself.
 */
#include "engine/quota_day.h"

#include "data/common_routines.h"
#include "db/connection.h"
#include "db/display_format.h"
#include "db/transaction.h"
#include "engine/quota_day_progress.h"
#include "engine/quota_lists.h"
#include "engine/quota_operations.h"
#include "engine/quota_statements.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace quota {

namespace {

constexpr int kKeepList = 10;
constexpr int kBreakdownKeys = 11;

// Display formats: quantities in whole units with grouping, weights to three decimals; what is
// written is the number these show.
const QString kQuantity = QStringLiteral("###,###,##0");
const QString kWeight = QStringLiteral("###,###,##0.000");

// Edit or Insert means a row is being changed and not yet posted.
bool editing(const db::Dataset& rows) {
    return rows.state() == db::DatasetState::Edit || rows.state() == db::DatasetState::Insert;
}

// A value as the grid shows it: quantities in whole units, weights to three decimals, read
// back as the number that text reads as.
double displayed(const db::Dataset& rows, int position, const QString& field, const QString& format = {}) {
    // A weight of 1.23456 shown with kWeight is read back as 1.235, so the saved value is the one
    // on screen.
    const QVariant value = rows.valueAt(position, rows.fieldByName(field).index());
    // shownNumber gives the number straight from the value when it can; otherwise the value is
    // formatted and the text parsed back.
    if (const std::optional<double> shown = db::shownNumber(value, format))
        return *shown;
    const QString text = db::displayText(value, format);
    bool ok = false;
    const double read = db::readNumber(text, &ok);
    // The throw is caught per row by the save and rebuild loops, which drop that row and go on
    // with the rest.
    if (!ok)
        throw std::runtime_error(QCoreApplication::translate("TF_CotaEstoqueComercialDetalhe",
                                                             "'%1' não é um valor numérico válido")
                                     .arg(text)
                                     .toStdString());
    return read;
}

// The client lists are emptied by closing and reopening them.
void empty(db::Dataset& list) {
    list.close();
    list.open();
}

} // namespace

QuotaDay::QuotaDay(db::Connection& connection, DayHooks hooks)
    : Q_Parametros(connection), Q_VerificaCotaPosterior(connection), Q_Produto(connection),
      Q_LinhaProduto(connection), Q_RegiaoVenda(connection), Q_SetorVenda(connection),
      Q_ZeraProduto(connection), Q_AtualizaProduto(connection), Q_ExcluiRegiao(connection),
      Q_AtualizaRegiao(connection), Q_ExcluiSetor(connection), Q_AtualizaSetor(connection),
      Q_AtualizaCotaVazia(connection), Q_AtualizaCotaVaziaRegiao(connection),
      Q_AtualizaCotaVaziaSetor(connection), connection_(connection), hooks_(std::move(hooks)) {
    Q_Parametros.setSql(companyParameters());
    Q_VerificaCotaPosterior.setSql(dayLockTest());
    Q_LinhaProduto.setSql(activeProductLines());
    Q_Produto.setSql(productQuotas());
    Q_Produto.setUpdateObject(&Upd_Produto);
    // The events capture this; the destructor clears them before the members go, so no dataset can
    // call back into a QuotaDay whose body has already finished.
    Q_Produto.beforeOpen = [this](db::Dataset&) { Q_ProdutoBeforeOpen(); };
    Q_Produto.afterScroll = [this](db::Dataset&) { Q_ProdutoAfterScroll(); };
    Q_Produto.beforePost = [this](db::Dataset&) { Q_ProdutoBeforePost(); };
    Q_RegiaoVenda.setSql(regionQuotas());
    Q_RegiaoVenda.setUpdateObject(&Upd_RegiaoVenda);
    Q_RegiaoVenda.beforePost = [this](db::Dataset&) { Q_RegiaoVendaBeforePost(); };
    Q_SetorVenda.setSql(sectorQuotas());
    Q_SetorVenda.setUpdateObject(&UPD_SetorVenda);
    Q_SetorVenda.beforePost = [this](db::Dataset&) { Q_SetorVendaBeforePost(); };
    // The region and sector write statements share their text (writePartQuotas, fillEmptyParts);
    // the V_TIPO_PARTE parameter set once below tells the routine which breakdown it serves.
    const std::pair<db::Query*, QStringList> statements[] = {
        {&Q_ZeraProduto, clearProductQuotas()},       {&Q_AtualizaProduto, writeProductQuotas()},
        {&Q_ExcluiRegiao, deleteUnlistedByRegion()},  {&Q_AtualizaRegiao, writePartQuotas()},
        {&Q_ExcluiSetor, deleteUnlistedBySector()},   {&Q_AtualizaSetor, writePartQuotas()},
        {&Q_AtualizaCotaVazia, fillSoldFromOrders()}, {&Q_AtualizaCotaVaziaRegiao, fillEmptyParts()},
        {&Q_AtualizaCotaVaziaSetor, fillEmptyParts()}};
    for (const auto& [statement, text] : statements)
        statement->setSql(text);
    // The region and the sector statements are one routine each, told the breakdown.
    for (db::Query* regions : {&Q_AtualizaRegiao, &Q_AtualizaCotaVaziaRegiao})
        regions->param(QStringLiteral("V_TIPO_PARTE")).setText(QStringLiteral("R"));
    for (db::Query* sectors : {&Q_AtualizaSetor, &Q_AtualizaCotaVaziaSetor})
        sectors->param(QStringLiteral("V_TIPO_PARTE")).setText(QStringLiteral("S"));
    // The two lists get their fields and are opened once here, so that emptyLists only has to
    // reopen them.
    cds_Atualizacao.setFieldDefs(pendingWriteFields());
    cds_Atualizacao.open();
    cds_Inconsistencias.setFieldDefs(inconsistencyFields());
    cds_Inconsistencias.open();
}

QuotaDay::~QuotaDay() {
    for (db::Dataset* rows : std::initializer_list<db::Dataset*>{&Q_Produto, &Q_RegiaoVenda, &Q_SetorVenda}) {
        rows->beforeOpen = nullptr;
        rows->afterScroll = nullptr;
        rows->beforePost = nullptr;
    }
}

double QuotaDay::dayId() const {
    return dayRecord_->fieldByName(QStringLiteral("Código")).asFloat();
}

double QuotaDay::company() const {
    return dayRecord_->fieldByName(QStringLiteral("Empresa")).asFloat();
}

QDate QuotaDay::date() const {
    return dayRecord_->fieldByName(QStringLiteral("Data")).asDateTime().date();
}

double QuotaDay::campaign() const {
    return dayRecord_->fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).asFloat();
}

// An empty mode, when the parameters are closed or have no row, makes every mode test below false
// and the day is treated as having no breakdown.
QString QuotaDay::modoSegmentacao() const {
    return Q_Parametros.isActive() && !Q_Parametros.isEmpty()
               ? Q_Parametros.fieldByName(QStringLiteral("COTA_ESTOQUE_SEGMENTAR")).asString()
               : QString();
}

bool QuotaDay::breakdownMode() const {
    const QString mode = modoSegmentacao();
    return mode.startsWith(u'R') || mode.startsWith(u'S');
}

bool QuotaDay::regionMode() const {
    return modoSegmentacao().startsWith(u'R');
}

// Unlike the other tests this needs an exact one-letter mode: "RX" counts as region mode but is
// not known.
bool QuotaDay::knownMode() const {
    const QString mode = modoSegmentacao();
    return mode == u"P" || mode == u"R" || mode == u"S";
}

UnknownMode::UnknownMode(const QString& mode)
    : std::runtime_error(
          QCoreApplication::translate("TF_CotaEstoqueComercialDetalhe",
                                      "A empresa não tem modo de segmentação da cota conhecido "
                                      "('%1'): não há leiaute de planilha a importar.")
              .arg(mode)
              .toStdString()) {}

// The parameters are opened first: the mode, the validation type and the reference date all come
// from them.
DayState QuotaDay::open() {
    Q_Parametros.close();
    Q_Parametros.param(QStringLiteral("codigo_empresa")).setFloat(company());
    Q_Parametros.open();
    const QDate date = dayRecord_->fieldByName(QStringLiteral("Data")).asDateTime().date();
    // With validation type "D" the day's own date counts; either way vDataCota is what bindDay
    // binds as DATA_COTA and what writeSet sends.
    const bool ownDate = !Q_Parametros.isEmpty() &&
                         Q_Parametros.fieldByName(QStringLiteral("tipo_validacao_cota")).asString() == "D";
    vDataCota = salesReferenceDate(ownDate, date, DataServidor(connection_).date());

    Q_VerificaCotaPosterior.close();
    Q_VerificaCotaPosterior.param(QStringLiteral("id_disponibilidade_venda")).setFloat(dayId());
    Q_VerificaCotaPosterior.open();
    // A campaign day is never locked by the test, and is read-only all the same.
    if (!dayRecord_->fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).isNull())
        state_ = DayState::Campaign;
    else
        state_ = Q_VerificaCotaPosterior.isEmpty() ? DayState::Open : DayState::Locked;

    // The campaign test comes before the lock test's result. Without a breakdown mode the region
    // and sector rows of an earlier day are closed, so they cannot be shown against this one.
    if (!breakdownMode()) {
        Q_RegiaoVenda.close();
        Q_SetorVenda.close();
    }
    // The pending write and inconsistency lists from any earlier pass are cleared.
    emptyLists();
    return state_;
}

void QuotaDay::emptyLists() {
    empty(cds_Atualizacao);
    empty(cds_Inconsistencias);
}

void QuotaDay::load(const LoadOptions& options) {
    {
        // While the flag is set afterScroll skips reopening the breakdown, so opening and moving
        // through the rows does not reopen it for each row; the scope guard clears the flag even
        // when open throws, and the breakdown is opened once after this block.
        abrindoQueryProduto = true;
        const auto loaded = qScopeGuard([this] { abrindoQueryProduto = false; });
        Progress progress(progress_, Stage::Loading);
        Q_Produto.close();
        progress.step(15);
        // These two parameters come from the call; the day's own are bound by Q_ProdutoBeforeOpen
        // on every open, so they always follow dayRecord_.
        Q_Produto.param(QStringLiteral("TIPO_COTACAO")).setText(modoSegmentacao());
        Q_Produto.param(QStringLiteral("SEQUENCIAL_LINHA")).setInteger(options.line);
        Q_Produto.open();
        progress.step(33);
        if (options.fetchAll) {
            progress.stage(Stage::PreparingFilters);
            // Moving to the last row and back fetches every row before any filter is prepared.
            Q_Produto.last();
            Q_Produto.first();
        }
        progress.step(66);
    }
    openBreakdown();
}

void QuotaDay::Q_ProdutoBeforeOpen() {
    Q_Produto.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
    Q_Produto.param(QStringLiteral("ID_CAMPANHA_FIFO"))
        .setFloat(dayRecord_->fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).asFloat());
    Q_Produto.param(QStringLiteral("VIGENCIA_FINAL"))
        .setDateTime(dayRecord_->fieldByName(QStringLiteral("Data")).asDateTime());
    Q_Produto.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(company());
}

void QuotaDay::Q_ProdutoAfterScroll() {
    if (!abrindoQueryProduto)
        openBreakdown();
}

// A post made while the code copies stored values in is not a user's edit, so nothing is
// recomputed.
void QuotaDay::Q_ProdutoBeforePost() {
    if (showingStored_)
        return;
    db::Field& quantity = Q_Produto.fieldByName(QStringLiteral("QUANTIDADE"));
    const double sold = Q_Produto.fieldByName(QStringLiteral("QUANTIDADE_VENDA")).asFloat();
    const double typed = quantity.asFloat();
    // zeroQuotaTakesSold may replace the typed quota given the old quota and the sold quantity;
    // the user is told only when the field holds a value and it changed.
    const double kept = zeroQuotaTakesSold(quantity.oldValue().toDouble(), typed, sold);
    if (!quantity.isNull() && kept != typed) {
        if (hooks_.tell)
            hooks_.tell(Notice::ZeroQuotaTakesSold);
        quantity.setFloat(kept);
    }
    {
        // The weight is computed by the server for the quantity now in the field; with no row
        // returned, PESO keeps its value.
        db::Query weight(connection_);
        weight.setSql(productWeight());
        weight.param(QStringLiteral("QUANTIDADE")).setFloat(quantity.asFloat());
        weight.param(QStringLiteral("SEQUENCIAL_PRODUTO"))
            .setFloat(Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
        weight.open();
        if (!weight.isEmpty())
            Q_Produto.fieldByName(QStringLiteral("PESO"))
                .setValue(weight.fieldByName(QStringLiteral("PESO_CALCULADO")).value());
    }
    const auto number = [this](const char* field) {
        return Q_Produto.fieldByName(QLatin1String(field)).asFloat();
    };
    // Available is quota less campaign less sold, for quantity and for weight: a quota of 100 with
    // 10 reserved and 30 sold leaves 60.
    Q_Produto.fieldByName(QStringLiteral("QUANTIDADE_DISPO"))
        .setFloat(number("QUANTIDADE") - number("QUANTIDADE_CAMPANHA") - number("QUANTIDADE_VENDA"));
    Q_Produto.fieldByName(QStringLiteral("PESO_DISPO"))
        .setFloat(number("PESO") - number("PESO_CAMPANHA") - number("PESO_VENDA"));
}

// Blank or unreadable text yields no shortfall rather than an error, so the screen can test while
// the user types.
std::optional<Shortfall> QuotaDay::typedShortfall(bool partRow, int position, const QString& typed) const {
    bool ok = false;
    const double quota = db::readNumber(typed.trimmed(), &ok);
    if (!ok || typed.trimmed().isEmpty())
        return std::nullopt;
    return shortfallAt(partRow, position, quota);
}

// Returns the first shortfall among the given rows together with how many of them fall short:
// positions 3, 5 and 9 with shortfalls at 5 and 9 give the shortfall of row 5 and a count of 2.
// Positions outside the rows and null quotas are skipped.
std::optional<QuotaDay::Shortfalls> QuotaDay::shortfallsAmong(bool partRow,
                                                              const std::vector<int>& positions) const {
    const db::Dataset& rows = !partRow ? Q_Produto : regionMode() ? Q_RegiaoVenda : Q_SetorVenda;
    if (!rows.isActive())
        return std::nullopt;
    const int quotaField =
        rows.fieldByName(partRow ? QStringLiteral("QUANTIDADE_INICIAL") : QStringLiteral("QUANTIDADE"))
            .index();
    std::optional<Shortfalls> found;
    for (const int position : positions) {
        if (position < 0 || position >= rows.recordCount())
            continue;
        const QVariant quota = rows.valueAt(position, quotaField);
        const std::optional<Shortfall> shortfall =
            quota.isNull() ? std::nullopt : shortfallAt(partRow, position, quota.toDouble());
        if (!shortfall)
            continue;
        // The count starts at 0 and is raised on every hit, the first one included.
        if (!found)
            found = Shortfalls{*shortfall, 0};
        ++found->count;
    }
    return found;
}

std::optional<Shortfall> QuotaDay::shortfallAt(bool partRow, int position, double quota) const {
    const db::Dataset& rows = !partRow ? Q_Produto : regionMode() ? Q_RegiaoVenda : Q_SetorVenda;
    if (!rows.isActive() || position < 0 || position >= rows.recordCount())
        return std::nullopt;
    const auto figure = [&](const char* field) {
        return rows.valueAt(position, rows.fieldByName(QLatin1String(field)).index()).toDouble();
    };
    // Part rows are compared with their sold quantity alone; product rows also count the campaign
    // reservation.
    return partRow ? shortfallOf(quota, figure("VENDIDO"), 0)
                   : shortfallOf(quota, figure("QUANTIDADE_VENDA"), figure("QUANTIDADE_CAMPANHA"));
}

// Reopened on every call, so the lines are those stored now, as (key, description) in the
// statement's order.
std::vector<std::pair<int, QString>> QuotaDay::productLines() {
    Q_LinhaProduto.close();
    Q_LinhaProduto.open();
    std::vector<std::pair<int, QString>> lines;
    const int key = Q_LinhaProduto.fieldByName(QStringLiteral("sequencial_linha")).index();
    const int description = Q_LinhaProduto.fieldByName(QStringLiteral("descricao")).index();
    for (int row = 0; row < Q_LinhaProduto.recordCount(); ++row)
        lines.emplace_back(Q_LinhaProduto.valueAt(row, key).toInt(),
                           Q_LinhaProduto.valueAt(row, description).toString());
    return lines;
}

// A row under edit counts as unsaved as well as cached updates, since posting it would add one.
bool QuotaDay::hasUnsavedQuotas() const {
    return Q_Produto.isActive() && (Q_Produto.updatesPending() || editing(Q_Produto));
}

void QuotaDay::discardUnsavedQuotas() {
    if (!Q_Produto.isActive())
        return;
    // The edit in progress is cancelled first, then the cache of posted changes is thrown away.
    if (editing(Q_Produto))
        Q_Produto.cancel();
    Q_Produto.cancelUpdates();
}

void QuotaDay::saveDayRecord() {
    if (hooks_.saveDayRecord)
        hooks_.saveDayRecord();
}

// The statement is closed before rebinding; company and quota date are bound only when its text
// names them, in any case, so one helper serves statements that take either, both or neither.
void QuotaDay::bindDay(db::Query& statement) {
    statement.close();
    statement.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
    if (statement.paramNames().contains(QStringLiteral("V_CODIGO_EMPRESA"), Qt::CaseInsensitive))
        statement.param(QStringLiteral("V_CODIGO_EMPRESA")).setFloat(company());
    if (statement.paramNames().contains(QStringLiteral("DATA_COTA"), Qt::CaseInsensitive))
        statement.param(QStringLiteral("DATA_COTA")).setDateTime(vDataCota);
}

// Every quota write sends the day, the company and the quota date with the rows.
void QuotaDay::writeSet(db::Query& statement, const QuotaSet& rows) {
    writeQuotaSet(statement, {dayId(), company(), vDataCota}, rows);
}

// Cancelling discards a row appended to either list but not yet posted, so the next append does
// not start from it.
void QuotaDay::dropUnfinishedRow() {
    // A row that cannot be read is left out of the pass, with what was begun for it.
    for (db::Dataset* list : {&cds_Inconsistencias, &cds_Atualizacao})
        if (editing(*list))
            list->cancel();
}

// An edit in progress is posted first so that the pass sees it in the cache.
void QuotaDay::saveQuotas(const SaveOptions& options) {
    if (Q_Produto.isActive() && editing(Q_Produto))
        Q_Produto.post();
    // The day's own record is saved through the hook before any quota.
    saveDayRecord();
    // Each pass that meets conflicts is rolled back, records the stored quotas and the user's
    // choices, and the loop tries again; an exception from a pass leaves the loop and keeps the
    // cache as it was.
    while (!savePass(options)) {
    }
    storedSinceRead_.clear();
    if (Q_Produto.isActive())
        Q_Produto.commitUpdates();
}

// Runs one save in its own transaction and returns true only when it committed. With conflicts the
// transaction scope ends without commit, so the guard rolls the pass back before the user is
// asked.
bool QuotaDay::savePass(const SaveOptions& options) {
    std::vector<QuotaConflict> conflicts;
    {
        // The guard takes over a transaction the screen left open, so a failed pass undoes all it
        // found open as well.
        db::Transaction transaction(connection_);
        markOperation(connection_, OperationKind::Save);
        AtualizaCotaProdutos(options);
        conflicts = takeConflicts();
        if (conflicts.empty()) {
            transaction.commit();
            return true;
        }
    }
    // The pass is undone: nothing of the day stays locked while the user chooses, and the
    // next pass writes the choices over the quotas stored now.
    const std::vector<ConflictChoice> choices = askAbout(conflicts);
    for (std::size_t index = 0; index < conflicts.size(); ++index) {
        const QuotaConflict& conflict = conflicts[index];
        // The stored quota is recorded whatever the choice: readQuota then sends it as the value
        // read, so keeping the typed quota writes it over the stored one on the next pass.
        storedSinceRead_[conflict.product] = conflict.stored;
        if (choices[index] == ConflictChoice::TakeStored)
            takeStoredProductQuota(conflict);
    }
    return false;
}

// Sorts the product rows into those to clear and those to write, notes any whose quota falls short
// of sold and reserved, and sends each group to the server in one statement.
void QuotaDay::AtualizaCotaProdutos(const SaveOptions& options) {
    Progress progress(progress_, Stage::FilteringProducts);
    progress.step(15);
    emptyLists();
    std::vector<int> order;
    // A given order decides which rows are written and in what order; otherwise every row is
    // taken, 0 to count less one.
    if (options.order) {
        order = *options.order;
    } else if (Q_Produto.isActive()) {
        order.resize(static_cast<std::size_t>(Q_Produto.recordCount()));
        std::iota(order.begin(), order.end(), 0);
    }
    const int quotaField =
        Q_Produto.isActive() ? Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).index() : -1;
    // Products the user emptied, with the quota read: cleared unless another session wrote one.
    QuotaSet emptied;
    // The read list is created even if nothing is cleared, so the statement always receives one,
    // possibly empty.
    emptied.read.emplace();
    for (const int position : order) {
        // Quotas below 0, empty ones, and 0 when only positive quotas count, are not written.
        const QVariant quota = Q_Produto.valueAt(position, quotaField);
        // The value read is the one loaded, or the stored value a conflict pass recorded for the
        // product.
        const double loaded = readQuota(position, quotaField);
        // A quota of -5 or none, and 0 with positiveOnly set, is not written.
        if (quota.isNull() || quota.toDouble() < 0 || (options.positiveOnly && quota.toDouble() == 0)) {
            // Such a row is cleared only when a non-zero quota was read and the row now differs
            // from it: read 40 and now empty or -1 clears it; read 0 leaves it alone.
            if (loaded != 0 && (quota.isNull() || quota.toDouble() != loaded)) {
                emptied.products.push_back(displayed(Q_Produto, position, "SEQUENCIAL_PRODUTO"));
                emptied.read->push_back(loaded);
            }
            continue;
        }
        try {
            // Each figure is the number the grid shows, so a shortfall is judged on the values the
            // user sees.
            const double cota = displayed(Q_Produto, position, "QUANTIDADE", kQuantity);
            const double venda = displayed(Q_Produto, position, "QUANTIDADE_VENDA", kQuantity);
            const double campanha = displayed(Q_Produto, position, "QUANTIDADE_CAMPANHA", kQuantity);
            const double peso = displayed(Q_Produto, position, "PESO", kWeight);
            const double codigo = displayed(Q_Produto, position, "CODIGO_PRODUTO");
            const double produto = displayed(Q_Produto, position, "SEQUENCIAL_PRODUTO");
            // A product is listed as inconsistent once, found by its code; its quota is still
            // queued for writing.
            if (shortfallOf(cota, venda, campanha) &&
                !cds_Inconsistencias.locate(QStringLiteral("CODIGO_PRODUTO"), {codigo})) {
                cds_Inconsistencias.append();
                cds_Inconsistencias.fieldByName("CODIGO_PRODUTO").setFloat(codigo);
                cds_Inconsistencias.fieldByName("DESCRICAO_PRODUTO")
                    .setValue(Q_Produto.valueAt(position, Q_Produto.fieldByName("DESCRICAO").index()));
                cds_Inconsistencias.fieldByName("QUANTIDADE").setFloat(cota);
                cds_Inconsistencias.fieldByName("PESO").setFloat(peso);
                cds_Inconsistencias.fieldByName("QUANTIDADE_VENDA").setFloat(venda);
                cds_Inconsistencias.fieldByName("PESO_VENDA")
                    .setFloat(displayed(Q_Produto, position, "PESO_VENDA", kWeight));
                cds_Inconsistencias.fieldByName("QUANTIDADE_CAMPANHA").setFloat(campanha);
                cds_Inconsistencias.fieldByName("PESO_CAMPANHA")
                    .setFloat(displayed(Q_Produto, position, "PESO_CAMPANHA", kWeight));
                cds_Inconsistencias.post();
            }
            cds_Atualizacao.append();
            cds_Atualizacao.fieldByName("SEQUENCIAL_PRODUTO").setFloat(produto);
            cds_Atualizacao.fieldByName("QTDE_COTA").setFloat(cota);
            cds_Atualizacao.fieldByName("PESO_COTA").setFloat(peso);
            cds_Atualizacao.fieldByName("QTDE_LIDA").setFloat(loaded);
            cds_Atualizacao.post();
        } catch (const std::exception&) {
            // A row whose figures cannot be read is left out, and the loop goes on with the next.
            dropUnfinishedRow();
        }
    }
    progress.step(33);
    progress.stage(Stage::UpdatingProducts);

    // Clearing runs before writing, inside the same transaction.
    writeSet(Q_ZeraProduto, emptied);
    const auto column = [this](const char* field) {
        return cds_Atualizacao.fieldByName(QLatin1String(field)).index();
    };
    const int productColumn = column("SEQUENCIAL_PRODUTO");
    const int quotaColumn = column("QTDE_COTA");
    const int weightColumn = column("PESO_COTA");
    const int readColumn = column("QTDE_LIDA");
    QuotaSet written;
    written.read.emplace();
    // The pending list becomes parallel arrays, one entry per product, so that all quotas go in
    // one statement.
    for (int row = 0; row < cds_Atualizacao.recordCount(); ++row) {
        const auto value = [&](int field) { return cds_Atualizacao.valueAt(row, field).toDouble(); };
        written.products.push_back(value(productColumn));
        written.quantities.push_back(value(quotaColumn));
        written.weights.push_back(value(weightColumn));
        written.read->push_back(value(readColumn));
    }
    writeSet(Q_AtualizaProduto, written);
    progress.step(66);
}

// After a conflict pass, the product's stored quota replaces the value loaded; storedSinceRead_ is
// cleared when a save completes.
double QuotaDay::readQuota(int position, int quotaField) const {
    const double read = Q_Produto.oldValueAt(position, quotaField).toDouble();
    if (storedSinceRead_.empty())
        return read;
    const double product =
        Q_Produto.valueAt(position, Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).index())
            .toDouble();
    const auto stored = storedSinceRead_.find(product);
    return stored != storedSinceRead_.end() ? stored->second : read;
}

std::vector<QuotaConflict> QuotaDay::takeConflicts() {
    return takeQuotaConflicts(connection_, modoSegmentacao());
}

// Without a hook, or with fewer answers than conflicts, each unanswered conflict takes the stored
// quota: three conflicts and no hook give three TakeStored.
std::vector<ConflictChoice> QuotaDay::askAbout(const std::vector<QuotaConflict>& conflicts) {
    std::vector<ConflictChoice> choices;
    if (hooks_.resolveConflicts)
        choices = hooks_.resolveConflicts(conflicts);
    // Extra answers beyond the conflicts are cut off.
    choices.resize(conflicts.size(), ConflictChoice::TakeStored);
    return choices;
}

// Puts a product's stored quota into its grid row, then returns to the row that was current; a
// product not in the grid is left alone.
void QuotaDay::takeStoredProductQuota(const QuotaConflict& conflict) {
    // The stored quota becomes the row's, as if the user had typed it: weight and
    // availability follow, and the save commits it as read.
    const db::Bookmark current = Q_Produto.bookmark();
    // Locating the product scrolls the grid; the flag keeps each scroll from reopening the
    // breakdown, and the guard restores it.
    abrindoQueryProduto = true;
    const auto back = qScopeGuard([this, current] {
        if (Q_Produto.bookmarkValid(current))
            Q_Produto.gotoBookmark(current);
        abrindoQueryProduto = false;
    });
    if (!Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {conflict.product}))
        return;
    // The post runs Q_ProdutoBeforePost, so the weight and availability are recomputed for the
    // stored quota.
    Q_Produto.edit();
    Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).setFloat(conflict.stored);
    Q_Produto.post();
}

// Brings the rows other sessions stored into the grid: products by rerunning the grid's own
// statement with the same parameters, then the current product's breakdown. Nothing happens while
// the product rows are being opened or are closed.
void QuotaDay::takeOthersSave() {
    if (abrindoQueryProduto || !Q_Produto.isActive())
        return;
    {
        // A separate query, so the grid's rows, position and cached edits stay as they are while
        // the stored rows are merged in by product key.
        db::Query stored(connection_);
        stored.setSql(Q_Produto.sql());
        for (const QString& name : Q_Produto.paramNames())
            stored.param(name).setValue(Q_Produto.param(name).value());
        stored.open();
        Q_Produto.takeStoredRows(stored, QStringLiteral("SEQUENCIAL_PRODUTO"));
    }
    db::Query& parts = regionMode() ? Q_RegiaoVenda : Q_SetorVenda;
    // The breakdown is refreshed only in region or sector mode, with its rows open, no row under
    // edit, nothing waiting on the user's choice, and a current product.
    if (!breakdownMode() || !parts.isActive() || editing(parts) || conflictPending() || Q_Produto.isEmpty())
        return;
    // Breakdown rows are stored as they are posted: what they hold is what this screen wrote,
    // now the quota a post compares with, unless another session stored more since.
    parts.commitUpdates();
    // With the breakdown cache committed and fresh rows taken, what this screen wrote is no longer
    // needed to tell the value read.
    breakdownWritten_.clear();
    db::Query stored(connection_);
    stored.setSql(parts.sql());
    stored.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(company());
    stored.param(QStringLiteral("ID_DISPONIBILIDADE_PRODUTO"))
        .setFloat(Q_Produto.fieldByName(QStringLiteral("ID_DISPONIBILIDADE_PRODUTO")).asFloat());
    stored.open();
    parts.takeStoredRows(stored, regionMode() ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA")
                                              : QStringLiteral("SEQUENCIAL_SETOR_VENDA"));
}

// Reopens the region or sector rows for the current product; no breakdown mode, or closed product
// rows, leaves them as they are.
void QuotaDay::openBreakdown() {
    if (!breakdownMode() || !Q_Produto.isActive())
        return;
    // With no product rows the key 0 is bound.
    const double productQuotaId =
        Q_Produto.isEmpty() ? 0
                            : Q_Produto.fieldByName(QStringLiteral("ID_DISPONIBILIDADE_PRODUTO")).asFloat();
    const bool regions = regionMode();
    db::Query& rows = regions ? Q_RegiaoVenda : Q_SetorVenda;
    rows.close();
    rows.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(company());
    rows.param(QStringLiteral("ID_DISPONIBILIDADE_PRODUTO")).setFloat(productQuotaId);
    rows.open();
    // The values written belong to the previous product's rows, so they are forgotten with them.
    breakdownWritten_.clear();
    // showWrittenPart compares this with a write's product to know whether the shown breakdown is
    // that product's.
    breakdownProduct_ =
        Q_Produto.isEmpty() ? 0 : Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
    if (hooks_.breakdownOpened)
        hooks_.breakdownOpened();
}

// Writes one breakdown row as soon as it is posted, with the value read, so the server can report
// another session's change.
void QuotaDay::postBreakdownRow(bool regions) {
    // A post made by showWrittenPart only shows stored values and must not be written again.
    if (showingStored_)
        return;
    db::Query& row = regions ? Q_RegiaoVenda : Q_SetorVenda;
    const QString key =
        regions ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("SEQUENCIAL_SETOR_VENDA");
    saveDayRecord();
    PartWrite write;
    write.regions = regions;
    write.product = Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
    write.part = row.fieldByName(key).asFloat();
    db::Field& quota = row.fieldByName(QStringLiteral("QUANTIDADE_INICIAL"));
    write.quantity = quota.asFloat();
    const auto written = breakdownWritten_.find({write.product, write.part});
    // The value read is what this screen last wrote for the part, else the one loaded: a part
    // loaded as 20 and posted as 25 sends 25 as read on its next post, not 20.
    write.read = written != breakdownWritten_.end() ? written->second : quota.oldValue().toDouble();
    const PartOutcome outcome = writePart(write);
    if (outcome.conflicts.empty()) {
        showWrittenPart(write, outcome);
        return;
    }
    // The conflict is queued; with a hook the screen decides when the user is asked, without one
    // it is settled now.
    pendingParts_.push_back({write, outcome.conflicts});
    // The row is posted with the typed value, not yet stored, until the user has chosen.
    if (hooks_.conflictPending)
        hooks_.conflictPending();
    else
        resolvePendingConflict();
}

// Settles queued conflicts in order until none is left, writing each one again with the user's
// choice.
void QuotaDay::resolvePendingConflict() {
    while (!pendingParts_.empty()) {
        PendingPart pending = std::move(pendingParts_.front());
        pendingParts_.pop_front();
        const double stored = pending.conflicts.front().stored;
        // Either way the stored value is now the one read: keeping it writes it again as it is.
        pending.write.read = stored;
        // A typed 30 against a stored 35: keeping the typed value writes 30, taking the stored one
        // writes 35; both send 35 as read.
        if (askAbout(pending.conflicts).front() == ConflictChoice::TakeStored)
            pending.write.quantity = stored;
        const PartOutcome outcome = writePart(pending.write);
        // A new conflict, meaning another session wrote again meanwhile, goes back to the front
        // and is asked about again.
        if (outcome.conflicts.empty())
            showWrittenPart(pending.write, outcome);
        else
            pendingParts_.push_front({pending.write, outcome.conflicts});
    }
}

// Writes one part quota and reads back what the server stored, in one transaction: on conflict the
// guard rolls the write back as this returns.
QuotaDay::PartOutcome QuotaDay::writePart(const PartWrite& write) {
    const QString key =
        write.regions ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("SEQUENCIAL_SETOR_VENDA");
    db::Query& statement = write.regions ? Q_AtualizaRegiao : Q_AtualizaSetor;
    PartOutcome outcome;
    // The write and the read of what it stored are one transaction, ended before this
    // returns: nothing of the day stays locked while the user goes on typing or chooses.
    db::Transaction transaction(connection_);
    markOperation(connection_, OperationKind::Save);
    // Each list holds the single entry: product, part, quantity, no weight, and the value read.
    writeSet(statement,
             {{write.product}, {write.part}, {write.quantity}, {}, std::vector<double>{write.read}});
    outcome.conflicts = takeConflicts();
    // Only the stored figures are left empty in this outcome.
    if (!outcome.conflicts.empty())
        return outcome; // rolled back
    // The row is read in the same transaction as the write, so weight, sold and available match
    // the quota just stored.
    db::Query refreshed(connection_);
    refreshed.setSql(write.regions ? regionRow() : sectorRow());
    refreshed.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
    refreshed.param(QStringLiteral("V_SEQUENCIAL_PRODUTO")).setFloat(write.product);
    refreshed.param("V_" + key).setFloat(write.part);
    refreshed.open();
    if (!refreshed.isEmpty()) {
        for (const char* field :
             {"PESO_INICIAL", "VENDIDO", "PESO_VENDIDO", "QUANTIDADE_DISPONIVEL", "PESO_DISPONIVEL"})
            outcome.stored[QLatin1String(field)] = refreshed.fieldByName(QLatin1String(field)).value();
    }
    // Committed only here, after the read, so the write and the figures shown belong together.
    transaction.commit();
    return outcome;
}

// Shows a written part in the breakdown and refreshes the product's totals, without writing
// anything again.
void QuotaDay::showWrittenPart(const PartWrite& write, const PartOutcome& outcome) {
    // What this screen wrote is what the part's next post reads as stored.
    breakdownWritten_[{write.product, write.part}] = write.quantity;
    db::Query& rows = write.regions ? Q_RegiaoVenda : Q_SetorVenda;
    const QString key =
        write.regions ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("SEQUENCIAL_SETOR_VENDA");
    // Only the written value is recorded when the breakdown shows another product or is closed.
    if (!rows.isActive() || breakdownProduct_ != write.product)
        return;
    const auto setStored = [&] {
        rows.fieldByName(QStringLiteral("QUANTIDADE_INICIAL")).setFloat(write.quantity);
        for (const auto& [field, value] : outcome.stored)
            rows.fieldByName(field).setValue(value);
    };
    // Within the row's own post the fields are set directly, and the post under way keeps them.
    if (editing(rows) && rows.fieldByName(key).asFloat() == write.part) {
        // Inside the row's own post.
        setStored();
    } else {
        // Never over another row's edit in progress: the breakdown shows the stored value when
        // it is opened again.
        if (editing(rows))
            return;
        // Otherwise the part's row is found and posted with the stored values; showingStored_
        // makes postBreakdownRow skip that post.
        const db::Bookmark current = rows.bookmark();
        // The row is only shown as stored: not written again, and the focus stays where it is.
        showingStored_ = true;
        // The afterPost event is detached for the copy and restored by the guard, along with the
        // position, even on a throw.
        db::Dataset::Event afterPost = std::exchange(rows.afterPost, nullptr);
        const auto back = qScopeGuard([&] {
            showingStored_ = false;
            rows.afterPost = std::move(afterPost);
            if (rows.bookmarkValid(current))
                rows.gotoBookmark(current);
        });
        // A part not in the rows shown is left for the next opening.
        if (!rows.locate(key, {write.part}))
            return;
        rows.edit();
        setStored();
        rows.post();
    }
    // The totals are refreshed only when the current product is the one written.
    const bool shown = Q_Produto.isActive() && !Q_Produto.isEmpty() &&
                       Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat() == write.product;
    if (shown)
        AtualizaTotaisProduto(dayId(), write.product);
}

// Replaces the product row's figures with the server's totals of its parts and commits them in the
// cache as read.
void QuotaDay::AtualizaTotaisProduto(double ID_DISPONIBILIDADE_VENDA, double SEQUENCIAL_PRODUTO) {
    db::Query totals(connection_);
    totals.setSql(regionMode() ? regionTotals() : sectorTotals());
    totals.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(ID_DISPONIBILIDADE_VENDA);
    totals.param(QStringLiteral("SEQUENCIAL_PRODUTO")).setFloat(SEQUENCIAL_PRODUTO);
    totals.open();
    if (totals.isEmpty())
        return;
    // Set while the row is edited, so its post neither recomputes the figures nor reopens the
    // breakdown; both are cleared by the guard.
    abrindoQueryProduto = true;
    showingStored_ = true;
    const auto done = qScopeGuard([this] {
        abrindoQueryProduto = false;
        showingStored_ = false;
    });
    Q_Produto.edit();
    for (const char* field :
         {"QUANTIDADE", "PESO", "QUANTIDADE_VENDA", "PESO_VENDA", "QUANTIDADE_DISPO", "PESO_DISPO"})
        Q_Produto.fieldByName(QLatin1String(field))
            .setValue(totals.fieldByName(QLatin1String(field)).value());
    db::Field& productQuotaId = Q_Produto.fieldByName(QStringLiteral("ID_DISPONIBILIDADE_PRODUTO"));
    // The product quota key is taken from the totals only when the row has none, as when its first
    // part created the product quota.
    if (productQuotaId.isNull() || productQuotaId.asFloat() == 0)
        productQuotaId.setValue(totals.fieldByName(QStringLiteral("ID_DISPONIBILIDADE_PRODUTO")).value());
    Q_Produto.post();
    // The server keeps the product's total as the sum of its parts: what is shown is stored,
    // and no save is owed for it. Product rows are not typed in these modes.
    Q_Produto.commitUpdates();
}

// Rebuilds the stored breakdown of the current product from the grid: parts with a quota above 0
// are kept and written, and those not kept are deleted.
void QuotaDay::rebuildBreakdown(bool regions) {
    db::Query& rows = regions ? Q_RegiaoVenda : Q_SetorVenda;
    const QString key =
        regions ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("SEQUENCIAL_SETOR_VENDA");
    const QString name = regions ? QStringLiteral("NOME_REGIAO_VENDA") : QStringLiteral("NOME_SETOR_VENDA");
    // The lists under keys kKeepList and kBreakdownKeys are filled below with the product and the
    // kept parts; LimpaClausulaIn empties kKeepList first.
    LimpaClausulaIn(connection_, kKeepList);
    emptyLists();
    const double product = Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
    const double code = Q_Produto.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asFloat();
    // The rows with a quota above 0, by name as the breakdown grid lists them.
    std::vector<int> order;
    // With the breakdown rows closed, nothing is kept.
    if (rows.isActive()) {
        const int quota = rows.fieldByName(QStringLiteral("QUANTIDADE_INICIAL")).index();
        const int nameField = rows.fieldByName(QStringLiteral("NOME")).index();
        for (int position = 0; position < rows.recordCount(); ++position) {
            const QVariant value = rows.valueAt(position, quota);
            if (!value.isNull() && value.toDouble() > 0)
                order.push_back(position);
        }
        // A stable sort by name in the locale's order keeps rows of equal names in their dataset
        // order.
        std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
            return QString::localeAwareCompare(rows.valueAt(left, nameField).toString(),
                                               rows.valueAt(right, nameField).toString()) < 0;
        });
    }
    for (const int position : order) {
        try {
            const double inicial = displayed(rows, position, "QUANTIDADE_INICIAL", kQuantity);
            const double vendido = displayed(rows, position, "VENDIDO", kQuantity);
            const double part = displayed(rows, position, key);
            // A part whose quota is below its sold quantity is listed once per product code and
            // part.
            if (inicial < vendido && !cds_Inconsistencias.locate("CODIGO_PRODUTO;" + key, {code, part})) {
                cds_Inconsistencias.append();
                cds_Inconsistencias.fieldByName("CODIGO_PRODUTO").setFloat(code);
                cds_Inconsistencias.fieldByName("DESCRICAO_PRODUTO")
                    .setValue(Q_Produto.fieldByName(QStringLiteral("DESCRICAO")).value());
                cds_Inconsistencias.fieldByName("QUANTIDADE").setFloat(inicial);
                cds_Inconsistencias.fieldByName("PESO").setFloat(
                    displayed(rows, position, "PESO_INICIAL", kWeight));
                cds_Inconsistencias.fieldByName("QUANTIDADE_VENDA").setFloat(vendido);
                cds_Inconsistencias.fieldByName("PESO_VENDA")
                    .setFloat(displayed(rows, position, "PESO_VENDIDO", kWeight));
                cds_Inconsistencias.fieldByName(key).setFloat(part);
                cds_Inconsistencias.fieldByName(name).setValue(
                    rows.valueAt(position, rows.fieldByName("NOME").index()));
                cds_Inconsistencias.post();
            }
            // A part is added to the key lists only once its figures have been read; a row that
            // throws before this is left out of them.
            InsereClausulaIn(connection_, kKeepList, product);
            InsereClausulaIn(connection_, kBreakdownKeys, part);
            cds_Atualizacao.append();
            cds_Atualizacao.fieldByName("SEQUENCIAL_PRODUTO").setFloat(product);
            cds_Atualizacao.fieldByName(key).setFloat(part);
            cds_Atualizacao.fieldByName("QTDE_COTA").setFloat(inicial);
            cds_Atualizacao.fieldByName("PESO_COTA")
                .setFloat(displayed(rows, position, "PESO_INICIAL", kWeight));
            cds_Atualizacao.post();
        } catch (const std::exception&) {
            dropUnfinishedRow();
        }
    }
    // The delete runs after every kept key is inserted, bound to the day, and before the kept rows
    // are written.
    db::Query& clear = regions ? Q_ExcluiRegiao : Q_ExcluiSetor;
    bindDay(clear);
    clear.execSql();
    QuotaSet kept;
    // The list is walked with its cursor; no values read are collected, so `read` stays unset for
    // this write.
    for (cds_Atualizacao.first(); !cds_Atualizacao.eof(); cds_Atualizacao.next()) {
        kept.products.push_back(cds_Atualizacao.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
        kept.parts.push_back(cds_Atualizacao.fieldByName(key).asFloat());
        kept.quantities.push_back(cds_Atualizacao.fieldByName("QTDE_COTA").asFloat());
    }
    writeSet(regions ? Q_AtualizaRegiao : Q_AtualizaSetor, kept);
}

} // namespace quota
