-- Saves of a day told to the other sessions: every statement that writes quotas of a day
-- (product, region or sector rows) sends one notification on the channel
-- cota_estoque_comercial, delivered to the listening sessions when its transaction commits
-- (and never when it rolls back, nor for a statement undone by its savepoint). It carries no
-- quota value, only who wrote how many quotas of which days, as JSON:
--
--   {"login": "demo_gerente", "transacao": "1234", "hora": "14:05",
--    "dias": [{"dia": 17, "empresa": 1, "cotas": 3}]}
--
-- - login: session_user, the login also inside the security-definer routines.
-- - transacao: the writing transaction; "cotas" is the running count of the quotas the
--   transaction wrote on that day so far, so the last notification of a transaction carries
--   its whole count and a listener keeps that one (a transaction's notifications arrive
--   together and in order). The sender's backend pid comes with every notification (libpq's
--   be_pid): a session tells its own saves by it.
-- - hora: the server's time of the statement, in the server's own zone.
-- - dias: null when the statement wrote so many days that their list would not fit a
--   notification (a repair of every day): a listener then reads its day again whatever it is.
--
-- A quota counts when a statement inserts or deletes a row with a quota other than 0, or
-- changes the quota of a row (quantidade and peso of a product row, quantidade_inicial and
-- quantidade_realocada of a region or sector row). A recount of sold units, rows created with
-- quota 0 around a save, and the writes the server derives inside its own triggers (the
-- product totals of the parts, cascades) count nothing; a statement that counts nothing sends
-- nothing. The work is a count over the statement's transition tables.

-- Sends the notification of a statement's counts (day, company, quotas), keeping the
-- transaction's running count per day in the transaction-local setting vorta_aviso.cotas.
create function vorta.avisa_gravacao(p_dias numeric[], p_empresas numeric[], p_cotas bigint[]) returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_totais jsonb := coalesce(nullif(current_setting('vorta_aviso.cotas', true), ''), '{}')::jsonb;
    v_dias   jsonb;
    v_aviso  text;
begin
    if coalesce(cardinality(p_dias), 0) = 0 then
        return;
    end if;
    select jsonb_agg(jsonb_build_object('dia', c.dia, 'empresa', c.empresa,
                                         'cotas', coalesce((v_totais ->> c.dia::text)::bigint, 0) + c.cotas)
                     order by c.dia)
      into v_dias
      from unnest(p_dias, p_empresas, p_cotas) c(dia, empresa, cotas);
    select v_totais || jsonb_object_agg(d ->> 'dia', d -> 'cotas')
      into v_totais
      from jsonb_array_elements(v_dias) d;
    perform set_config('vorta_aviso.cotas', v_totais::text, true);
    v_aviso := jsonb_build_object('login', session_user, 'transacao', pg_current_xact_id()::text,
                                  'hora', to_char(vorta.agora(), 'HH24:MI'), 'dias', v_dias)::text;
    -- A notification holds less than 8000 bytes.
    if octet_length(v_aviso) >= 7900 then
        v_aviso := jsonb_build_object('login', session_user, 'transacao', pg_current_xact_id()::text,
                                      'hora', to_char(vorta.agora(), 'HH24:MI'), 'dias', null)::text;
    end if;
    perform pg_notify('cota_estoque_comercial', v_aviso);
end
$$;

-- Product rows. The transition tables are novas (new rows) and antigas (old rows).
create function vorta.aviso_gravacao_produto() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_escritas numeric[];
    v_dias     numeric[];
    v_empresas numeric[];
    v_cotas    bigint[];
begin
    -- The day of each quota written.
    if tg_op = 'INSERT' then
        v_escritas := array(select n.id_disponibilidade_venda
                              from novas n
                             where coalesce(n.quantidade, 0) <> 0 or coalesce(n.peso, 0) <> 0);
    elsif tg_op = 'DELETE' then
        v_escritas := array(select a.id_disponibilidade_venda
                              from antigas a
                             where coalesce(a.quantidade, 0) <> 0 or coalesce(a.peso, 0) <> 0);
    else
        v_escritas := array(select x.id_disponibilidade_venda
                              from (select n.id_disponibilidade_produto, n.id_disponibilidade_venda,
                                           n.quantidade, n.peso
                                      from novas n
                                    except all
                                    select a.id_disponibilidade_produto, a.id_disponibilidade_venda,
                                           a.quantidade, a.peso
                                      from antigas a) x);
    end if;
    if cardinality(v_escritas) = 0 then
        return null;
    end if;
    select array_agg(c.dia), array_agg(c.empresa), array_agg(c.cotas)
      into v_dias, v_empresas, v_cotas
      from (select dv.id_disponibilidade_venda dia, dv.codigo_empresa empresa, count(*) cotas
              from unnest(v_escritas) e(dia)
              join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = e.dia
             group by dv.id_disponibilidade_venda, dv.codigo_empresa) c;
    perform vorta.avisa_gravacao(v_dias, v_empresas, v_cotas);
    return null;
