-- Sold quantities of the quotas, computed from the order book: the units of a product in
-- the open orders (situacao 'A') of a company delivered on a date. A region or a sector
-- argument other than 0 restricts the count to orders of that region, or of the regions of
-- that sector.
--
-- One signature per routine: the library sends every argument as untyped text, which
-- resolves only when a single candidate exists.

-- Units of the product committed in open orders; 0 when none.
-- PL/pgSQL, one statement per kind of count: the save pass calls this once per product and an
-- import once per region or sector cell, and each statement keeps one cheap generic plan for
-- the session (a SQL function would be planned again at every call). Each count starts from
-- the product's order items and looks up the order of each one in a scalar subquery, which
-- the planner runs per item as it is written. Written as a join, the count may start from the
-- company's open orders of the date instead and read every one of them at every call: a
-- generic plan takes that way as soon as its estimate for one company, date (and region)
-- comes down to a single order.
create function pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
    p_codigo_empresa numeric, p_data date, p_sequencial_produto numeric,
    p_sequencial_regiao_venda numeric, p_sequencial_setor_venda numeric) returns numeric
    language plpgsql stable parallel safe
as $$
declare
    v_quantidade numeric;
begin
    if coalesce(p_sequencial_setor_venda, 0) <> 0 then
        -- The sector of the item's order: null when the order does not count, or is of
        -- another region than the one given.
        select sum(i.quantidade)
          into v_quantidade
          from vorta_ven.pedido_item i
         where i.sequencial_produto = p_sequencial_produto
           and (select rv.sequencial_setor_venda
                  from vorta_ven.pedido p
                  join vorta_fin.regiao_venda rv on rv.sequencial_regiao_venda = p.sequencial_regiao_venda
                 where p.numero_pedido = i.numero_pedido
                   and p.codigo_empresa = p_codigo_empresa
                   and p.data_entrega = p_data
                   and p.situacao = 'A'
                   and (coalesce(p_sequencial_regiao_venda, 0) = 0
                        or p.sequencial_regiao_venda = p_sequencial_regiao_venda)) = p_sequencial_setor_venda;
    elsif coalesce(p_sequencial_regiao_venda, 0) <> 0 then
        -- The region of the item's order: null when the order does not count.
        select sum(i.quantidade)
          into v_quantidade
          from vorta_ven.pedido_item i
         where i.sequencial_produto = p_sequencial_produto
           and (select p.sequencial_regiao_venda
                  from vorta_ven.pedido p
                 where p.numero_pedido = i.numero_pedido
                   and p.codigo_empresa = p_codigo_empresa
                   and p.data_entrega = p_data
                   and p.situacao = 'A') = p_sequencial_regiao_venda;
    else
        -- Every region: the item counts when its order does (its region is never null).
        select sum(i.quantidade)
          into v_quantidade
          from vorta_ven.pedido_item i
         where i.sequencial_produto = p_sequencial_produto
           and (select p.sequencial_regiao_venda
                  from vorta_ven.pedido p
                 where p.numero_pedido = i.numero_pedido
                   and p.codigo_empresa = p_codigo_empresa
                   and p.data_entrega = p_data
                   and p.situacao = 'A') is not null;
    end if;
    return coalesce(v_quantidade, 0);
end
$$;

-- Whether the session's login may read what a company's figures are made of: a company it
-- may work with. Superuser sessions are not checked, as everywhere (96_direitos_linhas.sql).
create function pkg_disponibilidade_produto.pode_ler_empresa(p_codigo_empresa numeric) returns boolean
    language sql stable
begin atomic
    select current_setting('is_superuser') = 'on' or vorta.permissao_empresa(p_codigo_empresa) = 1;
end;

