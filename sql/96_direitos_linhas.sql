-- Rights on the quota rows, held by the server for every login, whatever it writes with (the
-- screens, the command line, psql): row-level security decides what a login reads, and row
-- triggers what it writes. The rights are those the screens check (25_direitos.sql) and the
-- regions and sectors the screens show (pkg_cota_estoque_comercial.regioes_visiveis).
--
-- Reads: a login sees quota days, their product, region and sector rows, and companies only
-- of the companies it may work with (vorta.empresa_do_usuario); the history logs follow the
-- same rule (45_historico.sql), and so do the companies' parameters, orders, customers,
-- regions, sectors and campaigns (at the end of this file). A row of another company is not there for the login: a read
-- finds nothing, and an update or delete that names it changes nothing.
--
-- Writes: triggers refuse a write the login may not make with an error that names the reason
-- (SQLSTATE 42501, text 'VORTA-2nnnn: ...', which pkg_erro.mensagem_erro shows plainly): a row
-- the login sees is never skipped silently, and a statement refused is undone whole. Product,
-- region and sector rows are judged once per statement over the rows it wrote (transition
-- tables), the reason given that of the first row refused in the order the statement wrote
-- them, as a check row by row would have met it; quota days, the delete of a product row and
-- a row moved to another day or product row are judged row by row, before the write.
-- - A quota day: its company, before and after the write, is one the login may work with;
--   an insert needs the right to include (pode_incluir), an update the right to change
--   (pode_alterar), a delete the right to delete (pode_excluir).
-- - A product, region or sector row: the company of its day is one the login may work with;
--   any write needs the right to change; a region row's region, a sector row's sector, is one
--   the login sees in that company; and on a campaign day or a locked day the quotas stay as
--   they are: no insert, no delete, no change of a quota (quantidade and peso of a product
--   row, quantidade_inicial and quantidade_realocada of a region or sector row) or of what the
--   row belongs to (its day, product, product row, region or sector). Sold and campaign
--   units, which the server recounts from the orders, may still change.
--   Sold and campaign units are the server's recount of the orders and campaigns: a login's own
--   write of them is refused, and only the routines that count them write them.
--   A day is locked as the detail screen judges it (vorta.data_bloqueada): for a company whose
--   tipo_validacao_cota is 'D', an ordinary day dated before the server's date at the statement
--   (vorta.hoje(), in the server's zone, never the session's); for any other type, a day once a
--   later ordinary day of the company exists; a company without parameters has no locked day.
-- - A quota day, further: a locked or campaign day keeps its date, company and campaign, an
--   ordinary day does not become a campaign day, and a date given to a day follows the
--   calendar's rules (not before today; after every other ordinary day in a company judged by
--   its latest day).
-- - A product row is deleted by a login only when the login sees every region and sector row
--   under it (they would go with it); the import's rebuild clears the visible ones and keeps
--   the row (pkg_cota_estoque_comercial.exclui_regiao).
--
-- Superuser sessions are not checked: the catalogue generator, the tests' fixtures and the
-- loads write freely, and row-level security does not bind them either. The triggers test the
-- session's role (is_superuser, which SET ROLE sets and a routine running as its owner does
-- not change), so a login stays checked whatever routine writes for it. The rows a delete
-- cascades to pass: their day, or product row, is already gone, and its delete was judged
-- (deleting a day removes its rows with it, deleting a product row its region and sector rows).
--
-- This file comes after the demo data (95_dados_demo.sql): the demo writes its history as the
-- demo logins, on days that are past, and so locked, by the time anyone uses it.
--
-- Cost. A statement's check reads each of its days once (the day, the company's parameters,
-- the rights and the visible regions) and joins its rows to them: a save, an import or a copy
-- pays it per statement, not per row. The deletes of product rows, judged row by row, read
-- the full check for the first row of a day in a transaction and keep its outcome for the
-- rest of the transaction in the setting vorta.cota_conferida, keyed by the transaction, the
-- login, the server's date and the day: the rows after it cost a comparison. Anyone may
-- change a setting, so the kept outcome is signed: the session's current value of the
-- sequence vorta_sessao.sq_cota_conferida, which only the owner may set and read, holds 64
-- bits of its md5, and an outcome that does not match its signature is checked again. Any
-- write of a quota day drops the kept outcome, since it may lock or open other days.

