-- Roles and schemas.
--
-- Roles belong to the whole cluster while everything else belongs to one database, and
-- several databases (demo, test template, per-test copies) share the cluster: roles are
-- created only when missing, so loading a second database never fails on them.
--
-- vorta_user holds every privilege the library needs; the library's session enables it
-- with SET ROLE. The demo logins have no password: the cluster accepts them only over
-- its private unix socket.

do $$
declare
    login text;
begin
    if not exists (select 1 from pg_catalog.pg_roles where rolname = 'vorta_user') then
        create role vorta_user nologin;
    end if;
    foreach login in array array['demo_gerente', 'demo_vendedor', 'demo_visitante'] loop
        if not exists (select 1 from pg_catalog.pg_roles where rolname = login) then
            execute format('create role %I login', login);
        end if;
        if not pg_catalog.pg_has_role(login, 'vorta_user', 'member') then
            execute format('grant vorta_user to %I', login);
        end if;
    end loop;
end
$$;

-- Business schemas.
create schema vorta;       -- shared objects of the application family
create schema vorta_ven;   -- sales: products, campaigns, orders, quotas
create schema vorta_fis;   -- companies and accounting
create schema vorta_fin;   -- sales regions and sectors
create schema vorta_mat;   -- materials
create schema vorta_rh;    -- employees
create schema quorvel$aud; -- general audit log

-- Server packages: each package is a schema holding its routines.
create schema pkg_vorta;
create schema pkg_erro;
create schema pkg_disponibilidade_produto;
create schema pkg_inconsistencia_contabil;

-- Base tables of the session-private objects. Nobody but their owner touches them
-- directly: users reach their own session's rows through the views in vorta and
-- vorta_fis and through the package routines.
create schema vorta_sessao;

-- Demo catalogue generator, for the superuser only.
create schema demo;
