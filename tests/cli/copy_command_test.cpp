// cota-quota copiar against the test run's server: the preview it prints is what it writes,
// --visualizar writes nothing, and a day that cannot be copied leaves everything as it was.
#include "cota_quota_run.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// The fixture uses a fresh test database. `admin` connects with the default login to read the
// stored quotas, while every copy runs as demo_gerente.
class CopyCommand : public testing::Test {
protected:
    QuotaRun copy(const QStringList& options) {
        // The caller supplies --de and any further options. Company 1 and today's date as --data
        // are always added.
        return runCotaQuota(QStringList{QStringLiteral("copiar")} + connectionOf(database, "demo_gerente") +
                            QStringList{QStringLiteral("--empresa"), QStringLiteral("1"),
                                        QStringLiteral("--data"),
                                        QDate::currentDate().toString(Qt::ISODate)} +
                            options);
    }

    // The product codes and quotas of today's day: "code=quantity" lines in code order.
    std::string todaysQuotas() {
        // trim_scale drops trailing zeros, so the stored quantities read as the same text that the
        // program prints for them.
        return admin.scalar("select string_agg(p.codigo_produto || '=' || trim_scale(dp.quantidade), E'\\n'"
                            " order by p.codigo_produto) from vorta_ven.disponibilidade_produto dp"
                            " join vorta_ven.produto p using (sequencial_produto)"
                            " where dp.id_disponibilidade_venda = " +
                            todayOf(admin, 1));
    }

    TestDatabase database;
    PgConnection admin = database.connect();
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
};

TEST_F(CopyCommand, ThePreviewIsWhatIsWrittenAndVisualizarWritesNothing) {
    const std::string before = todaysQuotas();
    // --percentual=150 scales the copied quotas by 1.5. --visualizar prints the plan without
    // storing anything.
    const QuotaRun preview = copy({QStringLiteral("--de"), yesterday, QStringLiteral("--percentual=150"),
                                   QStringLiteral("--visualizar")});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(todaysQuotas(), before);
    EXPECT_NE(preview.out.find("nada gravado (--visualizar)"), std::string::npos) << preview.out;

    const QuotaRun written = copy({QStringLiteral("--de"), yesterday, QStringLiteral("--percentual=150")});
    ASSERT_EQ(written.status, 0) << written.err;
    // The same plan both times, then "gravado".
    const auto planOf = [](const std::string& out) { return out.substr(0, out.rfind(':')); };
    EXPECT_EQ(planOf(written.out), planOf(preview.out));
    EXPECT_NE(written.out.find(": gravado\n"), std::string::npos);
    // Each line "code<TAB>part<TAB>now<TAB>after<TAB>sold<TAB>warning" is now stored.
    const QStringList lines = QString::fromStdString(written.out).split(u'\n', Qt::SkipEmptyParts);
    // At least one plan line is expected, plus the final status line.
    ASSERT_GT(lines.size(), 1);
    const std::string stored = todaysQuotas();
    // The loop stops before the last line, which is the status line. Field 0 is the product code
    // and field 3 the quota after the copy, and each code=quota pair must now be stored.
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        const QStringList fields = lines[index].split(u'\t');
        ASSERT_EQ(fields.size(), 6) << lines[index].toStdString();
        EXPECT_NE(stored.find(fields[0].toStdString() + "=" + fields[3].toStdString()), std::string::npos)
            << lines[index].toStdString();
    }
    // Yesterday's quotas times 1.5, whole units.
    EXPECT_EQ(
        admin.scalar("select count(*) from vorta_ven.disponibilidade_produto s"
                     " join vorta_ven.disponibilidade_produto t using (sequencial_produto)"
                     " where s.id_disponibilidade_venda = (select id_disponibilidade_venda from"
                     " vorta_ven.disponibilidade_venda where codigo_empresa = 1 and data = current_date - 1"
                     " and id_campanha_fifo is null) and t.id_disponibilidade_venda = " +
                     todayOf(admin, 1) +
                     " and s.quantidade > 0 and t.quantidade <> round(s.quantidade * 1.5)"
                     " and t.quantidade <> t.quantidade_venda"),
        "0");
}

TEST_F(CopyCommand, ADayThatCannotBeCopiedWritesNothing) {
    const std::string before = todaysQuotas();
    // No quota day exists on 2001-01-01, so the copy fails with status 4 and names the missing
    // day.
    const QuotaRun missing = copy({QStringLiteral("--de=2001-01-01")});
    EXPECT_EQ(missing.status, 4);
    EXPECT_NE(missing.err.find("não há dia de cota 2001-01-01 da empresa 1 de onde copiar"),
              std::string::npos)
        << missing.err;
    // Here today is the source and yesterday the target. The program refuses to write into
    // yesterday's day with a message containing "bloqueado", also with status 4.
    const QuotaRun locked =
        runCotaQuota(QStringList{QStringLiteral("copiar")} + connectionOf(database, "demo_gerente") +
                     QStringList{QStringLiteral("--empresa=1"), QStringLiteral("--data"), yesterday,
                                 QStringLiteral("--de"), QDate::currentDate().toString(Qt::ISODate)});
    EXPECT_EQ(locked.status, 4);
    EXPECT_NE(locked.err.find("bloqueado"), std::string::npos) << locked.err;
    // Neither refused copy changed today's quotas.
    EXPECT_EQ(todaysQuotas(), before);
}

} // namespace
