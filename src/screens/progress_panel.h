#pragma once

#include "engine/quota_day_hooks.h"
#include "ui/wait_cursor.h"

#include <QCoreApplication>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QWidget;

// The wait panel laid over a grid while a quota day runs a long operation: what it is doing
// and how far it got. Nested operations share one showing; the wait cursor lasts as long.
class ProgressPanel : public quota::ProgressReport {
    Q_DECLARE_TR_FUNCTIONS(ProgressPanel)
public:
    // `covered` is the widget the panel covers while shown; the panel holds `text` and `bar`.
    ProgressPanel(QWidget& covered, QFrame& panel, QLabel& text, QProgressBar& bar);

    void begin(quota::Stage stage) override;
    void stage(quota::Stage stage) override;
    void step(int position) override;
    void end() override;

private:
    QWidget& covered_;
    QFrame& panel_;
    QLabel& text_;
    QProgressBar& bar_;
    std::optional<ui::WaitCursor> cursor_;
    int depth_ = 0;
};