-- Under row-level security a condition of a statement may run before a row's policy, and so
-- search an index, only when its functions are leakproof: they never fail and tell nothing of
-- their arguments but their result. Every key here is numeric, and PostgreSQL does not mark
-- the numeric comparisons leakproof, although they are: left so, a statement on a quota table
-- would read the whole table even for one row. They are marked in this database (a copy made
-- with pg_dump loses the mark: its statements stay right, but slow). A condition through a
-- cast is still not leakproof: the history's join of vorta.parametro_log on
-- chave_tabela::numeric reads the log rows of its table in full for a login.
alter function pg_catalog.numeric_eq(numeric, numeric) leakproof;
alter function pg_catalog.numeric_ne(numeric, numeric) leakproof;
alter function pg_catalog.numeric_lt(numeric, numeric) leakproof;
alter function pg_catalog.numeric_le(numeric, numeric) leakproof;
alter function pg_catalog.numeric_gt(numeric, numeric) leakproof;
alter function pg_catalog.numeric_ge(numeric, numeric) leakproof;

-- The signature of a kept outcome (vorta.assinatura_conferencia, 55_cota_gravacao.sql).
create sequence vorta_sessao.sq_cota_conferida as bigint minvalue -9223372036854775808;

-- What the writes of a quota day's product, region and sector rows depend on, for the session's
-- login: the day's company, its date as dd/mm/yyyy, its state (A open, B locked, C a campaign
-- day), the refusal of every write of its rows when the company is not one the login may work
-- with or the login lacks the right to change (null when neither), and the regions and sectors
-- the login sees in the company. No row when the day does not exist: its foreign key refuses
-- the write, or the row goes with its day.
create function vorta.estado_dia_cota(p_id_disponibilidade_venda numeric)
    returns table (codigo_empresa numeric, data text, estado text, recusa text, regioes numeric[], setores numeric[])
    language plpgsql stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    return query
    select dv.codigo_empresa, to_char(dv.data, 'DD/MM/YYYY'),
           case when dv.id_campanha_fifo is not null then 'C'
                when vorta.data_bloqueada(dv.codigo_empresa, dv.data) then 'B'
                else 'A'
           end,
           case when vorta.permissao_empresa(dv.codigo_empresa) = 0
                then format('VORTA-20010: Sem permissão para alterar as cotas da empresa %s.',
                            trim_scale(dv.codigo_empresa))
                when pkg_vorta.get_no_update() = 1 then 'VORTA-20012: Sem permissão para alterar cotas.'
           end,
           coalesce(v.regioes, '{}'), coalesce(v.setores, '{}')
      from vorta_ven.disponibilidade_venda dv
     cross join lateral (select array_agg(distinct r.sequencial_regiao_venda) regioes,
                                array_agg(distinct r.sequencial_setor_venda) setores
                           from pkg_cota_estoque_comercial.regioes_visiveis() r
                          where r.codigo_empresa = dv.codigo_empresa) v
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
end
$$;

-- The rule for product, region and sector rows (above), judged once per statement over what
-- its rows write. Each row of the statement brings its sides, in the order the statement
-- wrote the rows (p_ordem): side 1 the old row of an update or delete, side 2 the new row of
-- an insert or of an update that moves the row to another day, product row, region or sector,
-- each with its quota day (null when the day, or a region or sector row's product row, does not
-- exist: its foreign key refuses the write, or the row goes with it), its region or sector
-- (p_tipo 'R' or 'S'), and whether it changes a quota or what the row belongs to; side 3 a
-- login's own write of sold or campaign units. Returns the refusal of the first side refused,
-- as a row-by-row check would have met it, or null. One plan serves every statement, small or
-- large: planned anew, it would cost a small statement more than its check.
create function vorta.recusa_linhas_cota(p_tipo text, p_ordem bigint[], p_lado integer[], p_dia numeric[],
                                         p_parte numeric[], p_muda_cota boolean[]) returns text
    language plpgsql
    set search_path = pg_catalog, pg_temp
    set jit = off
    set plan_cache_mode = force_generic_plan
