-- Product totals of the days split over regions or sectors, kept by the server for every
-- writer (the saving routines, the import's rebuild and fills, the copy and the split, plain
-- SQL by a login, cascades).
--
-- The rule: on an ordinary day (no campaign) of a company whose cota_estoque_segmentar is
-- 'R', a product row's quantidade is the sum of the quantidade_inicial of its region rows and
-- its peso the sum of quantidade_inicial times the product's net weight, nulls counting as 0
-- (as the product grid sums them: sum(coalesce(quantidade_inicial * peso_liquido, 0))); a
-- product row without region rows holds 0. In mode 'S' the same with the sector rows. Days
-- of mode 'P', of a company without parameters, and campaign days (whose product rows hold
-- the campaign's own quotas, and whose parts no login may write) keep what their writers
-- store. Sold and campaign units are the recount's, not this rule's.
--
-- How it is held, set-based, after each statement:
-- - Region and sector rows: after an insert, update or delete, the product rows the statement
--   touched are summed again and those whose totals differ are written. An update counts only when
--   it changes a product row's multiset of quantidade_inicial (a quota, or the product row a
--   part belongs to): a recount of vendido, allowed on a locked day, never writes the product
--   row, which the rights triggers would refuse there. A part removed with its product row
--   (a cascade) leaves nothing to sum.
-- - Product rows: after an insert, or an update of quantidade, peso or of what the row
--   belongs to, a product row that a writer set to anything but its sum is put back. Only
--   statements that no trigger runs are looked at (pg_trigger_depth() = 0): the one trigger
--   that writes product rows is the roll-up here, whose totals are the sums by construction,
--   so its writes, the put-back's own included, end there and nothing recurses.
-- The derived writes are ordinary updates of the product rows, judged by the triggers like
-- any other: the rights triggers (96_direitos_linhas.sql) check them against the login
-- (session_user, also inside these routines), and they pass whenever the part's own write
-- passed, since a product row asks nothing a region or sector row does not (the day's
-- company, the right to change, an open day); the history triggers (45_historico.sql) log
-- the total's change as the login's.
--
-- Concurrency: the sums are taken in a statement of their own, after the product rows to
-- write are locked, so a writer that waited for another session's product row sums what that
-- session committed (an UPDATE that waits re-reads only the row it waited for, not the sums
-- it joined). The saving routines take the day first (trava_dia) and never wait here.

-- The totals the rule asks of the product rows it holds for. A view, so that a condition on
-- the product row reaches its index and the routines below keep their plans: the triggers
-- run for every statement that writes quotas (a breakdown post writes one row), and planning
-- the sums anew each time would cost more than the writes.
create view vorta.totais_partes as
select dp.id_disponibilidade_produto,
       coalesce(sum(coalesce(parte.quantidade_inicial, 0)), 0) quantidade,
       coalesce(sum(coalesce(parte.quantidade_inicial * pr.peso_liquido, 0)), 0) peso
  from vorta_ven.disponibilidade_produto dp
  join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
  join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
  join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
  left join lateral (select dr.quantidade_inicial
                       from vorta_ven.disponibilidade_regiao dr
                      where p.cota_estoque_segmentar = 'R'
                        and dr.id_disponibilidade_produto = dp.id_disponibilidade_produto
                     union all
                     select ds.quantidade_inicial
                       from vorta_ven.disponibilidade_setor ds
                      where p.cota_estoque_segmentar = 'S'
                        and ds.id_disponibilidade_produto = dp.id_disponibilidade_produto) parte on true
 where dv.id_campanha_fifo is null
   and p.cota_estoque_segmentar in ('R', 'S')
 group by dp.id_disponibilidade_produto;

-- Writes the totals of those of the given product rows that the rule holds for where they
-- differ from it: locks the rows in key order, then sums their parts in a statement of its
-- own, so that the sums are read after any wait for the lock. Generic plans: the plan is the
-- same for every list, and planning the sums at each call would cost more than the writes.
create function vorta.soma_partes(p_ids numeric[]) returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
    set plan_cache_mode = force_generic_plan
as $$
declare
    v_ids numeric[];
begin
    v_ids := array(select dp.id_disponibilidade_produto
                     from vorta_ven.disponibilidade_produto dp
                     join vorta_ven.disponibilidade_venda dv
                       on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
                     join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
                    where dp.id_disponibilidade_produto = any (p_ids)
                      and dv.id_campanha_fifo is null
                      and p.cota_estoque_segmentar in ('R', 'S')
                    order by dp.id_disponibilidade_produto
                      for no key update of dp);
    if cardinality(v_ids) = 0 then
        return;
    end if;
    update vorta_ven.disponibilidade_produto dp
       set quantidade = t.quantidade,
           peso = t.peso
      from vorta.totais_partes t
     where t.id_disponibilidade_produto = any (v_ids)
       and dp.id_disponibilidade_produto = t.id_disponibilidade_produto
       and (dp.quantidade, dp.peso) is distinct from (t.quantidade, t.peso);
