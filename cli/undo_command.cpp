/*
 * Runs the desfazer command. It asks the engine for the undo list of one operation, either as a
 * preview or applied, then prints one tab-separated line per quota and a summary of how many go
 * back and how many are in conflict. Any engine failure other than memory exhaustion becomes
 * Failure(kRefused) before anything is printed.
 */
#include "undo_command.h"

#include "database_session.h"
#include "engine/quota_operations.h"

#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <new>

namespace cli {

namespace {

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString number(double value) {
    return QLocale::c().toString(value, 'f', 0);
}

// A conflict that is still undone reads "conflito, volta". An item that is neither undone nor in
// conflict reads "já está".
QString stateOf(const quota::UndoItem& item) {
    if (item.conflict)
        return item.undone ? QStringLiteral("conflito, volta") : QStringLiteral("conflito");
    return item.undone ? QStringLiteral("volta") : QStringLiteral("já está");
}

// One line per quota: date, code, region or sector, quota now, quota before, what happens.
QString itemLines(const std::vector<quota::UndoItem>& items) {
    QString lines;
    for (const quota::UndoItem& item : items)
        lines += QStringList{item.date.toString(Qt::ISODate),
                             item.productCode,
                             item.partName,
                             number(item.stored),
                             number(item.before),
                             stateOf(item)}
                     .join(u'\t') +
                 u'\n';
    return lines;
}

QString summaryOf(const std::vector<quota::UndoItem>& items, const QString& end) {
    // The two counts are independent: an item that is both undone and in conflict counts in each.
    const auto undone =
        std::count_if(items.begin(), items.end(), [](const quota::UndoItem& item) { return item.undone; });
    const auto conflicts =
        std::count_if(items.begin(), items.end(), [](const quota::UndoItem& item) { return item.conflict; });
    return QStringLiteral("%1 cota(s) listada(s), %2 a voltar, %3 em conflito: %4\n")
        .arg(items.size())
        .arg(undone)
        .arg(conflicts)
        .arg(end);
}

} // namespace

ExitStatus runUndo(const CommandLine& line) {
    // Opened with company 0; nothing here reads line.company, and the operation number alone picks
    // the items.
    DatabaseSession session(line.conninfo, 0);
    std::vector<quota::UndoItem> items;
    try {
        // --visualizar picks previewUndo, otherwise applyUndo. Both take the same operation and
        // conflict flag and return the items listed below.
        items = line.previewOnly
                    ? quota::previewUndo(session.connection(), line.operation, line.includeConflicts)
                    : quota::applyUndo(session.connection(), line.operation, line.includeConflicts);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw Failure(kRefused,
                      "a operação não pôde ser desfeita: " + session.errorText(error).toStdString());
    }
    print(itemLines(items));
    // The closing word: the preview note takes precedence; otherwise "gravado" if any item went
    // back, else "nada a gravar".
    const bool anything =
        std::any_of(items.begin(), items.end(), [](const quota::UndoItem& item) { return item.undone; });
    print(summaryOf(items, line.previewOnly ? QStringLiteral("nada gravado (--visualizar)")
                           : anything       ? QStringLiteral("gravado")
                                            : QStringLiteral("nada a gravar")));
    return kDone;
}

} // namespace cli
