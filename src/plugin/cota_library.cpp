#include "cota_library.h"

#include "accounting/tf_processar_contabilizacao_inconsistencia.h"
#include "data/common_routines.h"
#include "ui/error_guard.h"

#include <QApplication>

CotaLibrary::CotaLibrary(QString gridTranslationFolder)
    : gridTranslationFolder_(std::move(gridTranslationFolder)) {}

CotaLibrary::~CotaLibrary() {
    if (QCoreApplication::instance()) {
        LibExit();
    } else {
        // The host ended its application without LibExit: windows can no longer be
        // destroyed safely, and the process is going away.
        (void)F_Erro.release();
        (void)DataModule_Library.release();
    }
}

void CotaLibrary::load() {
    if (isLoaded())
        return;
    // The lookup dialogs come first in this sequence once they exist.
    F_Erro = std::make_unique<TF_Erro>();
    DataModule_Library = std::make_unique<TDataModule_Library>(gridTranslationFolder_);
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
    // 8. The host's session again.
    database.adopt(handle);
    // 9. Every window follows the host's language.
    DataModule_Library->siLangDispatcher_Main.setActive(
        ui::Language::fromParameter(database.paramValue(QStringLiteral("LANGUAGE"))));
}

void CotaLibrary::LibExit() {
    // reset() clears each reference before its object goes, so a second call frees nothing.
    if (F_Erro)
        ui::setUnhandledErrorHandler({});
    F_Erro.reset();
    DataModule_Library.reset();
}
