// cota-quota: a quota day's workbook import and export, the copy of a day, the plans and
// carry-over of a period, and the undo of an operation, for scripts (a nightly load of the day's
// quotas, say), on the same engine as the detail screen and with its rules.
#include "command_line.h"
#include "copy_command.h"
#include "db/database_error.h"
#include "exit_status.h"
#include "export_command.h"
#include "import_command.h"
#include "period_command.h"
#include "undo_command.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>

namespace {

void printError(const std::string& message) {
    std::fprintf(stderr, "cota-quota: %s\n", message.c_str());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    try {
        const cli::CommandLine line = cli::parseCommandLine(arguments);
        switch (line.command) {
        case cli::Command::Help:
            std::fputs(cli::helpText().toUtf8().constData(), stdout);
            return cli::kDone;
        case cli::Command::Import:
            return cli::runImport(line);
        case cli::Command::Export:
            return cli::runExport(line);
        case cli::Command::Copy:
            return cli::runCopy(line);
        case cli::Command::Plan:
            return cli::runPlan(line);
        case cli::Command::CarryOver:
            return cli::runCarryOver(line);
        case cli::Command::Undo:
            return cli::runUndo(line);
        }
    } catch (const cli::Failure& failure) {
        printError(failure.status() == cli::kBadCommandLine
                       ? std::string(failure.what()) + " (veja cota-quota --help)"
                       : std::string(failure.what()));
        return failure.status();
    } catch (const std::bad_alloc&) {
        // Before the database was asked to write anything, or with its transaction rolled back.
        printError("sem memória para concluir o trabalho; nada foi gravado");
        return cli::kOutOfMemory;
    } catch (const db::DatabaseError& error) {
        printError(cli::primaryLine(error.what()));
        return cli::kRefused;
    } catch (const std::exception& error) {
        printError(cli::primaryLine(error.what()));
        return cli::kRefused;
    }
    return cli::kDone;
}
