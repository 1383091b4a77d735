#pragma once

#include "db/dataset.h"
#include "db/query.h"
#include "db/update_sql.h"
#include "engine/quota_day_hooks.h"
#include "engine/quota_import_check.h"
#include "engine/quota_plan.h"
#include "engine/quota_set_write.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quota {

// The quota day as decided when it is opened.
enum class DayState { Open, Locked, Campaign };

// Which product rows a load brings.
struct LoadOptions {
    // The product line (sequencial_linha) to list; 0 lists every line.
    int line = 0;
    // Every row fetched at once rather than as the grid shows them (column filters need it).
    bool fetchAll = false;
};

// How a save pass picks the rows it writes.
struct SaveOptions {
    // Only quotas above 0 are written (dynamic filters on); otherwise 0 too. A quota the
    // user emptied, or set to 0 while only positive ones are written, is cleared.
    bool positiveOnly = false;
    // Row positions in the order to check them; every row in the rows' order when absent.
    std::optional<std::vector<int>> order;
};

// Another ordinary day of the company, as a copy's source.
struct SourceDay {
    double id = 0;
    QDate date;
};

enum class ImportOutcome {
    Declined, // the user kept the quotas already typed: nothing written
    Done
};

// The company's segmentation mode has no workbook layout: nothing is read or written.
class UnknownMode : public std::runtime_error {
public:
    explicit UnknownMode(const QString& mode);
};

// One quota day of one company: its product rows with quota, campaign reservation, sales and
// availability, the region or sector rows of the current product, and every operation that
// reads or writes them. Product quotas typed into the rows stay in memory until saved;
// region and sector quotas are written as each row is posted. It shows nothing: progress,
// questions and the day row's own save go through the hooks.
class QuotaDay {
public:
    explicit QuotaDay(db::Connection& connection, DayHooks hooks = {});
    ~QuotaDay();
    QuotaDay(const QuotaDay&) = delete;
    QuotaDay& operator=(const QuotaDay&) = delete;

    db::Connection& connection() const { return connection_; }
    void setHooks(DayHooks hooks) { hooks_ = std::move(hooks); }
    // Null: no progress is reported.
    void setProgress(ProgressReport* report) { progress_ = report; }

    // The day row: `Código`, `Data`, `Empresa`, `ID_CAMPANHA_FIFO` are read from it.
    void setDayRecord(db::Dataset& record) { dayRecord_ = &record; }
    double dayId() const;
    double company() const;
    // The day row's date, and its campaign (0 for an ordinary day).
    QDate date() const;
    double campaign() const;

    // Reads the company's parameters, the reference date of the sales routines and whether
    // the day is locked; empties the save's lists.
    DayState open();
    DayState state() const { return state_; }
    // The company's segmentation mode as read by open(): 'P', 'R' or 'S'.
    QString modoSegmentacao() const;
    bool breakdownMode() const;
    bool regionMode() const;
    // 'P', 'R' or 'S': a company without parameters, or with another mode, has no layout to
    // import and no breakdown.
    bool knownMode() const;
    // The reference date of the sales routines (vDataCota).
    const QDateTime& referenceDate() const { return vDataCota; }

    // (Re)loads the product rows; never writes. Unsaved quotas are dropped: callers save or
    // ask first. Then opens the breakdown of the current product.
    void load(const LoadOptions& options);
    // A load or a programmatic change of the current product row is in progress.
    bool loading() const { return abrindoQueryProduto; }

    // The active product lines as (sequencial_linha, descricao), in the lines' order.
    std::vector<std::pair<int, QString>> productLines();
    void closeProductLines() { Q_LinhaProduto.close(); }

    bool hasUnsavedQuotas() const;
    void discardUnsavedQuotas();
    // The save pass: the day row first (hook), then the product quotas in one transaction;
    // all or nothing. Only quotas the user changed are written, and only over the value
    // read: those another session changed since are put to the user (resolveConflicts).
    // On success the typed quotas count as saved.
    void saveQuotas(const SaveOptions& options);
    // The pass itself (`AtualizaCotaProdutos`), inside the caller's transaction.
    void AtualizaCotaProdutos(const SaveOptions& options);

