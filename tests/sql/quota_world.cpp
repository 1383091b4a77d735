/*
 * Inserts the quota world the header describes through the admin connection, one statement at a
 * time, and opens connections that act as a demo login under the role vorta_user.
 */
#include "quota_world.h"

namespace sqltest {

void buildQuotaWorld(const testsupport::PgConnection& admin) {
    const char* const statements[] = {
        "insert into vorta_fis.empresa (codigo_empresa, razao_social) values"
        " (901, 'Empresa de Teste 901'), (902, 'Empresa de Teste 902')",
        "insert into vorta_ven.parametros (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar)"
        " values (901, 'D', 'P')",
        "insert into vorta_fin.setor_venda (sequencial_setor_venda, nome) values (9001, 'Setor A'), (9002, "
        "'Setor B')",
        "insert into vorta_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa, "
        "sequencial_setor_venda)"
        " values (90001, 'Região 1', 901, 9001), (90002, 'Região 2', 901, 9001),"
        " (90003, 'Região 3', 901, 9002), (90004, 'Região 4', 902, 9001)",
        "insert into vorta_ven.linha (sequencial_linha, descricao) values (9001, 'Linha de Teste')",
        "insert into vorta_mat.material (codigo_material, descricao, situacao, tipo_material) values"
        " (90001, 'Material 1', 'D', 'P'), (90002, 'Material 2', 'D', 'P'), (90003, 'Material 3', 'D', 'P')",
        "insert into vorta_ven.produto"
        " (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material, peso_liquido) "
        "values"
        " (90001, '990001', 'Produto 1', 9001, 90001, 2.5),"
        " (90002, '990002', 'Produto 2', 9001, 90002, null),"
        " (90003, '990003', 'Produto 3', 9001, 90003, 1)",
        "insert into vorta_ven.pedido (numero_pedido, codigo_empresa, data_entrega, sequencial_regiao_venda, "
        "situacao)"
        " values (9900001, 901, '2030-01-15', 90001, 'A'), (9900002, 901, '2030-01-15', 90002, 'A'),"
        " (9900003, 901, '2030-01-15', 90003, 'A'), (9900004, 901, '2030-01-15', 90001, 'F'),"
        " (9900005, 901, '2030-01-15', 90001, 'C'), (9900006, 901, '2030-01-16', 90001, 'A'),"
        " (9900007, 902, '2030-01-15', 90004, 'A')",
        "insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade) values"
        " (9900001, 1, 90001, 10), (9900001, 2, 90002, 4), (9900002, 1, 90001, 5), (9900003, 1, 90001, 7),"
        " (9900004, 1, 90001, 100), (9900005, 1, 90001, 200), (9900006, 1, 90001, 1000),"
        " (9900007, 1, 90001, 3000)",
        "insert into vorta.empresa_usuario (usuario, codigo_empresa)"
        " values ('demo_gerente', 901), ('demo_vendedor', 901), ('demo_visitante', 901)",
    };
    // Each statement goes through admin.exec on its own, in array order, with no transaction
    // opened here.
    for (const char* statement : statements)
        admin.exec(statement);
}

testsupport::PgConnection librarySession(const testsupport::TestDatabase& db, const std::string& login) {
    testsupport::PgConnection session = db.connect(login);
    // Connecting as the login and only then switching role leaves session_user as the login while
    // the statements run with vorta_user's privileges, as the header describes for the library.
    session.exec("set role vorta_user");
    return session;
}

} // namespace sqltest
