/*
 * Renders a quota day's stored rows as sorted text lines, so that tests can compare a whole day
 * with one vector equality. It also builds the array literal that the save routines take as a
 * numeric[] bind. Both row queries bind the day id as $1 and keep only the first column of each
 * result row.
 */
#include "quota_rows.h"

namespace sqltest {

// Adds a comma before a value only once the literal holds more than the opening brace. An empty
// list gives "{}" and {"7"} gives "{7}". Values are joined as given, with no quoting or escaping,
// so each must already be a valid array element.
std::string list(const std::vector<std::string>& values) {
    std::string literal = "{";
    for (const std::string& value : values)
        literal += (literal.size() > 1 ? "," : "") + value;
    return literal + "}";
}

// trim_scale drops trailing zeros, so 30.00 prints as 30. coalesce prints a null as "-", so a row
// with null quantidade_venda and peso_venda reads "90003 10/10 sold -/-". Ordering by product
// gives a fixed list to compare against.
Rows productRows(const testsupport::PgConnection& admin, const std::string& day) {
    return admin
        .exec("select concat_ws(' ', trim_scale(sequencial_produto),"
              "                  concat_ws('/', coalesce(trim_scale(quantidade)::text, '-'),"
              "                                 coalesce(trim_scale(peso)::text, '-')),"
              "                  'sold',"
              "                  concat_ws('/', coalesce(trim_scale(quantidade_venda)::text, '-'),"
              "                                 coalesce(trim_scale(peso_venda)::text, '-')))"
              "  from vorta_ven.disponibilidade_produto"
              " where id_disponibilidade_venda = $1"
              " order by sequencial_produto",
              {day})
        .column0();
}

// Region and sector rows are merged with a kind letter and joined to their product row. Ordering
// by product, kind and part puts 'R' before 'S' within each product. A product row with no
// breakdown rows yields no line.
Rows breakdownRows(const testsupport::PgConnection& admin, const std::string& day) {
    return admin
        .exec("select concat_ws(' ', trim_scale(dp.sequencial_produto), b.tipo, trim_scale(b.parte),"
              "                  concat_ws('/', coalesce(trim_scale(b.quantidade_inicial)::text, '-'),"
              "                                 coalesce(trim_scale(b.quantidade_realocada)::text, '-'),"
              "                                 coalesce(trim_scale(b.vendido)::text, '-')))"
              "  from vorta_ven.disponibilidade_produto dp"
              "  join (select 'R' tipo, id_disponibilidade_produto, sequencial_regiao_venda parte,"
              "               quantidade_inicial, quantidade_realocada, vendido"
              "          from vorta_ven.disponibilidade_regiao"
              "        union all"
              "        select 'S', id_disponibilidade_produto, sequencial_setor_venda,"
              "               quantidade_inicial, quantidade_realocada, vendido"
              "          from vorta_ven.disponibilidade_setor) b"
              "    on b.id_disponibilidade_produto = dp.id_disponibilidade_produto"
              " where dp.id_disponibilidade_venda = $1"
              " order by dp.sequencial_produto, b.tipo, b.parte",
              {day})
        .column0();
}

} // namespace sqltest
