-- Change history of the quotas, written by triggers only.
--
-- vorta.parametro_log: one row per changed quota column of a product, region or sector row.
-- quorvel$aud.log_auditoria: one row per inserted, changed or deleted product row, listing
-- the changed columns.
--
-- Users may read both logs but not write them: the trigger functions run as their owner
-- (with a fixed search path and schema-qualified names) and record session_user, the login,
-- which SET ROLE does not change. The triggers fire once per statement and write each log
-- with one statement over the rows written (transition tables): a save, an import or a copy
-- writes its rows in a few statements. Key texts compare byte-wise (collate "C"): the logs are
-- searched by equality only, and byte comparison keeps their indexes cheap to maintain.
-- Times are the server's (vorta.agora(), in the server's zone whatever the session's), cut to
-- the second.
--
-- Each log row carries the company of the quota day its row belongs to, and a login reads
-- only the rows of the companies it may work with (vorta.empresa_do_usuario); the owner, who
-- writes them, reads everything.

create sequence vorta.sq_parametro_log;

create table vorta.parametro_log (
    id_parametro_log numeric primary key default nextval('vorta.sq_parametro_log'),
    nome_tabela      text collate "C" not null, -- schema and table in upper case: 'VORTA_VEN.DISPONIBILIDADE_PRODUTO'
    chave_tabela     text collate "C" not null, -- the changed row's id, as text
    data_alteracao   timestamp(0) not null,
    nome_campo       text not null,   -- the column in upper case: 'QUANTIDADE'
    usuario          text not null,
    valor_anterior   text,            -- null when the row was inserted
    valor_atual      text,
    codigo_empresa   numeric,         -- the company of the row's quota day
    id_operacao      numeric          -- the operation that wrote it (44_operacoes.sql), see below
);
-- The history joins the log to quota rows by number: chave_tabela::numeric = the row's id,
-- and names the table. The number comes first: the rows a write creates have the newest ids,
-- so their entries land on the index's last page, which PostgreSQL appends to without a search
-- down the tree; with the table's name first, a product row's entry would be searched for among
-- the region and sector rows' names that sort after it, at half the cost of the log's insert.
create index parametro_log_chave on vorta.parametro_log ((chave_tabela::numeric), nome_tabela);

create sequence quorvel$aud.sq_log_auditoria;

create table quorvel$aud.log_auditoria (
    id_log_auditoria numeric primary key default nextval('quorvel$aud.sq_log_auditoria'),
    dono             text collate "C" not null, -- owner schema in upper case: 'VORTA_VEN'
    tabela           text collate "C" not null, -- table in upper case: 'DISPONIBILIDADE_PRODUTO'
    chave            numeric not null,
    data             timestamp(0) not null,
    usuario          text not null,
    operacao         char(1) not null
        constraint ck_log_auditoria_operacao check (operacao in ('I', 'A', 'E')), -- insert, change, delete
    valores1         text not null,
    codigo_empresa   numeric,         -- the company of the row's quota day
    id_operacao      numeric          -- the operation that wrote it (44_operacoes.sql), see below
);
-- id_operacao is no foreign key, in either log: only the history triggers write these rows, as
-- their owner, with the id vorta.operacao_corrente has just found or created in the same
-- transaction, and operations are never deleted. A foreign key would look the operation up
-- once per log row, which cost as much as the log rows themselves on a day's insert.
create index log_auditoria_chave on quorvel$aud.log_auditoria (dono, tabela, chave);
create index parametro_log_operacao on vorta.parametro_log (id_operacao);
create index log_auditoria_operacao on quorvel$aud.log_auditoria (id_operacao);

alter table vorta.parametro_log enable row level security;
create policy leitura on vorta.parametro_log for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));
alter table quorvel$aud.log_auditoria enable row level security;
create policy leitura on quorvel$aud.log_auditoria for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

-- One "#campo: anterior » atual" segment of valores1, null when the value did not change;
-- an absent value is written as nothing.
create function vorta.segmento_auditoria(p_campo text, p_anterior numeric, p_atual numeric) returns text
    language sql immutable parallel safe
