#pragma once

#include <functional>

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
};

} // namespace quota
