-- Session state: the session key, the session-private tables, the current company and
-- the session's date style.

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
