-- Catalogue generator for the benchmarks: demo.gera_catalogo(n) creates a company in mode
-- 'P' with its parameters, enough product lines, n active finished products with materials
-- and net weights, sales regions, customers, open orders delivered today for half of the products,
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
    v_cliente    numeric := coalesce((select max(codigo_cliente) from vorta_ven.cliente), 0);
    v_clientes   constant integer := 50;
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

    -- The company's customers, with codes past every other customer's.
    insert into vorta_ven.cliente (codigo_cliente, nome)
    select v_cliente + c, format('Cliente Gerado %s-%s', v_empresa, c)
      from generate_series(1, v_clientes) c;

    -- Orders delivered today for every second product, spread over the regions and the
    -- customers, taken one to four days before.
    v_primeiro := nextval('vorta_ven.sq_pedido');
    perform setval('vorta_ven.sq_pedido', v_primeiro + v_pedidos - 1);
    insert into vorta_ven.pedido
        (numero_pedido, codigo_empresa, data_entrega, sequencial_regiao_venda, situacao, codigo_cliente, data_pedido)
    select v_primeiro + o, v_empresa, current_date, v_regiao + o % 4, 'A', v_cliente + 1 + o % v_clientes,
           current_date - (1 + o % 4)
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

-- History generator for the growth benchmark: demo.gera_historico(empresa, dias, itens) gives
-- a company the past a year of use would have left. Every one of the p_dias days before the
-- company's first ordinary quota day gets a quota day with a row for every product of that
-- first day (quota, weight, and the units its orders sold), p_itens order lines, 50 to an
-- order, of the customers of the company's orders, are delivered over those days (invoiced,
-- every twentieth order cancelled), and the history logs get the rows the save pass would
-- have left for those quotas: per quota row a parameter-log row for its quantity and one for
-- its weight, an insert row in the audit log, and for a sold product the audit row of its
-- sold units, dated 17:00 of the day before.
-- Called again, it adds the same span before the days the first call made.
--
-- Meant for a generated company: with 20,000 products a year comes to 7.3 million quota
-- rows, 14.6 million parameter-log rows and some 8 million audit rows, so it goes the way of
-- a bulk load. Every step is one set-based statement; keys are taken from their sequences
-- in blocks. For this call only:
-- - the session replicates (session_replication_role), so the row triggers stay quiet: the
--   history triggers, whose rows are written here set-based, and the foreign-key checks,
--   which the rows pass by construction (days, products, orders and regions are read from
--   the database by the statements that refer to them);
-- - the indexes of the grown tables that back no constraint are dropped and built again at
--   the end from their own definitions, a sort each rather than millions of insertions.
-- A failure rolls all of it back. Ends with fresh statistics; a VACUUM afterwards leaves the
-- autovacuum nothing to do. Superuser only (see 90_permissoes.sql). Reports its progress as
-- notices.
create function demo.gera_historico(p_codigo_empresa numeric, p_dias integer default 365,
                                    p_itens integer default 1000000) returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
    set session_replication_role = replica
    set work_mem = '256MB'
    set maintenance_work_mem = '512MB'
as $$
declare
    v_itens_pedido constant integer := 50;
    v_tabelas      constant regclass[] := array['vorta_ven.disponibilidade_produto', 'vorta_ven.pedido',
                                                'vorta_ven.pedido_item', 'vorta.parametro_log',
                                                'quorvel$aud.log_auditoria'];
    v_dia_base     numeric;
    v_primeira     date;
    v_produtos     integer;
    v_regioes      numeric[];
    v_clientes     numeric[];
    v_pedidos      integer := (p_itens + v_itens_pedido - 1) / v_itens_pedido;
    v_pedido       bigint;
    v_cota         bigint;
    v_log          bigint;
    v_auditoria    bigint;
    v_linhas       bigint;
    v_definicoes   text[] := '{}';
    v_indice       text;
    v_definicao    text;
    -- The audit segments of the columns a new row of the save pass always starts with 0.
    v_zeros        constant text := concat_ws(' ',
                       vorta.segmento_auditoria('quantidade_venda', null, 0),
                       vorta.segmento_auditoria('peso_venda', null, 0),
                       vorta.segmento_auditoria('quantidade_campanha', null, 0),
                       vorta.segmento_auditoria('peso_campanha', null, 0));
    v_inicio       timestamptz := clock_timestamp();