as $$
begin
    return (
    with lados as (
        select * from unnest(p_ordem, p_lado, p_dia, p_parte, p_muda_cota) l(ordem, lado, dia, parte, muda_cota)),
    dias as materialized (
        select d.dia, e.*
          from (select distinct l.dia from lados l where l.dia is not null) d
         cross join lateral vorta.estado_dia_conferido(d.dia) e)
    select r.recusa
      from lados l
      left join dias d on d.dia = l.dia
     cross join lateral (
        select case
                   when l.lado = 3
                       then 'VORTA-20023: As quantidades vendidas e de campanha são calculadas pelo servidor e não '
                            'podem ser gravadas diretamente.'
                   when d.dia is null then null
                   when d.recusa is not null then d.recusa
                   when l.muda_cota and d.estado = 'C'
                       then format('VORTA-20017: A data de cota %s é de uma campanha; as cotas não podem ser alteradas.',
                                   d.data)
                   when l.muda_cota and d.estado = 'B'
                       then format('VORTA-20016: A data de cota %s está bloqueada; as cotas não podem ser alteradas.',
                                   d.data)
                   -- A region or sector that does not exist is left to its foreign key.
                   when p_tipo = 'R' and l.parte <> all (d.regioes)
                        and exists (select 1 from vorta_fin.regiao_venda rv where rv.sequencial_regiao_venda = l.parte)
                       then format('VORTA-20014: Sem permissão para alterar as cotas da região de venda %s na empresa %s.',
                                   trim_scale(l.parte), trim_scale(d.codigo_empresa))
                   when p_tipo = 'S' and l.parte <> all (d.setores)
                        and exists (select 1 from vorta_fin.setor_venda sv where sv.sequencial_setor_venda = l.parte)
                       then format('VORTA-20015: Sem permissão para alterar as cotas do setor de venda %s na empresa %s.',
                                   trim_scale(l.parte), trim_scale(d.codigo_empresa))
               end recusa) r
     where r.recusa is not null
     order by l.ordem, l.lado
     limit 1);
end
$$;

-- Product, region and sector rows written by a statement (the transition tables novas and
-- antigas): their sides, judged by vorta.recusa_linhas_cota. The argument is the region or
-- sector column of a region or sector row (read through the row's jsonb form, so that one
-- statement serves both tables), none for a product row; a second argument 'vendido' when the
-- statement's user is not the tables' owner, whose own writes of sold and campaign units are
-- refused (see vorta.escrita_do_servidor below). Deletes of product rows are judged row by row
-- (vorta.confere_exclusao_produto). Its plans suit statements of any size, as the history's
-- (45_historico.sql): a full join pairs an update's rows, an index lookup finds a day.
create function vorta.confere_linhas_cota() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
    set work_mem = '64MB'
as $$
declare
    v_tipo    text := case when tg_nargs = 0 or tg_argv[0] = 'vendido' then 'P'
                           when tg_argv[0] = 'sequencial_regiao_venda' then 'R'
                           else 'S' end;
    v_parte   text := case when v_tipo <> 'P' then tg_argv[0] end;
    v_vendido boolean := coalesce(tg_argv[tg_nargs - 1] = 'vendido', false);
    v_ordem   bigint[];
    v_lado    integer[];
    v_dia     numeric[];
    v_partes  numeric[];
    v_muda    boolean[];
    v_recusa  text;