as $$
    select case when p_anterior is distinct from p_atual
                then '#' || p_campo || ': ' || coalesce(trim_scale(p_anterior)::text, '') || ' » ' ||
                     coalesce(trim_scale(p_atual)::text, '')
           end
$$;

-- The audit text of a product row's write (valores1, described below): each listed column's
-- value before and after, null before an insert and after a delete. Inlined into the
-- statements that call it: stable, as concat_ws is, for an immutable function is inlined only
-- when all it calls is immutable.
create function vorta.valores_auditoria_produto(
    p_quantidade_antes numeric, p_quantidade numeric, p_peso_antes numeric, p_peso numeric,
    p_quantidade_venda_antes numeric, p_quantidade_venda numeric, p_peso_venda_antes numeric, p_peso_venda numeric,
    p_quantidade_campanha_antes numeric, p_quantidade_campanha numeric,
    p_peso_campanha_antes numeric, p_peso_campanha numeric,
    p_id_disponibilidade_venda_antes numeric, p_id_disponibilidade_venda numeric,
    p_sequencial_produto_antes numeric, p_sequencial_produto numeric) returns text
    language sql stable parallel safe
    return concat_ws(' ',
        vorta.segmento_auditoria('quantidade', p_quantidade_antes, p_quantidade),
        vorta.segmento_auditoria('peso', p_peso_antes, p_peso),
        vorta.segmento_auditoria('quantidade_venda', p_quantidade_venda_antes, p_quantidade_venda),
        vorta.segmento_auditoria('peso_venda', p_peso_venda_antes, p_peso_venda),
        vorta.segmento_auditoria('quantidade_campanha', p_quantidade_campanha_antes, p_quantidade_campanha),
        vorta.segmento_auditoria('peso_campanha', p_peso_campanha_antes, p_peso_campanha),
        vorta.segmento_auditoria('id_disponibilidade_venda', p_id_disponibilidade_venda_antes,
                                 p_id_disponibilidade_venda),
        vorta.segmento_auditoria('sequencial_produto', p_sequencial_produto_antes, p_sequencial_produto));

