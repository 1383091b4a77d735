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
-- Writes: a trigger before each row refuses a write the login may not make with an error that
-- names the reason (SQLSTATE 42501, text 'VORTA-2nnnn: ...', which pkg_erro.mensagem_erro
-- shows plainly): a row the login sees is never skipped silently.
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
-- Cost. A save writes thousands of rows of one day in one transaction, a statement each; the
-- full check of a row reads the day, the company's parameters, the rights and the visible
-- regions. It runs for the first row of a day in a transaction, and its outcome is kept for
-- the rest of the transaction in the setting vorta.cota_conferida, keyed by the transaction,
-- the login, the server's date and the day: the rows after it cost a comparison. Anyone may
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

-- The full check of a day for the writes of its product, region and sector rows: the company
-- is one the login may work with and the login has the right to change, or an error says
-- which is missing. Returns the outcome, also kept as above, p_chave followed by '|' and
-- "state|company|date|,regions,|,sectors,": state A (open), B (locked) or C (campaign day),
-- the date as dd/mm/yyyy, the regions and sectors the login sees in the company. Null when
-- the day does not exist: its foreign key refuses the write, or the row goes with its day.
create function vorta.confere_dia_cota(p_chave text, p_id_disponibilidade_venda numeric) returns text
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_dia       record;
    v_conferida text;
begin
    select dv.codigo_empresa, dv.data,
           case when dv.id_campanha_fifo is not null then 'C'
                when vorta.data_bloqueada(dv.codigo_empresa, dv.data) then 'B'
                else 'A'
           end estado
      into v_dia
      from vorta_ven.disponibilidade_venda dv
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found then
        return null;
    end if;
    if vorta.permissao_empresa(v_dia.codigo_empresa) = 0 then
        raise exception using errcode = 'insufficient_privilege',
            message = format('VORTA-20010: Sem permissão para alterar as cotas da empresa %s.',
                             trim_scale(v_dia.codigo_empresa));
    end if;
    if pkg_vorta.get_no_update() = 1 then
        raise exception using errcode = 'insufficient_privilege',
            message = 'VORTA-20012: Sem permissão para alterar cotas.';
    end if;

    select concat_ws('|', p_chave, v_dia.estado, trim_scale(v_dia.codigo_empresa), to_char(v_dia.data, 'DD/MM/YYYY'),
                     ',' || coalesce(string_agg(distinct trim_scale(r.sequencial_regiao_venda)::text, ','), '') || ',',
                     ',' || coalesce(string_agg(distinct trim_scale(r.sequencial_setor_venda)::text, ','), '') || ',')
      into v_conferida
      from pkg_cota_estoque_comercial.regioes_visiveis() r
     where r.codigo_empresa = v_dia.codigo_empresa;
    perform set_config('vorta.cota_conferida', v_conferida, true);
    perform setval('vorta_sessao.sq_cota_conferida', vorta.assinatura_conferencia(v_conferida));
    return v_conferida;
end
$$;

-- The rule for product, region and sector rows (above). Each side of the write is checked:
-- the old row of an update or delete, the new row of an insert or of an update that moves
-- the row to another day, product row, region or sector. Called for every row of a save, so it
-- reads the kept outcome of its day first and checks the day in full only when there is none.
create function vorta.confere_linha_cota() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    -- 'P' a product row, 'R' a region row, 'S' a sector row; a region or sector row's trigger
    -- names its region or sector column.
    v_tipo      text := case when tg_nargs = 0 then 'P'
                             when tg_argv[0] = 'sequencial_regiao_venda' then 'R'
                             else 'S' end;
    -- The write changes a quota or what the row belongs to, not only sold or campaign units.
    v_muda_cota boolean := tg_op <> 'UPDATE';
    v_move      boolean := false;
    -- Per side: a product row's day, or a breakdown row's product row and its region or sector.
    v_pais      numeric[] := '{}';
    v_partes    numeric[] := '{}';
    v_dia       numeric;
    v_chave     text;
    v_conferida text;
    v_estado    text[]; -- state, company, date, regions, sectors