begin
    if v_tipo = 'P' and tg_op = 'INSERT' then
        select array_agg(l.ordem), array_agg(l.lado), array_agg(l.dia), array_agg(null::numeric), array_agg(true)
          into v_ordem, v_lado, v_dia, v_partes, v_muda
          from (select row_number() over () ordem, n.* from novas n) e
         cross join lateral (select e.ordem, 2 lado, e.id_disponibilidade_venda dia
                             union all
                             select e.ordem, 3, null
                              where v_vendido
                                and (coalesce(e.quantidade_venda, 0) <> 0 or coalesce(e.peso_venda, 0) <> 0
                                     or coalesce(e.quantidade_campanha, 0) <> 0 or coalesce(e.peso_campanha, 0) <> 0)) l;
    elsif v_tipo = 'P' then
        select array_agg(l.ordem), array_agg(l.lado), array_agg(l.dia), array_agg(null::numeric), array_agg(l.muda)
          into v_ordem, v_lado, v_dia, v_partes, v_muda
          from (select n.ordem,
                       a.id_disponibilidade_venda dia_antigo,
                       n.id_disponibilidade_venda dia_novo,
                       (n.id_disponibilidade_venda, n.sequencial_produto)
                           is distinct from (a.id_disponibilidade_venda, a.sequencial_produto) move,
                       (n.quantidade, n.peso) is distinct from (a.quantidade, a.peso) muda_cota,
                       (n.quantidade_venda, n.peso_venda, n.quantidade_campanha, n.peso_campanha)
                           is distinct from (a.quantidade_venda, a.peso_venda, a.quantidade_campanha, a.peso_campanha)
                           muda_vendido
                  from (select row_number() over () ordem, n.* from novas n) n
                  full join (select row_number() over () ordem, a.* from antigas a) a using (ordem)) e
         cross join lateral (select e.ordem, 1 lado, e.dia_antigo dia, e.muda_cota or e.move muda
                             union all
                             select e.ordem, 2, e.dia_novo, true where e.move
                             union all
                             select e.ordem, 3, null, null where v_vendido and e.muda_vendido) l;
    elsif tg_op = 'INSERT' then
        select array_agg(l.ordem), array_agg(l.lado),
               array_agg((select dp.id_disponibilidade_venda
                            from vorta_ven.disponibilidade_produto dp
                           where dp.id_disponibilidade_produto = l.pai)),
               array_agg(l.parte),
               array_agg(true)
          into v_ordem, v_lado, v_dia, v_partes, v_muda
          from (select row_number() over () ordem, n.* from novas n) e
         cross join lateral (select e.ordem, 2 lado, e.id_disponibilidade_produto pai,
                                    (to_jsonb(e) ->> v_parte)::numeric parte
                             union all
                             select e.ordem, 3, null, null where v_vendido and coalesce(e.vendido, 0) <> 0) l;
    elsif tg_op = 'UPDATE' then
        select array_agg(l.ordem), array_agg(l.lado),
               array_agg((select dp.id_disponibilidade_venda
                            from vorta_ven.disponibilidade_produto dp
                           where dp.id_disponibilidade_produto = l.pai)),
               array_agg(l.parte),
               array_agg(l.muda)
          into v_ordem, v_lado, v_dia, v_partes, v_muda
          from (select n.ordem,
                       a.id_disponibilidade_produto pai_antigo,
                       n.id_disponibilidade_produto pai_novo,
                       (to_jsonb(a) ->> v_parte)::numeric parte_antiga,
                       (to_jsonb(n) ->> v_parte)::numeric parte_nova,
                       (n.quantidade_inicial, n.quantidade_realocada)
                           is distinct from (a.quantidade_inicial, a.quantidade_realocada) muda_cota,
                       n.vendido is distinct from a.vendido muda_vendido
                  from (select row_number() over () ordem, n.* from novas n) n
                  full join (select row_number() over () ordem, a.* from antigas a) a using (ordem)) e
         cross join lateral (select (e.pai_novo, e.parte_nova) is distinct from (e.pai_antigo, e.parte_antiga) move) m
         cross join lateral (select e.ordem, 1 lado, e.pai_antigo pai, e.parte_antiga parte, e.muda_cota or m.move muda
                             union all
                             select e.ordem, 2, e.pai_novo, e.parte_nova, true where m.move
                             union all
                             select e.ordem, 3, null, null, null where v_vendido and e.muda_vendido) l;
    else
        -- The rows a product row's delete cascades to find it gone, and pass.
        select array_agg(e.ordem), array_agg(1), array_agg(e.dia), array_agg(e.parte), array_agg(true)
          into v_ordem, v_lado, v_dia, v_partes, v_muda
          from (select row_number() over () ordem, (to_jsonb(a) ->> v_parte)::numeric parte,
                       (select dp.id_disponibilidade_venda
                          from vorta_ven.disponibilidade_produto dp
                         where dp.id_disponibilidade_produto = a.id_disponibilidade_produto) dia
                  from antigas a) e
         where e.dia is not null;
    end if;

    if v_ordem is not null then
        v_recusa := vorta.recusa_linhas_cota(v_tipo, v_ordem, v_lado, v_dia, v_partes, v_muda);
        if v_recusa is not null then
            raise exception using errcode = 'insufficient_privilege', message = v_recusa;
        end if;
    end if;
    return null;
end
$$;

-- A row moved to another day (a product row) or product row (a region or sector row), before
-- the move: row-level security refuses a new row the login could not read, with a message of
-- its own, before any statement-level check would name the reason. So a move is judged here,
-- row by row, both sides of the row as vorta.recusa_linhas_cota judges them; the statement's
-- check follows for everything else.
create function vorta.confere_linha_movida() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_tipo   text := case when tg_nargs = 0 then 'P'
                          when tg_argv[0] = 'sequencial_regiao_venda' then 'R'
                          else 'S' end;
    v_dias   numeric[];
    v_partes numeric[] := '{null, null}';
    v_recusa text;
begin
    if v_tipo = 'P' then
        v_dias := array[old.id_disponibilidade_venda, new.id_disponibilidade_venda];
    else
        v_dias := array[(select dp.id_disponibilidade_venda
                           from vorta_ven.disponibilidade_produto dp
                          where dp.id_disponibilidade_produto = old.id_disponibilidade_produto),
                        (select dp.id_disponibilidade_venda
                           from vorta_ven.disponibilidade_produto dp
                          where dp.id_disponibilidade_produto = new.id_disponibilidade_produto)];
        v_partes := array[(to_jsonb(old) ->> tg_argv[0])::numeric, (to_jsonb(new) ->> tg_argv[0])::numeric];
    end if;
    v_recusa := vorta.recusa_linhas_cota(v_tipo, '{1, 1}', '{1, 2}', v_dias, v_partes, '{true, true}');
    if v_recusa is not null then
        raise exception using errcode = 'insufficient_privilege', message = v_recusa;
    end if;
    return new;
