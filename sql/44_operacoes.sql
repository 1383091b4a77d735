-- Operations: every write of quotas (a save, an import, a copy, a split, a breakdown post, a
-- period write, a carry-over, an undo) is one operation, with its kind, the login, the
-- server's time and the company, and every history row it made names it. An operation is the
-- transaction that wrote: one row per transaction, keyed by its id (pg_current_xact_id(), the
-- top-level transaction's, so the db layer's savepoints do not split it). A writer names the
-- kind of its transaction's operation (pkg_cota_estoque_comercial.marca_operacao); the history
-- triggers (45_historico.sql) find the operation of the current transaction, and create it of
-- the default kind 'gravacao' when the writer named none (plain SQL by a login, the calendar).
-- Logins hold no write grant on these tables: the routines that write them run as their
-- owner, and find the operation by the transaction alone, so no login can make its rows land
-- in another transaction's operation.
--
-- Beside the history logs, whose texts tell people what changed, each operation keeps what it
-- changed in a form an undo can write back (vorta.operacao_cota): per quota row, its quota
-- before the operation's first write of it and after its last one, and whether the row
-- existed then. Written by the same statement-level triggers, over the same transition tables.

create sequence vorta.sq_operacao;

create table vorta.operacao (
    id_operacao          numeric primary key default nextval('vorta.sq_operacao'),
    transacao            xid8 not null constraint uq_operacao_transacao unique,
    tipo                 text not null
        constraint ck_operacao_tipo check (tipo in ('gravacao', 'importacao', 'copia', 'rateio', 'plano',
                                                    'transporte', 'desfazer', 'exclusao_dia')),
    usuario              text not null,
    data                 timestamp(0) not null,
    -- The company of the quota day of the operation's first history row; null while it has none.
    codigo_empresa       numeric,
    -- For an undo, the operation it undid.
    id_operacao_desfeita numeric constraint fk_operacao_desfeita references vorta.operacao
);
create index operacao_desfeita on vorta.operacao (id_operacao_desfeita);

-- A login reads the operations of the companies it may work with, as it reads their history.
alter table vorta.operacao enable row level security;
create policy leitura on vorta.operacao for select
    using (codigo_empresa = any (array(select e.codigo_empresa from vorta.empresa_do_usuario e)));

-- What an operation changed, per quota row (tipo_linha 'P' a product row, 'R' a region row,
-- 'S' a sector row; chave its id): the quota (and for a product row the weight) before its
-- first write in the operation and after its last, and whether the row existed before and
-- after. Absent values are 0. Only rows whose quota or weight changed are kept (an insert of a
-- row at 0, or an update of sold units alone, changes no quota), and every product row
-- deleted. primeira and ultima order the writes of the operation (one step per statement), so
-- that a quota whose row was deleted and created again within the operation reads as one
-- change, from the first row's before to the last row's after. A region or sector row deleted
-- with its product row (the cascade) finds the product row gone: its day and product come
-- from the product row's record, whichever of the two triggers runs first.
create sequence vorta.sq_operacao_passo as bigint;

create table vorta.operacao_cota (
    -- No foreign key, as in the history logs (45_historico.sql): written by the same triggers
    -- with the transaction's own operation, never deleted.
    id_operacao                numeric not null,
    tipo_linha                 char(1) not null constraint ck_operacao_cota_tipo check (tipo_linha in ('P', 'R', 'S')),
    chave                      numeric not null,
    id_disponibilidade_produto numeric not null,
    id_disponibilidade_venda   numeric,
    sequencial_produto         numeric,
    parte                      numeric,
    existia                    boolean not null,
    quantidade_antes           numeric not null,
    peso_antes                 numeric not null,
    existe                     boolean not null,
    quantidade_depois          numeric not null,
    peso_depois                numeric not null,
    primeira                   bigint not null,
    ultima                     bigint not null,
    constraint pk_operacao_cota primary key (id_operacao, tipo_linha, chave)
);
create index operacao_cota_dia on vorta.operacao_cota (id_disponibilidade_venda, id_operacao);

-- The operation of the current transaction, created of the default kind when the transaction
-- has none yet; its company is set from the first write that knows one. Run by the history
-- triggers and marca_operacao only (as their owner).
create function vorta.operacao_corrente(p_codigo_empresa numeric, p_tipo text default null) returns numeric
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_id      numeric;
    v_empresa numeric;
begin
    select o.id_operacao, o.codigo_empresa
      into v_id, v_empresa
      from vorta.operacao o
     where o.transacao = pg_current_xact_id();
    if not found then
        insert into vorta.operacao (transacao, tipo, usuario, data, codigo_empresa)
        values (pg_current_xact_id(), coalesce(p_tipo, 'gravacao'), session_user,
                date_trunc('second', vorta.agora()), p_codigo_empresa)
        returning id_operacao into v_id;
    elsif (v_empresa is null and p_codigo_empresa is not null) or p_tipo is not null then
        update vorta.operacao
           set codigo_empresa = coalesce(codigo_empresa, p_codigo_empresa),
               tipo = coalesce(p_tipo, tipo)
         where id_operacao = v_id;
    end if;
    return v_id;
end
$$;