end
$$;

-- Region and sector rows (the two tables share the columns read here). The transition
-- tables are novas (new rows) and antigas (old rows).
create function vorta.soma_partes_alteradas() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_ids numeric[];
begin
    if tg_op = 'INSERT' then
        v_ids := array(select distinct n.id_disponibilidade_produto from novas n);
    elsif tg_op = 'DELETE' then
        v_ids := array(select distinct a.id_disponibilidade_produto from antigas a);
    else
        -- A product row's sum changes only with the multiset of its parts' quotas: the pairs
        -- the update added or removed name every product row to sum again, and an update of
        -- vendido alone names none.
        v_ids := array(select x.id_disponibilidade_produto
                         from ((select n.id_disponibilidade_produto, n.quantidade_inicial from novas n
                                except all
                                select a.id_disponibilidade_produto, a.quantidade_inicial from antigas a)
                               union
                               (select a.id_disponibilidade_produto, a.quantidade_inicial from antigas a
                                except all
                                select n.id_disponibilidade_produto, n.quantidade_inicial from novas n)) x
                        group by x.id_disponibilidade_produto);
    end if;
    if cardinality(v_ids) > 0 then
        perform vorta.soma_partes(v_ids);
    end if;
    return null;
end
$$;

-- Product rows: the rows inserted, and those whose totals or owner an update changed (an
-- update of the sold or campaign units alone names none), of the days the rule holds for: a
-- statement on the days of a company split by product names none, however many rows it wrote.
create function vorta.repoe_totais_produto() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_ids numeric[];
begin
    if tg_op = 'INSERT' then
        v_ids := array(select n.id_disponibilidade_produto
                         from novas n
                         join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = n.id_disponibilidade_venda
                         join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
                        where dv.id_campanha_fifo is null
                          and p.cota_estoque_segmentar in ('R', 'S'));
    else
        v_ids := array(select x.id_disponibilidade_produto
                         from (select n.id_disponibilidade_produto, n.id_disponibilidade_venda, n.sequencial_produto,
                                      n.quantidade, n.peso
                                 from novas n
                               except all
                               select a.id_disponibilidade_produto, a.id_disponibilidade_venda, a.sequencial_produto,
                                      a.quantidade, a.peso
                                 from antigas a) x
                         join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = x.id_disponibilidade_venda
                         join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
                        where dv.id_campanha_fifo is null
                          and p.cota_estoque_segmentar in ('R', 'S'));
    end if;
    if cardinality(v_ids) > 0 then
        perform vorta.soma_partes(v_ids);
    end if;
    return null;
end
$$;

create trigger totais_inclusao after insert on vorta_ven.disponibilidade_regiao
    referencing new table as novas
    for each statement execute function vorta.soma_partes_alteradas();
create trigger totais_alteracao after update on vorta_ven.disponibilidade_regiao
    referencing new table as novas old table as antigas
    for each statement execute function vorta.soma_partes_alteradas();
create trigger totais_exclusao after delete on vorta_ven.disponibilidade_regiao
    referencing old table as antigas
    for each statement execute function vorta.soma_partes_alteradas();
create trigger totais_inclusao after insert on vorta_ven.disponibilidade_setor
    referencing new table as novas
    for each statement execute function vorta.soma_partes_alteradas();
create trigger totais_alteracao after update on vorta_ven.disponibilidade_setor
    referencing new table as novas old table as antigas
    for each statement execute function vorta.soma_partes_alteradas();
create trigger totais_exclusao after delete on vorta_ven.disponibilidade_setor
    referencing old table as antigas
    for each statement execute function vorta.soma_partes_alteradas();
create trigger totais_inclusao after insert on vorta_ven.disponibilidade_produto
    referencing new table as novas
    for each statement when (pg_trigger_depth() = 0) execute function vorta.repoe_totais_produto();
create trigger totais_alteracao after update on vorta_ven.disponibilidade_produto
    referencing new table as novas old table as antigas
    for each statement when (pg_trigger_depth() = 0) execute function vorta.repoe_totais_produto();

-- Brings every product row of every day the rule holds for to the sum of its parts: for days
-- written before the rule was kept here, or with the triggers off (a bulk load replicating),
-- and for a company whose mode changed to 'R' or 'S' (its days are not summed when the
-- parameter changes). Locked days too, so it is for the superuser (see 90_permissoes.sql);
-- the history logs record the changes as the session's login. Writes only rows out of step.
create procedure vorta.repara_totais_partes()
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    perform vorta.soma_partes(array(
        select dp.id_disponibilidade_produto
          from vorta_ven.disponibilidade_produto dp
          join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
          join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
         where dv.id_campanha_fifo is null
           and p.cota_estoque_segmentar in ('R', 'S')));
end
$$;
