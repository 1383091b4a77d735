#pragma once

#include "engine/quota_day_hooks.h"

#include <QString>

namespace cli {

// A progress bar on one line of standard error, redrawn in place, for a person watching the
// program in a terminal. When standard error is no terminal (a log file, cron's mail) it draws
// nothing, so that nothing but the program's messages lands there.
class TerminalProgress : public quota::ProgressReport {
public:
    TerminalProgress();
    ~TerminalProgress() override;

    bool enabled() const { return enabled_; }

    // The engine's long operations; they may nest (an import saves before it writes).
    void begin(quota::Stage stage) override;
    void stage(quota::Stage stage) override;
    void step(int position) override;
    void end() override;

    // A step of the program's own, between the engine's operations.
    void show(const QString& text, int position);
    // Takes the bar off the line, before other output is written.
    void clear();

private:
    void draw();

    bool enabled_;
    int depth_ = 0;
    QString text_;
    int position_ = 0;
    bool drawn_ = false;
};

} // namespace cli
