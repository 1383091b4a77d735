-- Catalogue generator for the benchmarks: demo.gera_catalogo(n) creates a company in mode
-- 'P' with its parameters, enough product lines, n active finished products with materials
-- and net weights, a sales region, open orders delivered today for half of the products,
-- and today's quota day with a quota row for every product and its sold quantities. Every
-- step is one set-based statement. Returns the new company's code. The demo logins may work
-- with the company. Superuser only (see 90_permissoes.sql).

create function demo.gera_catalogo(n integer default 20000) returns numeric
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_empresa    numeric := coalesce((select max(codigo_empresa) from vorta_fis.empresa), 0) + 1;
    v_linha      numeric := coalesce((select max(sequencial_linha) from vorta_ven.linha), 0);
    v_material   numeric := coalesce((select max(codigo_material) from vorta_mat.material), 0);
    v_produto    numeric := coalesce((select max(sequencial_produto) from vorta_ven.produto), 0);
    v_setor      numeric := coalesce((select max(sequencial_setor_venda) from vorta_fin.setor_venda), 0) + 1;
    v_regiao     numeric := coalesce((select max(sequencial_regiao_venda) from vorta_fin.regiao_venda), 0) + 1;
    v_linhas     integer := greatest(1, ceil(n / 500.0)::integer);
    v_itens      constant integer := 50; -- items per order
    v_vendidos   integer := (n + 1) / 2;  -- every second product is sold
    v_pedidos    integer := (v_vendidos + v_itens - 1) / v_itens;
    v_primeiro   bigint;
    v_dia        numeric := nextval('vorta_ven.sq_disponibilidade_venda');
begin
    if n is null or n < 1 then
        raise exception 'VORTA-20101: O catálogo gerado precisa de pelo menos um produto.';
    end if;

    insert into vorta_fis.empresa (codigo_empresa, razao_social)
    values (v_empresa, format('Catálogo Gerado %s (%s produtos)', v_empresa, n));
    insert into vorta_ven.parametros (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar, fifo_descontar_qtd_reservada)
    values (v_empresa, 'D', 'P', 0);
    insert into vorta.empresa_usuario (usuario, codigo_empresa)
    select u, v_empresa from unnest(array['demo_gerente', 'demo_vendedor', 'demo_visitante']) u;

    insert into vorta_ven.linha (sequencial_linha, descricao, ativado)
    select v_linha + l, format('Linha Gerada %s-%s', v_empresa, l), 1
      from generate_series(1, v_linhas) l;

    insert into vorta_mat.material (codigo_material, descricao, situacao, tipo_material)
    select v_material + i, format('Material gerado %s', v_material + i), 'D', 'P'
      from generate_series(1, n) i;

    -- Codes carry the company so that repeated runs never collide.
    insert into vorta_ven.produto
        (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material, peso_liquido)
    select v_produto + i,
           (v_empresa * 1000000 + i)::text,
           format('Produto Gerado %s', lpad(i::text, 6, '0')),
           v_linha + 1 + (i - 1) % v_linhas,
           v_material + i,
           (1 + i % 40) * 0.125
      from generate_series(1, n) i;

    insert into vorta_fin.setor_venda (sequencial_setor_venda, nome)
    values (v_setor, format('Setor Gerado %s', v_empresa));
    insert into vorta_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa, sequencial_setor_venda)
    select v_regiao + r, format('Região Gerada %s-%s', v_empresa, r + 1), v_empresa, v_setor
      from generate_series(0, 3) r;

    -- Orders delivered today for every second product, spread over the regions.
    v_primeiro := nextval('vorta_ven.sq_pedido');
    perform setval('vorta_ven.sq_pedido', v_primeiro + v_pedidos - 1);
    insert into vorta_ven.pedido (numero_pedido, codigo_empresa, data_entrega, sequencial_regiao_venda, situacao)
    select v_primeiro + o, v_empresa, current_date, v_regiao + o % 4, 'A'
      from generate_series(0, v_pedidos - 1) o;
    insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)
    select v_primeiro + (k - 1) / v_itens, 1 + (k - 1) % v_itens, v_produto + 2 * k - 1, 1 + k % 9
      from generate_series(1, v_vendidos) k;

    insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)
    values (v_dia, v_empresa, current_date);
    insert into vorta_ven.disponibilidade_produto
        (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)
    select nextval('vorta_ven.sq_disponibilidade_produto'), v_dia, p.sequencial_produto,
           q.quantidade, q.quantidade * p.peso_liquido
      from vorta_ven.produto p
     cross join lateral (select (1 + p.sequencial_produto % 30) * 10 quantidade) q
     where p.sequencial_produto > v_produto and p.sequencial_produto <= v_produto + n;

    -- Fresh statistics: the tables grew by n rows in this transaction, and plans made for
    -- their old sizes would scan the new rows once per row.
    analyze vorta_mat.material, vorta_ven.produto, vorta_ven.pedido, vorta_ven.pedido_item,
        vorta_ven.disponibilidade_produto;
    call pkg_disponibilidade_produto.set_vendido_pedidos_carteira(v_empresa, current_date, v_dia);
    return v_empresa;
end
$$;
