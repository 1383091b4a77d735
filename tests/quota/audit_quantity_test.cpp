// The quantity cut out of the audit log's text, run by the server as the product history
// statement runs it.
#include "db/connection.h"
#include "db/query.h"
#include "engine/quota_history_statements.h"
#include "test_database.h"

#include <gtest/gtest.h>

namespace {

struct Cut {
    bool listed;
    QString previous;
    QString current;
};

class AuditQuantity : public testing::Test {
protected:
    void SetUp() override { connection.adopt(host.handle()); }

    Cut cut(const QString& text, const QString& operation) {
        db::Query statement(connection);
        statement.setSql(QStringList{
            "SELECT " + quota::auditListsQuantity("LA.VALORES1", "LA.OPERACAO") + " LISTADO,",
            "       " + quota::auditPreviousQuantity("LA.VALORES1") + " VALOR_ANTERIOR,",
            "       " + quota::auditCurrentQuantity("LA.VALORES1") + " VALOR_ATUAL",
            "  FROM (SELECT CAST(:VALORES1 AS TEXT) VALORES1, CAST(:OPERACAO AS TEXT) OPERACAO) LA"});
        statement.param("VALORES1").setText(text);
        statement.param("OPERACAO").setText(operation);
        statement.open();
        return {statement.fieldByName("LISTADO").value().toBool(),
                statement.fieldByName("VALOR_ANTERIOR").asString(),
                statement.fieldByName("VALOR_ATUAL").asString()};
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
};

TEST_F(AuditQuantity, CutsTheOldAndNewQuantityOutOfTheText) {
    struct Case {
        const char* text;
        const char* operation;
        bool listed;
        const char* previous;
        const char* current;
    };
    const Case cases[] = {
        // Followed by '#' and another entry, or at the end of the text.
        {"#quantidade: 10 » 20 #peso: 5 » 10", "A", true, "10", "20"},
        {"#quantidade: 10 » 20", "A", true, "10", "20"},
        {"#quantidade: 10 » 20 #quantidade_venda: 3 » 4", "A", true, "10", "20"},
        // A value set where there was none, and a delete.
        {"#quantidade:  » 7 #peso:  » 1.5", "A", true, "", "7"},
        {"#quantidade: 10 »  #peso: 5 » ", "E", true, "10", ""},
        // The old value must end within ten characters.
        {"#quantidade: 12345678 » 9", "A", true, "12345678", "9"},
        {"#quantidade: 123456789 » 9", "A", true, "", "9"},
        // Inserts, and texts with no quantity entry, are left out.
        {"#quantidade:  » 0 #peso:  » 0", "I", false, "", ""},
        {"#peso: 5 » 10", "A", false, "", ""},
        {"#quantidade_venda: 3 » 4", "A", false, "", ""},
    };
    for (const Case& c : cases) {
        const Cut found = cut(QString::fromUtf8(c.text), QString::fromLatin1(c.operation));
        EXPECT_EQ(found.listed, c.listed) << c.text;
        if (c.listed) {
            EXPECT_EQ(found.previous, QString::fromUtf8(c.previous)) << c.text;
            EXPECT_EQ(found.current, QString::fromUtf8(c.current)) << c.text;
        }
    }
}

} // namespace