    // A quota being typed (the editor's text, read as the grid reads it) into a product row
    // (dataset position) or, with `partRow`, into a region or sector row of the current
    // product, when it is below what the row has sold plus what campaigns reserve.
    std::optional<Shortfall> typedShortfall(bool partRow, int position, const QString& typed) const;
    // Among rows given by dataset position (product rows, or with `partRow` the current
    // product's region or sector rows), those whose quota is below what they sold plus what
    // campaigns reserve: the first of them and how many there are.
    struct Shortfalls {
        Shortfall first;
        int count = 0;
    };
    std::optional<Shortfalls> shortfallsAmong(bool partRow, const std::vector<int>& positions) const;

    // Another session saved quotas of this day: the day's rows are read again, once, and those
    // nobody typed here take what is stored (quota, weight, sold, reserved, available, and the
    // quota a save compares with); typed rows, the row being edited, and a breakdown waiting
    // for the user's choice keep theirs and meet the conflict check at the save as before.
    // Nothing happens while rows load.
    void takeOthersSave();

    // Breakdown of the current product (modes 'R' and 'S').
    void openBreakdown();
    // Rebuilds the day around the current product's breakdown rows above 0 (the imports'
    // first step): other unsold quota rows are deleted.
    void AtualizaCotaRegioes() { rebuildBreakdown(true); }
    void AtualizaCotaSetores() { rebuildBreakdown(false); }
    // Shows in the current product row the totals the server keeps of its region or sector
    // rows; they are stored, so the row has nothing left to save.
    void AtualizaTotaisProduto(double ID_DISPONIBILIDADE_VENDA, double SEQUENCIAL_PRODUTO);
    // Puts the conflict a breakdown post met (hooks: conflictPending) to the user and writes
    // the choice: the typed quota over the one stored since, or the stored one kept.
    void resolvePendingConflict();
    bool conflictPending() const { return !pendingParts_.empty(); }

    // Imports a workbook in the layout of the company's mode: checked in full, then the user
    // asked about quotas already stored and shown the check (hooks); declined, nothing is
    // written. Unsaved quotas are saved first with `pendingSave`.
    ImportOutcome importWorkbook(const QString& file, const SaveOptions& pendingSave);
    // Reads the workbook and decides for each row or cell whether it is written, written with
    // a warning (below what is sold) or refused, and why. Writes nothing; throws
    // spreadsheet::WorkbookError for a file that is no readable workbook.
    ImportCheck checkWorkbook(const QString& file);
    // Writes the accepted and warned entries in one transaction, with the layout's rebuild
    // and empty-quota fill; the warned ones go to the inconsistency list.
    void writeImport(const ImportCheck& check, const SaveOptions& pendingSave);
    // Whether the day already holds product quota rows.
    bool hasStoredQuotas();

    // Planning a day: what a copy or a split would write, read without writing anything, then
    // written as planned in one transaction, through the routines that write typed quotas
    // (history, sold quantities recomputed), each quota only while it is still the one the
    // plan read; otherwise nothing is written and PlanOutdated is thrown.
    // The company's other ordinary days, latest first; and the one a copy proposes: the
    // latest before the open day, or the latest of all.
    std::vector<SourceDay> copySources();
    static std::optional<SourceDay> proposedSource(const std::vector<SourceDay>& days, const QDate& openDay);
    QuotaPlan planCopy(const CopyOptions& options);
    // Modes 'R' and 'S' only.
    QuotaPlan planSplit(const SplitOptions& options);
    void writePlan(const QuotaPlan& plan);