end
$$;

-- vorta.estado_dia_cota for the writes of a transaction: the state of a day the login may
-- write is kept for the rest of the transaction as the header tells (in vorta.cota_conferida,
-- keyed by the transaction, the login, the server's date and the day, signed), so that the
-- statements after the first one of a day, a save's or a routine's many small ones, read it
-- from there. A refusal is never kept: it ends the transaction's work anyway.
create function vorta.estado_dia_conferido(p_id_disponibilidade_venda numeric)
    returns table (codigo_empresa numeric, data text, estado text, recusa text, regioes numeric[], setores numeric[])
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_chave     text := concat_ws('|', txid_current(), session_user, vorta.hoje(), trim_scale(p_id_disponibilidade_venda));
    v_conferida text := current_setting('vorta.cota_conferida', true);
    v_estado    text[]; -- state, company, date, regions, sectors
begin
    -- The signature is read only once a kept outcome was found: the sequence has no current
    -- value in a session that never kept one.
    if coalesce(starts_with(v_conferida, v_chave || '|'), false)
       and vorta.assinatura_conferencia(v_conferida) = currval('vorta_sessao.sq_cota_conferida') then
        v_estado := string_to_array(substr(v_conferida, length(v_chave) + 2), '|');
        return query select v_estado[2]::numeric, v_estado[3], v_estado[1], null::text,
                            string_to_array(btrim(v_estado[4], ','), ',')::numeric[],
                            string_to_array(btrim(v_estado[5], ','), ',')::numeric[];
        return;
    end if;
    for codigo_empresa, data, estado, recusa, regioes, setores in
        select * from vorta.estado_dia_cota(p_id_disponibilidade_venda) loop
        if recusa is null then
            v_conferida := concat_ws('|', v_chave, estado, trim_scale(codigo_empresa), data,
                                     ',' || coalesce((select string_agg(trim_scale(r)::text, ',') from unnest(regioes) r), '')
                                         || ',',
                                     ',' || coalesce((select string_agg(trim_scale(s)::text, ',') from unnest(setores) s), '')
                                         || ',');
            perform set_config('vorta.cota_conferida', v_conferida, true);
            perform setval('vorta_sessao.sq_cota_conferida', vorta.assinatura_conferencia(v_conferida));
        end if;
        return next;
    end loop;
end
$$;

-- The rule for a product row's delete (above), row by row: a product row takes its region and
-- sector rows with it, and the cascade removes them before any statement-level check could
-- look at them. A row deleted with its day finds the day gone, and passes.
create function vorta.confere_exclusao_produto() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_dia record;
begin
    select * into v_dia from vorta.estado_dia_conferido(old.id_disponibilidade_venda);
    if not found then
        return old;
    end if;
    if v_dia.recusa is not null then
        raise exception using errcode = 'insufficient_privilege', message = v_dia.recusa;
    end if;
    if v_dia.estado = 'C' then
        raise exception using errcode = 'insufficient_privilege',
            message = format('VORTA-20017: A data de cota %s é de uma campanha; as cotas não podem ser alteradas.',
                             v_dia.data);
    end if;
    if v_dia.estado = 'B' then
        raise exception using errcode = 'insufficient_privilege',
            message = format('VORTA-20016: A data de cota %s está bloqueada; as cotas não podem ser alteradas.',
                             v_dia.data);
    end if;
    if exists (select 1
                 from vorta_ven.disponibilidade_regiao dr
                where dr.id_disponibilidade_produto = old.id_disponibilidade_produto
                  and dr.sequencial_regiao_venda <> all (v_dia.regioes))
       or exists (select 1
                    from vorta_ven.disponibilidade_setor ds
                   where ds.id_disponibilidade_produto = old.id_disponibilidade_produto
                     and ds.sequencial_setor_venda <> all (v_dia.setores)) then
        raise exception using errcode = 'insufficient_privilege',
            message = format('VORTA-20022: A cota do produto %s na data %s tem partes de regiões ou setores de venda '
                             'que o usuário não vê; não pode ser excluída.',
                             trim_scale(old.sequencial_produto), v_dia.data);
    end if;
    return old;
end
$$;

-- The rule for quota days (above). A day written or removed may lock or open other days of
-- its company, so the kept outcome of the transaction is dropped.
-- Besides the company and the rights, the calendar's rules on dates, held here for every
-- writer: a locked day (vorta.data_bloqueada) and a campaign day keep their date, company and
-- campaign (else the quotas of a locked day could be written by moving it a year ahead and
-- back, and a campaign day's by making it ordinary for a while), and an ordinary day never
-- becomes a campaign day (which would open the day before it in a company judged by its
-- latest day). A date given to a day (a new day, a day moved to another company, an open day's
-- new date in a company judged by date) is not before the server's date (vorta.hoje()); an
-- ordinary day of a company judged by its latest day is dated after every other ordinary day
-- of the company, as the calendar asks.
create function vorta.confere_dia_venda() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_empresa numeric;
    v_tipo    text;
    v_hoje    date;
begin
    perform set_config('vorta.cota_conferida', '', true);
    foreach v_empresa in array case tg_op when 'INSERT' then array[new.codigo_empresa]
                                          when 'DELETE' then array[old.codigo_empresa]
                                          else array[old.codigo_empresa, new.codigo_empresa] end loop
        if vorta.permissao_empresa(v_empresa) = 0 then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20010: Sem permissão para alterar as cotas da empresa %s.', trim_scale(v_empresa));
        end if;
    end loop;
    if tg_op = 'INSERT' and pkg_vorta.get_no_insert() = 1 then
        raise exception using errcode = 'insufficient_privilege', message = 'VORTA-20011: Sem permissão para incluir cotas.';
    end if;
    if tg_op = 'UPDATE' and pkg_vorta.get_no_update() = 1 then
        raise exception using errcode = 'insufficient_privilege', message = 'VORTA-20012: Sem permissão para alterar cotas.';
    end if;
    if tg_op = 'DELETE' then
        if pkg_vorta.get_no_delete() = 1 then
            raise exception using errcode = 'insufficient_privilege', message = 'VORTA-20013: Sem permissão para excluir cotas.';
        end if;
        return old;
    end if;

    if tg_op = 'UPDATE' then
        if (new.codigo_empresa, new.data, new.id_campanha_fifo)
           is not distinct from (old.codigo_empresa, old.data, old.id_campanha_fifo) then
            return new;
        end if;
        if old.id_campanha_fifo is not null then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20019: A data de cota %s é de uma campanha; a data, a empresa e a campanha '
                                 'não podem ser alteradas.', to_char(old.data, 'DD/MM/YYYY'));
        end if;
        if vorta.data_bloqueada(old.codigo_empresa, old.data) then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20018: A data de cota %s está bloqueada; a data, a empresa e a campanha '
                                 'não podem ser alteradas.', to_char(old.data, 'DD/MM/YYYY'));
        end if;
        if new.id_campanha_fifo is not null then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20024: A data de cota %s não pode passar a ser de uma campanha.',
                                 to_char(old.data, 'DD/MM/YYYY'));
        end if;
    end if;

    v_tipo := (select p.tipo_validacao_cota from vorta_ven.parametros p where p.codigo_empresa = new.codigo_empresa);
    v_hoje := vorta.hoje();
    if new.data < v_hoje
       and (tg_op = 'INSERT' or v_tipo = 'D' or new.codigo_empresa is distinct from old.codigo_empresa) then
        raise exception using errcode = 'insufficient_privilege',
            message = 'VORTA-20020: A data de cota não pode ser anterior à data de hoje.';
    end if;
    if new.id_campanha_fifo is null and v_tipo <> 'D'
       and exists (select 1
                     from vorta_ven.disponibilidade_venda outro
                    where outro.codigo_empresa = new.codigo_empresa
                      and outro.data >= new.data
                      and outro.id_campanha_fifo is null
                      and outro.id_disponibilidade_venda <> new.id_disponibilidade_venda) then
        raise exception using errcode = 'insufficient_privilege',
            message = format('VORTA-20021: Já existe uma data de cota igual ou posterior a %s nesta empresa.',
                             to_char(new.data, 'DD/MM/YYYY'));
    end if;
    return new;