begin
    if v_tipo = 'P' then
        if tg_op = 'UPDATE' then
            v_muda_cota := (new.quantidade, new.peso) is distinct from (old.quantidade, old.peso);
            v_move := (new.id_disponibilidade_venda, new.sequencial_produto)
                      is distinct from (old.id_disponibilidade_venda, old.sequencial_produto);
        end if;
        if tg_op <> 'INSERT' then
            v_pais := array[old.id_disponibilidade_venda];
        end if;
        if tg_op = 'INSERT' or v_move then
            v_pais := v_pais || new.id_disponibilidade_venda;
        end if;
    else
        if tg_op = 'UPDATE' then
            v_muda_cota := (new.quantidade_inicial, new.quantidade_realocada)
                           is distinct from (old.quantidade_inicial, old.quantidade_realocada);
            v_move := new.id_disponibilidade_produto is distinct from old.id_disponibilidade_produto
                      or to_jsonb(new) ->> tg_argv[0] is distinct from to_jsonb(old) ->> tg_argv[0];
        end if;
        if tg_op <> 'INSERT' then
            v_pais := array[old.id_disponibilidade_produto];
            v_partes := array[(to_jsonb(old) ->> tg_argv[0])::numeric];
        end if;
        if tg_op = 'INSERT' or v_move then
            v_pais := v_pais || new.id_disponibilidade_produto;
            v_partes := v_partes || (to_jsonb(new) ->> tg_argv[0])::numeric;
        end if;
    end if;
    v_muda_cota := v_muda_cota or v_move;

    for i in 1 .. cardinality(v_pais) loop
        if v_tipo = 'P' then
            v_dia := v_pais[i];
        else
            select dp.id_disponibilidade_venda
              into v_dia
              from vorta_ven.disponibilidade_produto dp
             where dp.id_disponibilidade_produto = v_pais[i];
            continue when not found; -- the foreign key refuses the write
        end if;

        v_chave := concat_ws('|', txid_current(), session_user, vorta.hoje(), trim_scale(v_dia));
        v_conferida := current_setting('vorta.cota_conferida', true);
        if v_conferida is null or not starts_with(v_conferida, v_chave || '|')
           or vorta.assinatura_conferencia(v_conferida) <> currval('vorta_sessao.sq_cota_conferida') then
            v_conferida := vorta.confere_dia_cota(v_chave, v_dia);
            continue when v_conferida is null;
        end if;
        v_estado := string_to_array(substr(v_conferida, length(v_chave) + 2), '|');

        if v_muda_cota and v_estado[1] = 'C' then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20017: A data de cota %s é de uma campanha; as cotas não podem ser alteradas.',
                                 v_estado[3]);
        end if;
        if v_muda_cota and v_estado[1] = 'B' then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20016: A data de cota %s está bloqueada; as cotas não podem ser alteradas.',
                                 v_estado[3]);
        end if;
        -- A region or sector that does not exist is left to its foreign key.
        if v_tipo = 'R' and strpos(v_estado[4], ',' || trim_scale(v_partes[i]) || ',') = 0
           and exists (select 1 from vorta_fin.regiao_venda rv where rv.sequencial_regiao_venda = v_partes[i]) then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20014: Sem permissão para alterar as cotas da região de venda %s na empresa %s.',
                                 trim_scale(v_partes[i]), v_estado[2]);
        end if;
        if v_tipo = 'S' and strpos(v_estado[5], ',' || trim_scale(v_partes[i]) || ',') = 0
           and exists (select 1 from vorta_fin.setor_venda sv where sv.sequencial_setor_venda = v_partes[i]) then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20015: Sem permissão para alterar as cotas do setor de venda %s na empresa %s.',
                                 trim_scale(v_partes[i]), v_estado[2]);
        end if;
        -- A product row takes its region and sector rows with it: only when the login sees
        -- every one of them.
        if v_tipo = 'P' and tg_op = 'DELETE'
           and (exists (select 1
                          from vorta_ven.disponibilidade_regiao dr
                         where dr.id_disponibilidade_produto = old.id_disponibilidade_produto
                           and strpos(v_estado[4], ',' || trim_scale(dr.sequencial_regiao_venda) || ',') = 0)
                or exists (select 1
                             from vorta_ven.disponibilidade_setor ds
                            where ds.id_disponibilidade_produto = old.id_disponibilidade_produto
                              and strpos(v_estado[5], ',' || trim_scale(ds.sequencial_setor_venda) || ',') = 0)) then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20022: A cota do produto %s na data %s tem partes de regiões ou setores de venda '
                                 'que o usuário não vê; não pode ser excluída.',
                                 trim_scale(old.sequencial_produto), v_estado[3]);
        end if;
    end loop;
    return case tg_op when 'DELETE' then old else new end;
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
-- the owner's writes through. An insert may give them nothing but 0 (or null).
create function vorta.escrita_do_servidor() returns boolean
    language sql stable parallel safe
    return current_user = (select pg_catalog.pg_get_userbyid(c.relowner)
                             from pg_catalog.pg_class c
                            where c.oid operator(pg_catalog.=) 'vorta_ven.disponibilidade_produto'::pg_catalog.regclass);