    // The day's rows and lists; grids bind to them.
    db::Query Q_Parametros;
    db::Query Q_VerificaCotaPosterior;
    db::Query Q_Produto;
    db::UpdateSql Upd_Produto;
    db::Query Q_LinhaProduto;
    db::Query Q_RegiaoVenda;
    db::UpdateSql Upd_RegiaoVenda;
    db::Query Q_SetorVenda;
    db::UpdateSql UPD_SetorVenda;
    db::Query Q_ZeraProduto;
    db::Query Q_AtualizaProduto;
    db::Query Q_ExcluiRegiao;
    db::Query Q_AtualizaRegiao;
    db::Query Q_ExcluiSetor;
    db::Query Q_AtualizaSetor;
    db::Query Q_AtualizaCotaVazia;
    db::Query Q_AtualizaCotaVaziaRegiao;
    db::Query Q_AtualizaCotaVaziaSetor;
    // The writes of the last pass, and the quotas below what is sold.
    db::Dataset cds_Atualizacao;
    db::Dataset cds_Inconsistencias;

private:
    // Dataset events of the rows.
    void Q_ProdutoBeforeOpen();
    void Q_ProdutoAfterScroll();
    // The product row edit rule: zero rule, weight and availability.
    void Q_ProdutoBeforePost();
    // The typed region or sector quantity written at once and rolled up.
    void Q_RegiaoVendaBeforePost() { postBreakdownRow(true); }
    void Q_SetorVendaBeforePost() { postBreakdownRow(false); }
    void postBreakdownRow(bool regions);
    // One region or sector quota to write over the one read.
    struct PartWrite {
        bool regions = true;
        double product = 0;
        double part = 0;
        double quantity = 0;
        double read = 0;
    };
    // Writes it with the sold units recounted, in a transaction of its own: the stored row
    // (weights, sold, available), or the conflicts met, nothing written then.
    struct PartOutcome {
        std::vector<QuotaConflict> conflicts;
        std::map<QString, QVariant> stored;
    };
    PartOutcome writePart(const PartWrite& write);
    // What was written shown in the breakdown row, when it still lists that product's parts,
    // and the product's stored totals in its product row.
    void showWrittenPart(const PartWrite& write, const PartOutcome& outcome);
    // One save pass in a transaction of its own: true when written; false when it met
    // quotas stored since they were read, which the user was asked about (nothing written).
    bool savePass(const SaveOptions& options);
    // The quota a row was read with, or the one stored since that the user has seen.
    double readQuota(int position, int quotaField) const;
    // The conflicts the writes of the transaction listed, taken off the list.
    std::vector<QuotaConflict> takeConflicts();
    // The shortfall of a quota for a row (as typedShortfall reads the row).
    std::optional<Shortfall> shortfallAt(bool partRow, int position, double quota) const;
    // The user's choice for each conflict (the stored value without an answer).
    std::vector<ConflictChoice> askAbout(const std::vector<QuotaConflict>& conflicts);
    void takeStoredProductQuota(const QuotaConflict& conflict);
    void rebuildBreakdown(bool regions);

    // Hands the set to one of the set routines (Q_ZeraProduto, Q_AtualizaProduto,
    // Q_AtualizaRegiao, Q_AtualizaSetor) for the open day.
    void writeSet(db::Query& statement, const QuotaSet& rows);
    // The plan statement's rows, bound to the open day.
    std::vector<PlannedQuota> readPlan(db::Query& statement);

    // The region or sector keys the login may write for the company.
    std::set<double> visibleParts();
    // The stored quotas a breakdown import would clear and not write again.
    std::vector<ClearedQuota> quotasCleared(const std::vector<ImportEntry>& entries);
    void addInconsistency(const ImportEntry& entry);

    void bindDay(db::Query& statement);
    void saveDayRecord();
    void dropUnfinishedRow();
    void emptyLists();

    db::Connection& connection_;
    DayHooks hooks_;
    ProgressReport* progress_ = nullptr;
    db::Dataset* dayRecord_ = nullptr;
    DayState state_ = DayState::Open;
    QDateTime vDataCota;
    // Quotas found stored by another session during this save, by product.
    std::map<double, double> storedSinceRead_;
    // Breakdown quotas this screen wrote since the rows were opened, by product and part.
    std::map<std::pair<double, double>, double> breakdownWritten_;
    // The part writes that met a conflict, with it, until the user has chosen (several rows
    // of a pasted block may meet one before the first is asked about).
    struct PendingPart {
        PartWrite write;
        std::vector<QuotaConflict> conflicts;
    };
    std::deque<PendingPart> pendingParts_;
    // The product the breakdown rows were opened for.
    double breakdownProduct_ = 0;
    // A row is being set to what is stored: its post writes nothing and runs no edit rule.
    bool showingStored_ = false;
    bool abrindoQueryProduto = false;
};

} // namespace quota