end
$$;

-- Sold, weight-sold and campaign figures are the server's recount of the orders and
-- campaigns: only the routines that count them write them (pkg_disponibilidade_produto's
-- set_vendido_* and atualiza_vendido_*, the saving routines, the clear-outs and the fills of
-- 55_cota_gravacao.sql), and a login's own write of them, on any day, is refused. The routines
-- run as the owner of the quota tables (security definer, or called from one), which a login
-- can be only through them: the triggers' conditions, evaluated as the statement's user, let
-- the owner's writes through. An insert may give them nothing but 0 (or null). A row's sold
-- figures are judged after its rights, as side 3 of vorta.recusa_linhas_cota.
-- PL/pgSQL, whose plan is kept: the condition runs twice for every statement on the tables.
create function vorta.escrita_do_servidor() returns boolean
    language plpgsql stable parallel safe
as $$
begin
    return current_user = (select pg_catalog.pg_get_userbyid(c.relowner)
                             from pg_catalog.pg_class c
                            where c.oid operator(pg_catalog.=) 'vorta_ven.disponibilidade_produto'::pg_catalog.regclass);
end
$$;

create trigger direitos before insert or update or delete on vorta_ven.disponibilidade_venda
    for each row when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_dia_venda();

-- Product, region and sector rows: after each statement, for every login, in two forms whose
-- conditions exclude each other: the sold figures judged for a login's own statements, not
-- for the owner's routines. A statement refused is undone whole. A product row's delete is
-- judged row by row, before it (vorta.confere_exclusao_produto).
create trigger direitos_inclusao after insert on vorta_ven.disponibilidade_produto
    referencing new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('vendido');
