/*
 * Checks that the library's rights functions answer for the connecting login even after the
 * session takes the library role, and that a login with no rights row is denied everything. Both
 * rights tables are emptied and reseeded as admin, then each case opens a library session and
 * compares the text of each scalar answer.
 */
#include "quota_world.h"

#include <gtest/gtest.h>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// Expected scalar text: for the get_no_* flags "1" means the action is barred, while for
// permissao_empresa(901) "1" means the company is allowed.
struct RightsCase {
    const char* login;
    const char* noInsert;
    const char* noUpdate;
    const char* noDelete;
    const char* mayUseCompany901;
};

TEST(Rights, FollowTheLoginAfterSetRoleAndDenyWithoutARow) {
    TestDatabase db;
    const PgConnection admin = db.connect();
    sqltest::buildQuotaWorld(admin);
    const char* const statements[] = {
        "delete from vorta.direito_usuario",
        "delete from vorta.empresa_usuario",
        "insert into vorta.direito_usuario (usuario, pode_incluir, pode_alterar, pode_excluir)"
        " values ('demo_gerente', true, true, true), ('demo_vendedor', true, false, false)",
        "insert into vorta.empresa_usuario (usuario, codigo_empresa) values ('demo_gerente', 901), "
        "('demo_vendedor', 902)",
    };
    for (const char* statement : statements)
        admin.exec(statement);

    // demo_vendedor may only include, so only its noInsert is "0"; only demo_gerente is linked to
    // 901, so only it gets "1" there.
    const RightsCase cases[] = {
        {"demo_gerente", "0", "0", "0", "1"},
        {"demo_vendedor", "0", "1", "1", "0"},
        {"demo_visitante", "1", "1", "1", "0"}, // no rows at all: denied
    };
    for (const RightsCase& c : cases) {
        const PgConnection session = sqltest::librarySession(db, c.login);
        EXPECT_EQ(session.scalar("select pkg_vorta.get_no_insert()"), c.noInsert) << c.login;
        EXPECT_EQ(session.scalar("select pkg_vorta.get_no_update()"), c.noUpdate) << c.login;
        EXPECT_EQ(session.scalar("select pkg_vorta.get_no_delete()"), c.noDelete) << c.login;
        EXPECT_EQ(session.scalar("select vorta.permissao_empresa($1)", {"901"}), c.mayUseCompany901)
            << c.login;
    }
}

} // namespace
