/*
 * Draws the engine's progress as a single bar on one line of standard error, redrawn in place with
 * a carriage return and an erase-line sequence. begin and end count nesting, so only the outermost
 * end takes the bar off. stage, step and show change the text or the position and redraw. drawn_
 * records whether a bar is on screen, so clear writes only when there is something to erase; the
 * destructor clears too.
 */
#include "terminal_progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

constexpr int kBarWidth = 30;

QString stageText(quota::Stage stage) {
    using quota::Stage;
    switch (stage) {
    case Stage::Loading:
        return QStringLiteral("Aguarde, carregando os dados ...");
    case Stage::PreparingFilters:
        return QStringLiteral("Aguarde, preparando os filtros dinâmicos ...");
    case Stage::FilteringProducts:
        return QStringLiteral("Aguarde, filtrando os produtos ...");
    case Stage::UpdatingProducts:
        return QStringLiteral("Aguarde, atualizando os produtos ...");
    case Stage::StartingImport:
        return QStringLiteral("Aguarde, iniciando processo de importação ...");
    }
    return {};
}

} // namespace

// Decided once, at construction: isatty returns 1 only when standard error is a terminal.
TerminalProgress::TerminalProgress() : enabled_(isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() {
    clear();
}

void TerminalProgress::begin(quota::Stage first) {
    ++depth_;
    text_ = stageText(first);
    position_ = 0;
    draw();
}

void TerminalProgress::stage(quota::Stage current) {
    text_ = stageText(current);
    draw();
}

void TerminalProgress::step(int position) {
    // step(150) shows 100% and step(-5) shows 0%.
    position_ = std::clamp(position, 0, 100);
    draw();
}

void TerminalProgress::end() {
    // An end without a begin is ignored. With depth 2, the first end keeps the bar and the second
    // clears it.
    if (depth_ > 0 && --depth_ == 0)
        clear();
}

void TerminalProgress::show(const QString& text, int position) {
    text_ = text;
    position_ = std::clamp(position, 0, 100);
    draw();
}

void TerminalProgress::clear() {
    if (!drawn_)
        return;
    // Back to the start of the line, and the line erased.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

void TerminalProgress::draw() {
    if (!enabled_)
        return;
    // Integer arithmetic: position 50 fills 15 of the 30 cells, and 33 fills 9 (990 / 100).
    const int filled = position_ * kBarWidth / 100;
    const QString bar = QString(filled, u'#') + QString(kBarWidth - filled, u' ');
    // The percentage is right-aligned in three characters, so 5 shows as "  5%" and the line keeps
    // its length.
    const QString line = QStringLiteral("\r\033[K%1 [%2] %3%").arg(text_, bar).arg(position_, 3);
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

} // namespace cli