-- The open order items behind a sold figure: every item that estoque_disp_pedidos_carteira
-- counts for the same arguments, and no other (the rule is written out again here rather than
-- shared, since the save pass's speed depends on that routine's plans), each with its
-- order's customer, order date, region and sector, and its weight (units times the product's
-- net weight, null weight = 0). Nothing for a company the login may not work with: its orders
-- are not there for it, as its quota rows are not. A SQL function, so that a statement reading
-- it is planned with the arguments it passes. As in the count, the product's items come first
-- and each looks up its order (OFFSET 0 keeps the lookup apart, so it runs per item): a plan
-- that starts from the company's orders of the date reads every one of them, many times more
-- than a product has, and once per call when a statement drills down many products.
create function pkg_disponibilidade_produto.pedidos_carteira(
    p_codigo_empresa numeric, p_data date, p_sequencial_produto numeric,
    p_sequencial_regiao_venda numeric, p_sequencial_setor_venda numeric)
    returns table (numero_pedido numeric, item numeric, cliente text, data_pedido date, data_entrega date,
                   quantidade numeric, peso numeric, regiao text, setor text)
    language sql stable
as $$
    select p.numero_pedido, i.item, c.nome, p.data_pedido, p.data_entrega, i.quantidade,
           i.quantidade * coalesce(pr.peso_liquido, 0), p.regiao, sv.nome
      from vorta_ven.pedido_item i
      join vorta_ven.produto pr on pr.sequencial_produto = i.sequencial_produto
     cross join lateral (
         select p.numero_pedido, p.data_pedido, p.data_entrega, p.codigo_cliente, rv.nome regiao,
                rv.sequencial_setor_venda
           from vorta_ven.pedido p
           join vorta_fin.regiao_venda rv on rv.sequencial_regiao_venda = p.sequencial_regiao_venda
          where p.numero_pedido = i.numero_pedido
            and p.codigo_empresa = p_codigo_empresa
            and p.data_entrega = p_data
            and p.situacao = 'A'
            and (coalesce(p_sequencial_regiao_venda, 0) = 0
                 or p.sequencial_regiao_venda = p_sequencial_regiao_venda)
            and (coalesce(p_sequencial_setor_venda, 0) = 0
                 or rv.sequencial_setor_venda = p_sequencial_setor_venda)
         offset 0) p
      left join vorta_fin.setor_venda sv on sv.sequencial_setor_venda = p.sequencial_setor_venda
      left join vorta_ven.cliente c on c.codigo_cliente = p.codigo_cliente
     where i.sequencial_produto = p_sequencial_produto
       and pkg_disponibilidade_produto.pode_ler_empresa(p_codigo_empresa)
$$;

-- The campaigns behind the campaign figure of a product on a quota day, as the product grid
-- counts it for a company that types quotas by product (other modes show no campaign figure,
-- and get no rows): the units the day's own row holds for campaigns (on a campaign day, its
-- campaign's), then the reservations of the company's campaigns whose validity holds the
-- date, when the company discounts reserved quantities (fifo_descontar_qtd_reservada = 1):
-- of every campaign on an ordinary day (p_id_campanha_fifo null or 0), of the other campaigns
-- on a campaign day. As in the grid, the reservations count only when they add up to more than
-- nothing. Weights are units times the net weight (null = 0), the day row's its own. Nothing
-- for a company the login may not work with.
create function pkg_disponibilidade_produto.campanhas_reserva(
    p_codigo_empresa numeric, p_data date, p_sequencial_produto numeric, p_id_campanha_fifo numeric)
    returns table (id_campanha_fifo numeric, descricao text, data_vigencia_inicial date,
                   data_vigencia_final date, quantidade numeric, peso numeric)
    language sql stable
