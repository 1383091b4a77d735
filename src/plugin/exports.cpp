// The library's export table: the only symbols the host sees (see exports.map).
#include "cota_library.h"
#include "ui/error_guard.h"

#include <QApplication>

namespace {

CotaLibrary& library() {
    static CotaLibrary instance;
    return instance;
}

// Runs when the host loads the library, after it created its application.
__attribute__((constructor)) void loadLibrary() {
    if (QApplication::instance())
        library().load();
}

} // namespace

extern "C" {

// Shares the host's database session (its PGconn*, the second argument) with the library.
__attribute__((visibility("default"))) void DBSync(void* /*ignored*/, void* databaseHandle,
                                                   void* /*ignored*/) {
    library().DBSync(static_cast<PGconn*>(databaseHandle));
}

// Opens the quota calendar; the first argument is ignored, the second says whether the call
// waits for the window to close.
__attribute__((visibility("default"))) void Ex_F_CotaEstoqueComercial(void* /*ignored*/, bool modal) {
    ui::guarded([modal] { library().Ex_F_CotaEstoqueComercial(modal); });
}

// Frees the shared windows and the data module before the host unloads the library.
__attribute__((visibility("default"))) void LibExit() {
    library().LibExit();
}
}
