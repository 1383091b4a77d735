#pragma once

#include "data/data_module_library.h"
#include "errors/tf_erro.h"

#include <libpq-fe.h>
#include <memory>

// The library's lifetime: the shared windows and the data module it creates at load, the
// joining of the host's database session, and the release before the host unloads it.
class CotaLibrary {
public:
    // `gridTranslationFolder`: where the data module looks for the grid's translation file
    // (the host's folder unless a test says otherwise).
    explicit CotaLibrary(QString gridTranslationFolder = {});
    ~CotaLibrary();
    CotaLibrary(const CotaLibrary&) = delete;
    CotaLibrary& operator=(const CotaLibrary&) = delete;

    // The load-time sequence: the shared windows and the data module, in their order.
    void load();
    bool isLoaded() const { return DataModule_Library != nullptr; }
    // Shares the host's session with the library; errors propagate to the host.
    void DBSync(PGconn* handle);
    // Frees the shared windows and the data module; a second call finds nothing to free.
    void LibExit();

    std::unique_ptr<TF_Erro> F_Erro;
    std::unique_ptr<TDataModule_Library> DataModule_Library;

private:
    void showAccountingInconsistencies();

    QString gridTranslationFolder_;
};
