// cota-host: the program that hosts the quota plug-in. It opens the database session,
// prepares it as the plug-in expects, leaves the session parameters for it, and calls the
// plug-in's exports in their order: DBSync, Ex_F_CotaEstoqueComercial, LibExit.
//
// Exit status: 0 done; 1 unusable command line, or the plug-in missing or lacking an
// export; 2 no connection; 3 a statement of the host failed; 4 an export raised an error.

#include "database_session.h"
#include "host_options.h"
#include "plugin_library.h"
#include "session_parameters.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <iostream>

namespace {

enum ExitStatus { Success = 0, UsageOrLibrary = 1, NoConnection = 2, StatementFailed = 3, PluginFailed = 4 };

int run(QApplication& application) {
    const HostOptions options = parseHostOptions(application);

    const host::PgConnPtr connection = host::connectToDatabase(options.conninfo.toStdString());
    host::prepareSession(connection.get(), options.company);
    host::writeSessionParameters(
        connection.get(), host::sessionParametersFor(connection.get(), options.company, options.language));

    // Declared after the connection, so LibExit and the unload run before the session ends.
    PluginLibrary library(options.libraryPath);
    library.dbSync(connection.get());
    std::cout << "cota-host: DBSync concluído (banco " << PQdb(connection.get()) << " em "
              << PQhost(connection.get()) << ", usuário " << PQuser(connection.get()) << ", empresa "
              << options.company << ", idioma " << options.language << ")." << std::endl;

    if (!library.hasQuotaCalendar()) {
        std::cout << "cota-host: biblioteca sincronizada; a tela Cota Estoque Comercial ainda não está "
                     "disponível nesta versão."
                  << std::endl;
        return Success;
    }
    if (options.closeAfterSeconds > 0) {
        // Closes whatever window is on top until none is left: a modal calendar returns from
        // its call, a modeless one ends the event loop with its last window.
        auto* closer = new QTimer(&application);
        QObject::connect(closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            else
                QApplication::closeAllWindows();
        });
        QTimer::singleShot(options.closeAfterSeconds * 1000, closer, [closer] { closer->start(100); });
        std::cout << "cota-host: as janelas fecham após " << options.closeAfterSeconds << " s." << std::endl;
    }
    library.exFCotaEstoqueComercial(options.modal);
    // A modeless calendar lives in the host's event loop until its last window closes.
    return options.modal ? Success : application.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cota-host"));
    try {
        return run(application);
    } catch (const OptionsError& error) {
        std::cerr << "cota-host: " << error.what() << '\n';
        return UsageOrLibrary;
    } catch (const LibraryFailure& error) {
        std::cerr << "cota-host: " << error.what() << '\n';
        return UsageOrLibrary;
    } catch (const host::ConnectionFailure& error) {
        std::cerr << "cota-host: sem conexão com o banco: " << error.what() << '\n';
        return NoConnection;
    } catch (const host::StatementFailure& error) {
        std::cerr << "cota-host: " << error.what() << '\n';
        return StatementFailed;
    } catch (const PluginFailure& error) {
        std::cerr << "cota-host: " << error.what() << '\n';
        return PluginFailed;
    }
}
