/*
 * Describes the columns of two in-memory tables of the quota screen, the pending quota writes and
 * the inconsistencies, as name and kind pairs turned into field definitions.
 */
#include "engine/quota_lists.h"

namespace quota {

namespace {

// Turns a brace list of Latin-1 names and kinds into field definitions in the same order, so a
// table's column order is the order written in each list below.
std::vector<db::FieldDef> fields(std::initializer_list<std::pair<const char*, db::FieldKind>> list) {
    std::vector<db::FieldDef> definitions;
    for (const auto& [name, kind] : list)
        definitions.push_back({QString::fromLatin1(name), kind});
    return definitions;
}

} // namespace

std::vector<db::FieldDef> pendingWriteFields() {
    using K = db::FieldKind;
    return fields({{"SEQUENCIAL_PRODUTO", K::Number},
                   {"SEQUENCIAL_REGIAO_VENDA", K::Number},
                   {"SEQUENCIAL_SETOR_VENDA", K::Number},
                   {"QTDE_COTA", K::Number},
                   {"PESO_COTA", K::Number},
                   {"QTDE_LIDA", K::Number},
                   {"QTDE_CAMPANHA", K::Number},
                   {"PESO_CAMPANHA", K::Number}});
}

// Only the name and description columns are String fields; every other column, the product code
// included, is a Number.
std::vector<db::FieldDef> inconsistencyFields() {
    using K = db::FieldKind;
    return fields({{"CODIGO_PRODUTO", K::Number},
                   {"QUANTIDADE", K::Number},
                   {"PESO", K::Number},
                   {"QUANTIDADE_VENDA", K::Number},
                   {"PESO_VENDA", K::Number},
                   {"SEQUENCIAL_REGIAO_VENDA", K::Number},
                   {"NOME_REGIAO_VENDA", K::String},
                   {"SEQUENCIAL_SETOR_VENDA", K::Number},
                   {"NOME_SETOR_VENDA", K::String},
                   {"DESCRICAO_PRODUTO", K::String},
                   {"QUANTIDADE_CAMPANHA", K::Number},
                   {"PESO_CAMPANHA", K::Number}});
}

} // namespace quota