create function vorta.recusa_vendido() returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    raise exception using errcode = 'insufficient_privilege',
        message = 'VORTA-20023: As quantidades vendidas e de campanha são calculadas pelo servidor e não podem '
                  'ser gravadas diretamente.';
end
$$;

create trigger vendido_inclusao before insert on vorta_ven.disponibilidade_produto
    for each row when ((coalesce(new.quantidade_venda, 0) <> 0 or coalesce(new.peso_venda, 0) <> 0
                        or coalesce(new.quantidade_campanha, 0) <> 0 or coalesce(new.peso_campanha, 0) <> 0)
                       and current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.recusa_vendido();
create trigger vendido_alteracao before update on vorta_ven.disponibilidade_produto
    for each row when ((old.quantidade_venda, old.peso_venda, old.quantidade_campanha, old.peso_campanha)
                       is distinct from (new.quantidade_venda, new.peso_venda, new.quantidade_campanha, new.peso_campanha)
                       and current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.recusa_vendido();
create trigger vendido_inclusao before insert on vorta_ven.disponibilidade_regiao
    for each row when (coalesce(new.vendido, 0) <> 0
                       and current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.recusa_vendido();
create trigger vendido_alteracao before update on vorta_ven.disponibilidade_regiao
    for each row when (old.vendido is distinct from new.vendido
                       and current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.recusa_vendido();
create trigger vendido_inclusao before insert on vorta_ven.disponibilidade_setor
    for each row when (coalesce(new.vendido, 0) <> 0
                       and current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.recusa_vendido();
create trigger vendido_alteracao before update on vorta_ven.disponibilidade_setor
    for each row when (old.vendido is distinct from new.vendido
                       and current_setting('is_superuser') = 'off' and not vorta.escrita_do_servidor())
    execute function vorta.recusa_vendido();

create trigger direitos before insert or update or delete on vorta_ven.disponibilidade_venda
    for each row when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_dia_venda();
create trigger direitos before insert or update or delete on vorta_ven.disponibilidade_produto
    for each row when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_linha_cota();
create trigger direitos before insert or update or delete on vorta_ven.disponibilidade_regiao
    for each row when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_linha_cota('sequencial_regiao_venda');
create trigger direitos before insert or update or delete on vorta_ven.disponibilidade_setor
    for each row when (current_setting('is_superuser') = 'off')
    execute function vorta.confere_linha_cota('sequencial_setor_venda');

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
revoke execute on function vorta.assinatura_conferencia(text), vorta.confere_dia_cota(text, numeric),
    vorta.confere_linha_cota(), vorta.confere_dia_venda(), vorta.recusa_vendido(), vorta.escrita_do_servidor()
    from public;
grant execute on function vorta.escrita_do_servidor() to vorta_user;
