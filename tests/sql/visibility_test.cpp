/*
 * Tests the region and sector visibility rule used by the screens. The rule is written out in
 * kVisibleRegions and kVisibleSectors and run through a fresh library session of each login for
 * company 901. SetUp replaces every employee and assignment row, so only the two employees defined
 * there exist. A login sees its assigned regions, or every region of the company when
 * visualizar_pedidos is not 0. It still needs at least one assignment row to join, and a login
 * with no employee row sees nothing.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;
using Keys = std::vector<std::string>;

// The screens' visibility rule: the login's employee row, its assigned regions, and every
// region when visualizar_pedidos is not 0 (only the assigned ones when it is 0).
const char* const kVisibleRegions =
    "select distinct rv.sequencial_regiao_venda::text"
    "  from vorta_fin.regiao_venda rv, vorta_fin.regiao_usuario ru, vorta_rh.funcionario f"
    " where rv.sequencial_regiao_venda = case f.visualizar_pedidos when 0 then ru.sequencial_regiao_venda"
    "                                    else rv.sequencial_regiao_venda end"
    "   and ru.usuario = f.username"
    "   and f.username = session_user"
    "   and rv.codigo_empresa = $1"
    " order by 1";

// Applies the same rule as the regions and then maps each visible region to its sector, so a
// sector shows once any of its regions is visible.
const char* const kVisibleSectors =
    "select distinct sv.sequencial_setor_venda::text"
    "  from vorta_fin.setor_venda sv, vorta_fin.regiao_venda rv, vorta_fin.regiao_usuario ru, "
    "vorta_rh.funcionario f"
    " where sv.sequencial_setor_venda = rv.sequencial_setor_venda"
    "   and rv.sequencial_regiao_venda = case f.visualizar_pedidos when 0 then ru.sequencial_regiao_venda"
    "                                    else rv.sequencial_regiao_venda end"
    "   and ru.usuario = f.username"
    "   and f.username = session_user"
    "   and rv.codigo_empresa = $1"
    " order by 1";

class Visibility : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        // demo_gerente sees everything (one assigned region, of another company);
        // demo_vendedor only regions 90001 and 90002 (sector 9001); demo_visitante is no
        // employee.
        const char* const statements[] = {
            "delete from vorta_fin.regiao_usuario",
            "delete from vorta_rh.funcionario",
            "insert into vorta_rh.funcionario (codigo_funcionario, nome, username, visualizar_pedidos)"
            " values (9001, 'Gerente', 'demo_gerente', 1), (9002, 'Vendedor', 'demo_vendedor', 0)",
            "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda)"
            " values ('demo_gerente', 90004), ('demo_vendedor', 90001), ('demo_vendedor', 90002)",
        };
        for (const char* statement : statements)
            admin.exec(statement);
    }

    Keys visible(const char* login, const char* statement) const {
        // Each call opens its own session, so session_user in the statements is the login given.
        return sqltest::librarySession(db, login).exec(statement, {"901"}).column0();
    }

    TestDatabase db;
    PgConnection admin = db.connect();
};

struct VisibilityCase {
    const char* login;
    Keys regions;
    Keys sectors;
};

TEST_F(Visibility, RegionsAndSectorsFollowTheLoginsEmployeeRow) {
    const VisibilityCase cases[] = {
        {"demo_gerente", {"90001", "90002", "90003"}, {"9001", "9002"}},
        {"demo_vendedor", {"90001", "90002"}, {"9001"}},
        {"demo_visitante", {}, {}},
    };
    for (const VisibilityCase& c : cases) {
        EXPECT_EQ(visible(c.login, kVisibleRegions), c.regions) << c.login;
        EXPECT_EQ(visible(c.login, kVisibleSectors), c.sectors) << c.login;
    }
}

TEST_F(Visibility, AnEmployeeWithoutAssignedRegionsSeesNothing) {
    // With no assignment row the join has nothing to match, so even visualizar_pedidos 1 shows no
    // region or sector.
    admin.exec("delete from vorta_fin.regiao_usuario where usuario = 'demo_gerente'");
    EXPECT_EQ(visible("demo_gerente", kVisibleRegions), Keys{});
    EXPECT_EQ(visible("demo_gerente", kVisibleSectors), Keys{});
}

} // namespace
