-- Session state: the session key, the session-private tables, the current company, the
-- session's date style and the server's clock as the session reads it.

-- Identifies the calling backend uniquely over the cluster's life: its pid together with
-- the moment the backend started. A pid is reused by later backends, the pair never is, so
-- a new session never inherits rows an earlier one left behind. The start time is read as
-- epoch seconds so the key does not depend on the session's DateStyle or TimeZone.
-- Security definer: the backend status hides the start time from a role that is not the
-- login itself, which is the case after SET ROLE vorta_user. Parallel restricted: inside a
-- parallel worker pg_backend_pid() would name the worker.
-- Every statement on a session-private table calls this, and every row inserted into one
-- (as its key's default), so it is kept cheap: PL/pgSQL keeps its plan for the session (a SQL
-- function here would be planned again at each statement), the per-backend status readers
-- cost a fraction of the full pg_stat_get_activity row, and instead of a search_path setting
-- (saved and restored at every call) every name, operator included, is schema-qualified
-- (EXTRACT always means pg_catalog's), so the caller's search_path cannot reach into it.
create function vorta.sessao_atual() returns text
    language plpgsql stable parallel restricted security definer
as $$
begin
    return (select pg_catalog.pg_backend_pid()::pg_catalog.text
                   operator(pg_catalog.||) ':'
                   operator(pg_catalog.||) extract(epoch from pg_catalog.pg_stat_get_backend_start(b))::pg_catalog.text
              from pg_catalog.pg_stat_get_backend_idset() b
             where pg_catalog.pg_stat_get_backend_pid(b) operator(pg_catalog.=) pg_catalog.pg_backend_pid());
end
$$;

-- Session-private tables. Each is a view over a base table in vorta_sessao that carries the
-- session key: the key column defaults to the caller's session and the view shows only
-- the caller's rows, so inserts, selects, updates and deletes through the view touch
-- nothing of another session, superusers included. The views are security barriers so a
-- condition a caller adds cannot see rows before the session filter has removed them. The
-- key compares byte-wise (collate "C"): it is only ever matched for equality.

-- Parameters the host leaves for the library in its own session (name "*BDE*" + parameter,
-- value, order of the line); the library reads and deletes them.
create table vorta_sessao.vorta_session (
    sessao  text collate "C" not null default vorta.sessao_atual(),
    name    text not null,
    c_value text,
    n_value numeric
);
create index vorta_session_sessao on vorta_sessao.vorta_session (sessao, name);

create view vorta.vorta_session with (security_barrier) as
    select name, c_value, n_value
      from vorta_sessao.vorta_session
     where sessao = vorta.sessao_atual();

-- IN-lists: values grouped under a numeric key that statements read as a sub-query.
create table vorta_sessao.clausula_in (
    sessao   text collate "C" not null default vorta.sessao_atual(),
    chave    numeric not null,
    numero   numeric,
    data     timestamp(0),
    caracter text
);
create index clausula_in_sessao on vorta_sessao.clausula_in (sessao, chave, numero);

create view vorta.clausula_in with (security_barrier) as
    select chave, numero, data, caracter
      from vorta_sessao.clausula_in
     where sessao = vorta.sessao_atual();

-- Quota writes the save found changed by another session since the screen read them: the
-- routines that write quotas list them here instead of overwriting them, and the screen
-- reads and empties the list within the same transaction. sequencial_parte is the region
-- or sector of a breakdown row, null for a product row.
create table vorta_sessao.conflito_cota (
    sessao              text collate "C" not null default vorta.sessao_atual(),
    sequencial_produto  numeric not null,
    sequencial_parte    numeric,
    quantidade_lida     numeric,
    quantidade_gravada  numeric,
    usuario_gravacao    text,
    quantidade_digitada numeric
);
create index conflito_cota_sessao on vorta_sessao.conflito_cota (sessao);

create view vorta.conflito_cota with (security_barrier) as
    select sequencial_produto, sequencial_parte, quantidade_lida, quantidade_gravada, usuario_gravacao,
           quantidade_digitada
      from vorta_sessao.conflito_cota
     where sessao = vorta.sessao_atual();

-- Rows of sessions that have ended are seen by no one: each new session removes those of
-- up to p_limite ended sessions per table (the library calls this after connecting), so the
-- tables hold the rows of live sessions and of at most a few ended ones. The session keys present
-- are walked through the key indexes (one probe per distinct key, not a scan of the rows),
-- and a key is ended when no live backend has it. Security definer: the start times of
-- other logins' backends are visible to the owner only (a superuser, or a member of
-- pg_read_all_stats), and the base tables are not granted to the library's role.
create function vorta.limpa_sessoes_encerradas(p_limite integer default 100) returns integer
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_vivas    text[];
    v_tabela   regclass;
    v_chaves   text[];
    v_removidas integer := 0;
begin
    select coalesce(array_agg(pg_stat_get_backend_pid(b)::text || ':' ||
                              extract(epoch from pg_stat_get_backend_start(b))::text), '{}')
      into v_vivas
      from pg_stat_get_backend_idset() b;
    -- Every session-private table: the tables of vorta_sessao with a session key.
    for v_tabela in
        select a.attrelid::regclass
          from pg_attribute a
          join pg_class c on c.oid = a.attrelid
         where c.relnamespace = 'vorta_sessao'::regnamespace
           and c.relkind = 'r'
           and a.attname = 'sessao'
           and not a.attisdropped
         order by 1
    loop
        execute format($q$
            with recursive chaves(sessao) as (
                (select sessao from %1$s order by sessao limit 1)
                union all
                select (select t.sessao from %1$s t where t.sessao > c.sessao order by t.sessao limit 1)
                  from chaves c
                 where c.sessao is not null)
            select array(select sessao from chaves
                          where sessao is not null and sessao <> all($1)
                          limit $2)$q$, v_tabela)
            into v_chaves using v_vivas, p_limite;
        if cardinality(v_chaves) > 0 then
            execute format('delete from %s where sessao = any($1)', v_tabela) using v_chaves;
            v_removidas := v_removidas + cardinality(v_chaves);
        end if;
    end loop;
    return v_removidas;
