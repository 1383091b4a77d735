// cota-quota: a quota day's workbook import and export, and the copy of a day, for scripts (a nightly load of
// the day's quotas, say), on the same engine as the detail screen and with its rules.
#include "command_line.h"
#include "copy_command.h"
#include "db/database_error.h"
#include "exit_status.h"
#include "export_command.h"
#include "import_command.h"

#include <QCoreApplication>
#include <cstdio>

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
        }
    } catch (const cli::Failure& failure) {
        printError(failure.what());
        if (failure.status() == cli::kBadCommandLine)
            std::fputs("Veja cota-quota --help.\n", stderr);
        return failure.status();
    } catch (const db::DatabaseError& error) {
        printError(QString::fromUtf8(error.what()).trimmed().toStdString());
        return cli::kRefused;
    } catch (const std::exception& error) {
        printError(error.what());
        return cli::kRefused;
    }
    return cli::kDone;
}
