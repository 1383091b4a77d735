#pragma once

#include "data/data_module_library.h"
#include "errors/tf_erro.h"
#include "lookup/tf_pesquisa_global.h"
#include "lookup/tf_pesquisa_global2.h"
#include "lookup/tf_pesquisa_global5.h"
#include "lookup/tf_pesquisa_global5_report.h"
#include "screens/tf_cota_estoque_comercial.h"

#include <QDateTime>
#include <QPointer>
#include <libpq-fe.h>
#include <memory>
#include <vector>

// Whether the server's clock is more than three hours off the workstation's (exactly three
// hours is accepted).
bool clockDiffersTooMuch(const QDateTime& server, const QDateTime& local);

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
    // Opens a new quota calendar: modally after the clock check (returning when it closes),
    // or modelessly, returning at once and leaving it open.
    void Ex_F_CotaEstoqueComercial(bool modal);

    // The lookup dialogs screens configure and open; each keeps its controls' state from
    // one use to the next.
    std::unique_ptr<TF_PesquisaGlobal> F_PesquisaGlobal;
    std::unique_ptr<TF_PesquisaGlobal2> F_PesquisaGlobal2;
    std::unique_ptr<TF_PesquisaGlobal5> F_PesquisaGlobal5;
    // The multiple-selection lookup of report filters.
    std::unique_ptr<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
    std::unique_ptr<TF_Erro> F_Erro;
    std::unique_ptr<TDataModule_Library> DataModule_Library;
    // The latest calendar opened.
    QPointer<TF_CotaEstoqueComercial> F_CotaEstoqueComercial;

private:
    void showAccountingInconsistencies();

    QString gridTranslationFolder_;
    // Modeless calendars stay until LibExit, which frees them before the data module whose
    // connection they use.
    std::vector<std::unique_ptr<TF_CotaEstoqueComercial>> calendars_;
};