end
$$;
grant execute on function vorta.limpa_sessoes_encerradas(integer) to vorta_user;

-- The library's role reads the session-private views and adds rows to the host's parameters
-- and the IN-lists; it removes rows through the routines below only. A delete grant on a view
-- would let a login lock it, and with it the base table every session shares (LOCK follows
-- the update and delete grants), holding up every other session's start.

-- Removes the host's parameters once read.
create procedure vorta.apaga_parametros_sessao()
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    delete from vorta_sessao.vorta_session where sessao = vorta.sessao_atual() and name like '*BDE*%';
end;

-- Empties one IN-list.
create procedure vorta.limpa_clausula_in(p_chave numeric)
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    delete from vorta_sessao.clausula_in where sessao = vorta.sessao_atual() and chave = p_chave;
end;

-- Takes the conflicts the last save listed: returns them and empties the list.
create function vorta.retira_conflitos_cota()
    returns table (sequencial_produto numeric, sequencial_parte numeric, quantidade_lida numeric,
                   quantidade_gravada numeric, usuario_gravacao text, quantidade_digitada numeric)
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    delete from vorta_sessao.conflito_cota c
     where c.sessao = vorta.sessao_atual()
    returning c.sequencial_produto, c.sequencial_parte, c.quantidade_lida, c.quantidade_gravada,
              c.usuario_gravacao, c.quantidade_digitada;
end;

grant execute on procedure vorta.apaga_parametros_sessao(), vorta.limpa_clausula_in(numeric)
    to vorta_user;
grant execute on function vorta.retira_conflitos_cota() to vorta_user;
grant select on vorta.conflito_cota to vorta_user;

-- The session's current company lives in a custom setting, so it follows the session (and
-- reverts with a rolled-back transaction like any setting). No existence check: the
-- company is whatever the caller made current.
create procedure pkg_vorta.set_empresa(p_codigo_empresa numeric)
    language sql
begin atomic
    select pg_catalog.set_config('vorta.empresa', pg_catalog.trim_scale(p_codigo_empresa)::text, false);
end;

-- The current company, null while the session never set one.
create function pkg_vorta.get_empresa() returns numeric
    language sql stable parallel restricted
begin atomic
    select nullif(pg_catalog.current_setting('vorta.empresa', true), '')::numeric;
end;

-- Date style for the session: output stays ISO, which the client parses; text input is read
-- day/month/year, so '16/12/2026' is the 16th of December (the IN-list inserts send dates
-- that way). Weeks need no setting: EXTRACT(DOW ...) always counts 0 = Sunday.
create procedure vorta.set_nls_parameters()
    language sql
begin atomic
    select pg_catalog.set_config('DateStyle', 'ISO, DMY', false);
end;

-- The server's own time zone: the cluster's TimeZone as its configuration file sets it, read
-- when the database is loaded. Every date rule and every time stored on the server is taken
-- in this zone, never in the session's: TimeZone is the login's to set (SET, PGTZ, a
-- connection option), and a session set to a far zone would otherwise see yesterday's day as
-- open, or write tomorrow's time into the history. A table, not a setting, so that no session
-- can change it; users only read it. After the cluster's zone changes, the superuser calls
-- vorta.acerta_fuso_servidor().
create table vorta.fuso_servidor (
    unico boolean primary key default true
        constraint ck_fuso_servidor_unico check (unico),
    fuso  text not null
);

-- Reads the zone from the configuration files (the last line that sets it and was applied),
-- or, without one, the zone of the calling session, which then must not have changed it.
-- Superuser only: the configuration files are not for users to read.
create procedure vorta.acerta_fuso_servidor()
    language sql
begin atomic
    insert into vorta.fuso_servidor (unico, fuso)
    select true, coalesce((select f.setting
                             from pg_catalog.pg_file_settings f
                            where f.name operator(pg_catalog.=) 'timezone'
                              and f.applied
                              and f.error is null
                            order by f.seqno desc
                            limit 1),
                          pg_catalog.current_setting('TimeZone'))
    on conflict (unico) do update set fuso = excluded.fuso;
end;

call vorta.acerta_fuso_servidor();

-- The statement's time on the server's clock, in the server's zone, as a timestamp without
-- zone (not cut to the second). SQL, with every name qualified, so that the planner takes it
-- into the statement that calls it.
create function vorta.agora() returns timestamp
    language sql stable parallel safe
    return pg_catalog.timezone((select f.fuso from vorta.fuso_servidor f), pg_catalog.statement_timestamp());

-- The server's date at the statement: the day every date rule compares with.
create function vorta.hoje() returns date
    language sql stable parallel safe
    return pg_catalog.date(vorta.agora());

-- The server's clock as the program reads it (the current date and time shown and stored by
-- the screens): the statement's time, or the instant given, cut to the whole second and never
-- rounded, so that the last half second of a day is still that day. In the server's zone
-- (vorta.fuso_servidor), whatever zone the session has, as a timestamp without zone.
create function vorta.data_servidor(p_instante timestamptz default statement_timestamp()) returns timestamp
    language sql stable parallel safe
    return pg_catalog.date_trunc('second', pg_catalog.timezone((select f.fuso from vorta.fuso_servidor f),
                                                                p_instante));
