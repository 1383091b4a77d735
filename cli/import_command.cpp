#include "import_command.h"

#include "database_session.h"
#include "import_report.h"
#include "ordinary_day.h"
#include "spreadsheet/workbook_error.h"
#include "terminal_progress.h"

#include <cstdio>
#include <new>

namespace cli {

namespace {

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

ExitStatus runImport(const CommandLine& line) {
    TerminalProgress progress;
    DatabaseSession session(line.conninfo, line.company);
    OrdinaryDay day(session.connection(), line.company, line.date);
    quota::QuotaDay& engine = day.quota();
    if (progress.enabled())
        engine.setProgress(&progress);
    requireWritableDay(day, session);
    // The breakdown layouts rebuild the day around the current product's rows.
    engine.load({});

    progress.show(QStringLiteral("Aguarde, lendo e conferindo a planilha ..."), 0);
    quota::ImportCheck check;
    try {
        check = engine.checkWorkbook(line.file);
    } catch (const spreadsheet::WorkbookError& error) {
        // The reader names the file it opened; a reading rule's fault does not.
        const std::string message = error.what();
        throw Failure(kWorkbookFault, message.find(line.file.toStdString()) != std::string::npos
                                          ? message
                                          : line.file.toStdString() + ": " + message);
    } catch (const quota::UnknownMode& error) {
        throw Failure(kRefused, error.what());
    }
    progress.clear();
    // An empty or foreign workbook would only clear the day (the breakdown layouts rebuild it
    // first): that is never what a nightly run means.
    if (check.entries.empty())
        throw Failure(kWorkbookFault,
                      QStringLiteral("%1: nenhuma quantidade no leiaute do modo %2 da empresa")
                          .arg(line.file, engine.modoSegmentacao())
                          .toStdString());

    print(reportLines(check));
    const bool refused = check.count(quota::ImportVerdict::Refused) > 0;
    if (line.validateOnly || refused) {
        print(summaryLine(check, line.validateOnly ? ImportEnd::Validated : ImportEnd::Refused));
        return refused ? kRowsRefused : kDone;
    }
    try {
        engine.writeImport(check, {});
    } catch (const std::bad_alloc&) {
        progress.clear();
        print(summaryLine(check, ImportEnd::Failed));
        throw;
    } catch (const std::exception& error) {
        // The import's transaction was rolled back: the day is as it was.
        progress.clear();
        print(summaryLine(check, ImportEnd::Failed));
        throw Failure(kRefused, "a gravação foi recusada: " + session.errorText(error).toStdString());
    }
    progress.clear();
    print(summaryLine(check, ImportEnd::Written));
    return kDone;
}

} // namespace cli
