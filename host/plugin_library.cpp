#include "plugin_library.h"

#include <QFileInfo>
#include <exception>
#include <iostream>

namespace {

template <typename Function> Function resolveExport(QLibrary& library, const char* name) {
    const QFunctionPointer address = library.resolve(name);
    if (!address)
        throw LibraryFailure(QStringLiteral("a biblioteca %1 não exporta %2")
                                 .arg(library.fileName(), QString::fromLatin1(name))
                                 .toStdString());
    return reinterpret_cast<Function>(address);
}

// Runs an export and turns whatever it throws into a PluginFailure of the host's own.
template <typename Call> void callExport(const char* name, Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        throw PluginFailure(std::string(name) + ": " + error.what());
    } catch (...) {
        throw PluginFailure(std::string(name) + ": erro não identificado");
    }
}

} // namespace

PluginLibrary::PluginLibrary(const QString& path) : library_(path) {
    // Checked first: for a missing file the loader's own message names the variants of the
    // name it tried, not the file asked for.
    if (!QFileInfo::exists(path))
        throw LibraryFailure(QStringLiteral("biblioteca não encontrada: %1").arg(path).toStdString());
    if (!library_.load())
        throw LibraryFailure(QStringLiteral("não foi possível carregar a biblioteca: %1")
                                 .arg(library_.errorString())
                                 .toStdString());
    try {
        dbSync_ = resolveExport<DBSyncFunction>(library_, "DBSync");
        libExit_ = resolveExport<LibExitFunction>(library_, "LibExit");
        // A plug-in version without the quota calendar does not export it.
        exFCotaEstoqueComercial_ =
            reinterpret_cast<ExFCotaEstoqueComercialFunction>(library_.resolve("Ex_F_CotaEstoqueComercial"));
    } catch (...) {
        library_.unload();
        throw;
    }
}

PluginLibrary::~PluginLibrary() {
    try {
        callExport("LibExit", [this] { libExit_(); });
    } catch (const PluginFailure& error) {
        std::cerr << "cota-host: " << error.what() << '\n';
    }
    library_.unload();
}

void PluginLibrary::dbSync(PGconn* connection) {
    callExport("DBSync", [this, connection] { dbSync_(nullptr, connection, nullptr); });
}

void PluginLibrary::exFCotaEstoqueComercial(bool modal) {
    callExport("Ex_F_CotaEstoqueComercial", [this, modal] { exFCotaEstoqueComercial_(nullptr, modal); });
}
