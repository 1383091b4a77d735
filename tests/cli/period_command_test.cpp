// cota-quota planejar and transportar against the test run's server: the preview they print is
// what they write, --visualizar writes nothing, and a refused write leaves every date as it was.
#include "cota_quota_run.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// Each test builds a fresh fixture, so it gets its own TestDatabase and an admin connection used
// only to read back what the commands left.
class PeriodCommands : public testing::Test {
protected:
    // Dates are offsets from today: fromOffset 0 and toOffset 6 give --de today and --ate today
    // plus six, seven dates in all. The caller's options go last, after --empresa 1.
    QuotaRun run(const char* command, const std::string& login, int fromOffset, int toOffset,
                 const QStringList& options) {
        const QDate today = QDate::currentDate();
        return runCotaQuota(
            QStringList{QString::fromLatin1(command)} + connectionOf(database, login) +
            QStringList{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--de"),
                        today.addDays(fromOffset).toString(Qt::ISODate), QStringLiteral("--ate"),
                        today.addDays(toOffset).toString(Qt::ISODate)} +
            options);
    }

    // Every product quota of company 1's ordinary days as "date code=quantity" lines.
    std::string quotas() {
        // Only ordinary days count, those with a null id_campanha_fifo. trim_scale drops trailing
        // zeros, so a stored 12.000 reads as 12 and can be matched against the preview's figures.
        // Comparing this string before and after a run shows whether anything was written.
        return admin.scalar(
            "select string_agg(dv.data || ' ' || p.codigo_produto || '=' || trim_scale(dp.quantidade),"
            " E'\\n' order by dv.data, p.codigo_produto) from vorta_ven.disponibilidade_produto dp"
            " join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)"
            " join vorta_ven.produto p using (sequencial_produto)"
            " where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null");
    }

    // Each preview line "date<TAB>code<TAB>part<TAB>now<TAB>after<TAB>sold<TAB>warning" stored as
    // planned; the lines' count.
    int expectStored(const std::string& out) {
        // SkipEmptyParts drops the empty piece after the output's final newline.
        const QStringList lines = QString::fromStdString(out).split(u'\n', Qt::SkipEmptyParts);
        const std::string stored = quotas();
        int checked = 0;
        for (const QString& line : lines) {
            const QStringList fields = line.split(u'\t');
            // Only the seven-field plan lines are checked; the closing summary line and any other
            // text are skipped.
            if (fields.size() != 7)
                continue;
            // This builds "date code=after" from fields 0, 1 and 4 and looks for it in the stored
            // text. A line with code 1007 and after 12 must find "<date> 1007=12".
            EXPECT_NE(stored.find(fields[0].toStdString() + " " + fields[1].toStdString() + "=" +
                                  fields[4].toStdString()),
                      std::string::npos)
                << line.toStdString();
            ++checked;
        }
        // The count lets the caller assert that at least one line was checked, since output with
        // no plan lines would pass the loop untouched.
        return checked;
    }

    TestDatabase database;
    PgConnection admin = database.connect();
};

