#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The command line of cota-quota:
//   cota-quota importar [--conninfo TEXT] --empresa N --data AAAA-MM-DD [--validar] FILE
//   cota-quota exportar [--conninfo TEXT] --empresa N --data AAAA-MM-DD FILE.xlsx|FILE.xls
//   cota-quota copiar [--conninfo TEXT] --empresa N --de AAAA-MM-DD --data AAAA-MM-DD
//                     [--linha N] [--percentual P] [--visualizar]
//   cota-quota planejar [--conninfo TEXT] --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD
//                       (--quantidade N --produto P [--parte K]
//                        | --total N --produto P [--parte K] [--semanas N]
//                        | --copiar-semana AAAA-MM-DD [--percentual P]) [--visualizar]
//   cota-quota transportar [--conninfo TEXT] --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD [--visualizar]
//   cota-quota desfazer [--conninfo TEXT] --operacao ID [--incluir-conflitos] [--visualizar]
//   cota-quota --help
namespace cli {

enum class Command { Help, Import, Export, Copy, Plan, CarryOver, Undo };

// What a period plan does with the dates of the period.
enum class PeriodPlanKind { SameQuota, Spread, WeekCopy };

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
    // Copy only: the day copied, the product line (0: every line), the percentage of the
    // quantities.
    QDate sourceDate;
    int line = 0;
    int percent = 100;
    // Copy and undo: only the preview is printed.
    bool previewOnly = false;
    // Period plans and carry-over: the period's dates (--de, --ate).
    QDate periodEnd;
    PeriodPlanKind planKind = PeriodPlanKind::SameQuota;
    // The product planned, and its region or sector (0: every one the login may see).
    int product = 0;
    int part = 0;
    // The quota of each date (SameQuota) or the period's total (Spread).
    int quantity = 0;
    // Spread: the weeks of sales whose weekday pattern the total follows.
    int weeks = 4;
    // WeekCopy: the first date of the week copied onto the next.
    QDate weekSource;
    // Undo only: the operation undone, and whether the quotas changed since it are written
    // back too.
    double operation = 0;
    bool includeConflicts = false;
};

// Reads the arguments after the program's name. --help (or -h) anywhere asks for the help;
// anything unusable throws Failure with kBadCommandLine.
CommandLine parseCommandLine(const QStringList& arguments);

// What --help prints: the commands, their options and the exit statuses.
QString helpText();

} // namespace cli
