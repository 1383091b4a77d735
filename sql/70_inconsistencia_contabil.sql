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
--      CTB_ONLINE ("CTB_ONLINE: existem N inconsistências contábeis.") and whose detail
--      carries the pending notes as a JSON array.
--
-- When the operation ran inside a transaction, the client rolls it back before its error
-- window runs, and the notes go with it. The error itself is all that outlives the
-- rollback, so on CTB_ONLINE the error window hands the error's detail to
-- grava_inconsistencia(notas), which first writes back the notes that are no longer
-- pending (none when nothing was rolled back), then moves the pending notes into
-- vorta_fis.inconsistencia_contabilizacao; the window lists that table, and then calls
-- zera_inconsistencia(), which empties both.
--
-- Both the pending list and the table are private to the session (see 10_sessao.sql):
-- one user's error window never lists or deletes another user's inconsistencies.

create sequence vorta_sessao.sq_inconsistencia;

create table vorta_sessao.inconsistencia_pendente (
    sessao            text collate "C" not null default vorta.sessao_atual(),
    id_inconsistencia numeric not null default nextval('vorta_sessao.sq_inconsistencia'),
    codigo_empresa    numeric,
    data              timestamp(0) not null default date_trunc('second', vorta.agora()),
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
    v_notas text;
begin
    select count(*),
           json_agg(json_build_object('id_inconsistencia', id_inconsistencia, 'codigo_empresa', codigo_empresa,
                                      'data', data, 'chave', chave, 'especie', especie,
                                      'documento', documento, 'descricao_erro', descricao_erro)
                    order by id_inconsistencia)::text
      into v_pendentes, v_notas
      from vorta_sessao.inconsistencia_pendente
     where sessao = vorta.sessao_atual();
    if v_pendentes = 1 then
        raise exception 'CTB_ONLINE: existe 1 inconsistência contábil.' using detail = v_notas;
    elsif v_pendentes > 1 then
        raise exception 'CTB_ONLINE: existem % inconsistências contábeis.', v_pendentes using detail = v_notas;
    end if;
end
$$;

-- Moves the session's pending inconsistencies into vorta_fis.inconsistencia_contabilizacao.
-- p_notas: the detail of the CTB_ONLINE error (verifica_inconsistencia's JSON array); its
-- notes that are not pending any more (a rollback took them) are pending again first, those
-- still pending are not doubled. The login is the session's, whatever the text says. A
-- detail that is not a JSON array (a CTB_ONLINE error raised elsewhere) carries no notes.
create procedure pkg_inconsistencia_contabil.grava_inconsistencia(p_notas text default null)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_notas jsonb;
begin
    begin
        v_notas := p_notas::jsonb;
    exception when invalid_text_representation then
        v_notas := null;
    end;
    if jsonb_typeof(v_notas) = 'array' then
        insert into vorta_sessao.inconsistencia_pendente
            (id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro)
        select n.id_inconsistencia, n.codigo_empresa, n.data, n.chave, n.especie, n.documento, n.descricao_erro
          from jsonb_to_recordset(v_notas) as n(id_inconsistencia numeric, codigo_empresa numeric,
                                                data timestamp(0), chave numeric, especie text,
                                                documento text, descricao_erro text)
         where not exists (select 1 from vorta_sessao.inconsistencia_pendente p
                            where p.sessao = vorta.sessao_atual() and p.id_inconsistencia = n.id_inconsistencia);
    end if;
    with movidas as (
        delete from vorta_sessao.inconsistencia_pendente
         where sessao = vorta.sessao_atual()
        returning id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario)
    insert into vorta_sessao.inconsistencia_contabilizacao
        (id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario)
    select id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario
      from movidas;
end
$$;

-- Clears the session's pending inconsistencies and the listed ones.
create procedure pkg_inconsistencia_contabil.zera_inconsistencia()
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    delete from vorta_sessao.inconsistencia_pendente where sessao = vorta.sessao_atual();
    delete from vorta_sessao.inconsistencia_contabilizacao where sessao = vorta.sessao_atual();
end;