TEST_F(PeriodCommands, ThePreviewIsWhatIsWrittenAndVisualizarWritesNothing) {
    const std::string before = quotas();
    // Three different option sets; each is first run with --visualizar only.
    const QStringList options[] = {
        {QStringLiteral("--total=70"), QStringLiteral("--produto=7")},
        {QStringLiteral("--quantidade"), QStringLiteral("12"), QStringLiteral("--produto=7")},
        {QStringLiteral("--copiar-semana"), QDate::currentDate().addDays(-2).toString(Qt::ISODate),
         QStringLiteral("--percentual=110")},
    };
    for (const QStringList& option : options) {
        const QuotaRun preview = run("planejar", "demo_gerente", 0, 6, option + QStringList{"--visualizar"});
        ASSERT_EQ(preview.status, 0) << preview.err;
        EXPECT_NE(preview.out.find("nada gravado (--visualizar)"), std::string::npos) << preview.out;
        // After each preview the stored quotas must be unchanged.
        EXPECT_EQ(quotas(), before) << option.join(u' ').toStdString();
    }
    // The same options are run once as a preview and once for real.
    const QuotaRun preview = run("planejar", "demo_gerente", 0, 6, options[0] + QStringList{"--visualizar"});
    const QuotaRun written = run("planejar", "demo_gerente", 0, 6, options[0]);
    ASSERT_EQ(written.status, 0) << written.err;
    // The cut is at the last ':', so everything before the final status ("nada gravado
    // (--visualizar)" against "gravado") must match word for word.
    const auto planOf = [](const std::string& out) { return out.substr(0, out.rfind(':')); };
    EXPECT_EQ(planOf(written.out), planOf(preview.out));
    EXPECT_NE(written.out.find(": gravado\n"), std::string::npos) << written.out;
    EXPECT_GT(expectStored(written.out), 0);
    // The seven dates' quotas of the product add up to the total, new dates included.
    EXPECT_EQ(
        admin.scalar("select sum(dp.quantidade) from vorta_ven.disponibilidade_produto dp"
                     " join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)"
                     " where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null"
                     " and dv.data between current_date and current_date + 6 and dp.sequencial_produto = 7"),
        "70");
}

TEST_F(PeriodCommands, TransportarCarriesByTheCompanysRule) {
    const std::string before = quotas();
    // This previews the carry from two days ago through today; the database must stay as it was.
    const QuotaRun preview = run("transportar", "demo_gerente", -2, 0, {QStringLiteral("--visualizar")});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(quotas(), before);
    const QuotaRun written = run("transportar", "demo_gerente", -2, 0, {});
    ASSERT_EQ(written.status, 0) << written.err;
    // Company 1 adds the unsold quota of the locked dates to today.
    EXPECT_GT(expectStored(written.out), 0);
    // As in planejar, the plan printed by the write must equal the preview's.
    EXPECT_EQ(written.out.substr(0, written.out.rfind(':')), preview.out.substr(0, preview.out.rfind(':')));
    for (const QString& line : QString::fromStdString(written.out).split(u'\n', Qt::SkipEmptyParts)) {
        // Six tabs mean a seven-field plan line, and every such line must land on today's date.
        if (line.count(u'\t') == 6) {
            EXPECT_EQ(line.section(u'\t', 0, 0), QDate::currentDate().toString(Qt::ISODate))
                << line.toStdString();
        }
    }
    // Company 2 has no rule: nothing to carry.
    const QuotaRun none =
        runCotaQuota(QStringList{QStringLiteral("transportar")} + connectionOf(database, "demo_gerente") +
                     QStringList{QStringLiteral("--empresa=2"), QStringLiteral("--de"),
                                 QDate::currentDate().addDays(-2).toString(Qt::ISODate),
                                 QStringLiteral("--ate"), QDate::currentDate().toString(Qt::ISODate)});
    // A company with no carry rule still exits 0, saying there is no rule and nothing to write.
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("regra de transporte: nenhuma"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("nada a gravar"), std::string::npos) << none.out;
}

TEST_F(PeriodCommands, ARefusedWriteExitsWithFourAndLeavesEveryDateAsItWas) {
    const std::string before = quotas();
    // The count of days is checked as well, because planning can create dates that do not exist
    // yet; a refused write must leave none behind.
    const std::string days = admin.scalar("select count(*) from vorta_ven.disponibilidade_venda");
    // demo_visitante may not change quotas.
    const QuotaRun refused = run("planejar", "demo_visitante", 0, 6,
                                 {QStringLiteral("--quantidade=9"), QStringLiteral("--produto=7")});
    // The status is 4, while standard output still ends its plan with ": nada gravado".
    EXPECT_EQ(refused.status, 4) << refused.out;
    EXPECT_NE(refused.err.find("cota-quota: a gravação foi recusada: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.out.find(": nada gravado\n"), std::string::npos) << refused.out;
    EXPECT_EQ(quotas(), before);
    EXPECT_EQ(admin.scalar("select count(*) from vorta_ven.disponibilidade_venda"), days);
}

} // namespace
