#pragma once

#include "engine/quota_day_hooks.h"
#include "ui/wait_cursor.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <optional>

namespace quota {

// The grey panel that covers a grid while a long operation of the quota engine runs: what
// it is doing, a progress bar and the wait cursor. Nested operations share one showing.
// Window messages are let through at each step, the user's input excepted.
class ProgressPanel : public QFrame, public ProgressReport {
    Q_OBJECT
public:
    // Covers `covered`, a sibling in the same parent.
    explicit ProgressPanel(QWidget* covered);

    void begin(Stage stage) override;
    void stage(Stage stage) override;
    void step(int position) override;
    void end() override;

    QLabel* lblAguarde;
    QProgressBar* ProgressBar1;

private:
    QPointer<QWidget> covered_;
    std::optional<ui::WaitCursor> cursor_;
    int depth_ = 0;
};

} // namespace quota