as $$
    with modo as (
        select p.fifo_descontar_qtd_reservada
          from vorta_ven.parametros p
         where p.codigo_empresa = p_codigo_empresa
           and p.cota_estoque_segmentar = 'P'
           and pkg_disponibilidade_produto.pode_ler_empresa(p_codigo_empresa)),
    reservas as (
        select cf.id_campanha_fifo, cf.descricao, cf.data_vigencia_inicial, cf.data_vigencia_final,
               coalesce(ci.quantidade_disponivel, 0) quantidade,
               coalesce(coalesce(ci.quantidade_disponivel, 0) * pr.peso_liquido, 0) peso,
               sum(coalesce(ci.quantidade_disponivel, 0)) over () total
          from vorta_ven.campanha_fifo cf
          join vorta_ven.campanha_fifo_item ci on ci.id_campanha_fifo = cf.id_campanha_fifo
          join vorta_ven.produto pr on pr.sequencial_produto = ci.sequencial_produto
         where cf.codigo_empresa = p_codigo_empresa
           and p_data between cf.data_vigencia_inicial and cf.data_vigencia_final
           and ci.sequencial_produto = p_sequencial_produto
           and (coalesce(p_id_campanha_fifo, 0) = 0 or ci.id_campanha_fifo <> p_id_campanha_fifo)
           and exists (select 1 from modo where coalesce(modo.fifo_descontar_qtd_reservada, 0) = 1))
    select dv.id_campanha_fifo, cf.descricao, cf.data_vigencia_inicial, cf.data_vigencia_final,
           coalesce(dp.quantidade_campanha, 0), coalesce(dp.peso_campanha, 0)
      from vorta_ven.disponibilidade_venda dv
      join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
      left join vorta_ven.campanha_fifo cf on cf.id_campanha_fifo = dv.id_campanha_fifo
     where dv.codigo_empresa = p_codigo_empresa
       and dv.data = p_data
       and dv.id_campanha_fifo is not distinct from nullif(p_id_campanha_fifo, 0)
       and dp.sequencial_produto = p_sequencial_produto
       and (dv.id_campanha_fifo is not null or coalesce(dp.quantidade_campanha, 0) <> 0
            or coalesce(dp.peso_campanha, 0) <> 0)
       and exists (select 1 from modo)
    union all
    select r.id_campanha_fifo, r.descricao, r.data_vigencia_inicial, r.data_vigencia_final, r.quantidade, r.peso
      from reservas r
     where r.total > 0
       and r.quantidade <> 0
$$;

-- Refuses a quota day that does not exist or belongs to another company: the sold
-- quantities written for it would come from another company's orders.
create procedure pkg_disponibilidade_produto.confere_dia(p_codigo_empresa numeric, p_id_disponibilidade_venda numeric)
    language plpgsql
as $$
begin
    if not exists (select 1
                     from vorta_ven.disponibilidade_venda
                    where id_disponibilidade_venda = p_id_disponibilidade_venda
                      and codigo_empresa = p_codigo_empresa) then
        raise exception 'VORTA-20001: A cota % não existe para a empresa %.',
            trim_scale(p_id_disponibilidade_venda), trim_scale(p_codigo_empresa);
    end if;
end
$$;

-- Brings the sold quantities of one product row of a quota day, already read by the caller
-- (its sold units and weight as stored, the product's net weight), up to date with the
-- orders: quantidade_venda and peso_venda (units times the net weight, null weight = 0) with
-- the region and sector restriction given (0 = none), and vendido of the row's region rows
-- and sector rows, each for its own region or sector. Rows whose sold quantity is already
-- right are left alone, so the history records real changes only. A product without any
-- open order zeroes its region and sector rows without counting.
-- Functions here, so that routines of their own call them as expressions: a nested CALL
-- costs several times as much, and the save pass runs this once per product.
create function pkg_disponibilidade_produto.atualiza_vendido_linha(
    p_codigo_empresa numeric, p_data date, p_sequencial_produto numeric,
    p_sequencial_regiao_venda numeric, p_sequencial_setor_venda numeric,
    p_id_disponibilidade_produto numeric, p_quantidade_venda numeric, p_peso_venda numeric,
    p_peso_liquido numeric) returns void
    language plpgsql
as $$
declare
    v_quantidade  numeric := pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
        p_codigo_empresa, p_data, p_sequencial_produto, p_sequencial_regiao_venda, p_sequencial_setor_venda);
    v_peso        numeric := v_quantidade * coalesce(p_peso_liquido, 0);
    v_sem_pedidos boolean := v_quantidade = 0 and coalesce(p_sequencial_regiao_venda, 0) = 0
                             and coalesce(p_sequencial_setor_venda, 0) = 0;
