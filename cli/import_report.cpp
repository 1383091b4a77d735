/*
 * Turns an import's checked entries into the lines the import prints. reportLines gives one
 * tab-separated line for each refused or warned entry and then the cleared summary, and
 * summaryLine names how the import ended with its counts. oneLine keeps every text on one line, so
 * a script can split the report by line and by tab.
 */
#include "import_report.h"

namespace cli {

namespace {

// Tabs and line breaks become blanks, so a cell or reason cannot add a field or a line to the
// output.
QString oneLine(QString text) {
    for (const QChar separator : {u'\t', u'\n', u'\r'})
        text.replace(separator, u' ');
    return text;
}

} // namespace

QString reportLines(const quota::ImportCheck& check) {
    using quota::ImportVerdict;
    QString lines;
    for (const quota::ImportEntry& entry : check.entries) {
        // A repeated product is told once, on its first row, with the count of its rows.
        if (entry.verdict == ImportVerdict::Accepted || entry.repeatOf != 0)
            continue;
        const QString kind =
            entry.verdict == ImportVerdict::Refused ? QStringLiteral("recusada") : QStringLiteral("aviso");
        // Example: row 12, cell B12, refused with reason "x" gives "12\tB12\trecusada: x".
        lines += QStringLiteral("%1\t%2\t%3: %4\n")
                     .arg(entry.row)
                     .arg(oneLine(entry.cell), kind, oneLine(entry.reason));
    }
    // The cleared summary is added only when the check cleared something.
    if (!check.cleared.empty())
        lines += oneLine(check.clearedSummary()) + u'\n';
    return lines;
}

// Example: Written, with 10 writable, 2 of them warned and none refused, gives "Importação
// gravada; aceitas: 10, com aviso: 2, recusadas: 0."
QString summaryLine(const quota::ImportCheck& check, ImportEnd end) {
    using quota::ImportVerdict;
    QString outcome;
    switch (end) {
    case ImportEnd::Written:
        outcome = QStringLiteral("Importação gravada");
        break;
    case ImportEnd::Validated:
        outcome = QStringLiteral("Validação, nada foi gravado");
        break;
    case ImportEnd::Refused:
        outcome = QStringLiteral("Nada foi gravado");
        break;
    case ImportEnd::Failed:
        outcome = QStringLiteral("Nada foi gravado, o banco de dados recusou a gravação");
        break;
    }
    // Counts as labelled figures, the same in every outcome: accepted ones include the warned.
    return QStringLiteral("%1; aceitas: %2, com aviso: %3, recusadas: %4.\n")
        .arg(outcome)
        .arg(check.writable())
        .arg(check.count(ImportVerdict::Warned))
        .arg(check.count(ImportVerdict::Refused));
}

} // namespace cli
