-- Writing the quotas of the quota detail screen: the product save pass, the region and
-- sector breakdown and its rebuild before an import, the empty-quota fill an import runs last,
-- and the copies and splits of a day's plan. Every multi-step write is one routine here, so
-- the library sends it as one CALL with bound parameters: one round trip, and the steps
-- succeed or fail together.
--
-- Shared rules:
-- - A pass hands its rows over as one set: parallel arrays, one element per row (products,
--   their region or sector, quantities, weights, the quantities read). Each routine decides
--   every row of the set in one statement and writes each table in one statement more, so a
--   pass of twenty thousand quotas costs a few statements, not a few per quota. A row named
--   twice (the same product, or the same product and part) counts once, as its last entry:
--   what writing the entries one after the other would leave. An empty set writes nothing.
-- - The keep list is key 10 of vorta.clausula_in: the SEQUENCIAL_PRODUTO values the calling
--   session wrote there (each session sees only its own rows, so two sessions saving at
--   the same time never spare or clear each other's products). A product may be listed
--   more than once.
-- - A product row is sold when its quantidade_venda is not 0 (null counts as 0); the
--   clear-outs never touch a sold product.
-- - Sold units are the open order units as pkg_disponibilidade_produto counts them, for the
--   quota date given (the screen's date, which for a company judged by its latest day need
--   not be the day's own date); its time of day is ignored. The routines that write sold
--   units refuse a day of another company than the one given, as that package does: the
--   units would come from the wrong orders.
-- - The writing routines run as their owner (security definer, with a fixed search path and
--   schema-qualified names): row-level security would set up its read checks for every
--   statement. The login is checked all the same: trava_dia refuses a day of a company the
--   login may not work with before anything is read, the rights triggers
--   (96_direitos_linhas.sql) judge every write by session_user, the login even inside these
--   routines, and the history triggers record it. A refused row fails the whole call: nothing
--   of the set is written.
-- - Every routine that writes a day's quotas first takes the day (trava_dia): the writes of
--   one day are serialised, so two sessions never wait on each other's rows (no deadlock),
--   and a wait for the day ends after a few seconds with a plain message, nothing written.
--   Then it locks the rows of its set that exist in key order (product, then region or
--   sector), the order every pass has written in, before it reads them.
-- - A screen's write names the quota it read (the quantities read). When the stored quota is
--   neither that value nor the one to write, another session changed it since: the routine
--   writes nothing of that row and lists it in vorta.conflito_cota, with the login that wrote
--   the stored value last, for the screen to ask the user. A null value read (or no list of
--   them) writes unconditionally (imports, a choice to keep the typed value).

create schema pkg_cota_estoque_comercial;

-- The signature of a value kept in a setting, which anyone may change: 64 bits of its md5,
-- kept as the session's current value of a sequence only the owner may set and read. A
-- setting whose signature does not match is not trusted.
create function vorta.assinatura_conferencia(p_conferida text) returns bigint
    language sql immutable parallel safe
    return ('x' || left(md5(p_conferida), 16))::bit(64)::bigint;

create sequence vorta_sessao.sq_dia_travado as bigint minvalue -9223372036854775808;

-- Takes the quota day for the rest of the transaction (a row lock on the day row, which
-- leaves its key free for the rows that refer to it), once the login may work with the
-- day's company (else VORTA-20010, as the row triggers say it); a superuser session is not
-- checked. Only the first call of a transaction waits: later ones find the day, keyed by the
-- transaction, in the transaction-local setting vorta.dia_travado, signed in
-- vorta_sessao.sq_dia_travado. The wait, and every lock wait after it in the transaction, is
-- bounded by a lock_timeout of five seconds, or of the setting vorta.espera_gravacao when the
-- session or the database sets one (e.g. '10s'). A day that does not exist is left to the
-- caller's check.
create function pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda numeric) returns void
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    espera_gravacao constant text := coalesce(nullif(current_setting('vorta.espera_gravacao', true), ''), '5s');
    v_chave         constant text := concat_ws('|', txid_current(), p_id_disponibilidade_venda);
    v_empresa       numeric;
begin
    -- Two steps: an expression's terms may run in any order, and currval fails in a session
    -- that never set the sequence.
    if current_setting('vorta.dia_travado', true) = v_chave then
        if vorta.assinatura_conferencia(v_chave) = currval('vorta_sessao.sq_dia_travado') then
            return;
        end if;
    end if;
    perform set_config('lock_timeout', espera_gravacao, true);
    begin
        select dv.codigo_empresa
          into v_empresa
          from vorta_ven.disponibilidade_venda dv
         where dv.id_disponibilidade_venda = p_id_disponibilidade_venda
           for no key update;
    exception when lock_not_available then
        raise exception using errcode = 'lock_not_available',
            message = 'Outro usuário está gravando as cotas desta data; tente novamente em instantes.';
    end;
    if not found then
        return;
    end if;
    if current_setting('is_superuser') = 'off' and vorta.permissao_empresa(v_empresa) = 0 then
        raise exception using errcode = 'insufficient_privilege',
            message = format('VORTA-20010: Sem permissão para alterar as cotas da empresa %s.',
                             trim_scale(v_empresa));
    end if;
    perform set_config('vorta.dia_travado', v_chave, true);
    perform setval('vorta_sessao.sq_dia_travado', vorta.assinatura_conferencia(v_chave));
end
$$;

-- Whether an ordinary day of the company on the date is locked, as the detail screen and the
-- rights triggers (96_direitos_linhas.sql) judge it: for a company whose tipo_validacao_cota
-- is 'D', a date before the server's date at the statement (vorta.hoje(), in the server's
-- zone whatever the session's); for any other type, once the company has a later ordinary day;
-- a company without parameters has no locked day. Campaign days are not judged here: their
-- quotas stay by being campaign days. Reads as its caller: a login judges only the days it sees.
create function vorta.data_bloqueada(p_codigo_empresa numeric, p_data date) returns boolean
    language sql stable
begin atomic
    select coalesce((select case
                                when p.tipo_validacao_cota = 'D' then p_data < vorta.hoje()
                                else exists (select 1
                                               from vorta_ven.disponibilidade_venda posterior
                                              where posterior.codigo_empresa = p_codigo_empresa
                                                and posterior.data > p_data
                                                and posterior.id_campanha_fifo is null)
                            end
                       from vorta_ven.parametros p
                      where p.codigo_empresa = p_codigo_empresa), false);
end;

-- The detail screen's lock test of a quota day: true when the day is an ordinary day locked as
-- above, false when it is open or a campaign day (read-only as such), null when the login does
-- not see it. The screen calls this instead of comparing dates itself, so that the session's
-- time zone cannot open yesterday's day.
create function pkg_cota_estoque_comercial.dia_bloqueado(p_id_disponibilidade_venda numeric) returns boolean
    language sql stable
begin atomic
    select dv.id_campanha_fifo is null and vorta.data_bloqueada(dv.codigo_empresa, dv.data)
      from vorta_ven.disponibilidade_venda dv
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
end;

-- The login that wrote a quota column of a row last, from the parameter log; null for a row
-- never logged (or none).
create function pkg_cota_estoque_comercial.autor_gravacao(p_tabela text, p_chave numeric, p_campo text)
    returns text
    language sql stable
begin atomic
    select pl.usuario
      from vorta.parametro_log pl
     where pl.nome_tabela = p_tabela
       and pl.chave_tabela::numeric = p_chave
       and pl.nome_campo = p_campo
     order by pl.id_parametro_log desc
     limit 1;
end;

-- The sales regions the login may work with: those of its employee row (funcionario.username
-- = session_user, the login even after SET ROLE), every region when the employee's
-- visualizar_pedidos is not 0, only the assigned ones (regiao_usuario) when it is 0. A login
-- without an employee row or without any assigned region sees none. Regions of every
-- company; callers filter by codigo_empresa, and take the sectors of the visible regions.
create function pkg_cota_estoque_comercial.regioes_visiveis()
    returns table (sequencial_regiao_venda numeric, codigo_empresa numeric, sequencial_setor_venda numeric)
    language sql stable
begin atomic
    select distinct rv.sequencial_regiao_venda, rv.codigo_empresa, rv.sequencial_setor_venda
      from vorta_fin.regiao_venda rv, vorta_fin.regiao_usuario ru, vorta_rh.funcionario f
     where ru.usuario = f.username
       and f.username = session_user
       and rv.sequencial_regiao_venda = case f.visualizar_pedidos when 0 then ru.sequencial_regiao_venda
                                        else rv.sequencial_regiao_venda end;
end;

-- The product rows of a quota day that a clear-out may touch: unsold, not on the caller's
-- keep list, and of the given product line (0 = every line; null matches no line). The keep
-- list is read once, as a hashed set; its null members are left out, since a null in a
-- NOT IN list would spare every product.
create function pkg_cota_estoque_comercial.nao_listados(p_id_disponibilidade_venda numeric,
                                                        p_sequencial_linha numeric)
    returns table (id_disponibilidade_produto numeric)
    language sql stable
begin atomic
    select dp.id_disponibilidade_produto
      from vorta_ven.disponibilidade_produto dp
      join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
     where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
       and coalesce(dp.quantidade_venda, 0) = 0
       and (p_sequencial_linha = 0 or pr.sequencial_linha = p_sequencial_linha)
       and dp.sequencial_produto not in (select c.numero
                                           from vorta.clausula_in c
                                          where c.chave = 10
                                            and c.numero is not null);
end;

-- The rows of a set as the routines decide them: one per product, or per product and part
-- when parts are given, the last entry of each (by position) counting; in key order. Arrays
-- not given (null) give null values.
create function pkg_cota_estoque_comercial.entradas(p_produtos numeric[], p_partes numeric[],
                                                    p_quantidades numeric[], p_pesos numeric[],
                                                    p_quantidades_lidas numeric[])
    returns table (sequencial_produto numeric, parte numeric, quantidade numeric, peso numeric,
                   quantidade_lida numeric)
    language sql immutable
as $$
    select distinct on (e.sequencial_produto, e.parte)
           e.sequencial_produto, e.parte, e.quantidade, e.peso, e.quantidade_lida
      from unnest(p_produtos, p_partes, p_quantidades, p_pesos, p_quantidades_lidas) with ordinality
           e(sequencial_produto, parte, quantidade, peso, quantidade_lida, posicao)
     where e.posicao <= cardinality(p_produtos)
     order by e.sequencial_produto, e.parte, e.posicao desc
$$;

-- Locks the day's rows of the listed products, in product order.
create function pkg_cota_estoque_comercial.trava_produtos(p_id_disponibilidade_venda numeric,
                                                          p_produtos numeric[])
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    perform
       from vorta_ven.disponibilidade_produto dp
      where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
        and dp.sequencial_produto in (select unnest(p_produtos))
      order by dp.sequencial_produto
        for no key update;
end
$$;

-- Clears the product quotas the user emptied in a save pass (or set to 0 while only positive
-- quotas are saved), each with the quota the screen read: the product's row gets quota and
-- weight 0, and its region and sector rows quota, reallocation and sold 0. A product without
-- a row on the day has nothing to clear, a sold one keeps everything, and a quota stored since
-- the screen read it is another session's: listed, not cleared. Rows already at 0 are left
-- alone, so the history records real changes only.
-- On a day split over regions or sectors the stored quota is the sum of the parts and the
-- screen shows that sum, so the test compares like with like; clearing the parts brings the
-- product row to 0 by itself (57_totais_partes.sql), and the product rows' own write below
-- then finds nothing to change.
create procedure pkg_cota_estoque_comercial.zera_produtos(p_id_disponibilidade_venda numeric,
                                                          p_produtos numeric[],
                                                          p_quantidades_lidas numeric[])
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_ids   numeric[];
    v_parte text;
begin
    if coalesce(cardinality(p_produtos), 0) = 0 then
        return;
    end if;
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    perform pkg_cota_estoque_comercial.trava_produtos(p_id_disponibilidade_venda, p_produtos);
    with decididas as (
        select dp.id_disponibilidade_produto, e.sequencial_produto, e.quantidade_lida,
               coalesce(dp.quantidade, 0) gravada,
               coalesce(dp.quantidade, 0) not in (coalesce(e.quantidade_lida, 0), 0) conflito
          from pkg_cota_estoque_comercial.entradas(p_produtos, null, null, null, p_quantidades_lidas) e
          join vorta_ven.disponibilidade_produto dp
            on dp.id_disponibilidade_venda = p_id_disponibilidade_venda
           and dp.sequencial_produto = e.sequencial_produto
         where coalesce(dp.quantidade_venda, 0) = 0),
    conflitos as (
        insert into vorta.conflito_cota
            (sequencial_produto, sequencial_parte, quantidade_lida, quantidade_gravada, usuario_gravacao,
             quantidade_digitada)
        select d.sequencial_produto, null, d.quantidade_lida, d.gravada,
               pkg_cota_estoque_comercial.autor_gravacao('VORTA_VEN.DISPONIBILIDADE_PRODUTO',
                                                         d.id_disponibilidade_produto, 'QUANTIDADE'),
               0
          from decididas d
         where d.conflito)
    select coalesce(array_agg(d.id_disponibilidade_produto order by d.sequencial_produto)
                        filter (where not d.conflito), '{}')
      into v_ids
      from decididas d;
    if cardinality(v_ids) = 0 then
        return;
    end if;
    -- Region and sector rows share their columns.
    foreach v_parte in array array['regiao', 'setor'] loop
        execute format($q$
            update vorta_ven.disponibilidade_%s
               set quantidade_inicial = 0, quantidade_realocada = 0, vendido = 0
             where id_disponibilidade_produto in (select unnest($1))
               and (quantidade_inicial, quantidade_realocada, vendido) is distinct from (0, 0, 0)$q$, v_parte)
            using v_ids;
    end loop;
    update vorta_ven.disponibilidade_produto
       set quantidade = 0, peso = 0
     where id_disponibilidade_produto in (select unnest(v_ids))
       and (quantidade, peso) is distinct from (0, 0);
end
$$;

-- Writes the product quotas of a save pass, an import or a copy: each product's row on the
-- day takes the quota and weight given (created when missing, with no sold or campaign
-- units), then the sold units and weight of every product of the set, and the sold units of
-- their region and sector rows, are brought up to date with the open orders of the company on
-- the quota date. With the quota the screen read, a quota the user left as read is not
-- written (skipped: the row is still created when missing, with quota 0, and its sold units
-- updated), and one changed by another session since is listed as a conflict and not written.
-- A quota already stored as given is not written again: a save names every product of the
-- day, and most are unchanged.
-- On a day split over regions or sectors the product's quota and weight are the sum of its
-- parts, which the server keeps (57_totais_partes.sql): the quotas given are neither written
-- nor compared, since the screen shows that sum and has nothing typed of its own; the rows are
-- created when missing and their sold units are updated as above.
create procedure pkg_cota_estoque_comercial.atualiza_produtos(p_id_disponibilidade_venda numeric,
                                                              p_codigo_empresa numeric,
                                                              p_data_cota timestamp,
                                                              p_produtos numeric[],
                                                              p_quantidades numeric[],
                                                              p_pesos numeric[],
                                                              p_quantidades_lidas numeric[] default null)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_empresa     numeric;
    v_soma_partes boolean;
begin
    if coalesce(cardinality(p_produtos), 0) = 0 then
        return;
    end if;
    -- The day first: what is read below is then no other session's work in progress.
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    select dv.codigo_empresa, dv.id_campanha_fifo is null and p.cota_estoque_segmentar in ('R', 'S')
      into v_empresa, v_soma_partes
      from vorta_ven.disponibilidade_venda dv
      left join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found or v_empresa is distinct from p_codigo_empresa then
        call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    end if;
    perform pkg_cota_estoque_comercial.trava_produtos(p_id_disponibilidade_venda, p_produtos);

    -- Each row: written (G), kept as it is (M) or in conflict (C).
    with decididas as (
        select e.sequencial_produto, e.quantidade, e.peso, e.quantidade_lida, dp.id_disponibilidade_produto,
               dp.quantidade gravada, dp.peso peso_gravado,
               case when v_soma_partes then 'M'
                    when e.quantidade_lida is null then 'G'
                    when coalesce(e.quantidade, 0) = coalesce(e.quantidade_lida, 0) then 'M'
                    when coalesce(dp.quantidade, 0)
                         not in (coalesce(e.quantidade_lida, 0), coalesce(e.quantidade, 0)) then 'C'
                    else 'G'
               end decisao
          from pkg_cota_estoque_comercial.entradas(p_produtos, null, p_quantidades, p_pesos, p_quantidades_lidas) e
          left join vorta_ven.disponibilidade_produto dp
                 on dp.id_disponibilidade_venda = p_id_disponibilidade_venda
                and dp.sequencial_produto = e.sequencial_produto),
    conflitos as (
        insert into vorta.conflito_cota
            (sequencial_produto, sequencial_parte, quantidade_lida, quantidade_gravada, usuario_gravacao,
             quantidade_digitada)
        select d.sequencial_produto, null, d.quantidade_lida, coalesce(d.gravada, 0),
               pkg_cota_estoque_comercial.autor_gravacao('VORTA_VEN.DISPONIBILIDADE_PRODUTO',
                                                         d.id_disponibilidade_produto, 'QUANTIDADE'),
               d.quantidade
          from decididas d
         where d.decisao = 'C'),
    novas as (
        insert into vorta_ven.disponibilidade_produto
            (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,
             quantidade_venda, peso_venda, quantidade_campanha, peso_campanha)
        select nextval('vorta_ven.sq_disponibilidade_produto'), p_id_disponibilidade_venda, d.sequencial_produto,
               case when d.decisao = 'G' then d.quantidade else 0 end,
               case when d.decisao = 'G' then d.peso else 0 end, 0, 0, 0, 0
          from decididas d
         where d.id_disponibilidade_produto is null
         order by d.sequencial_produto)
    update vorta_ven.disponibilidade_produto dp
       set quantidade = d.quantidade, peso = d.peso
      from decididas d
     where dp.id_disponibilidade_produto = d.id_disponibilidade_produto
       and d.decisao = 'G'
       and (d.gravada, d.peso_gravado) is distinct from (d.quantidade, d.peso);

    perform pkg_disponibilidade_produto.atualiza_vendido_dia(
        p_codigo_empresa, p_data_cota::date, p_id_disponibilidade_venda,
        array(select distinct unnest(p_produtos)));
end
$$;

-- Writes region quotas (p_tipo 'R') or sector quotas ('S') of products on a day: a breakdown
-- grid post, the rebuild before an import, the import itself, a copy or a split. Afterwards
-- the day has a quota row for each product of the set (created with quota and weight 0 when
-- missing; its totals are then the sum of its parts on a day split that way, which the server
-- keeps (57_totais_partes.sql), and stay as they were on any other day) and, under it, one row
-- for the region or sector whose quantidade_inicial is the quantity given, whatever it is, and
-- whose vendido is the product's open order units in that region, or in the sector's regions,
-- on the quota date; the part row is created when missing, with reallocation 0. Every part
-- row of the set is written, unchanged or not, but those in conflict.
-- Region and sector rows share their columns but for the key and the part's column, so each
-- statement is written once for both tables.
create procedure pkg_cota_estoque_comercial.atualiza_partes(p_tipo text,
                                                            p_id_disponibilidade_venda numeric,
                                                            p_codigo_empresa numeric,
                                                            p_data_cota timestamp,
                                                            p_produtos numeric[],
                                                            p_partes numeric[],
                                                            p_quantidades numeric[],
                                                            p_quantidades_lidas numeric[] default null)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_parte       constant text := case p_tipo when 'R' then 'regiao' when 'S' then 'setor' end;
    v_empresa     numeric;
    v_produtos    numeric[];
    v_partes      numeric[];
    v_quantidades numeric[];
    v_vendidos    numeric[];
begin
    if v_parte is null then
        raise exception 'atualiza_partes: tipo de parte desconhecido (%)', p_tipo;
    end if;
    if coalesce(cardinality(p_produtos), 0) = 0 then
        return;
    end if;
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    select dv.codigo_empresa
      into v_empresa
      from vorta_ven.disponibilidade_venda dv
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found or v_empresa is distinct from p_codigo_empresa then
        call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    end if;
    perform pkg_cota_estoque_comercial.trava_produtos(p_id_disponibilidade_venda, p_produtos);

    -- The part rows in key order, then every row decided: those in conflict listed, the others
    -- kept with their sold units for the writes below.
    execute format($q$
        select count(*)
          from (select 1
                  from vorta_ven.disponibilidade_%1$s pa
                  join vorta_ven.disponibilidade_produto dp
                    on dp.id_disponibilidade_produto = pa.id_disponibilidade_produto
                  join pkg_cota_estoque_comercial.entradas($2, $3, null, null, null) e
                    on e.sequencial_produto = dp.sequencial_produto
                   and e.parte = pa.sequencial_%1$s_venda
                 where dp.id_disponibilidade_venda = $1
                 order by dp.sequencial_produto, pa.sequencial_%1$s_venda
                   for no key update of pa) travadas$q$, v_parte)
        using p_id_disponibilidade_venda, p_produtos, p_partes;
    execute format($q$
        with decididas as (
            select e.sequencial_produto, e.parte, e.quantidade, e.quantidade_lida,
                   pa.id_disponibilidade_%1$s id_parte, coalesce(pa.quantidade_inicial, 0) gravada,
                   e.quantidade_lida is not null
                   and coalesce(pa.quantidade_inicial, 0)
                       not in (coalesce(e.quantidade_lida, 0), coalesce(e.quantidade, 0)) conflito
              from pkg_cota_estoque_comercial.entradas($2, $3, $4, null, $5) e
              left join vorta_ven.disponibilidade_produto dp
                     on dp.id_disponibilidade_venda = $1
                    and dp.sequencial_produto = e.sequencial_produto
              left join vorta_ven.disponibilidade_%1$s pa
                     on pa.id_disponibilidade_produto = dp.id_disponibilidade_produto
                    and pa.sequencial_%1$s_venda = e.parte),
        conflitos as (
            insert into vorta.conflito_cota
                (sequencial_produto, sequencial_parte, quantidade_lida, quantidade_gravada, usuario_gravacao,
                 quantidade_digitada)
            select d.sequencial_produto, d.parte, d.quantidade_lida, d.gravada,
                   pkg_cota_estoque_comercial.autor_gravacao('VORTA_VEN.DISPONIBILIDADE_%2$s', d.id_parte,
                                                             'QUANTIDADE_INICIAL'),
                   d.quantidade
              from decididas d
             where d.conflito)
        select coalesce(array_agg(d.sequencial_produto order by d.sequencial_produto, d.parte), '{}'),
               coalesce(array_agg(d.parte order by d.sequencial_produto, d.parte), '{}'),
               coalesce(array_agg(d.quantidade order by d.sequencial_produto, d.parte), '{}'),
               coalesce(array_agg(coalesce(v.quantidade, 0) order by d.sequencial_produto, d.parte), '{}')
          from decididas d
          left join pkg_disponibilidade_produto.vendas_carteira($6, $7, %3$L, $2) v
                 on v.sequencial_produto = d.sequencial_produto
                and v.parte = d.parte
         where not d.conflito$q$, v_parte, upper(v_parte), p_tipo)
        into v_produtos, v_partes, v_quantidades, v_vendidos
        using p_id_disponibilidade_venda, p_produtos, p_partes, p_quantidades, p_quantidades_lidas,
              p_codigo_empresa, p_data_cota::date;
    if cardinality(v_produtos) = 0 then
        return;
    end if;

    -- The product rows missing, with quota 0. A writer that did not take the day may have
    -- created one meanwhile: the statements after this one read it.
    insert into vorta_ven.disponibilidade_produto
        (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,
         quantidade_venda, peso_venda)
    select nextval('vorta_ven.sq_disponibilidade_produto'), p_id_disponibilidade_venda, n.sequencial_produto,
           0, 0, 0, 0
      from (select distinct e.sequencial_produto
              from unnest(v_produtos) e(sequencial_produto)
             where not exists (select 1
                                 from vorta_ven.disponibilidade_produto dp
                                where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
                                  and dp.sequencial_produto = e.sequencial_produto)) n
     order by n.sequencial_produto
    on conflict (id_disponibilidade_venda, sequencial_produto) do nothing;

    execute format($q$
        update vorta_ven.disponibilidade_%1$s pa
           set quantidade_inicial = e.quantidade, vendido = e.vendido
          from unnest($2, $3, $4, $5) e(sequencial_produto, parte, quantidade, vendido)
          join vorta_ven.disponibilidade_produto dp
            on dp.id_disponibilidade_venda = $1
           and dp.sequencial_produto = e.sequencial_produto
         where pa.id_disponibilidade_produto = dp.id_disponibilidade_produto
           and pa.sequencial_%1$s_venda = e.parte$q$, v_parte)
        using p_id_disponibilidade_venda, v_produtos, v_partes, v_quantidades, v_vendidos;
    execute format($q$
        insert into vorta_ven.disponibilidade_%1$s
            (id_disponibilidade_%1$s, id_disponibilidade_produto, sequencial_%1$s_venda, quantidade_inicial,
             quantidade_realocada, vendido)
        select nextval('vorta_ven.sq_disponibilidade_%1$s'), dp.id_disponibilidade_produto, e.parte, e.quantidade,
               0, e.vendido
          from unnest($2, $3, $4, $5) with ordinality e(sequencial_produto, parte, quantidade, vendido, posicao)
          join vorta_ven.disponibilidade_produto dp
            on dp.id_disponibilidade_venda = $1
           and dp.sequencial_produto = e.sequencial_produto
         where not exists (select 1
                             from vorta_ven.disponibilidade_%1$s pa
                            where pa.id_disponibilidade_produto = dp.id_disponibilidade_produto
                              and pa.sequencial_%1$s_venda = e.parte)
         order by e.posicao$q$, v_parte)
        using p_id_disponibilidade_venda, v_produtos, v_partes, v_quantidades, v_vendidos;
end
$$;

-- The clear-out of the breakdown rebuild before a region import: every unlisted product row
-- of the day (any line) is deleted, and its region and sector rows with it (they cascade).
-- Sold and listed products keep their rows. A login clears only what it sees: a product row
-- with a region or sector row of a region or sector the login does not see (the regions of
-- pkg_cota_estoque_comercial.regioes_visiveis in the day's company, the sectors of those
-- regions) loses only its visible parts and stays, holding the others' quotas; the rights
-- triggers would refuse deleting it whole. A superuser session clears everything. The rebuild
-- is a change of the day's quotas: without the right to change it fails as a write would.
create procedure pkg_cota_estoque_comercial.exclui_regiao(p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_superusuario constant boolean := current_setting('is_superuser') = 'on';
    v_regioes      numeric[];
    v_setores      numeric[];
    v_ids          numeric[];
    v_parciais     numeric[] := '{}';
begin
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    v_ids := array(select n.id_disponibilidade_produto
                     from pkg_cota_estoque_comercial.nao_listados(p_id_disponibilidade_venda, 0) n);
    if cardinality(v_ids) = 0 then
        return;
    end if;
    if not v_superusuario then
        if pkg_vorta.get_no_update() = 1 then
            raise exception using errcode = 'insufficient_privilege',
                message = 'VORTA-20012: Sem permissão para alterar cotas.';
        end if;
        select coalesce(array_agg(distinct r.sequencial_regiao_venda), '{}'),
               coalesce(array_agg(distinct r.sequencial_setor_venda), '{}')
          into v_regioes, v_setores
          from pkg_cota_estoque_comercial.regioes_visiveis() r
         where r.codigo_empresa = (select dv.codigo_empresa
                                     from vorta_ven.disponibilidade_venda dv
                                    where dv.id_disponibilidade_venda = p_id_disponibilidade_venda);
        v_parciais := array(select dr.id_disponibilidade_produto
                              from vorta_ven.disponibilidade_regiao dr
                             where dr.id_disponibilidade_produto in (select unnest(v_ids))
                               and dr.sequencial_regiao_venda <> all (v_regioes)
                            union
                            select ds.id_disponibilidade_produto
                              from vorta_ven.disponibilidade_setor ds
                             where ds.id_disponibilidade_produto in (select unnest(v_ids))
                               and ds.sequencial_setor_venda <> all (v_setores));
    end if;
    if cardinality(v_parciais) > 0 then
        delete from vorta_ven.disponibilidade_regiao
         where id_disponibilidade_produto in (select unnest(v_parciais))
           and sequencial_regiao_venda = any (v_regioes);
        delete from vorta_ven.disponibilidade_setor
         where id_disponibilidade_produto in (select unnest(v_parciais))
           and sequencial_setor_venda = any (v_setores);
    end if;
    delete from vorta_ven.disponibilidade_produto
     where id_disponibilidade_produto in (select unnest(v_ids))
       and id_disponibilidade_produto not in (select unnest(v_parciais));
end
$$;

-- The clear-out before a sector import removes exactly what the region one removes.
create procedure pkg_cota_estoque_comercial.exclui_setor(p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    call pkg_cota_estoque_comercial.exclui_regiao(p_id_disponibilidade_venda);
end
$$;
-- The empty-quota fill after a region import (p_tipo 'R') or a sector import ('S'). Every
-- active finished product (material situacao 'D', tipo_material 'P') with open order units on
-- the quota date in a region of the company the login may see (a sector of those regions) and
-- no region row (sector row) under its quota row of the day gets one, for the first such
-- region (sector) by key, with quota 0, reallocation 0 and those units as sold, under the
-- product's quota row (created when missing, with quota 0 and the same units as its sold
-- units). Units as pkg_disponibilidade_produto.vendas_carteira counts them, for every product
-- at once.
create procedure pkg_cota_estoque_comercial.atualiza_cota_vazia_partes(p_tipo text,
                                                                       p_codigo_empresa numeric,
                                                                       p_data_cota timestamp,
                                                                       p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_parte    constant text := case p_tipo when 'R' then 'regiao' when 'S' then 'setor' end;
    v_produtos numeric[];
    v_partes   numeric[];
    v_vendidos numeric[];
begin
    if v_parte is null then
        raise exception 'atualiza_cota_vazia_partes: tipo de parte desconhecido (%)', p_tipo;
    end if;
    call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    execute format($q$
        select coalesce(array_agg(s.sequencial_produto order by s.sequencial_produto), '{}'),
               coalesce(array_agg(s.parte order by s.sequencial_produto), '{}'),
               coalesce(array_agg(s.quantidade order by s.sequencial_produto), '{}')
          from (select distinct on (v.sequencial_produto) v.sequencial_produto, v.parte, v.quantidade
                  from pkg_disponibilidade_produto.vendas_carteira($1, $2, %2$L, null) v
                  join vorta_ven.produto pr on pr.sequencial_produto = v.sequencial_produto
                  join vorta_mat.material m on m.codigo_material = pr.codigo_material
                 where v.quantidade > 0
                   and m.situacao = 'D'
                   and m.tipo_material = 'P'
                   and v.parte in (select r.sequencial_%1$s_venda
                                     from pkg_cota_estoque_comercial.regioes_visiveis() r
                                    where r.codigo_empresa = $1)
                   and not exists (select 1
                                     from vorta_ven.disponibilidade_produto dp
                                     join vorta_ven.disponibilidade_%1$s pa
                                       on pa.id_disponibilidade_produto = dp.id_disponibilidade_produto
                                    where dp.id_disponibilidade_venda = $3
                                      and dp.sequencial_produto = v.sequencial_produto)
                 order by v.sequencial_produto, v.parte) s$q$, v_parte, p_tipo)
        into v_produtos, v_partes, v_vendidos
        using p_codigo_empresa, p_data_cota::date, p_id_disponibilidade_venda;
    if cardinality(v_produtos) = 0 then
        return;
    end if;
    insert into vorta_ven.disponibilidade_produto
        (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,
         quantidade_venda, peso_venda)
    select nextval('vorta_ven.sq_disponibilidade_produto'), p_id_disponibilidade_venda, s.sequencial_produto, 0, 0,
           s.vendido, s.vendido * coalesce(pr.peso_liquido, 0)
      from unnest(v_produtos, v_vendidos) s(sequencial_produto, vendido)
      join vorta_ven.produto pr on pr.sequencial_produto = s.sequencial_produto
     where not exists (select 1
                         from vorta_ven.disponibilidade_produto dp
                        where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
                          and dp.sequencial_produto = s.sequencial_produto)
     order by s.sequencial_produto
    on conflict (id_disponibilidade_venda, sequencial_produto) do nothing;
    execute format($q$
        insert into vorta_ven.disponibilidade_%1$s
            (id_disponibilidade_%1$s, id_disponibilidade_produto, sequencial_%1$s_venda, quantidade_inicial,
             quantidade_realocada, vendido)
        select nextval('vorta_ven.sq_disponibilidade_%1$s'), dp.id_disponibilidade_produto, s.parte, 0, 0,
               s.vendido
          from unnest($2, $3, $4) s(sequencial_produto, parte, vendido)
          join vorta_ven.disponibilidade_produto dp
            on dp.id_disponibilidade_venda = $1
           and dp.sequencial_produto = s.sequencial_produto
         order by s.sequencial_produto$q$, v_parte)
        using p_id_disponibilidade_venda, v_produtos, v_partes, v_vendidos;
end
$$;
