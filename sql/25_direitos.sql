-- Rights per login. The library reads them through routines only: the tables are not
-- granted to vorta_user, and the routines run as their owner with a fixed search path.
-- The login is session_user, which stays the login after SET ROLE.

-- What a login may do in the screens. A login without a row may do nothing (deny by default).
create table vorta.direito_usuario (
    usuario      text primary key,
    pode_incluir boolean not null,
    pode_alterar boolean not null,
    pode_excluir boolean not null
);

-- The companies a login may work with.
create table vorta.empresa_usuario (
    usuario        text not null,
    codigo_empresa numeric not null
        constraint fk_empresa_usuario_empresa references vorta_fis.empresa on delete cascade,
    constraint pk_empresa_usuario primary key (usuario, codigo_empresa)
);

-- 1 when the session's login lacks the right, 0 when it has it.
create function pkg_vorta.get_no_insert() returns integer
    language sql stable security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    select coalesce((select 0 from vorta.direito_usuario where usuario = session_user and pode_incluir), 1);
end;

create function pkg_vorta.get_no_update() returns integer
    language sql stable security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    select coalesce((select 0 from vorta.direito_usuario where usuario = session_user and pode_alterar), 1);
end;

create function pkg_vorta.get_no_delete() returns integer
    language sql stable security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    select coalesce((select 0 from vorta.direito_usuario where usuario = session_user and pode_excluir), 1);
end;

-- 1 when the session's login may work with the company, else 0.
create function vorta.permissao_empresa(p_codigo_empresa numeric) returns integer
    language sql stable security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    select case
               when exists (select 1
                              from vorta.empresa_usuario
                             where usuario = session_user
                               and codigo_empresa = p_codigo_empresa) then 1
               else 0
           end;
end;

-- The companies the session's login may work with, for the row-level security of what belongs
-- to a company (quota days and rows, history logs, companies): a policy reads it into a list
-- once per statement. A view rather than a routine: it reads vorta.empresa_usuario as its
-- owner, so the policies need no right on the table, and the planner takes it into the
-- statement instead of calling a routine. A security barrier, so that a condition of the
-- caller's never sees another login's rows.
create view vorta.empresa_do_usuario with (security_barrier) as
    select codigo_empresa
      from vorta.empresa_usuario
     where usuario = session_user;
