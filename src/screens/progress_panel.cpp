/*
 * Implements quota::ProgressReport by driving a frame, label and bar the caller owns, laid over
 * the covered widget. begin and end nest through depth_: only the outermost begin places and shows
 * the panel and takes the wait cursor, and only the last end hides it and releases the cursor.
 * Every begin restarts the bar at 0 of 100.
 */
#include "screens/progress_panel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

ProgressPanel::ProgressPanel(QWidget& covered, QFrame& panel, QLabel& text, QProgressBar& bar)
    : covered_(covered), panel_(panel), text_(text), bar_(bar) {}

void ProgressPanel::begin(quota::Stage first) {
    // Post-increment: the test sees the depth before this call, so a nested begin skips the
    // placing.
    if (depth_++ == 0) {
        panel_.setGeometry(covered_.geometry());
        // Placement is in fixed pixels: a 48-high text band at y 100 and a centred bar at y 160,
        // half as wide as the panel; an 800-wide panel puts the bar at x 200, 400 wide.
        text_.setGeometry(0, 100, panel_.width(), 48);
        bar_.setGeometry(panel_.width() / 4, 160, panel_.width() / 2, 24);
        panel_.raise();
        panel_.show();
        cursor_.emplace();
    }
    bar_.setRange(0, 100);
    bar_.setValue(0);
    stage(first);
}

void ProgressPanel::stage(quota::Stage current) {
    using quota::Stage;
    switch (current) {
    case Stage::Loading:
        text_.setText(tr("Aguarde, carregando os dados ..."));
        break;
    case Stage::PreparingFilters:
        text_.setText(tr("Aguarde, preparando os filtros dinâmicos ..."));
        break;
    case Stage::FilteringProducts:
        text_.setText(tr("Aguarde, filtrando os produtos ..."));
        break;
    case Stage::UpdatingProducts:
        text_.setText(tr("Aguarde, atualizando os produtos ..."));
        break;
    case Stage::StartingImport:
        text_.setText(tr("Aguarde, iniciando processo de importação... "));
        break;
    }
    // Stepping at the current value repaints so the new text shows at once.
    step(bar_.value());
}

void ProgressPanel::step(int position) {
    bar_.setValue(position);
    // The panel repaints; what the user types or clicks waits until the operation is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressPanel::end() {
    // Inner ends only lower the depth; the panel stays up.
    if (--depth_ > 0)
        return;
    panel_.hide();
    cursor_.reset();
}