-- Product rows: both logs, written once per statement from its transition tables (novas, the
-- new rows; antigas, the old ones).
--
-- parametro_log: an update logs each quota column whose value changed, an insert each quota
-- column given a value other than null and 0, a delete nothing.
--
-- log_auditoria: one row per inserted, updated or deleted row in which a listed column
-- changed (null to a value on insert, a value to null on delete), valores1 listing the
-- changed columns joined by one blank, e.g. "#quantidade: 10 » 20 #peso: 5 » 10". The
-- history screen cuts the quantity out of this text by position: the old value must end
-- within the ten characters after "quantidade: ", and the new value is read up to the next
-- '#' or, when no '#' follows, from the first '»' of the whole text. So quantidade comes
-- first, and values stay short: numbers are written without trailing zeros, and quantities
-- stay under a hundred million units.
--
-- The plans are kept across firings, so they must suit a statement of one row as well as one
-- of twenty thousand: an update's old and new rows pair by a full join (which PostgreSQL runs
-- by hashing or merging, never row by row against each other), and a row's company is an index
-- lookup. JIT compilation would cost more than it saves.
--
-- The log rows follow the order in which the statement wrote its rows (a transition table
-- holds them in that order, and an update's old and new rows pair by their place in it), a
-- row's columns in the order above: the ids read as the rows were written.
--
-- The company is that of the row's quota day. A row deleted with its day finds the day gone
-- (the delete cascades from it) and keeps the company its earlier history recorded.
--
-- Every row logged names the operation of the transaction (vorta.operacao_corrente, created
-- with the company of the statement's first row when the transaction has none), and the
-- quota and weight changes go to the operation's record (vorta.operacao_cota) as well.
create function vorta.empresa_produto_excluido(p_id_disponibilidade_venda numeric,
                                               p_id_disponibilidade_produto numeric) returns numeric
    language sql stable
    set search_path = pg_catalog, pg_temp
begin atomic
    select coalesce((select dv.codigo_empresa
                       from vorta_ven.disponibilidade_venda dv
                      where dv.id_disponibilidade_venda = p_id_disponibilidade_venda),
                    (select la.codigo_empresa
                       from quorvel$aud.log_auditoria la
                      where la.dono = 'VORTA_VEN'
                        and la.tabela = 'DISPONIBILIDADE_PRODUTO'
                        and la.chave = p_id_disponibilidade_produto
                        and la.codigo_empresa is not null
                      order by la.id_log_auditoria desc
                      limit 1));
end;

create function vorta.historico_disponibilidade_produto() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
    set work_mem = '64MB'
as $$
declare
    v_agora    timestamp := date_trunc('second', vorta.agora());
    v_passo    bigint := nextval('vorta.sq_operacao_passo');
    v_operacao numeric;
begin
    if tg_op = 'INSERT' then
        v_operacao := vorta.operacao_corrente((select dv.codigo_empresa
                                                 from (select n.id_disponibilidade_venda from novas n limit 1) n
                                                 join vorta_ven.disponibilidade_venda dv
                                                   on dv.id_disponibilidade_venda = n.id_disponibilidade_venda));
        with escritas as (
            select row_number() over () ordem,
                   (select dv.codigo_empresa
                      from vorta_ven.disponibilidade_venda dv
                     where dv.id_disponibilidade_venda = n.id_disponibilidade_venda) empresa,
                   n.*
              from novas n),
        parametros as (
            insert into vorta.parametro_log
                (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario, valor_anterior, valor_atual,
                 codigo_empresa, id_operacao)
            select 'VORTA_VEN.DISPONIBILIDADE_PRODUTO', trim_scale(e.id_disponibilidade_produto)::text, v_agora,
                   c.campo, session_user, null, trim_scale(c.atual)::text, e.empresa, v_operacao
              from escritas e
             cross join lateral (values (1, 'QUANTIDADE', e.quantidade), (2, 'PESO', e.peso)) c(ordem, campo, atual)
             where c.atual <> 0
             order by e.ordem, c.ordem),
        imagens as (
            insert into vorta.operacao_cota
                (id_operacao, tipo_linha, chave, id_disponibilidade_produto, id_disponibilidade_venda,
                 sequencial_produto, existia, quantidade_antes, peso_antes, existe, quantidade_depois, peso_depois,
                 primeira, ultima)
            select v_operacao, 'P', e.id_disponibilidade_produto, e.id_disponibilidade_produto,
                   e.id_disponibilidade_venda, e.sequencial_produto, false, 0, 0, true, coalesce(e.quantidade, 0),
                   coalesce(e.peso, 0), v_passo, v_passo
              from escritas e
             where coalesce(e.quantidade, 0) <> 0 or coalesce(e.peso, 0) <> 0
            on conflict (id_operacao, tipo_linha, chave) do update
               set existe = true, quantidade_depois = excluded.quantidade_depois,
                   peso_depois = excluded.peso_depois, ultima = excluded.ultima)
        insert into quorvel$aud.log_auditoria
            (dono, tabela, chave, data, usuario, operacao, valores1, codigo_empresa, id_operacao)
        select 'VORTA_VEN', 'DISPONIBILIDADE_PRODUTO', e.id_disponibilidade_produto, v_agora, session_user, 'I',
               v.valores, e.empresa, v_operacao
          from escritas e
         cross join lateral (select vorta.valores_auditoria_produto(
                                        null, e.quantidade, null, e.peso, null, e.quantidade_venda, null, e.peso_venda,
                                        null, e.quantidade_campanha, null, e.peso_campanha,
                                        null, e.id_disponibilidade_venda, null, e.sequencial_produto) valores) v
         where v.valores <> ''
         order by e.ordem;
    elsif tg_op = 'UPDATE' then
        v_operacao := vorta.operacao_corrente((select dv.codigo_empresa
                                                 from (select n.id_disponibilidade_venda from novas n limit 1) n
                                                 join vorta_ven.disponibilidade_venda dv
                                                   on dv.id_disponibilidade_venda = n.id_disponibilidade_venda));
        with escritas as (
            select n.*,
                   (select dv.codigo_empresa
                      from vorta_ven.disponibilidade_venda dv
                     where dv.id_disponibilidade_venda = n.id_disponibilidade_venda) empresa,
                   a.quantidade quantidade_antes, a.peso peso_antes, a.quantidade_venda quantidade_venda_antes,
                   a.peso_venda peso_venda_antes, a.quantidade_campanha quantidade_campanha_antes,
                   a.peso_campanha peso_campanha_antes, a.id_disponibilidade_venda id_disponibilidade_venda_antes,
                   a.sequencial_produto sequencial_produto_antes
              from (select row_number() over () ordem, n.* from novas n) n
              full join (select row_number() over () ordem, a.* from antigas a) a using (ordem)),
        parametros as (
            insert into vorta.parametro_log
                (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario, valor_anterior, valor_atual,
                 codigo_empresa, id_operacao)
            select 'VORTA_VEN.DISPONIBILIDADE_PRODUTO', trim_scale(e.id_disponibilidade_produto)::text, v_agora,
                   c.campo, session_user, trim_scale(c.anterior)::text, trim_scale(c.atual)::text, e.empresa,
                   v_operacao
              from escritas e
             cross join lateral (values (1, 'QUANTIDADE', e.quantidade_antes, e.quantidade),
                                        (2, 'PESO', e.peso_antes, e.peso)) c(ordem, campo, anterior, atual)
             where c.anterior is distinct from c.atual
             order by e.ordem, c.ordem),
        imagens as (
            insert into vorta.operacao_cota
                (id_operacao, tipo_linha, chave, id_disponibilidade_produto, id_disponibilidade_venda,
                 sequencial_produto, existia, quantidade_antes, peso_antes, existe, quantidade_depois, peso_depois,
                 primeira, ultima)
            select v_operacao, 'P', e.id_disponibilidade_produto, e.id_disponibilidade_produto,
                   e.id_disponibilidade_venda, e.sequencial_produto, true, coalesce(e.quantidade_antes, 0),
                   coalesce(e.peso_antes, 0), true, coalesce(e.quantidade, 0), coalesce(e.peso, 0), v_passo, v_passo
              from escritas e
             where (coalesce(e.quantidade_antes, 0), coalesce(e.peso_antes, 0))
                   is distinct from (coalesce(e.quantidade, 0), coalesce(e.peso, 0))
            on conflict (id_operacao, tipo_linha, chave) do update
               set existe = true, quantidade_depois = excluded.quantidade_depois,
                   peso_depois = excluded.peso_depois, ultima = excluded.ultima)
        insert into quorvel$aud.log_auditoria
            (dono, tabela, chave, data, usuario, operacao, valores1, codigo_empresa, id_operacao)
        select 'VORTA_VEN', 'DISPONIBILIDADE_PRODUTO', e.id_disponibilidade_produto, v_agora, session_user, 'A',
               v.valores, e.empresa, v_operacao
          from escritas e
         cross join lateral (select vorta.valores_auditoria_produto(
                                        e.quantidade_antes, e.quantidade, e.peso_antes, e.peso,
                                        e.quantidade_venda_antes, e.quantidade_venda, e.peso_venda_antes, e.peso_venda,
                                        e.quantidade_campanha_antes, e.quantidade_campanha,
                                        e.peso_campanha_antes, e.peso_campanha,
                                        e.id_disponibilidade_venda_antes, e.id_disponibilidade_venda,
                                        e.sequencial_produto_antes, e.sequencial_produto) valores) v
         where v.valores <> ''
         order by e.ordem;
    else
        v_operacao := vorta.operacao_corrente((select vorta.empresa_produto_excluido(a.id_disponibilidade_venda,
                                                                                     a.id_disponibilidade_produto)
                                                 from antigas a
                                                limit 1));
        with excluidas as (
            select row_number() over () ordem,
                   vorta.empresa_produto_excluido(a.id_disponibilidade_venda, a.id_disponibilidade_produto) empresa,
                   a.*
              from antigas a),
        imagens as (
            insert into vorta.operacao_cota
                (id_operacao, tipo_linha, chave, id_disponibilidade_produto, id_disponibilidade_venda,
                 sequencial_produto, existia, quantidade_antes, peso_antes, existe, quantidade_depois, peso_depois,
                 primeira, ultima)
            select v_operacao, 'P', e.id_disponibilidade_produto, e.id_disponibilidade_produto,
                   e.id_disponibilidade_venda, e.sequencial_produto, true, coalesce(e.quantidade, 0),
                   coalesce(e.peso, 0), false, 0, 0, v_passo, v_passo
              from excluidas e
            on conflict (id_operacao, tipo_linha, chave) do update
               set existe = false, quantidade_depois = 0, peso_depois = 0, ultima = excluded.ultima),
        -- The region and sector rows that went with them, when their trigger ran first and found
        -- the product rows gone.
        partes as (
            update vorta.operacao_cota oc
               set id_disponibilidade_venda = e.id_disponibilidade_venda, sequencial_produto = e.sequencial_produto
              from excluidas e
             where oc.id_operacao = v_operacao
               and oc.tipo_linha in ('R', 'S')
               and oc.id_disponibilidade_venda is null
               and oc.id_disponibilidade_produto = e.id_disponibilidade_produto)
        insert into quorvel$aud.log_auditoria
            (dono, tabela, chave, data, usuario, operacao, valores1, codigo_empresa, id_operacao)
        select 'VORTA_VEN', 'DISPONIBILIDADE_PRODUTO', e.id_disponibilidade_produto, v_agora, session_user, 'E',
               v.valores, e.empresa, v_operacao
          from excluidas e
         cross join lateral (select vorta.valores_auditoria_produto(
                                        e.quantidade, null, e.peso, null, e.quantidade_venda, null, e.peso_venda, null,
                                        e.quantidade_campanha, null, e.peso_campanha, null,
                                        e.id_disponibilidade_venda, null, e.sequencial_produto, null) valores) v
         where v.valores <> ''
         order by e.ordem;
    end if;
    return null;
end
$$;

create trigger historico_inclusao after insert on vorta_ven.disponibilidade_produto
    referencing new table as novas
    for each statement execute function vorta.historico_disponibilidade_produto();
create trigger historico_alteracao after update on vorta_ven.disponibilidade_produto
    referencing old table as antigas new table as novas
    for each statement execute function vorta.historico_disponibilidade_produto();
create trigger historico_exclusao after delete on vorta_ven.disponibilidade_produto
    referencing old table as antigas
    for each statement execute function vorta.historico_disponibilidade_produto();

-- The day, product and company of a product row; no row when it does not exist.
create function vorta.dia_produto(p_id_disponibilidade_produto numeric)
    returns table (id_disponibilidade_venda numeric, sequencial_produto numeric, codigo_empresa numeric)
    language sql stable
begin atomic
    select dp.id_disponibilidade_venda, dp.sequencial_produto, dv.codigo_empresa
      from vorta_ven.disponibilidade_produto dp
      join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
     where dp.id_disponibilidade_produto = p_id_disponibilidade_produto;
end;

-- Region and sector rows: the parameter log of their quota columns, with the rules above, once
-- per statement: inserts with a quota column other than null and 0, updates that change one.
-- Rows written with quota 0, thousands in an empty-quota fill, and updates of the sold units
-- alone log nothing, nor do deletes (the product rows' audit tells those). The two tables share
-- their column names but for the key and the part's column, read through the row's jsonb form
-- (the key's name is the trigger's argument), so that one statement serves both. The company is
-- that of the quota day of the row's product row. The quota changes, deletes included, go to
-- the operation's record too, with the day and product of the row's product row (a row deleted
-- with its product row finds it gone: the product rows' trigger fills them in).
create function vorta.historico_disponibilidade_parte() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
    set work_mem = '64MB'
as $$
declare
    v_agora    timestamp := date_trunc('second', vorta.agora());
    v_tabela   text := upper(tg_table_schema || '.' || tg_table_name);
    v_tipo     char(1) := case tg_table_name when 'disponibilidade_regiao' then 'R' else 'S' end;
    v_parte    text := case tg_table_name when 'disponibilidade_regiao' then 'sequencial_regiao_venda'
                                          else 'sequencial_setor_venda' end;
    v_passo    bigint := nextval('vorta.sq_operacao_passo');
    v_operacao numeric;
begin
    if tg_op = 'INSERT' then
        v_operacao := vorta.operacao_corrente((select p.codigo_empresa
                                                 from (select n.id_disponibilidade_produto from novas n limit 1) n
                                                 cross join lateral vorta.dia_produto(n.id_disponibilidade_produto) p));
        with escritas as (
            select row_number() over () ordem, n nova, p.*
              from novas n
              left join lateral vorta.dia_produto(n.id_disponibilidade_produto) p on true),
        imagens as (
            insert into vorta.operacao_cota
                (id_operacao, tipo_linha, chave, id_disponibilidade_produto, id_disponibilidade_venda,
                 sequencial_produto, parte, existia, quantidade_antes, peso_antes, existe, quantidade_depois,
                 peso_depois, primeira, ultima)
            select v_operacao, v_tipo, (to_jsonb(e.nova) ->> tg_argv[0])::numeric, (e.nova).id_disponibilidade_produto,
                   e.id_disponibilidade_venda, e.sequencial_produto, (to_jsonb(e.nova) ->> v_parte)::numeric, false,
                   0, 0, true, coalesce((e.nova).quantidade_inicial, 0), 0, v_passo, v_passo
              from escritas e
             where coalesce((e.nova).quantidade_inicial, 0) <> 0
            on conflict (id_operacao, tipo_linha, chave) do update
               set existe = true, quantidade_depois = excluded.quantidade_depois, ultima = excluded.ultima)
        insert into vorta.parametro_log
            (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario, valor_anterior, valor_atual,
             codigo_empresa, id_operacao)
        select v_tabela, trim_scale((to_jsonb(e.nova) ->> tg_argv[0])::numeric)::text, v_agora, c.campo, session_user,
               null, trim_scale(c.atual)::text, e.codigo_empresa, v_operacao
          from escritas e
         cross join lateral (values (1, 'QUANTIDADE_INICIAL', (e.nova).quantidade_inicial),
                                    (2, 'QUANTIDADE_REALOCADA', (e.nova).quantidade_realocada)) c(ordem, campo, atual)
         where c.atual <> 0
         order by e.ordem, c.ordem;
    elsif tg_op = 'UPDATE' then
        v_operacao := vorta.operacao_corrente((select p.codigo_empresa
                                                 from (select n.id_disponibilidade_produto from novas n limit 1) n
                                                 cross join lateral vorta.dia_produto(n.id_disponibilidade_produto) p));
        with escritas as (
            select e.ordem, e.antiga, e.nova, p.*
              from (select n.ordem, a.antiga, n.nova
                      from (select row_number() over () ordem, n nova from novas n) n
                      full join (select row_number() over () ordem, a antiga from antigas a) a using (ordem)) e
              left join lateral vorta.dia_produto((e.nova).id_disponibilidade_produto) p on true),
        imagens as (
            insert into vorta.operacao_cota
                (id_operacao, tipo_linha, chave, id_disponibilidade_produto, id_disponibilidade_venda,
                 sequencial_produto, parte, existia, quantidade_antes, peso_antes, existe, quantidade_depois,
                 peso_depois, primeira, ultima)
            select v_operacao, v_tipo, (to_jsonb(e.nova) ->> tg_argv[0])::numeric, (e.nova).id_disponibilidade_produto,
                   e.id_disponibilidade_venda, e.sequencial_produto, (to_jsonb(e.nova) ->> v_parte)::numeric, true,
                   coalesce((e.antiga).quantidade_inicial, 0), 0, true, coalesce((e.nova).quantidade_inicial, 0), 0,
                   v_passo, v_passo
              from escritas e
             where coalesce((e.antiga).quantidade_inicial, 0) <> coalesce((e.nova).quantidade_inicial, 0)
            on conflict (id_operacao, tipo_linha, chave) do update
               set existe = true, quantidade_depois = excluded.quantidade_depois, ultima = excluded.ultima)
        insert into vorta.parametro_log
            (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario, valor_anterior, valor_atual,
             codigo_empresa, id_operacao)
        select v_tabela, trim_scale((to_jsonb(e.nova) ->> tg_argv[0])::numeric)::text, v_agora, c.campo, session_user,
               trim_scale(c.anterior)::text, trim_scale(c.atual)::text, e.codigo_empresa, v_operacao
          from escritas e
         cross join lateral (values (1, 'QUANTIDADE_INICIAL', (e.antiga).quantidade_inicial, (e.nova).quantidade_inicial),
                                    (2, 'QUANTIDADE_REALOCADA', (e.antiga).quantidade_realocada,
                                     (e.nova).quantidade_realocada)) c(ordem, campo, anterior, atual)
         where c.anterior is distinct from c.atual
         order by e.ordem, c.ordem;
    else
        v_operacao := vorta.operacao_corrente((select p.codigo_empresa
                                                 from (select a.id_disponibilidade_produto from antigas a limit 1) a
                                                 cross join lateral vorta.dia_produto(a.id_disponibilidade_produto) p));
        insert into vorta.operacao_cota
            (id_operacao, tipo_linha, chave, id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto,
             parte, existia, quantidade_antes, peso_antes, existe, quantidade_depois, peso_depois, primeira, ultima)
        select v_operacao, v_tipo, (to_jsonb(a) ->> tg_argv[0])::numeric, a.id_disponibilidade_produto,
               coalesce(p.id_disponibilidade_venda, pe.id_disponibilidade_venda),
               coalesce(p.sequencial_produto, pe.sequencial_produto), (to_jsonb(a) ->> v_parte)::numeric, true,
               coalesce(a.quantidade_inicial, 0), 0, false, 0, 0, v_passo, v_passo
          from antigas a
          left join lateral vorta.dia_produto(a.id_disponibilidade_produto) p on true
          -- A row deleted with its product row, after that row's trigger recorded it.
          left join vorta.operacao_cota pe
                 on pe.id_operacao = v_operacao
                and pe.tipo_linha = 'P'
                and pe.chave = a.id_disponibilidade_produto
         where coalesce(a.quantidade_inicial, 0) <> 0
        on conflict (id_operacao, tipo_linha, chave) do update
           set existe = false, quantidade_depois = 0, ultima = excluded.ultima;
    end if;
    return null;
end
$$;

create trigger historico_inclusao after insert on vorta_ven.disponibilidade_regiao
    referencing new table as novas
    for each statement execute function vorta.historico_disponibilidade_parte('id_disponibilidade_regiao');
create trigger historico_alteracao after update on vorta_ven.disponibilidade_regiao
    referencing old table as antigas new table as novas
    for each statement execute function vorta.historico_disponibilidade_parte('id_disponibilidade_regiao');
create trigger historico_exclusao after delete on vorta_ven.disponibilidade_regiao
    referencing old table as antigas
    for each statement execute function vorta.historico_disponibilidade_parte('id_disponibilidade_regiao');
create trigger historico_inclusao after insert on vorta_ven.disponibilidade_setor
    referencing new table as novas
    for each statement execute function vorta.historico_disponibilidade_parte('id_disponibilidade_setor');
create trigger historico_alteracao after update on vorta_ven.disponibilidade_setor
    referencing old table as antigas new table as novas
    for each statement execute function vorta.historico_disponibilidade_parte('id_disponibilidade_setor');
create trigger historico_exclusao after delete on vorta_ven.disponibilidade_setor
    referencing old table as antigas
    for each statement execute function vorta.historico_disponibilidade_parte('id_disponibilidade_setor');
