-- Privileges. vorta_user holds everything the library needs; the demo logins are its
-- members. Routines are executable by vorta_user only (not by every login), the demo
-- generator by the superuser only. Log tables are read-only for users: the history
-- trigger writes them as its owner. Rights and error-text tables are reached through their
-- routines only, and the session-private base tables through their views.
--
-- Of the business tables the library writes the quota tables only (the calendar's day rows,
-- product, region and sector rows), and only through routines (55_cota_gravacao.sql,
-- 56_calendario.sql): a login holds no write grant on them, so it cannot take a lock on them
-- that would hold up other users' reads. Which of their rows a login may read, and write
-- through the routines, is decided row by row (96_direitos_linhas.sql). Everything
-- else it only reads: rights, employees and their regions, regions and sectors, companies and
-- their parameters, products, lines, materials, orders and campaigns change outside it.

grant usage on schema vorta, vorta_ven, vorta_fis, vorta_fin, vorta_mat, vorta_rh, quorvel$aud,
    pkg_vorta, pkg_erro, pkg_disponibilidade_produto, pkg_inconsistencia_contabil, pkg_cota_estoque_comercial
    to vorta_user;

-- Business tables.
grant select on all tables in schema vorta_ven, vorta_fin, vorta_mat, vorta_rh to vorta_user;
grant select on vorta_fis.empresa, vorta.empresa_do_usuario to vorta_user;
grant usage, select on sequence vorta_ven.sq_disponibilidade_venda, vorta_ven.sq_disponibilidade_produto,
    vorta_ven.sq_disponibilidade_regiao, vorta_ven.sq_disponibilidade_setor
    to vorta_user;

-- Session-private views: the host and the library add to the session parameters and the
-- IN-lists, and read them and the accounting inconsistencies (filled by their package); rows
-- are removed through routines (10_sessao.sql, 70_inconsistencia_contabil.sql).
grant select, insert on vorta.vorta_session, vorta.clausula_in to vorta_user;
grant select on vorta_fis.inconsistencia_contabilizacao to vorta_user;

-- Logs, and the operations that wrote them (what each changed is read through its routines).
grant select on vorta.parametro_log, quorvel$aud.log_auditoria, vorta.operacao to vorta_user;

-- Routines.
revoke execute on all routines in schema vorta, pkg_vorta, pkg_erro, pkg_disponibilidade_produto,
    pkg_inconsistencia_contabil, pkg_cota_estoque_comercial, demo
    from public;
grant execute on all routines in schema pkg_vorta, pkg_erro, pkg_disponibilidade_produto,
    pkg_inconsistencia_contabil, pkg_cota_estoque_comercial
    to vorta_user;
-- sessao_atual is the session views' filter and key default, evaluated as the caller;
-- data_servidor is the program's clock, agora and hoje the server's time and date that the
-- history, the accounting notes and the date rules take (in the server's zone, read from
-- vorta.fuso_servidor), data_bloqueada the lock rule of a day.
grant execute on function vorta.sessao_atual(), vorta.permissao_empresa(numeric),
    vorta.data_servidor(timestamptz), vorta.agora(), vorta.hoje(), vorta.data_bloqueada(numeric, date)
    to vorta_user;
grant select on vorta.fuso_servidor to vorta_user;
grant execute on procedure vorta.set_nls_parameters() to vorta_user;