begin
    if p_quantidade_venda is distinct from v_quantidade or p_peso_venda is distinct from v_peso then
        update vorta_ven.disponibilidade_produto
           set quantidade_venda = v_quantidade,
               peso_venda = v_peso
         where id_disponibilidade_produto = p_id_disponibilidade_produto;
    end if;

    if exists (select 1 from vorta_ven.disponibilidade_regiao r
                where r.id_disponibilidade_produto = p_id_disponibilidade_produto) then
        update vorta_ven.disponibilidade_regiao dr
           set vendido = s.vendido
          from (select r.id_disponibilidade_regiao,
                       case when v_sem_pedidos then 0
                            else pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
                                     p_codigo_empresa, p_data, p_sequencial_produto, r.sequencial_regiao_venda, 0)
                       end vendido
                  from vorta_ven.disponibilidade_regiao r
                 where r.id_disponibilidade_produto = p_id_disponibilidade_produto) s
         where dr.id_disponibilidade_regiao = s.id_disponibilidade_regiao
           and dr.vendido is distinct from s.vendido;
    end if;

    if exists (select 1 from vorta_ven.disponibilidade_setor s
                where s.id_disponibilidade_produto = p_id_disponibilidade_produto) then
        update vorta_ven.disponibilidade_setor ds
           set vendido = s.vendido
          from (select r.id_disponibilidade_setor,
                       case when v_sem_pedidos then 0
                            else pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
                                     p_codigo_empresa, p_data, p_sequencial_produto, 0, r.sequencial_setor_venda)
                       end vendido
                  from vorta_ven.disponibilidade_setor r
                 where r.id_disponibilidade_produto = p_id_disponibilidade_produto) s
         where ds.id_disponibilidade_setor = s.id_disponibilidade_setor
           and ds.vendido is distinct from s.vendido;
    end if;
end
$$;

-- The same for the product's row of a quota day, read here; a day of another company than
-- the one given is refused (confere_dia), a day without a row of the product is left alone.
create function pkg_disponibilidade_produto.atualiza_vendido_produto(
    p_codigo_empresa numeric, p_data date, p_sequencial_produto numeric,
    p_sequencial_regiao_venda numeric, p_sequencial_setor_venda numeric,
    p_id_disponibilidade_venda numeric) returns void
    language plpgsql
as $$
declare
    v_id           numeric;
    v_vendido      numeric;
    v_peso_vendido numeric;
    v_peso_liquido numeric;
    v_empresa      numeric;
begin
    select dp.id_disponibilidade_produto, dp.quantidade_venda, dp.peso_venda, pr.peso_liquido, dv.codigo_empresa
      into v_id, v_vendido, v_peso_vendido, v_peso_liquido, v_empresa
      from vorta_ven.disponibilidade_produto dp
      join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
      join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
     where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
       and dp.sequencial_produto = p_sequencial_produto;
    if not found or v_empresa is distinct from p_codigo_empresa then
        call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
        return;
    end if;
    perform pkg_disponibilidade_produto.atualiza_vendido_linha(
        p_codigo_empresa, p_data, p_sequencial_produto, p_sequencial_regiao_venda, p_sequencial_setor_venda,
        v_id, v_vendido, v_peso_vendido, v_peso_liquido);
end
$$;

