// cota-quota desfazer against the test run's server: a copy undone, --visualizar writing
// nothing, a quota changed since the copy listed as a conflict, and refusals writing nothing.
#include "cota_quota_run.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// Every test starts from a copy: SetUp copies yesterday's quotas into today at 150% as
// demo_gerente and keeps that operation's id for the tests to undo.
class UndoCommand : public testing::Test {
protected:
    void SetUp() override {
        const QuotaRun copied =
            runCotaQuota(QStringList{QStringLiteral("copiar")} + connectionOf(database, "demo_gerente") +
                         QStringList{QStringLiteral("--empresa=1"), QStringLiteral("--data"),
                                     QDate::currentDate().toString(Qt::ISODate), QStringLiteral("--de"),
                                     QDate::currentDate().addDays(-1).toString(Qt::ISODate),
                                     QStringLiteral("--percentual=150")});
        // A fatal failure here stops the test body from running, so no test works on a missing
        // copy.
        ASSERT_EQ(copied.status, 0) << copied.err;
        // The largest 'copia' id is taken as the copy just made, which holds only while operation
        // ids grow with each new operation.
        copy = QString::fromStdString(
            admin.scalar("select max(id_operacao) from vorta.operacao where tipo = 'copia'"));
    }

    QuotaRun undo(const char* login, const QStringList& options) {
        return runCotaQuota(QStringList{QStringLiteral("desfazer")} + connectionOf(database, login) +
                            options);
    }

    // The product codes and quotas of today's day: "code=quantity" lines in code order.
    std::string todaysQuotas() {
        // Same form as the quota listing used by the period tests, narrowed to today's day for
        // company 1 and keyed by product code only.
        return admin.scalar("select string_agg(p.codigo_produto || '=' || trim_scale(dp.quantidade), E'\\n'"
                            " order by p.codigo_produto) from vorta_ven.disponibilidade_produto dp"
                            " join vorta_ven.produto p using (sequencial_produto)"
                            " where dp.id_disponibilidade_venda = " +
                            todayOf(admin, 1));
    }

    TestDatabase database;
    PgConnection admin = database.connect();
    // This holds the copy's operation id as text, ready to be passed as --operacao.
    QString copy;
};

TEST_F(UndoCommand, ACopyIsUndoneAndVisualizarWritesNothing) {
    const std::string copied = todaysQuotas();
    const QuotaRun preview =
        undo("demo_gerente", {QStringLiteral("--operacao"), copy, QStringLiteral("--visualizar")});
    ASSERT_EQ(preview.status, 0) << preview.err;
    // The preview must leave today's quotas as the copy left them.
    EXPECT_EQ(todaysQuotas(), copied);
    EXPECT_NE(preview.out.find("em conflito: nada gravado (--visualizar)\n"), std::string::npos)
        << preview.out;

    const QuotaRun undone = undo("demo_gerente", {QStringLiteral("--operacao=") + copy});
    ASSERT_EQ(undone.status, 0) << undone.err;
    // Up to the last ':', the undo's report must equal its preview.
    EXPECT_EQ(undone.out.substr(0, undone.out.rfind(':')), preview.out.substr(0, preview.out.rfind(':')));
    EXPECT_NE(undone.out.find(": gravado\n"), std::string::npos);
    // Each line "date<TAB>code<TAB>part<TAB>now<TAB>before<TAB>volta" is back to its value before.
    const QStringList lines = QString::fromStdString(undone.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1);
    const std::string stored = todaysQuotas();
    // The last line is the summary, so the loop stops one line before the end.
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        const QStringList fields = lines[index].split(u'\t');
        ASSERT_EQ(fields.size(), 6) << lines[index].toStdString();
        EXPECT_EQ(fields[5], QStringLiteral("volta"));
        // Field 4 holds the value from before the copy, and it must now be stored for that product
        // code.
        EXPECT_NE(stored.find(fields[1].toStdString() + "=" + fields[4].toStdString()), std::string::npos)
            << lines[index].toStdString();
    }
    // The newest operation must record the undo and point back at the copy. For a copy with id 42
    // the query returns "desfazer 42".
    EXPECT_EQ(admin.scalar("select tipo || ' ' || id_operacao_desfeita from vorta.operacao"
                           " where id_operacao = (select max(id_operacao) from vorta.operacao)"),
              "desfazer " + copy.toStdString());
}

TEST_F(UndoCommand, AQuotaChangedSinceIsAConflictKeptUnlessIncluded) {
    // Another save changes the first product the copy wrote.
    const std::string product = admin.scalar(
        "select min(sequencial_produto) from vorta.operacao_cota where id_operacao = " + copy.toStdString());
    // This changes the product's quota after the copy, so the stored value no longer matches what
    // the copy wrote.
    admin.exec(
        "update vorta_ven.disponibilidade_produto set quantidade = 9999 where id_disponibilidade_venda = " +
        todayOf(admin, 1) + " and sequencial_produto = " + product);
    const std::string code =
        admin.scalar("select codigo_produto from vorta_ven.produto where sequencial_produto = " + product);

    const QuotaRun kept = undo("demo_gerente", {QStringLiteral("--operacao=") + copy});
    ASSERT_EQ(kept.status, 0) << kept.err;
    // The part field is empty, giving two tabs in a row, and the current value shown is 9999.
    EXPECT_NE(kept.out.find("\t" + code + "\t\t9999\t"), std::string::npos) << kept.out;
    EXPECT_NE(kept.out.find("\tconflito\n"), std::string::npos) << kept.out;
    // The undo still writes the other quotas and counts the changed one as a conflict.
    EXPECT_NE(kept.out.find(", 1 em conflito: gravado\n"), std::string::npos) << kept.out;
    // Without --incluir-conflitos the 9999 stays in place.
    EXPECT_NE(todaysQuotas().find(code + "=9999"), std::string::npos);

    // With --incluir-conflitos the conflicting quota is reverted too, and its line reads
    // "conflito, volta".
    const QuotaRun included =
        undo("demo_gerente", {QStringLiteral("--operacao=") + copy, QStringLiteral("--incluir-conflitos")});
    ASSERT_EQ(included.status, 0) << included.err;
    EXPECT_NE(included.out.find("\tconflito, volta\n"), std::string::npos) << included.out;
    EXPECT_EQ(todaysQuotas().find(code + "=9999"), std::string::npos);
}

TEST_F(UndoCommand, AnUndoTheLoginMayNotMakeExitsWithFourAndWritesNothing) {
    const std::string copied = todaysQuotas();
    // One case is an unknown operation and one is a login without the right to change quotas; each
    // gives its own server message.
    const struct {
        const char* login;
        QString operation;
        const char* refusal;
    } cases[] = {
        {"demo_gerente", QStringLiteral("999999"), "Operação 999999 não encontrada."},
        {"demo_visitante", copy, "Sem permissão para alterar cotas."},
    };
    for (const auto& refused : cases) {
        const QuotaRun run = undo(refused.login, {QStringLiteral("--operacao"), refused.operation});
        // Each refusal exits with 4, prints a single prefixed line on standard error and nothing
        // on standard output.
        EXPECT_EQ(run.status, 4) << run.err;
        EXPECT_EQ(run.err,
                  std::string("cota-quota: a operação não pôde ser desfeita: ") + refused.refusal + "\n");
        EXPECT_EQ(run.out, "");
    }
    // After both refusals, today's quotas are exactly what the copy left.
    EXPECT_EQ(todaysQuotas(), copied);
}

} // namespace