create trigger direitos_inclusao_servidor after insert on vorta_ven.disponibilidade_produto
    referencing new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota();
create trigger direitos_alteracao after update on vorta_ven.disponibilidade_produto
    referencing old table as antigas new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('vendido');
create trigger direitos_alteracao_servidor after update on vorta_ven.disponibilidade_produto
    referencing old table as antigas new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota();
create trigger direitos_exclusao before delete on vorta_ven.disponibilidade_produto
    for each row when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_exclusao_produto();
create trigger direitos_mudanca before update on vorta_ven.disponibilidade_produto
    for each row when (current_setting('is_superuser') = 'off'
                       and new.id_disponibilidade_venda is distinct from old.id_disponibilidade_venda)
    execute function vorta.confere_linha_movida();

create trigger direitos_inclusao after insert on vorta_ven.disponibilidade_regiao
    referencing new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_regiao_venda', 'vendido');
create trigger direitos_inclusao_servidor after insert on vorta_ven.disponibilidade_regiao
    referencing new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_regiao_venda');
create trigger direitos_alteracao after update on vorta_ven.disponibilidade_regiao
    referencing old table as antigas new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_regiao_venda', 'vendido');
create trigger direitos_alteracao_servidor after update on vorta_ven.disponibilidade_regiao
    referencing old table as antigas new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_regiao_venda');
create trigger direitos_exclusao after delete on vorta_ven.disponibilidade_regiao
    referencing old table as antigas for each statement
    when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_linhas_cota('sequencial_regiao_venda');
create trigger direitos_mudanca before update on vorta_ven.disponibilidade_regiao
    for each row when (current_setting('is_superuser') = 'off'
                       and new.id_disponibilidade_produto is distinct from old.id_disponibilidade_produto)
    execute function vorta.confere_linha_movida('sequencial_regiao_venda');

create trigger direitos_inclusao after insert on vorta_ven.disponibilidade_setor
    referencing new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_setor_venda', 'vendido');
create trigger direitos_inclusao_servidor after insert on vorta_ven.disponibilidade_setor
    referencing new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_setor_venda');
create trigger direitos_alteracao after update on vorta_ven.disponibilidade_setor
    referencing old table as antigas new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_setor_venda', 'vendido');
create trigger direitos_alteracao_servidor after update on vorta_ven.disponibilidade_setor
    referencing old table as antigas new table as novas for each statement
    when (current_setting('is_superuser') = 'off' and vorta.escrita_do_servidor())
    execute function vorta.confere_linhas_cota('sequencial_setor_venda');
create trigger direitos_exclusao after delete on vorta_ven.disponibilidade_setor
    referencing old table as antigas for each statement
    when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_linhas_cota('sequencial_setor_venda');
create trigger direitos_mudanca before update on vorta_ven.disponibilidade_setor
    for each row when (current_setting('is_superuser') = 'off'
                       and new.id_disponibilidade_produto is distinct from old.id_disponibilidade_produto)
    execute function vorta.confere_linha_movida('sequencial_setor_venda');

-- Reads. A product row is visible with its day, a region or sector row with its product row
-- (whose own policy applies in turn). A policy's sub-query is set up anew by every statement
-- that reads its table, and grows with the company's days: the routines of a save, a few
-- statements per product, run as their owner and so pay it in none (55_cota_gravacao.sql).
-- The write policies let every row through: the triggers judge writes, with messages.
alter table vorta_fis.empresa enable row level security;
create policy leitura on vorta_fis.empresa for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

alter table vorta_ven.disponibilidade_venda enable row level security;
create policy leitura on vorta_ven.disponibilidade_venda for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

alter table vorta_ven.disponibilidade_produto enable row level security;
create policy leitura on vorta_ven.disponibilidade_produto for select
    using (exists (select 1
                     from vorta_ven.disponibilidade_venda dv
                    where dv.id_disponibilidade_venda = disponibilidade_produto.id_disponibilidade_venda));

