-- Change history of the quotas, written by triggers only.
--
-- vorta.parametro_log: one row per changed quota column of a product, region or sector row.
-- quorvel$aud.log_auditoria: one row per inserted, changed or deleted product row, listing
-- the changed columns.
--
-- Users may read both logs but not write them: the trigger functions run as their owner
-- (with a fixed search path and schema-qualified names) and record session_user, the login,
-- which SET ROLE does not change. The triggers fire per row: the screens write quotas one
-- row per statement, and a row trigger's cost stays the same however many statements a
-- transaction runs (statement triggers with transition tables grew slower with every
-- statement of a long save). Key texts compare byte-wise (collate "C"): the logs are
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
    codigo_empresa   numeric          -- the company of the row's quota day
);
-- The history joins the log to quota rows by number: chave_tabela::numeric = the row's id.
create index parametro_log_chave on vorta.parametro_log (nome_tabela, (chave_tabela::numeric));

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
    codigo_empresa   numeric          -- the company of the row's quota day
);
create index log_auditoria_chave on quorvel$aud.log_auditoria (dono, tabela, chave);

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

-- Product rows: both logs.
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
-- The company is that of the row's quota day. A row deleted with its day finds the day gone
-- (the delete cascades from it) and keeps the company its earlier history recorded.
create function vorta.historico_disponibilidade_produto() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_chave   numeric := case tg_op when 'DELETE' then old.id_disponibilidade_produto
                                    else new.id_disponibilidade_produto end;
    v_empresa numeric := (select dv.codigo_empresa
                            from vorta_ven.disponibilidade_venda dv
                           where dv.id_disponibilidade_venda = case tg_op when 'DELETE' then old.id_disponibilidade_venda
                                                                          else new.id_disponibilidade_venda end);
    v_valores text;
begin
    if v_empresa is null and tg_op = 'DELETE' then
        v_empresa := (select la.codigo_empresa
                        from quorvel$aud.log_auditoria la
                       where la.dono = 'VORTA_VEN'
                         and la.tabela = 'DISPONIBILIDADE_PRODUTO'
                         and la.chave = v_chave
                         and la.codigo_empresa is not null
                       order by la.id_log_auditoria desc
                       limit 1);
    end if;
    if tg_op <> 'DELETE' then
        insert into vorta.parametro_log
            (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario, valor_anterior, valor_atual,
             codigo_empresa)
        select 'VORTA_VEN.DISPONIBILIDADE_PRODUTO', trim_scale(v_chave)::text, date_trunc('second', vorta.agora()), c.campo,
               session_user, trim_scale(c.anterior)::text, trim_scale(c.atual)::text, v_empresa
          from (values (1, 'QUANTIDADE', old.quantidade, new.quantidade),
                       (2, 'PESO', old.peso, new.peso)) c(ordem, campo, anterior, atual)
         where case when tg_op = 'INSERT' then c.atual <> 0 else c.anterior is distinct from c.atual end
         order by c.ordem;
    end if;

    v_valores := concat_ws(' ',
        vorta.segmento_auditoria('quantidade', old.quantidade, new.quantidade),
        vorta.segmento_auditoria('peso', old.peso, new.peso),
        vorta.segmento_auditoria('quantidade_venda', old.quantidade_venda, new.quantidade_venda),
        vorta.segmento_auditoria('peso_venda', old.peso_venda, new.peso_venda),
        vorta.segmento_auditoria('quantidade_campanha', old.quantidade_campanha, new.quantidade_campanha),
        vorta.segmento_auditoria('peso_campanha', old.peso_campanha, new.peso_campanha),
        vorta.segmento_auditoria('id_disponibilidade_venda', old.id_disponibilidade_venda,
                                 new.id_disponibilidade_venda),
        vorta.segmento_auditoria('sequencial_produto', old.sequencial_produto, new.sequencial_produto));
    if v_valores <> '' then
        insert into quorvel$aud.log_auditoria
            (dono, tabela, chave, data, usuario, operacao, valores1, codigo_empresa)
        values ('VORTA_VEN', 'DISPONIBILIDADE_PRODUTO', v_chave, date_trunc('second', vorta.agora()), session_user,
                case tg_op when 'INSERT' then 'I' when 'UPDATE' then 'A' else 'E' end, v_valores, v_empresa);
    end if;
    return null;
end
$$;

create trigger historico after insert or update or delete on vorta_ven.disponibilidade_produto
    for each row execute function vorta.historico_disponibilidade_produto();

-- Region and sector rows: the parameter log of their quota columns, with the rules above.
-- The two tables share their column names but for the key, whose name is the trigger's
-- argument. The company is that of the quota day of the row's product row.
create function vorta.historico_disponibilidade_parte() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    insert into vorta.parametro_log
        (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario, valor_anterior, valor_atual, codigo_empresa)
    select upper(tg_table_schema || '.' || tg_table_name), trim_scale((to_jsonb(new) ->> tg_argv[0])::numeric)::text,
           date_trunc('second', vorta.agora()), c.campo, session_user, trim_scale(c.anterior)::text, trim_scale(c.atual)::text,
           (select dv.codigo_empresa
              from vorta_ven.disponibilidade_produto dp
              join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
             where dp.id_disponibilidade_produto = new.id_disponibilidade_produto)
      from (values (1, 'QUANTIDADE_INICIAL', old.quantidade_inicial, new.quantidade_inicial),
                   (2, 'QUANTIDADE_REALOCADA', old.quantidade_realocada, new.quantidade_realocada))
           c(ordem, campo, anterior, atual)
     where case when tg_op = 'INSERT' then c.atual <> 0 else c.anterior is distinct from c.atual end
     order by c.ordem;
    return null;
end
$$;

-- The function is called only for the rows it logs something for, as the WHEN conditions
-- (tested without a call) tell: inserts with a quota column other than null and 0, updates
-- that change one. Rows written with quota 0, thousands in an empty-quota fill, and updates of
-- the sold units alone cost no call.
create trigger historico_inclusao after insert on vorta_ven.disponibilidade_regiao
    for each row when (new.quantidade_inicial <> 0 or new.quantidade_realocada <> 0)
    execute function vorta.historico_disponibilidade_parte('id_disponibilidade_regiao');
create trigger historico_alteracao after update on vorta_ven.disponibilidade_regiao
    for each row when (old.quantidade_inicial is distinct from new.quantidade_inicial
                       or old.quantidade_realocada is distinct from new.quantidade_realocada)
    execute function vorta.historico_disponibilidade_parte('id_disponibilidade_regiao');
create trigger historico_inclusao after insert on vorta_ven.disponibilidade_setor
    for each row when (new.quantidade_inicial <> 0 or new.quantidade_realocada <> 0)
    execute function vorta.historico_disponibilidade_parte('id_disponibilidade_setor');
create trigger historico_alteracao after update on vorta_ven.disponibilidade_setor
    for each row when (old.quantidade_inicial is distinct from new.quantidade_inicial
                       or old.quantidade_realocada is distinct from new.quantidade_realocada)
    execute function vorta.historico_disponibilidade_parte('id_disponibilidade_setor');
