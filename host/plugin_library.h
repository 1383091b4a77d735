#pragma once

#include <QLibrary>
#include <QString>
#include <libpq-fe.h>
#include <stdexcept>

// The plug-in could not be loaded or lacks one of its exports.
class LibraryFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An export of the plug-in raised an error. The text is copied out of the plug-in's own
// exception while the plug-in is still loaded: that exception's code lives in the plug-in.
class PluginFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The plug-in, loaded at run time and reached through its three exports only. Loading it
// runs its start-up sequence; destroying this object calls LibExit and then unloads it, the
// order the plug-in expects, also when an earlier step failed.
class PluginLibrary {
public:
    explicit PluginLibrary(const QString& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Hands the host's session to the plug-in. The handle must stay open until this object
    // is destroyed.
    void dbSync(PGconn* connection);
    // Whether this version of the plug-in has the quota calendar.
    bool hasQuotaCalendar() const { return exFCotaEstoqueComercial_ != nullptr; }
    void exFCotaEstoqueComercial(bool modal);

private:
    using DBSyncFunction = void (*)(void*, void*, void*);
    using ExFCotaEstoqueComercialFunction = void (*)(void*, bool);
    using LibExitFunction = void (*)();

    QLibrary library_;
    DBSyncFunction dbSync_ = nullptr;
    ExFCotaEstoqueComercialFunction exFCotaEstoqueComercial_ = nullptr;
    LibExitFunction libExit_ = nullptr;
};
