#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The command line of cota-quota:
//   cota-quota importar [--conninfo TEXT] --empresa N --data AAAA-MM-DD [--validar] FILE
//   cota-quota exportar [--conninfo TEXT] --empresa N --data AAAA-MM-DD FILE.xlsx|FILE.xls
//   cota-quota --help
namespace cli {

enum class Command { Help, Import, Export };

struct CommandLine {
    Command command = Command::Help;
    // libpq connection string or service name; empty leaves every setting to the standard
    // libpq sources. It may hold a password, so it is never printed.
    QString conninfo;
    int company = 0;
    QDate date;
    // Import only: check and report, write nothing.
    bool validateOnly = false;
    QString file;
};

// Reads the arguments after the program's name. --help (or -h) anywhere asks for the help;
// anything unusable throws Failure with kBadCommandLine.
CommandLine parseCommandLine(const QStringList& arguments);

// What --help prints: both commands, their options and the exit statuses.
QString helpText();

} // namespace cli
