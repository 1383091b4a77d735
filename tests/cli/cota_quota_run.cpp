/*
 * Helpers shared by the cota-quota tests. They run the built program as a child process with a
 * controlled environment, and write input workbooks through a Python script that reads JSON on its
 * standard input. The query helpers turn a day's stored rows, or the cells reported by a reader,
 * into text or maps that compare directly. Only runCotaQuota starts cota-quota, and the query
 * helpers need an admin connection.
 */
#include "cota_quota_run.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

namespace testsupport {

QuotaRun runCotaQuota(const QStringList& arguments, const QStringList& environment, std::size_t dataLimit) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString& name : variables.keys())
        if (name.startsWith(QLatin1String("PG")))
            variables.remove(name);
    // The name is the text before the first '=' and the value is everything after it, so a value
    // may itself contain '='. For example, "PGOPTIONS=-c a=b" gives the value "-c a=b".
    for (const QString& entry : environment)
        variables.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process.setProcessEnvironment(variables);
    if (dataLimit > 0)
        process.setChildProcessModifier([dataLimit] {
            const rlimit data{dataLimit, dataLimit};
            ::setrlimit(RLIMIT_DATA, &data);
        });
    process.start(QStringLiteral(COTA_QUOTA_PROGRAM), arguments);
    // waitForFinished(-1) waits with no timeout. A run that ends abnormally adds a failure and
    // returns a default QuotaRun with status -1, so the caller's status check fails too.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "cota-quota did not finish: " << process.errorString().toStdString();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QStringList connectionOf(const TestDatabase& database, const std::string& login) {
    return {QStringLiteral("--conninfo"), QString::fromStdString(database.conninfo(login))};
}

void writeWorkbook(const QString& file, const QJsonArray& rows) {
    QProcess python;
    // The script path is fixed at build time. The compact JSON {"file", "rows"} goes to the
    // script's standard input, and closing the write channel marks the end of that input.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(COTA_CLI_WORKBOOK_SCRIPT)});
    python.write(QJsonDocument(QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("rows"), rows}})
                     .toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(-1);
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on
    // running.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

std::string todayOf(const PgConnection& admin, int company) {
    // `id_campanha_fifo is null` selects the company's ordinary day rather than a campaign day.
    return admin.scalar("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                        " where codigo_empresa = $1 and data = current_date and id_campanha_fifo is null",
                        {std::to_string(company)});
}

std::string rowsOf(const PgConnection& admin, const std::string& day) {
    // Each product, region and sector row becomes one line tagged p, r or s. The lines are sorted
    // and joined with ';', so two days holding the same rows give equal strings. coalesce gives ""
    // for a day with no rows.
    return admin.scalar(
        "select coalesce(string_agg(line, ';' order by line), '') from ("
        " select format('p %s %s %s %s %s', dp.sequencial_produto, dp.quantidade, dp.peso, "
        "dp.quantidade_venda,"
        "        dp.peso_venda) line"
        "   from vorta_ven.disponibilidade_produto dp where dp.id_disponibilidade_venda = $1"
        " union all select format('r %s %s %s %s', dp.sequencial_produto, r.sequencial_regiao_venda,"
        "        r.quantidade_inicial, r.vendido)"
        "   from vorta_ven.disponibilidade_regiao r join vorta_ven.disponibilidade_produto dp"
        "  using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = $1"
        " union all select format('s %s %s %s %s', dp.sequencial_produto, s.sequencial_setor_venda,"
        "        s.quantidade_inicial, s.vendido)"
        "   from vorta_ven.disponibilidade_setor s join vorta_ven.disponibilidade_produto dp"
        "  using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = $1) rows",
        {day});
}

std::map<std::string, std::string> cellsOf(const std::string& readBack) {
    std::map<std::string, std::string> cells;
    std::istringstream lines(readBack);
    // Lines without a tab are skipped. The key is the text before the first tab and the value is
    // the rest.
    for (std::string line; std::getline(lines, line);)
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            cells[line.substr(0, tab)] = line.substr(tab + 1);
    return cells;
}

} // namespace testsupport
