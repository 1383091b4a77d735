/*
 * Parses cota-host's command line into HostOptions with QCommandLineParser. process() deals with
 * --help and unknown options itself, and the checks after it turn unusable values into
 * OptionsError. The library path defaults to a location relative to the executable, so an
 * installed tree works without --library.
 */
#include "host_options.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

int integerOption(const QCommandLineParser& parser, const QString& name) {
    bool ok = false;
    // Both --empresa abc and a value beyond the int range fail toInt and throw.
    const int value = parser.value(name).toInt(&ok);
    if (!ok)
        throw OptionsError(QStringLiteral("--%1 espera um número inteiro, não \"%2\"")
                               .arg(name, parser.value(name))
                               .toStdString());
    return value;
}

QString defaultLibraryPath() {
    // Resolved against the executable's directory: a binary in /opt/x/bin looks for
    // /opt/x/lib/libcota_estoque.so, with cleanPath removing the "..".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../lib/libcota_estoque.so"));
}

} // namespace

HostOptions parseHostOptions(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Abre a Cota Estoque Comercial: conecta ao banco, prepara a sessão e a entrega à biblioteca.\n"
        "Prefira PGPASSWORD, ~/.pgpass ou um serviço a uma senha em --conninfo, que fica visível na "
        "lista de processos."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("conninfo"),
         QStringLiteral("Conexão libpq (texto de conexão ou service=NOME); vazio: variáveis PG*, PGSERVICE, "
                        "~/.pgpass."),
         QStringLiteral("texto"), QString()},
        {QStringLiteral("empresa"), QStringLiteral("Empresa atual da sessão (padrão 1)."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("idioma"), QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês (padrão 1)."),
         QStringLiteral("1|2|3"), QStringLiteral("1")},
        {QStringLiteral("modal"), QStringLiteral("Abre o calendário de cotas modal (padrão).")},
        {QStringLiteral("nao-modal"), QStringLiteral("Abre o calendário de cotas não modal.")},
        {QStringLiteral("library"),
         QStringLiteral("Caminho da biblioteca (padrão: %1).").arg(defaultLibraryPath()),
         QStringLiteral("caminho"), defaultLibraryPath()},
        {QStringLiteral("fechar-apos"),
         QStringLiteral("Fecha as janelas da biblioteca após N segundos (0: nunca; para execução sem tela)."),
         QStringLiteral("N"), QStringLiteral("0")},
    });
    // Prints and exits on --help or an unknown option, so the code below sees only known options.
    parser.process(application);

    // The host takes no positional arguments; only the first unexpected one is named.
    if (!parser.positionalArguments().isEmpty())
        throw OptionsError("argumento inesperado: " +
                           parser.positionalArguments().constFirst().toStdString());
    if (parser.isSet(QStringLiteral("modal")) && parser.isSet(QStringLiteral("nao-modal")))
        throw OptionsError("--modal e --nao-modal não podem ser usados juntos");

    HostOptions options;
    options.conninfo = parser.value(QStringLiteral("conninfo"));
    options.company = integerOption(parser, QStringLiteral("empresa"));
    options.language = integerOption(parser, QStringLiteral("idioma"));
    if (options.language < 1 || options.language > 3)
        throw OptionsError("--idioma deve ser 1, 2 ou 3");
    // Modal unless --nao-modal is given; --modal matters only for the conflict check above.
    options.modal = !parser.isSet(QStringLiteral("nao-modal"));
    options.libraryPath = parser.value(QStringLiteral("library"));
    options.closeAfterSeconds = integerOption(parser, QStringLiteral("fechar-apos"));
    // Zero is allowed and means never, so only negative values are refused.
    if (options.closeAfterSeconds < 0)
        throw OptionsError("--fechar-apos não pode ser negativo");
    return options;
}