alter table vorta_ven.disponibilidade_regiao enable row level security;
create policy leitura on vorta_ven.disponibilidade_regiao for select
    using (exists (select 1
                     from vorta_ven.disponibilidade_produto dp
                    where dp.id_disponibilidade_produto = disponibilidade_regiao.id_disponibilidade_produto));

alter table vorta_ven.disponibilidade_setor enable row level security;
create policy leitura on vorta_ven.disponibilidade_setor for select
    using (exists (select 1
                     from vorta_ven.disponibilidade_produto dp
                    where dp.id_disponibilidade_produto = disponibilidade_setor.id_disponibilidade_produto));

create policy inclusao on vorta_ven.disponibilidade_venda for insert with check (true);
create policy alteracao on vorta_ven.disponibilidade_venda for update using (true) with check (true);
create policy exclusao on vorta_ven.disponibilidade_venda for delete using (true);
create policy inclusao on vorta_ven.disponibilidade_produto for insert with check (true);
create policy alteracao on vorta_ven.disponibilidade_produto for update using (true) with check (true);
create policy exclusao on vorta_ven.disponibilidade_produto for delete using (true);
create policy inclusao on vorta_ven.disponibilidade_regiao for insert with check (true);
create policy alteracao on vorta_ven.disponibilidade_regiao for update using (true) with check (true);
create policy exclusao on vorta_ven.disponibilidade_regiao for delete using (true);
create policy inclusao on vorta_ven.disponibilidade_setor for insert with check (true);
create policy alteracao on vorta_ven.disponibilidade_setor for update using (true) with check (true);
create policy exclusao on vorta_ven.disponibilidade_setor for delete using (true);

-- Reads of what belongs to a company beyond the quotas: its parameters, orders and their items,
-- customers, regions and sectors, campaigns and their items, as the quota rows above (the
-- routines that count sold units from them run as their owner for the companies the login may
-- work with, and read nothing for another one when a login calls them). Rows without a company
-- follow their parent: an order item its order, a campaign item its campaign; a customer is
-- seen with an order of the login's companies, a sector with a region of them. An employee
-- row and the regions assigned to a login are seen by that login only (the screens read their
-- own). Products, lines and materials are shared by every company and stay readable.
alter table vorta_ven.parametros enable row level security;
create policy leitura on vorta_ven.parametros for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

alter table vorta_ven.pedido enable row level security;
create policy leitura on vorta_ven.pedido for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

alter table vorta_ven.pedido_item enable row level security;
create policy leitura on vorta_ven.pedido_item for select
    using (exists (select 1 from vorta_ven.pedido p where p.numero_pedido = pedido_item.numero_pedido));

-- A customer's orders, for its policy.
create index pedido_cliente on vorta_ven.pedido (codigo_cliente);
alter table vorta_ven.cliente enable row level security;
create policy leitura on vorta_ven.cliente for select
    using (exists (select 1 from vorta_ven.pedido p where p.codigo_cliente = cliente.codigo_cliente));

alter table vorta_ven.campanha_fifo enable row level security;
create policy leitura on vorta_ven.campanha_fifo for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

alter table vorta_ven.campanha_fifo_item enable row level security;
create policy leitura on vorta_ven.campanha_fifo_item for select
    using (exists (select 1 from vorta_ven.campanha_fifo cf where cf.id_campanha_fifo = campanha_fifo_item.id_campanha_fifo));

alter table vorta_fin.regiao_venda enable row level security;
create policy leitura on vorta_fin.regiao_venda for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

alter table vorta_fin.setor_venda enable row level security;
create policy leitura on vorta_fin.setor_venda for select
    using (exists (select 1
                     from vorta_fin.regiao_venda rv
                    where rv.sequencial_setor_venda = setor_venda.sequencial_setor_venda));

alter table vorta_rh.funcionario enable row level security;
create policy leitura on vorta_rh.funcionario for select using (username = session_user);

alter table vorta_fin.regiao_usuario enable row level security;
create policy leitura on vorta_fin.regiao_usuario for select using (usuario = session_user);

-- The routines above run only as triggers or from them; the triggers' conditions call
-- vorta.escrita_do_servidor() as the writing user.
revoke execute on function vorta.assinatura_conferencia(text), vorta.estado_dia_cota(numeric),
    vorta.estado_dia_conferido(numeric), vorta.recusa_linhas_cota(text, bigint[], integer[], numeric[], numeric[], boolean[]),
    vorta.confere_linhas_cota(), vorta.confere_linha_movida(), vorta.confere_exclusao_produto(), vorta.confere_dia_venda(), vorta.escrita_do_servidor()
    from public;
grant execute on function vorta.escrita_do_servidor() to vorta_user;
