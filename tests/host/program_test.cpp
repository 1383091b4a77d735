/*
 * Runs the built cota-host program as a child process on Qt's offscreen platform against the test
 * database and checks its exit code and merged output. The success test passes a recording plug-in
 * as --library and names a file in COTA_HOST_TEST_RECORD, then reads back the plug-in's calls line
 * by line. The failure cases check the exit status and a message naming the cause. Every run
 * checks that the password in the connection string never shows in the output, and the recorded
 * server row must not hold it either.
 */
#include "test_database.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testsupport::TestDatabase;

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Runs cota-host headless with the given options; `record` names the file the recording
// plug-in writes.
ProgramRun runHost(const QStringList& arguments, const QString& record = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("COTA_HOST_TEST_RECORD"), record);
    process.setProcessEnvironment(environment);
    // Standard output and error arrive as one text, so messages are found wherever the program
    // writes them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(COTA_HOST_PROGRAM), arguments);
    // With no timeout the wait lasts until exit; a crash or a failed start returns the default,
    // exit code -1 with no output, which fails every exit check.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAll().toStdString()};
}

std::vector<std::string> lines(const QString& path) {
    // A missing record file reads as no lines.
    std::ifstream file(path.toStdString());
    std::vector<std::string> read;
    for (std::string line; std::getline(file, line);)
        read.push_back(line);
    return read;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(HostProgram, SynchronisesThePluginOnItsPreparedSessionAndReleasesIt) {
    TestDatabase database;
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("record"));
    // Appended to the connection string only to check that it never leaks.
    const std::string secret = "segredo-do-programa";
    const ProgramRun run = runHost(
        {QStringLiteral("--conninfo"),
         QString::fromStdString(database.conninfo("demo_gerente") + " password=" + secret),
         QStringLiteral("--empresa"), QStringLiteral("2"), QStringLiteral("--idioma"), QStringLiteral("3"),
         QStringLiteral("--nao-modal"), QStringLiteral("--library"), QStringLiteral(RECORDING_PLUGIN)},
        record);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output,
                         "cota-host: biblioteca sincronizada; a tela Cota Estoque Comercial ainda "
                         "não está disponível nesta versão."))
        << run.output;
    EXPECT_FALSE(contains(run.output, secret)) << run.output;

    const std::vector<std::string> calls = lines(record);
    // Six calls: the synchronisation with the session's users and company, four settings rows,
    // then LibExit; asserted so the indexing below stays in range.
    ASSERT_EQ(calls.size(), 6u) << run.output;
    EXPECT_EQ(calls[0], "DBSync session_user=demo_gerente current_user=vorta_user empresa=2");
    // The server row depends on the test database, so only its start is fixed.
    EXPECT_TRUE(calls[1].starts_with("row 1 *BDE*SERVER NAME=")) << calls[1];
    EXPECT_EQ(calls[2], "row 2 *BDE*USER NAME=demo_gerente");
    EXPECT_EQ(calls[3], "row 3 *BDE*DEFAULT COMPANY=2");
    EXPECT_EQ(calls[4], "row 4 *BDE*LANGUAGE=3");
    EXPECT_EQ(calls[5], "LibExit");
    EXPECT_FALSE(contains(calls[1], secret)) << calls[1];
}

// An empty conninfo selects the test database's own connection string with a password added.
struct FailureCase {
    const char* description;
    // Options after --conninfo; the connection string of the test's database unless given.
    QStringList arguments;
    std::string conninfo;
    int exitCode;
    std::string message;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FailureCase& testCase, std::ostream* out) {
    *out << testCase.description;
}

class HostProgramFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(HostProgramFailures, ExitWithTheirStatusAndSayWhy) {
    const FailureCase& failure = GetParam();
    TestDatabase database;
    // The password appended here must not appear in any failure's output.
    const std::string conninfo =
        failure.conninfo.empty() ? database.conninfo("demo_gerente") + " password=segredo" : failure.conninfo;
    const ProgramRun run = runHost(
        QStringList{QStringLiteral("--conninfo"), QString::fromStdString(conninfo)} + failure.arguments);
    EXPECT_EQ(run.exitCode, failure.exitCode) << run.output;
    EXPECT_TRUE(contains(run.output, failure.message)) << run.output;
    EXPECT_FALSE(contains(run.output, "segredo")) << run.output;
}

// An unreachable server exits with 2. A missing library, --idioma 4, both --modal and --nao-modal,
// or a negative --fechar-apos exits with 1, and each message names the path or option at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostProgramFailures,
    testing::Values(
        FailureCase{"unreachable_server",
                    {},
                    "host=/nonexistent-socket-dir port=1 dbname=x password=segredo",
                    2,
                    "sem conexão com o banco"},
        FailureCase{"missing_library",
                    {QStringLiteral("--library"), QStringLiteral("/nonexistent-dir/libcota_estoque.so")},
                    "",
                    1,
                    "/nonexistent-dir/libcota_estoque.so"},
        FailureCase{
            "language_out_of_range", {QStringLiteral("--idioma"), QStringLiteral("4")}, "", 1, "--idioma"},
        FailureCase{
            "both_modes", {QStringLiteral("--modal"), QStringLiteral("--nao-modal")}, "", 1, "--nao-modal"},
        FailureCase{"negative_close_delay",
                    {QStringLiteral("--fechar-apos"), QStringLiteral("-1")},
                    "",
                    1,
                    "--fechar-apos"}),
    [](const testing::TestParamInfo<FailureCase>& testCase) {
        // The description becomes the test name, so it keeps to letters, digits and underscores as
        // gtest requires.
        return std::string(testCase.param.description);
    });

} // namespace
