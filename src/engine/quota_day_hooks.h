#pragma once

#include <QString>
#include <functional>
#include <vector>

// How the quota day talks to whoever drives it (a window, a command-line program): progress
// of its long operations, the questions of a flow and what must happen before it writes.
namespace quota {

struct ImportCheck;

// The steps a long operation goes through, each shown with its own text.
enum class Stage { Loading, PreparingFilters, FilteringProducts, UpdatingProducts, StartingImport };

// Progress of one long operation: begin, then stages and positions (0 to 100), then end,
// which always comes, also when the operation fails.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    virtual void begin(Stage stage) = 0;
    virtual void stage(Stage stage) = 0;
    virtual void step(int position) = 0;
    virtual void end() = 0;
};

// "Existem produtos com Cota de Estoque informada. Deseja sobrepor...?"
enum class Question { OverwriteQuotas };

// A quota typed as 0 for a product with sales takes the sold quantity instead.
enum class Notice { ZeroQuotaTakesSold };

// A quota another session stored after this one read it, met while writing what the user
// typed: the stored value is not overwritten unless the user keeps the typed one.
struct QuotaConflict {
    double product = 0;
    QString productCode;
    QString productName;
    // The region or sector of a breakdown row, with its name; 0 for a product row.
    double part = 0;
    QString partName;
    double loaded = 0;
    double stored = 0;
    QString storedBy;
    double typed = 0;
};

enum class ConflictChoice { KeepTyped, TakeStored };

struct DayHooks {
    // The answer to a question; without an answer nothing is written.
    std::function<bool(Question)> ask;
    std::function<void(Notice)> tell;
    // Runs before the day's quotas are written: the day row itself must be stored first.
    std::function<void()> saveDayRecord;
    // The region or sector rows of the current product were (re)opened.
    std::function<void()> breakdownOpened;
    // Shown what an import would write and refuse: true to write it.
    std::function<bool(const ImportCheck&)> confirmImport;
    // One choice per conflict, in their order; without an answer every stored value stays.
    std::function<std::vector<ConflictChoice>(const std::vector<QuotaConflict>&)> resolveConflicts;
    // A region or sector quota posted from a grid met a conflict. A window must not ask while
    // its grid is still committing the cell: it schedules QuotaDay::resolvePendingConflict for
    // when the event has unwound, and the row keeps the typed value until then. Without this
    // hook the question is asked at once.
    std::function<void()> conflictPending;
};

} // namespace quota
