#include "cota_library.h"

#include "accounting/tf_processar_contabilizacao_inconsistencia.h"
#include "data/common_routines.h"
#include "db/after_connect.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QApplication>

CotaLibrary::CotaLibrary(QString gridTranslationFolder)
    : gridTranslationFolder_(std::move(gridTranslationFolder)) {}

CotaLibrary::~CotaLibrary() {
    if (QCoreApplication::instance()) {
        LibExit();
    } else {
        // The host ended its application without LibExit: windows can no longer be
        // destroyed safely, and the process is going away.
        for (std::unique_ptr<TF_CotaEstoqueComercial>& calendar : calendars_)
            (void)calendar.release();
        (void)F_PesquisaGlobal.release();
        (void)F_PesquisaGlobal2.release();
        (void)F_PesquisaGlobal5.release();
        (void)F_PesquisaGlobal5Report.release();
        (void)F_Erro.release();
        (void)DataModule_Library.release();
    }
}

void CotaLibrary::load() {
    if (isLoaded())
        return;
    // The data module comes before the windows whose queries run on its connection; they
    // all go before it at LibExit.
    DataModule_Library = std::make_unique<TDataModule_Library>(gridTranslationFolder_);
    db::Connection& database = DataModule_Library->Database1;
    F_PesquisaGlobal = std::make_unique<TF_PesquisaGlobal>(database);
    F_PesquisaGlobal2 = std::make_unique<TF_PesquisaGlobal2>(database);
    F_PesquisaGlobal5 = std::make_unique<TF_PesquisaGlobal5>(database);
    F_PesquisaGlobal5Report = std::make_unique<TF_PesquisaGlobal5Report>(database);
    F_Erro = std::make_unique<TF_Erro>();
    F_Erro->setDatabase(&DataModule_Library->Database1);
    F_Erro->MostraInconsistencias = [this] { showAccountingInconsistencies(); };
    // The short date format "dd/mm/yyyy" is the library's own constant (ui::displayText and
    // the common routines write dates with it); nothing process-wide is changed in the host.
}

void CotaLibrary::showAccountingInconsistencies() {
    TF_ProcessarContabilizacaoInconsistencia window(*DataModule_Library);
    window.Q_Inconsistencia.close();
    window.Q_Inconsistencia.open();
    if (!window.Q_Inconsistencia.isEmpty())
        window.exec();
}

void CotaLibrary::DBSync(PGconn* handle) {
    load();
    // 1. The host's application object already has its window system handle.
    // 2. Unhandled errors of library windows go to the error window from now on.
    TF_Erro* errorWindow = F_Erro.get();
    ui::setUnhandledErrorHandler(
        [errorWindow](const std::exception& error) { errorWindow->Translate(error); });
    db::Connection& database = DataModule_Library->Database1;
    // 3. Close every dataset on the connection, and the connection.
    database.close();
    // 4. Work on the host's own session.
    database.adopt(handle);
    // 5. Read (and consume) the host's session parameters.
    const QString parameters = LeParametrosSessao(database);
    // 6. Let go of the handle: the parameter list only changes while no handle is held.
    database.close();
    // 7. The host's parameters replace the whole list.
    database.setParamsText(parameters);
    // 8. The host's session again; the library's statements wait a bounded time and run
    //    uncompiled.
    database.adopt(handle);
    db::settleSession(database);
    // 9. Every window follows the host's language.
    DataModule_Library->siLangDispatcher_Main.setActive(
        ui::Language::fromParameter(database.paramValue(QStringLiteral("LANGUAGE"))));
}

void CotaLibrary::LibExit() {
    // reset() clears each reference before its object goes, so a second call frees nothing.
    if (F_Erro)
        ui::setUnhandledErrorHandler({});
    calendars_.clear();
    F_PesquisaGlobal.reset();
    F_PesquisaGlobal2.reset();
    F_PesquisaGlobal5.reset();
    F_PesquisaGlobal5Report.reset();
    F_Erro.reset();
    DataModule_Library.reset();
}

bool clockDiffersTooMuch(const QDateTime& server, const QDateTime& local) {
    constexpr qint64 kThreeHours = 3 * 60 * 60 * 1000;
    return server.addMSecs(-kThreeHours) > local || server.addMSecs(kThreeHours) < local;
}

void CotaLibrary::Ex_F_CotaEstoqueComercial(bool modal) {
    load();
    db::Connection& database = DataModule_Library->Database1;
    auto calendar = std::make_unique<TF_CotaEstoqueComercial>(database);
    F_CotaEstoqueComercial = calendar.get();
    if (!modal) {
        calendar->show();
        calendars_.push_back(std::move(calendar));
        return;
    }
    if (clockDiffersTooMuch(DataServidor(database), QDateTime::currentDateTime())) {
        ui::Prompts::current().show(
            ui::MessageKind::Warning,
            QCoreApplication::translate("CotaLibrary",
                                        "Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    calendar->exec();
}
