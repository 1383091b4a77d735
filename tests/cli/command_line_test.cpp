// cota-quota's command line: help, and every unusable command line refused before anything
// is read or written.
#include "cota_quota_run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using namespace testsupport;

// Both the global --help and a command followed by -h must print the full usage to standard
// output, exit with 0 and write nothing to standard error.
TEST(CommandLine, HelpDocumentsTheCommandsAndTheExitStatuses) {
    for (const QStringList& arguments : {QStringList{QStringLiteral("--help")},
                                         QStringList{QStringLiteral("importar"), QStringLiteral("-h")}}) {
        const QuotaRun run = runCotaQuota(arguments);
        EXPECT_EQ(run.status, 0);
        // Each command's usage line, the tab-separated "linha<TAB>célula<TAB>motivo" layout, and
        // indented lines for exit statuses 3, 4 and 5 must each appear somewhere in the output.
        for (const char* part :
             {"cota-quota importar [--conninfo TEXTO] --empresa N --data AAAA-MM-DD [--validar] ARQUIVO",
              "cota-quota exportar [--conninfo TEXTO] --empresa N --data AAAA-MM-DD",
              "cota-quota copiar [--conninfo TEXTO] --empresa N --de AAAA-MM-DD --data AAAA-MM-DD",
              "cota-quota planejar [--conninfo TEXTO] --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD",
              "cota-quota transportar [--conninfo TEXTO] --empresa N --de AAAA-MM-DD --ate AAAA-MM-DD",
              "cota-quota desfazer [--conninfo TEXTO] --operacao ID [--incluir-conflitos] [--visualizar]",
              "linha<TAB>célula<TAB>motivo", "\n  3  ", "\n  4  ", "\n  5  "})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLine, AnUnusableCommandLineExitsWithOne) {
    // day builds a command with a valid company and date. period builds one with a company and a
    // start date but no --ate. Cases append further words to either one.
    const auto day = [](const char* command) {
        return QStringList{QString::fromLatin1(command), QStringLiteral("--empresa"), QStringLiteral("1"),
                           QStringLiteral("--data"), QStringLiteral("2024-05-17")};
    };
    const auto period = [](const char* command, const char* from) {
        return QStringList{QString::fromLatin1(command), QStringLiteral("--empresa"), QStringLiteral("1"),
                           QStringLiteral("--de"), QString::fromLatin1(from)};
    };
    // Each case pairs a command line with the message expected after "cota-quota: ". Several
    // messages are prefixes only, such as "--empresa espera" or "planejar pede uma de", because
    // the check searches for the text rather than comparing it. Options are given both as "--name
    // value" and as "--name=value". Among the refusals: 2024-02-30 is rejected like a badly
    // formatted date, --de equal to --data is rejected, and a period from 2024-05-01 to 2024-06-01
    // spans 32 dates, over the 31 allowed.
    const std::tuple<QStringList, std::string> cases[] = {
        {QStringList{}, "falta o comando"},
        {{QStringLiteral("colar")}, "comando desconhecido \"colar\""},
        {day("copiar"), "falta --de AAAA-MM-DD"},
        {day("copiar") + QStringList{QStringLiteral("--de=2024-05-17")}, "--de e --data são o mesmo dia"},
        {day("copiar") + QStringList{QStringLiteral("--de"), QStringLiteral("16/05/2024")},
         "--de espera uma data AAAA-MM-DD"},
        {day("copiar") + QStringList{QStringLiteral("--de=2024-05-16"), QStringLiteral("--percentual=0")},
         "--percentual espera um número inteiro de 1 a 1000"},
        {day("copiar") + QStringList{QStringLiteral("--de=2024-05-16"), QStringLiteral("--linha=x")},
         "--linha espera um número inteiro"},
        {day("copiar") + QStringList{QStringLiteral("--de=2024-05-16"), QStringLiteral("a.xlsx")},
         "copiar não lê nem grava arquivo"},
        {day("importar") + QStringList{QStringLiteral("--de=2024-05-16"), QStringLiteral("a.xlsx")},
         "opção desconhecida para importar: --de"},
        {{QStringLiteral("importar"), QStringLiteral("a.xlsx")}, "falta --empresa"},
        {{QStringLiteral("importar"), QStringLiteral("--empresa"), QStringLiteral("1"),
          QStringLiteral("a.xlsx")},
         "falta --data"},
        {day("importar"), "falta o arquivo"},
        {day("importar") + QStringList{QStringLiteral("a.xlsx"), QStringLiteral("b.xlsx")}, "um arquivo só"},
        {day("importar") + QStringList{QStringLiteral("--pular"), QStringLiteral("a.xlsx")},
         "opção desconhecida para importar: --pular"},
        {day("exportar") + QStringList{QStringLiteral("--validar"), QStringLiteral("a.xlsx")},
         "opção desconhecida para exportar: --validar"},
        {day("exportar") + QStringList{QStringLiteral("a.csv")},
         "o arquivo exportado termina em .xlsx ou .xls"},
        {{QStringLiteral("importar"), QStringLiteral("--empresa"), QStringLiteral("um"),
          QStringLiteral("--data"), QStringLiteral("2024-05-17"), QStringLiteral("a.xlsx")},
         "--empresa espera"},
        {{QStringLiteral("importar"), QStringLiteral("--empresa"), QStringLiteral("1"),
          QStringLiteral("--data"), QStringLiteral("17/05/2024"), QStringLiteral("a.xlsx")},
         "--data espera uma data AAAA-MM-DD"},
        {{QStringLiteral("importar"), QStringLiteral("--empresa"), QStringLiteral("1"),
          QStringLiteral("--data"), QStringLiteral("2024-02-30"), QStringLiteral("a.xlsx")},
         "--data espera uma data AAAA-MM-DD"},
        {day("importar") + QStringList{QStringLiteral("--empresa=2"), QStringLiteral("a.xlsx")},
         "--empresa repetido"},
        {day("importar") + QStringList{QStringLiteral("a.xlsx"), QStringLiteral("--conninfo")},
         "--conninfo espera um valor"},
        {period("transportar", "2024-05-01"), "falta --de AAAA-MM-DD --ate AAAA-MM-DD"},
        {period("transportar", "2024-05-01") + QStringList{QStringLiteral("--ate=2024-06-01")},
         "o período vai de --de a --ate, de 1 a 31 datas"},
        {period("transportar", "2024-05-01") + QStringList{QStringLiteral("--ate=2024-04-30")},
         "o período vai de --de a --ate"},
        {period("transportar", "2024-05-01") +
             QStringList{QStringLiteral("--ate=2024-05-07"), QStringLiteral("--total=5")},
         "opção desconhecida para transportar: --total"},
        {period("planejar", "2024-05-01") + QStringList{QStringLiteral("--ate=2024-05-07")},
         "planejar pede uma de --quantidade N, --total N ou --copiar-semana AAAA-MM-DD"},
        {period("planejar", "2024-05-01") + QStringList{QStringLiteral("--ate=2024-05-07"),
                                                        QStringLiteral("--total=5"),
                                                        QStringLiteral("--quantidade=5")},
         "planejar pede uma de"},
        {period("planejar", "2024-05-01") +
             QStringList{QStringLiteral("--ate=2024-05-07"), QStringLiteral("--total=5")},
         "--quantidade e --total pedem --produto P"},
        {period("planejar", "2024-05-01") + QStringList{QStringLiteral("--ate=2024-05-07"),
                                                        QStringLiteral("--total=-5"),
                                                        QStringLiteral("--produto=7")},
         "--total espera um número inteiro de 0 a 999999999"},
        {period("planejar", "2024-05-01") +
             QStringList{QStringLiteral("--ate=2024-05-07"), QStringLiteral("--quantidade=5"),
                         QStringLiteral("--produto=7"), QStringLiteral("--percentual=110")},
         "--percentual só vale com --copiar-semana"},
        {period("planejar", "2024-05-01") + QStringList{QStringLiteral("--ate=2024-05-07"),
                                                        QStringLiteral("--copiar-semana=2024-04-24"),
                                                        QStringLiteral("--produto=7")},
         "--copiar-semana copia a semana inteira"},
        {{QStringLiteral("desfazer")}, "falta --operacao ID"},
        {{QStringLiteral("desfazer"), QStringLiteral("--operacao=sete")},
         "--operacao espera um número inteiro"},
        {{QStringLiteral("desfazer"), QStringLiteral("--operacao=7"), QStringLiteral("--empresa=1")},
         "opção desconhecida para desfazer: --empresa"},
        {{QStringLiteral("desfazer"), QStringLiteral("--operacao=7"), QStringLiteral("--visualizar=sim")},
         "--visualizar não leva valor"},
        {{QStringLiteral("desfazer"), QStringLiteral("--operacao=7"), QStringLiteral("a.xlsx")},
         "desfazer não lê nem grava arquivo"},
    };
    // Every refusal must exit with 1, whatever stage of checking rejected it.
    for (const auto& [arguments, message] : cases) {
        const QuotaRun run = runCotaQuota(arguments);
        EXPECT_EQ(run.status, 1) << arguments.join(u' ').toStdString();
        // A search rather than an equality check, because the message may carry detail after its
        // prefix before the help hint.
        EXPECT_NE(run.err.find("cota-quota: " + message), std::string::npos) << run.err;
        EXPECT_TRUE(run.err.ends_with(" (veja cota-quota --help)\n")) << run.err;
        // Together with the ending check, exactly one newline means the whole error is a single
        // line that ends with the hint.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // A refused command line prints nothing to standard output.
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