-- Brings the sold quantities of one product of a quota day up to date with the orders, as
-- atualiza_vendido_produto does.
-- The sold and campaign figures are written only by the server's recount (the rights triggers
-- refuse a login's own write of them, 96_direitos_linhas.sql): this procedure and the next run
-- as their owner, which the triggers let through, after taking the day as the saving routines
-- do (pkg_cota_estoque_comercial.trava_dia, which refuses a company the login may not work
-- with); the rights triggers still judge every row they write by the login.
create procedure pkg_disponibilidade_produto.set_vendido_pedidos_produto(
    p_codigo_empresa numeric, p_data date, p_sequencial_produto numeric,
    p_sequencial_regiao_venda numeric, p_sequencial_setor_venda numeric,
    p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    perform pkg_disponibilidade_produto.atualiza_vendido_produto(
        p_codigo_empresa, p_data, p_sequencial_produto, p_sequencial_regiao_venda, p_sequencial_setor_venda,
        p_id_disponibilidade_venda);
end
$$;

-- The open order units of a company on a date, for every product at once, counted as
-- estoque_disp_pedidos_carteira counts them one product at a time: the items of the open orders
-- of the company delivered on the date, summed by product (p_tipo 'P', parte null), by product
-- and the order's region ('R') or by product and its region's sector ('S'). Only the products
-- listed, or every product when the list is null. A SQL function that the statements reading
-- it inline, so that the planner sees the kind. Lists are read as a set (IN over unnest),
-- never as "= ANY" of the array: planning that costs a selectivity estimate per element,
-- longer than the statement itself for a day's list.
create function pkg_disponibilidade_produto.vendas_carteira(
    p_codigo_empresa numeric, p_data date, p_tipo text, p_produtos numeric[])
    returns table (sequencial_produto numeric, parte numeric, quantidade numeric)
    language sql stable
as $$
    select i.sequencial_produto,
           case p_tipo when 'R' then p.sequencial_regiao_venda when 'S' then rv.sequencial_setor_venda end,
           sum(i.quantidade)
      from vorta_ven.pedido p
      join vorta_ven.pedido_item i on i.numero_pedido = p.numero_pedido
      join vorta_fin.regiao_venda rv on rv.sequencial_regiao_venda = p.sequencial_regiao_venda
     where p.codigo_empresa = p_codigo_empresa
       and p.data_entrega = p_data
       and p.situacao = 'A'
       and (p_produtos is null or i.sequencial_produto in (select unnest(p_produtos)))
     group by 1, 2
$$;

-- Brings the sold quantities of the listed products' rows of a quota day (every product row of
-- the day when the list is null) up to date with the orders, as atualiza_vendido_linha does
-- for one row without a region or sector restriction: one statement per table, the product
-- rows' quantidade_venda and peso_venda, then vendido of their region rows and of their sector
-- rows, each for its own region or sector. Rows already right are not written.
create function pkg_disponibilidade_produto.atualiza_vendido_dia(
    p_codigo_empresa numeric, p_data date, p_id_disponibilidade_venda numeric, p_produtos numeric[])
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_parte text;
begin
    update vorta_ven.disponibilidade_produto dp
       set quantidade_venda = n.quantidade,
           peso_venda = n.peso
      from (select d.id_disponibilidade_produto,
                   coalesce(v.quantidade, 0) quantidade,
                   coalesce(v.quantidade, 0) * coalesce(pr.peso_liquido, 0) peso
              from vorta_ven.disponibilidade_produto d
              join vorta_ven.produto pr on pr.sequencial_produto = d.sequencial_produto
              left join pkg_disponibilidade_produto.vendas_carteira(p_codigo_empresa, p_data, 'P', p_produtos) v
                     on v.sequencial_produto = d.sequencial_produto
             where d.id_disponibilidade_venda = p_id_disponibilidade_venda
               and (p_produtos is null or d.sequencial_produto in (select unnest(p_produtos)))) n
     where dp.id_disponibilidade_produto = n.id_disponibilidade_produto
       and (dp.quantidade_venda, dp.peso_venda) is distinct from (n.quantidade, n.peso);

    -- Region and sector rows share their columns but for the key and the part's column.
    foreach v_parte in array array['regiao', 'setor'] loop
        execute format($q$
            update vorta_ven.disponibilidade_%1$s pa
               set vendido = n.vendido
              from (select r.id_disponibilidade_%1$s, coalesce(v.quantidade, 0) vendido
                      from vorta_ven.disponibilidade_%1$s r
                      join vorta_ven.disponibilidade_produto d
                        on d.id_disponibilidade_produto = r.id_disponibilidade_produto
                      left join pkg_disponibilidade_produto.vendas_carteira($1, $2, %2$L, $4) v
                             on v.sequencial_produto = d.sequencial_produto
                            and v.parte = r.sequencial_%1$s_venda
                     where d.id_disponibilidade_venda = $3
                       and ($4 is null or d.sequencial_produto in (select unnest($4)))) n
             where pa.id_disponibilidade_%1$s = n.id_disponibilidade_%1$s
               and pa.vendido is distinct from n.vendido$q$,
            v_parte, case v_parte when 'regiao' then 'R' else 'S' end)
            using p_codigo_empresa, p_data, p_id_disponibilidade_venda, p_produtos;
    end loop;
end
$$;

-- The same for every product row of a quota day.
create procedure pkg_disponibilidade_produto.set_vendido_pedidos_carteira(
    p_codigo_empresa numeric, p_data date, p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    perform pkg_disponibilidade_produto.atualiza_vendido_dia(p_codigo_empresa, p_data, p_id_disponibilidade_venda,
                                                             null);
end
$$;
