-- Accounting inconsistencies.
--
-- How a routine reports them (two steps). The client runs every statement of a transaction
-- under a savepoint and rolls a failed statement back to it, so whatever a statement writes
-- before it fails is gone; and the server has no autonomous transactions to keep such rows.
-- Reporting is therefore split in two statements of the same session:
--
--   1. while the accounting work runs, each problem found is noted with
--        call pkg_inconsistencia_contabil.registra_inconsistencia(empresa, especie, descricao
--                                                                [, chave, documento]);
--      the statement completes, so the notes stay in the session's pending list;
--   2. the operation is then stopped with
--        call pkg_inconsistencia_contabil.verifica_inconsistencia();
--      which, when the session has pending notes, fails with an error whose text holds
--      CTB_ONLINE ("CTB_ONLINE: existem N inconsistências contábeis.").
--
-- On CTB_ONLINE the client's error window calls grava_inconsistencia(), which moves the
-- pending notes into vorta_fis.inconsistencia_contabilizacao, lists that table, and then
-- calls zera_inconsistencia() and deletes the table's rows with a plain DELETE.
--
-- Both the pending list and the table are private to the session (see 10_sessao.sql):
-- one user's error window never lists or deletes another user's inconsistencies.

create sequence vorta_sessao.sq_inconsistencia;

create table vorta_sessao.inconsistencia_pendente (
    sessao            text collate "C" not null default vorta.sessao_atual(),
    id_inconsistencia numeric not null default nextval('vorta_sessao.sq_inconsistencia'),
    codigo_empresa    numeric,
    data              timestamp(0) not null default statement_timestamp()::timestamp(0),
    chave             numeric,
    especie           text not null,
    documento         text,
    descricao_erro    text not null,
    usuario           text not null default session_user
);
create index inconsistencia_pendente_sessao on vorta_sessao.inconsistencia_pendente (sessao);

create table vorta_sessao.inconsistencia_contabilizacao (
    sessao            text collate "C" not null default vorta.sessao_atual(),
    id_inconsistencia numeric not null,
    codigo_empresa    numeric,
    data              timestamp(0) not null,
    chave             numeric,
    especie           text not null,
    documento         text,
    descricao_erro    text not null,
    usuario           text not null
);
create index inconsistencia_contabilizacao_sessao on vorta_sessao.inconsistencia_contabilizacao (sessao, data);

create view vorta_fis.inconsistencia_contabilizacao with (security_barrier) as
    select id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario
      from vorta_sessao.inconsistencia_contabilizacao
     where sessao = vorta.sessao_atual();

-- Notes one inconsistency in the session's pending list.
create procedure pkg_inconsistencia_contabil.registra_inconsistencia(
    p_codigo_empresa numeric, p_especie text, p_descricao_erro text,
    p_chave numeric default null, p_documento text default null)
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    insert into vorta_sessao.inconsistencia_pendente (codigo_empresa, chave, especie, documento, descricao_erro)
    values (p_codigo_empresa, p_chave, p_especie, p_documento, p_descricao_erro);
end;

-- Fails with a CTB_ONLINE error when the session has pending inconsistencies.
create procedure pkg_inconsistencia_contabil.verifica_inconsistencia()
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_pendentes bigint;
begin
    select count(*) into v_pendentes
      from vorta_sessao.inconsistencia_pendente
     where sessao = vorta.sessao_atual();
    if v_pendentes = 1 then
        raise exception 'CTB_ONLINE: existe 1 inconsistência contábil.';
    elsif v_pendentes > 1 then
        raise exception 'CTB_ONLINE: existem % inconsistências contábeis.', v_pendentes;
    end if;
end
$$;

-- Moves the session's pending inconsistencies into vorta_fis.inconsistencia_contabilizacao.
create procedure pkg_inconsistencia_contabil.grava_inconsistencia()
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    with movidas as (
        delete from vorta_sessao.inconsistencia_pendente
         where sessao = vorta.sessao_atual()
        returning id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario)
    insert into vorta_sessao.inconsistencia_contabilizacao
        (id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario)
    select id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario
      from movidas;
end;

-- Clears the session's pending inconsistencies.
create procedure pkg_inconsistencia_contabil.zera_inconsistencia()
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    delete from vorta_sessao.inconsistencia_pendente where sessao = vorta.sessao_atual();
end;