begin
    if p_dias is null or p_dias < 1 or p_itens is null or p_itens < 0 then
        raise exception 'VORTA-20102: O histórico gerado precisa de pelo menos um dia e de itens não negativos.';
    end if;
    select dv.id_disponibilidade_venda, dv.data
      into v_dia_base, v_primeira
      from vorta_ven.disponibilidade_venda dv
     where dv.codigo_empresa = p_codigo_empresa
       and dv.id_campanha_fifo is null
     order by dv.data
     limit 1;
    select count(*) into v_produtos
      from vorta_ven.disponibilidade_produto
     where id_disponibilidade_venda = v_dia_base;
    v_regioes := array(select rv.sequencial_regiao_venda
                         from vorta_fin.regiao_venda rv
                        where rv.codigo_empresa = p_codigo_empresa
                        order by rv.sequencial_regiao_venda);
    -- The customers of the company's orders take the past orders in turn.
    v_clientes := array(select distinct p.codigo_cliente
                          from vorta_ven.pedido p
                         where p.codigo_empresa = p_codigo_empresa
                           and p.codigo_cliente is not null
                         order by p.codigo_cliente);
    if v_dia_base is null or v_produtos = 0 or cardinality(v_regioes) = 0 then
        raise exception 'VORTA-20103: A empresa % não tem dia de cota com produtos e regiões de venda para envelhecer.',
            trim_scale(p_codigo_empresa);
    end if;

    -- The indexes of the grown tables that back no constraint go, their definitions kept.
    for v_indice, v_definicao in
        select i.indexrelid::regclass::text, pg_get_indexdef(i.indexrelid)
          from pg_index i
         where i.indrelid = any (v_tabelas)
           and not exists (select 1 from pg_constraint c where c.conindid = i.indexrelid)
    loop
        v_definicoes := v_definicoes || v_definicao;
        execute 'drop index ' || v_indice;
    end loop;

    insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)
    select nextval('vorta_ven.sq_disponibilidade_venda'), p_codigo_empresa, v_primeira - d
      from generate_series(p_dias, 1, -1) d;

    if v_pedidos > 0 then
        v_pedido := nextval('vorta_ven.sq_pedido');
        perform setval('vorta_ven.sq_pedido', v_pedido + v_pedidos - 1);
        insert into vorta_ven.pedido
            (numero_pedido, codigo_empresa, data_entrega, sequencial_regiao_venda, situacao, codigo_cliente,
             data_pedido)
        select v_pedido + o, p_codigo_empresa, v_primeira - p_dias + o % p_dias,
               v_regioes[1 + o % cardinality(v_regioes)], case when o % 20 = 19 then 'C' else 'F' end,
               case when cardinality(v_clientes) > 0 then v_clientes[1 + o % cardinality(v_clientes)] end,
               v_primeira - p_dias + o % p_dias - (1 + o % 4)
          from generate_series(0, v_pedidos - 1) o;
        -- Line k sells the product k - 1 places on in the catalogue, round and round.
        insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)
        select v_pedido + (k - 1) / v_itens_pedido, 1 + (k - 1) % v_itens_pedido, c.sequencial_produto, 1 + k % 9
          from generate_series(1, p_itens) k
          join (select dp.sequencial_produto, row_number() over (order by dp.sequencial_produto) - 1 ordem
                  from vorta_ven.disponibilidade_produto dp
                 where dp.id_disponibilidade_venda = v_dia_base) c on c.ordem = (k - 1) % v_produtos;
    end if;
    raise notice 'gera_historico: % dias, % itens de pedido (% s)', p_dias, p_itens,
        round(extract(epoch from clock_timestamp() - v_inicio));

    -- Row r of the history is day r / products, product r % products in the catalogue's
    -- order, and takes the id v_cota + r: the joins keep the order of the numbers, so the
    -- rows come in the order of their keys and every index is written at its end.
    v_cota := nextval('vorta_ven.sq_disponibilidade_produto');
    perform setval('vorta_ven.sq_disponibilidade_produto', v_cota + p_dias * v_produtos - 1);
    insert into vorta_ven.disponibilidade_produto
        (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,
         quantidade_venda, peso_venda, quantidade_campanha, peso_campanha)
    select v_cota + r, d.id_disponibilidade_venda, c.sequencial_produto, q.quantidade, q.quantidade * c.peso_liquido,
           coalesce(s.quantidade, 0), coalesce(s.quantidade, 0) * c.peso_liquido, 0, 0
      from generate_series(0, p_dias * v_produtos - 1) r
      join (select dv.id_disponibilidade_venda, dv.data, row_number() over (order by dv.data) - 1 ordem
              from vorta_ven.disponibilidade_venda dv
             where dv.codigo_empresa = p_codigo_empresa
               and dv.id_campanha_fifo is null
               and dv.data >= v_primeira - p_dias and dv.data < v_primeira) d on d.ordem = r / v_produtos
      join (select dp.sequencial_produto, coalesce(pr.peso_liquido, 0) peso_liquido,
                   row_number() over (order by dp.sequencial_produto) - 1 ordem
              from vorta_ven.disponibilidade_produto dp
              join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
             where dp.id_disponibilidade_venda = v_dia_base) c on c.ordem = r % v_produtos
     cross join lateral (select (1 + (c.sequencial_produto + d.ordem) % 30) * 10 quantidade) q
      left join (select p.data_entrega, i.sequencial_produto, sum(i.quantidade) quantidade
                   from vorta_ven.pedido p
                   join vorta_ven.pedido_item i on i.numero_pedido = p.numero_pedido
                  where p.codigo_empresa = p_codigo_empresa
                    and p.data_entrega >= v_primeira - p_dias and p.data_entrega < v_primeira
                    and p.situacao <> 'C'
                  group by p.data_entrega, i.sequencial_produto) s
             on s.data_entrega = d.data and s.sequencial_produto = c.sequencial_produto;
    get diagnostics v_linhas = row_count;
    raise notice 'gera_historico: % linhas de cota (% s)', v_linhas,
        round(extract(epoch from clock_timestamp() - v_inicio));

    -- The parameter log: the quantity and the weight of each new row, as its insert logs them.
    v_log := nextval('vorta.sq_parametro_log');
    perform setval('vorta.sq_parametro_log', v_log + 2 * v_linhas - 1);
    insert into vorta.parametro_log
        (id_parametro_log, nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario, valor_anterior,
         valor_atual, codigo_empresa)
    select v_log + 2 * (dp.id_disponibilidade_produto - v_cota) + c.ordem - 1, 'VORTA_VEN.DISPONIBILIDADE_PRODUTO',
           trim_scale(dp.id_disponibilidade_produto)::text, dv.data - 1 + time '17:00', c.campo, 'demo_gerente',
           null, trim_scale(c.atual)::text, p_codigo_empresa
      from vorta_ven.disponibilidade_produto dp
      join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
     cross join lateral (values (1, 'QUANTIDADE', dp.quantidade), (2, 'PESO', dp.peso)) c(ordem, campo, atual)
     where dp.id_disponibilidade_produto between v_cota and v_cota + v_linhas - 1
       and c.atual <> 0;
    raise notice 'gera_historico: log de parâmetros (% s)', round(extract(epoch from clock_timestamp() - v_inicio));

    -- The audit log: the insert of each new row as the save pass writes it (sold units 0),
    -- and for a sold product the update of its sold units that follows.
    v_auditoria := nextval('quorvel$aud.sq_log_auditoria');
    perform setval('quorvel$aud.sq_log_auditoria', v_auditoria + 2 * v_linhas - 1);
    insert into quorvel$aud.log_auditoria
        (id_log_auditoria, dono, tabela, chave, data, usuario, operacao, valores1, codigo_empresa)
    select v_auditoria + 2 * (dp.id_disponibilidade_produto - v_cota) + a.ordem - 1, 'VORTA_VEN',
           'DISPONIBILIDADE_PRODUTO', dp.id_disponibilidade_produto, dv.data - 1 + time '17:00', 'demo_gerente',
           a.operacao, a.valores1, p_codigo_empresa
      from vorta_ven.disponibilidade_produto dp
      join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
     cross join lateral (
         values (1, 'I', concat_ws(' ',
                     vorta.segmento_auditoria('quantidade', null, dp.quantidade),
                     vorta.segmento_auditoria('peso', null, dp.peso),
                     v_zeros,
                     vorta.segmento_auditoria('id_disponibilidade_venda', null, dp.id_disponibilidade_venda),
                     vorta.segmento_auditoria('sequencial_produto', null, dp.sequencial_produto))),
                (2, 'A', concat_ws(' ',
                     vorta.segmento_auditoria('quantidade_venda', 0, dp.quantidade_venda),
                     vorta.segmento_auditoria('peso_venda', 0, dp.peso_venda)))) a(ordem, operacao, valores1)
     where dp.id_disponibilidade_produto between v_cota and v_cota + v_linhas - 1
       and (a.ordem = 1 or dp.quantidade_venda <> 0);
    raise notice 'gera_historico: log de auditoria (% s)', round(extract(epoch from clock_timestamp() - v_inicio));

    foreach v_definicao in array v_definicoes loop
        execute v_definicao;
    end loop;
    raise notice 'gera_historico: índices (% s)', round(extract(epoch from clock_timestamp() - v_inicio));

    analyze vorta_ven.disponibilidade_venda, vorta_ven.disponibilidade_produto, vorta_ven.pedido,
        vorta_ven.pedido_item, vorta.parametro_log, quorvel$aud.log_auditoria;
    raise notice 'gera_historico: estatísticas (% s)', round(extract(epoch from clock_timestamp() - v_inicio));
end
$$;
