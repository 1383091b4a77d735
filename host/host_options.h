#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

// The command line of cota-host.
struct HostOptions {
    // libpq connection string or service name; empty leaves everything to the standard
    // libpq sources. It may hold a password, so it is never printed.
    QString conninfo;
    int company = 1;
    // 1 Portuguese, 2 Spanish, 3 English.
    int language = 1;
    bool modal = true;
    QString libraryPath;
    // Closes the plug-in's windows after this many seconds (0: never), for runs without a
    // display where nobody can close them.
    int closeAfterSeconds = 0;
};

// A value on the command line that cannot be used.
class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the application's command line. --help and --version print and exit with status 0,
// an unknown option prints the problem and exits with status 1; an unusable value throws
// OptionsError.
HostOptions parseHostOptions(const QCoreApplication& application);