end
$$;

-- Region and sector rows (tg_argv[0]: the part's key column, which an update pairs old and
-- new rows by; the tables share their other columns).
create function vorta.aviso_gravacao_parte() returns trigger
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_produtos numeric[];
    v_dias     numeric[];
    v_empresas numeric[];
    v_cotas    bigint[];
begin
    if tg_op = 'INSERT' then
        v_produtos := array(select n.id_disponibilidade_produto
                              from novas n
                             where coalesce(n.quantidade_inicial, 0) <> 0 or coalesce(n.quantidade_realocada, 0) <> 0);
    elsif tg_op = 'DELETE' then
        v_produtos := array(select a.id_disponibilidade_produto
                              from antigas a
                             where coalesce(a.quantidade_inicial, 0) <> 0 or coalesce(a.quantidade_realocada, 0) <> 0);
    elsif tg_argv[0] = 'id_disponibilidade_regiao' then
        v_produtos := array(select x.id_disponibilidade_produto
                              from (select n.id_disponibilidade_regiao, n.id_disponibilidade_produto,
                                           n.quantidade_inicial, n.quantidade_realocada
                                      from novas n
                                    except all
                                    select a.id_disponibilidade_regiao, a.id_disponibilidade_produto,
                                           a.quantidade_inicial, a.quantidade_realocada
                                      from antigas a) x);
    else
        v_produtos := array(select x.id_disponibilidade_produto
                              from (select n.id_disponibilidade_setor, n.id_disponibilidade_produto,
                                           n.quantidade_inicial, n.quantidade_realocada
                                      from novas n
                                    except all
                                    select a.id_disponibilidade_setor, a.id_disponibilidade_produto,
                                           a.quantidade_inicial, a.quantidade_realocada
                                      from antigas a) x);
    end if;
    if cardinality(v_produtos) = 0 then
        return null;
    end if;
    select array_agg(c.dia), array_agg(c.empresa), array_agg(c.cotas)
      into v_dias, v_empresas, v_cotas
      from (select dv.id_disponibilidade_venda dia, dv.codigo_empresa empresa, count(*) cotas
              from unnest(v_produtos) p(id)
              join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_produto = p.id
              join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
             group by dv.id_disponibilidade_venda, dv.codigo_empresa) c;
    perform vorta.avisa_gravacao(v_dias, v_empresas, v_cotas);
    return null;
end
$$;

-- Only statements that no trigger runs (pg_trigger_depth() = 0): the routines' and plain
-- writes, not the totals, cascades and repairs the server derives from them.
create trigger aviso_gravacao_inclusao after insert on vorta_ven.disponibilidade_produto
    referencing new table as novas
    for each statement when (pg_trigger_depth() = 0) execute function vorta.aviso_gravacao_produto();
create trigger aviso_gravacao_alteracao after update on vorta_ven.disponibilidade_produto
    referencing old table as antigas new table as novas
    for each statement when (pg_trigger_depth() = 0) execute function vorta.aviso_gravacao_produto();
create trigger aviso_gravacao_exclusao after delete on vorta_ven.disponibilidade_produto
    referencing old table as antigas
    for each statement when (pg_trigger_depth() = 0) execute function vorta.aviso_gravacao_produto();
create trigger aviso_gravacao_inclusao after insert on vorta_ven.disponibilidade_regiao
    referencing new table as novas
    for each statement when (pg_trigger_depth() = 0)
    execute function vorta.aviso_gravacao_parte('id_disponibilidade_regiao');
create trigger aviso_gravacao_alteracao after update on vorta_ven.disponibilidade_regiao
    referencing old table as antigas new table as novas
    for each statement when (pg_trigger_depth() = 0)
    execute function vorta.aviso_gravacao_parte('id_disponibilidade_regiao');
create trigger aviso_gravacao_exclusao after delete on vorta_ven.disponibilidade_regiao
    referencing old table as antigas
    for each statement when (pg_trigger_depth() = 0)
    execute function vorta.aviso_gravacao_parte('id_disponibilidade_regiao');
create trigger aviso_gravacao_inclusao after insert on vorta_ven.disponibilidade_setor
    referencing new table as novas
    for each statement when (pg_trigger_depth() = 0)
    execute function vorta.aviso_gravacao_parte('id_disponibilidade_setor');
create trigger aviso_gravacao_alteracao after update on vorta_ven.disponibilidade_setor
    referencing old table as antigas new table as novas
    for each statement when (pg_trigger_depth() = 0)
    execute function vorta.aviso_gravacao_parte('id_disponibilidade_setor');
create trigger aviso_gravacao_exclusao after delete on vorta_ven.disponibilidade_setor
    referencing old table as antigas
    for each statement when (pg_trigger_depth() = 0)
    execute function vorta.aviso_gravacao_parte('id_disponibilidade_setor');
