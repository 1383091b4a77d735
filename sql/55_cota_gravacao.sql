-- Writing the quotas of the quota detail screen: the product save pass, the region and
-- sector breakdown and its rebuild before an import, and the empty-quota fill an import runs
-- last. Every multi-step write is one routine here, so the library sends it as one CALL with
-- bound parameters: one round trip, and the steps succeed or fail together.
--
-- Shared rules:
-- - The keep list is key 10 of vorta.clausula_in: the SEQUENCIAL_PRODUTO values the calling
--   session wrote there (each session sees only its own rows, so two sessions saving at
--   the same time never spare or clear each other's products). A product may be listed
--   more than once.
-- - A product row is sold when its quantidade_venda is not 0 (null counts as 0); the
--   clear-outs never touch a sold product.
-- - Sold units are the open order units as pkg_disponibilidade_produto counts them, for the
--   quota date given (the screen's date, which for a company judged by its latest day need
--   not be the day's own date); its time of day is ignored. The routines that write sold
--   units refuse a day of another company than the one given, as that package does: the
--   units would come from the wrong orders.
-- - The writing routines run as their owner (security definer, with a fixed search path and
--   schema-qualified names): row-level security sets up its read checks anew for every
--   statement, and a save runs thousands of them. The login is checked all the same: trava_dia
--   refuses a day of a company the login may not work with before anything is read, the row
--   triggers (96_direitos_linhas.sql) judge every write by session_user, the login even inside
--   these routines, and the history triggers record it.
-- - Every routine that writes a day's quotas first takes the day (trava_dia): the writes of
--   one day are serialised, so two sessions never wait on each other's rows (no deadlock),
--   and a wait for the day ends after a few seconds with a plain message, nothing written.
-- - A screen's write names the quota it read (p_quantidade_lida). When the stored quota is
--   neither that value nor the one to write, another session changed it since: the routine
--   writes nothing of that row and lists it in vorta.conflito_cota for the screen to ask
--   the user. A null
--   value read writes unconditionally (imports, a choice to keep the typed value).

create schema pkg_cota_estoque_comercial;

-- The signature of a value kept in a setting, which anyone may change: 64 bits of its md5,
-- kept as the session's current value of a sequence only the owner may set and read. A
-- setting whose signature does not match is not trusted.
create function vorta.assinatura_conferencia(p_conferida text) returns bigint
    language sql immutable parallel safe
    return ('x' || left(md5(p_conferida), 16))::bit(64)::bigint;

create sequence vorta_sessao.sq_dia_travado as bigint minvalue -9223372036854775808;

-- Takes the quota day for the rest of the transaction (a row lock on the day row, which
-- leaves its key free for the rows that refer to it), once the login may work with the
-- day's company (else VORTA-20010, as the row triggers say it); a superuser session is not
-- checked. Only the first call of a transaction waits: later ones find the day, keyed by the
-- transaction, in the transaction-local setting vorta.dia_travado, signed in
-- vorta_sessao.sq_dia_travado. The wait, and every lock wait after it in the transaction, is
-- bounded by a lock_timeout of five seconds, or of the setting vorta.espera_gravacao when the
-- session or the database sets one (e.g. '10s'). A day that does not exist is left to the
-- caller's check.
create function pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda numeric) returns void
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    espera_gravacao constant text := coalesce(nullif(current_setting('vorta.espera_gravacao', true), ''), '5s');
    v_chave         constant text := concat_ws('|', txid_current(), p_id_disponibilidade_venda);
    v_empresa       numeric;
begin
    -- Two steps: an expression's terms may run in any order, and currval fails in a session
    -- that never set the sequence.
    if current_setting('vorta.dia_travado', true) = v_chave then
        if vorta.assinatura_conferencia(v_chave) = currval('vorta_sessao.sq_dia_travado') then
            return;
        end if;
    end if;
    perform set_config('lock_timeout', espera_gravacao, true);
    begin
        select dv.codigo_empresa
          into v_empresa
          from vorta_ven.disponibilidade_venda dv
         where dv.id_disponibilidade_venda = p_id_disponibilidade_venda
           for no key update;
    exception when lock_not_available then
        raise exception using errcode = 'lock_not_available',
            message = 'Outro usuário está gravando as cotas desta data; tente novamente em instantes.';
    end;
    if not found then
        return;
    end if;
    if current_setting('is_superuser') = 'off' and vorta.permissao_empresa(v_empresa) = 0 then
        raise exception using errcode = 'insufficient_privilege',
            message = format('VORTA-20010: Sem permissão para alterar as cotas da empresa %s.',
                             trim_scale(v_empresa));
    end if;
    perform set_config('vorta.dia_travado', v_chave, true);
    perform setval('vorta_sessao.sq_dia_travado', vorta.assinatura_conferencia(v_chave));
end
$$;

-- Whether an ordinary day of the company on the date is locked, as the detail screen and the
-- rights triggers (96_direitos_linhas.sql) judge it: for a company whose tipo_validacao_cota
-- is 'D', a date before the server's date at the statement (vorta.hoje(), in the server's
-- zone whatever the session's); for any other type, once the company has a later ordinary day;
-- a company without parameters has no locked day. Campaign days are not judged here: their
-- quotas stay by being campaign days. Reads as its caller: a login judges only the days it sees.
create function vorta.data_bloqueada(p_codigo_empresa numeric, p_data date) returns boolean
    language sql stable
begin atomic
    select coalesce((select case
                                when p.tipo_validacao_cota = 'D' then p_data < vorta.hoje()
                                else exists (select 1
                                               from vorta_ven.disponibilidade_venda posterior
                                              where posterior.codigo_empresa = p_codigo_empresa
                                                and posterior.data > p_data
                                                and posterior.id_campanha_fifo is null)
                            end
                       from vorta_ven.parametros p
                      where p.codigo_empresa = p_codigo_empresa), false);
end;

-- The detail screen's lock test of a quota day: true when the day is an ordinary day locked as
-- above, false when it is open or a campaign day (read-only as such), null when the login does
-- not see it. The screen calls this instead of comparing dates itself, so that the session's
-- time zone cannot open yesterday's day.
create function pkg_cota_estoque_comercial.dia_bloqueado(p_id_disponibilidade_venda numeric) returns boolean
    language sql stable
begin atomic
    select dv.id_campanha_fifo is null and vorta.data_bloqueada(dv.codigo_empresa, dv.data)
      from vorta_ven.disponibilidade_venda dv
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
end;

-- Lists a quota that another session changed since the screen read it, with the login that
-- wrote the stored value last (from the parameter log).
create function pkg_cota_estoque_comercial.registra_conflito(p_tabela text,
                                                             p_chave numeric,
                                                             p_campo text,
                                                             p_sequencial_produto numeric,
                                                             p_sequencial_parte numeric,
                                                             p_quantidade_lida numeric,
                                                             p_quantidade_gravada numeric,
                                                             p_quantidade_digitada numeric)
    returns void
    language sql
begin atomic
    insert into vorta.conflito_cota
        (sequencial_produto, sequencial_parte, quantidade_lida, quantidade_gravada, usuario_gravacao,
         quantidade_digitada)
    values (p_sequencial_produto, p_sequencial_parte, p_quantidade_lida, p_quantidade_gravada,
            (select pl.usuario
               from vorta.parametro_log pl
              where pl.nome_tabela = p_tabela
                and pl.chave_tabela::numeric = p_chave
                and pl.nome_campo = p_campo
              order by pl.id_parametro_log desc
              limit 1),
            p_quantidade_digitada);
end;

-- The sales regions the login may work with: those of its employee row (funcionario.username
-- = session_user, the login even after SET ROLE), every region when the employee's
-- visualizar_pedidos is not 0, only the assigned ones (regiao_usuario) when it is 0. A login
-- without an employee row or without any assigned region sees none. Regions of every
-- company; callers filter by codigo_empresa, and take the sectors of the visible regions.
create function pkg_cota_estoque_comercial.regioes_visiveis()
    returns table (sequencial_regiao_venda numeric, codigo_empresa numeric, sequencial_setor_venda numeric)
    language sql stable
begin atomic
    select distinct rv.sequencial_regiao_venda, rv.codigo_empresa, rv.sequencial_setor_venda
      from vorta_fin.regiao_venda rv, vorta_fin.regiao_usuario ru, vorta_rh.funcionario f
     where ru.usuario = f.username
       and f.username = session_user
       and rv.sequencial_regiao_venda = case f.visualizar_pedidos when 0 then ru.sequencial_regiao_venda
                                        else rv.sequencial_regiao_venda end;
end;

-- The product rows of a quota day that a clear-out may touch: unsold, not on the caller's
-- keep list, and of the given product line (0 = every line; null matches no line). The keep
-- list is read once, as a hashed set; its null members are left out, since a null in a
-- NOT IN list would spare every product.
create function pkg_cota_estoque_comercial.nao_listados(p_id_disponibilidade_venda numeric,
                                                        p_sequencial_linha numeric)
    returns table (id_disponibilidade_produto numeric)
    language sql stable
begin atomic
    select dp.id_disponibilidade_produto
      from vorta_ven.disponibilidade_produto dp
      join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
     where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
       and coalesce(dp.quantidade_venda, 0) = 0
       and (p_sequencial_linha = 0 or pr.sequencial_linha = p_sequencial_linha)
       and dp.sequencial_produto not in (select c.numero
                                           from vorta.clausula_in c
                                          where c.chave = 10
                                            and c.numero is not null);
end;

-- The id of the product's quota row on the day. A missing row is created with quota 0 and
-- the sold units given (their weight from the net weight, none counting as 0); an existing
-- row is returned as it is.
create function pkg_cota_estoque_comercial.produto_do_dia(p_id_disponibilidade_venda numeric,
                                                          p_sequencial_produto numeric,
                                                          p_quantidade_venda numeric)
    returns numeric
    language plpgsql
as $$
declare
    v_id numeric;
begin
    select dp.id_disponibilidade_produto
      into v_id
      from vorta_ven.disponibilidade_produto dp
     where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
       and dp.sequencial_produto = p_sequencial_produto;
    if not found then
        insert into vorta_ven.disponibilidade_produto
            (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,
             quantidade_venda, peso_venda)
        values (nextval('vorta_ven.sq_disponibilidade_produto'), p_id_disponibilidade_venda, p_sequencial_produto,
                0, 0, p_quantidade_venda,
                p_quantidade_venda * coalesce((select pr.peso_liquido
                                                 from vorta_ven.produto pr
                                                where pr.sequencial_produto = p_sequencial_produto), 0))
        on conflict (id_disponibilidade_venda, sequencial_produto) do nothing
        returning id_disponibilidade_produto into v_id;
        -- A writer that did not take the day may have created the row meanwhile.
        if v_id is null then
            select dp.id_disponibilidade_produto
              into v_id
              from vorta_ven.disponibilidade_produto dp
             where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
               and dp.sequencial_produto = p_sequencial_produto;
        end if;
    end if;
    return v_id;
end
$$;

-- Clears one product quota of the save pass: the product the user emptied (or set to 0
-- while only positive quotas are saved) gets quota and weight 0, and its region and sector
-- rows quota, reallocation and sold 0. A sold product keeps everything; a quota stored
-- since the screen read p_quantidade_lida is another session's and is listed, not cleared.
-- Rows already at 0 are left alone, so the history records real changes only.
-- On a day split over regions or sectors the stored quota is the sum of the parts and the
-- screen shows that sum, so the test compares like with like; clearing the parts brings the
-- product row to 0 by itself (57_totais_partes.sql), and the product row's own write below
-- then finds nothing to change.
create procedure pkg_cota_estoque_comercial.zera_produto(p_id_disponibilidade_venda numeric,
                                                         p_sequencial_produto numeric,
                                                         p_quantidade_lida numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_id         numeric;
    v_quantidade numeric;
    v_vendido    numeric;
begin
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    select dp.id_disponibilidade_produto, coalesce(dp.quantidade, 0), coalesce(dp.quantidade_venda, 0)
      into v_id, v_quantidade, v_vendido
      from vorta_ven.disponibilidade_produto dp
     where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
       and dp.sequencial_produto = p_sequencial_produto;
    if v_id is null or v_vendido <> 0 then
        return;
    end if;
    if v_quantidade not in (coalesce(p_quantidade_lida, 0), 0) then
        perform pkg_cota_estoque_comercial.registra_conflito('VORTA_VEN.DISPONIBILIDADE_PRODUTO', v_id,
                                                            'QUANTIDADE', p_sequencial_produto, null,
                                                            p_quantidade_lida, v_quantidade, 0);
        return;
    end if;
    update vorta_ven.disponibilidade_regiao
       set quantidade_inicial = 0, quantidade_realocada = 0, vendido = 0
     where id_disponibilidade_produto = v_id
       and (quantidade_inicial, quantidade_realocada, vendido) is distinct from (0, 0, 0);
    update vorta_ven.disponibilidade_setor
       set quantidade_inicial = 0, quantidade_realocada = 0, vendido = 0
     where id_disponibilidade_produto = v_id
       and (quantidade_inicial, quantidade_realocada, vendido) is distinct from (0, 0, 0);
    update vorta_ven.disponibilidade_produto
       set quantidade = 0, peso = 0
     where id_disponibilidade_produto = v_id
       and (quantidade, peso) is distinct from (0, 0);
end
$$;

-- Writes one product quota of the save pass: the day's row of the product takes the quota
-- and weight given (created when missing, with no sold or campaign units), then its sold
-- units and weight, and the sold units of its region and sector rows, are brought up to date
-- with the open orders of the company on the quota date. With the quota the screen read
-- (p_quantidade_lida), a quota the user left as read is not written (the row is still
-- created when missing, with quota 0, and its sold units updated), and one changed by
-- another session since is listed as a conflict and not written.
-- On a day split over regions or sectors the product's quota and weight are the sum of its
-- parts, which the server keeps (57_totais_partes.sql): the quota given is neither written
-- nor compared, since the screen shows that sum and has nothing typed of its own; the row is
-- created when missing and its sold units are updated as above.
create procedure pkg_cota_estoque_comercial.atualiza_produto(p_id_disponibilidade_venda numeric,
                                                             p_sequencial_produto numeric,
                                                             p_quantidade numeric,
                                                             p_peso numeric,
                                                             p_codigo_empresa numeric,
                                                             p_data_cota timestamp,
                                                             p_quantidade_lida numeric default null)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_grava        boolean := true;
    v_id           numeric;
    v_quantidade   numeric;
    v_peso         numeric;
    v_vendido      numeric := 0;
    v_peso_vendido numeric := 0;
    v_peso_liquido numeric;
    v_empresa      numeric;
    v_soma_partes  boolean;
begin
    -- The day first: what is read below is then no other session's work in progress.
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    -- The day, whether its quotas are the sums of parts, the product's row on it and its net
    -- weight in one read.
    select dv.codigo_empresa, dv.id_campanha_fifo is null and p.cota_estoque_segmentar in ('R', 'S'),
           dp.id_disponibilidade_produto, dp.quantidade, dp.peso, dp.quantidade_venda,
           dp.peso_venda, (select pr.peso_liquido from vorta_ven.produto pr
                            where pr.sequencial_produto = p_sequencial_produto)
      into v_empresa, v_soma_partes, v_id, v_quantidade, v_peso, v_vendido, v_peso_vendido, v_peso_liquido
      from vorta_ven.disponibilidade_venda dv
      left join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
      left join vorta_ven.disponibilidade_produto dp
             on dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
            and dp.sequencial_produto = p_sequencial_produto
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found or v_empresa is distinct from p_codigo_empresa then
        call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    end if;
    if v_soma_partes then
        v_grava := false;
    elsif p_quantidade_lida is not null then
        if coalesce(p_quantidade, 0) = coalesce(p_quantidade_lida, 0) then
            v_grava := false;
        elsif coalesce(v_quantidade, 0) not in (coalesce(p_quantidade_lida, 0), coalesce(p_quantidade, 0)) then
            v_grava := false;
            perform pkg_cota_estoque_comercial.registra_conflito('VORTA_VEN.DISPONIBILIDADE_PRODUTO', v_id,
                                                                'QUANTIDADE', p_sequencial_produto, null,
                                                                p_quantidade_lida, coalesce(v_quantidade, 0),
                                                                p_quantidade);
        end if;
    end if;
    if v_id is null then
        insert into vorta_ven.disponibilidade_produto
            (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,
             quantidade_venda, peso_venda, quantidade_campanha, peso_campanha)
        values (nextval('vorta_ven.sq_disponibilidade_produto'), p_id_disponibilidade_venda, p_sequencial_produto,
                case when v_grava then p_quantidade else 0 end, case when v_grava then p_peso else 0 end, 0, 0, 0, 0)
        returning id_disponibilidade_produto, 0, 0 into v_id, v_vendido, v_peso_vendido;
    elsif v_grava and (v_quantidade is distinct from p_quantidade or v_peso is distinct from p_peso) then
        -- A quota already as given is not written again: a save writes every product of
        -- the day, and most are unchanged.
        update vorta_ven.disponibilidade_produto
           set quantidade = p_quantidade, peso = p_peso
         where id_disponibilidade_produto = v_id;
    end if;
    perform pkg_disponibilidade_produto.atualiza_vendido_linha(
        p_codigo_empresa, p_data_cota::date, p_sequencial_produto, 0, 0, v_id, v_vendido, v_peso_vendido,
        v_peso_liquido);
end
$$;

-- Writes one region quota of a product on a day (a breakdown grid post, the rebuild before
-- a region import, the import itself). Afterwards the day has a quota row for the product
-- (created with quota and weight 0 when missing; its totals are then the sum of its region
-- rows on a day split over regions, which the server keeps (57_totais_partes.sql), and stay
-- as they were on any other day) and, under it, one row for the region whose quantidade_inicial
-- is the quantity given, whatever it is, and whose vendido is the product's open order units
-- in that region on the quota date; the region row is created when missing, with
-- reallocation 0.
-- An import calls this once per workbook cell, so the day's company, the product's row and
-- the region's row come in one read, and the day is checked (confere_dia, a nested CALL)
-- only when that read finds it wrong.
create procedure pkg_cota_estoque_comercial.atualiza_regiao(p_id_disponibilidade_venda numeric,
                                                            p_sequencial_produto numeric,
                                                            p_sequencial_regiao_venda numeric,
                                                            p_quantidade numeric,
                                                            p_codigo_empresa numeric,
                                                            p_data_cota timestamp,
                                                            p_quantidade_lida numeric default null)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_empresa    numeric;
    v_id_produto numeric;
    v_id_regiao  numeric;
    v_gravada    numeric;
    v_vendido    numeric;
begin
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    select dv.codigo_empresa, dp.id_disponibilidade_produto, dr.id_disponibilidade_regiao,
           coalesce(dr.quantidade_inicial, 0)
      into v_empresa, v_id_produto, v_id_regiao, v_gravada
      from vorta_ven.disponibilidade_venda dv
      left join vorta_ven.disponibilidade_produto dp
             on dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
            and dp.sequencial_produto = p_sequencial_produto
      left join vorta_ven.disponibilidade_regiao dr
             on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto
            and dr.sequencial_regiao_venda = p_sequencial_regiao_venda
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found or v_empresa is distinct from p_codigo_empresa then
        call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    end if;
    if p_quantidade_lida is not null
       and coalesce(v_gravada, 0) not in (coalesce(p_quantidade_lida, 0), coalesce(p_quantidade, 0)) then
        perform pkg_cota_estoque_comercial.registra_conflito('VORTA_VEN.DISPONIBILIDADE_REGIAO', v_id_regiao,
                                                            'QUANTIDADE_INICIAL', p_sequencial_produto,
                                                            p_sequencial_regiao_venda, p_quantidade_lida,
                                                            coalesce(v_gravada, 0), p_quantidade);
        return;
    end if;
    v_vendido := pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
        p_codigo_empresa, p_data_cota::date, p_sequencial_produto, p_sequencial_regiao_venda, 0);
    if v_id_produto is null then
        v_id_produto := pkg_cota_estoque_comercial.produto_do_dia(p_id_disponibilidade_venda, p_sequencial_produto, 0);
    end if;

    if v_id_regiao is not null then
        update vorta_ven.disponibilidade_regiao
           set quantidade_inicial = p_quantidade, vendido = v_vendido
         where id_disponibilidade_regiao = v_id_regiao;
    else
        insert into vorta_ven.disponibilidade_regiao
            (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda, quantidade_inicial,
             quantidade_realocada, vendido)
        values (nextval('vorta_ven.sq_disponibilidade_regiao'), v_id_produto, p_sequencial_regiao_venda, p_quantidade,
                0, v_vendido);
    end if;
end
$$;

-- The same for one sector quota: the sector row's vendido is the product's open order units
-- in the sector's regions.
create procedure pkg_cota_estoque_comercial.atualiza_setor(p_id_disponibilidade_venda numeric,
                                                           p_sequencial_produto numeric,
                                                           p_sequencial_setor_venda numeric,
                                                           p_quantidade numeric,
                                                           p_codigo_empresa numeric,
                                                           p_data_cota timestamp,
                                                           p_quantidade_lida numeric default null)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_empresa    numeric;
    v_id_produto numeric;
    v_id_setor   numeric;
    v_gravada    numeric;
    v_vendido    numeric;
begin
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    select dv.codigo_empresa, dp.id_disponibilidade_produto, ds.id_disponibilidade_setor,
           coalesce(ds.quantidade_inicial, 0)
      into v_empresa, v_id_produto, v_id_setor, v_gravada
      from vorta_ven.disponibilidade_venda dv
      left join vorta_ven.disponibilidade_produto dp
             on dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
            and dp.sequencial_produto = p_sequencial_produto
      left join vorta_ven.disponibilidade_setor ds
             on ds.id_disponibilidade_produto = dp.id_disponibilidade_produto
            and ds.sequencial_setor_venda = p_sequencial_setor_venda
     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found or v_empresa is distinct from p_codigo_empresa then
        call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    end if;
    if p_quantidade_lida is not null
       and coalesce(v_gravada, 0) not in (coalesce(p_quantidade_lida, 0), coalesce(p_quantidade, 0)) then
        perform pkg_cota_estoque_comercial.registra_conflito('VORTA_VEN.DISPONIBILIDADE_SETOR', v_id_setor,
                                                            'QUANTIDADE_INICIAL', p_sequencial_produto,
                                                            p_sequencial_setor_venda, p_quantidade_lida,
                                                            coalesce(v_gravada, 0), p_quantidade);
        return;
    end if;
    v_vendido := pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
        p_codigo_empresa, p_data_cota::date, p_sequencial_produto, 0, p_sequencial_setor_venda);
    if v_id_produto is null then
        v_id_produto := pkg_cota_estoque_comercial.produto_do_dia(p_id_disponibilidade_venda, p_sequencial_produto, 0);
    end if;

    if v_id_setor is not null then
        update vorta_ven.disponibilidade_setor
           set quantidade_inicial = p_quantidade, vendido = v_vendido
         where id_disponibilidade_setor = v_id_setor;
    else
        insert into vorta_ven.disponibilidade_setor
            (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_setor_venda, quantidade_inicial,
             quantidade_realocada, vendido)
        values (nextval('vorta_ven.sq_disponibilidade_setor'), v_id_produto, p_sequencial_setor_venda, p_quantidade,
                0, v_vendido);
    end if;
end
$$;

-- The clear-out of the breakdown rebuild before a region import: every unlisted product row
-- of the day (any line) is deleted, and its region and sector rows with it (they cascade).
-- Sold and listed products keep their rows. A login clears only what it sees: a product row
-- with a region or sector row of a region or sector the login does not see (the regions of
-- pkg_cota_estoque_comercial.regioes_visiveis in the day's company, the sectors of those
-- regions) loses only its visible parts and stays, holding the others' quotas; the rights
-- triggers would refuse deleting it whole. A superuser session clears everything. The rebuild
-- is a change of the day's quotas: without the right to change it fails as a write would.
create procedure pkg_cota_estoque_comercial.exclui_regiao(p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_superusuario constant boolean := current_setting('is_superuser') = 'on';
    v_regioes      numeric[];
    v_setores      numeric[];
    v_ids          numeric[];
    v_parciais     numeric[] := '{}';
begin
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    v_ids := array(select n.id_disponibilidade_produto
                     from pkg_cota_estoque_comercial.nao_listados(p_id_disponibilidade_venda, 0) n);
    if cardinality(v_ids) = 0 then
        return;
    end if;
    if not v_superusuario then
        if pkg_vorta.get_no_update() = 1 then
            raise exception using errcode = 'insufficient_privilege',
                message = 'VORTA-20012: Sem permissão para alterar cotas.';
        end if;
        select coalesce(array_agg(distinct r.sequencial_regiao_venda), '{}'),
               coalesce(array_agg(distinct r.sequencial_setor_venda), '{}')
          into v_regioes, v_setores
          from pkg_cota_estoque_comercial.regioes_visiveis() r
         where r.codigo_empresa = (select dv.codigo_empresa
                                     from vorta_ven.disponibilidade_venda dv
                                    where dv.id_disponibilidade_venda = p_id_disponibilidade_venda);
        v_parciais := array(select dr.id_disponibilidade_produto
                              from vorta_ven.disponibilidade_regiao dr
                             where dr.id_disponibilidade_produto = any (v_ids)
                               and dr.sequencial_regiao_venda <> all (v_regioes)
                            union
                            select ds.id_disponibilidade_produto
                              from vorta_ven.disponibilidade_setor ds
                             where ds.id_disponibilidade_produto = any (v_ids)
                               and ds.sequencial_setor_venda <> all (v_setores));
    end if;
    if cardinality(v_parciais) > 0 then
        delete from vorta_ven.disponibilidade_regiao
         where id_disponibilidade_produto = any (v_parciais)
           and sequencial_regiao_venda = any (v_regioes);
        delete from vorta_ven.disponibilidade_setor
         where id_disponibilidade_produto = any (v_parciais)
           and sequencial_setor_venda = any (v_setores);
    end if;
    delete from vorta_ven.disponibilidade_produto
     where id_disponibilidade_produto = any (v_ids)
       and id_disponibilidade_produto <> all (v_parciais);
end
$$;

-- The clear-out before a sector import removes exactly what the region one removes.
create procedure pkg_cota_estoque_comercial.exclui_setor(p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    call pkg_cota_estoque_comercial.exclui_regiao(p_id_disponibilidade_venda);
end
$$;

-- The active finished products (material situacao 'D', tipo_material 'P') with open order
-- units in a region or a sector (the other key 0) on the quota date, with those units, that
-- have no breakdown row of that kind (region rows when a region is given, sector rows when
-- a sector is) under their quota row of the day. The units are counted as
-- pkg_disponibilidade_produto.estoque_disp_pedidos_carteira counts them, for every product
-- at once: calling it once per product of the catalogue costs seconds per region.
create function pkg_cota_estoque_comercial.vendas_sem_cota(p_codigo_empresa numeric,
                                                           p_data_cota timestamp,
                                                           p_id_disponibilidade_venda numeric,
                                                           p_sequencial_regiao_venda numeric,
                                                           p_sequencial_setor_venda numeric)
    returns table (sequencial_produto numeric, vendido numeric)
    language sql stable
begin atomic
    select v.sequencial_produto, v.vendido
      from (select i.sequencial_produto, sum(i.quantidade) vendido
              from vorta_ven.pedido p
              join vorta_ven.pedido_item i on i.numero_pedido = p.numero_pedido
              join vorta_fin.regiao_venda rv on rv.sequencial_regiao_venda = p.sequencial_regiao_venda
             where p.codigo_empresa = p_codigo_empresa
               and p.data_entrega = p_data_cota::date
               and p.situacao = 'A'
               and (coalesce(p_sequencial_regiao_venda, 0) = 0 or p.sequencial_regiao_venda = p_sequencial_regiao_venda)
               and (coalesce(p_sequencial_setor_venda, 0) = 0 or rv.sequencial_setor_venda = p_sequencial_setor_venda)
             group by i.sequencial_produto) v
      join vorta_ven.produto pr on pr.sequencial_produto = v.sequencial_produto
      join vorta_mat.material m on m.codigo_material = pr.codigo_material
     where m.situacao = 'D'
       and m.tipo_material = 'P'
       and v.vendido > 0
       and not exists (select 1
                         from vorta_ven.disponibilidade_produto dp
                        where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
                          and dp.sequencial_produto = v.sequencial_produto
                          and ((p_sequencial_regiao_venda <> 0
                                and exists (select 1
                                              from vorta_ven.disponibilidade_regiao dr
                                             where dr.id_disponibilidade_produto = dp.id_disponibilidade_produto))
                               or (p_sequencial_setor_venda <> 0
                                   and exists (select 1
                                                 from vorta_ven.disponibilidade_setor ds
                                                where ds.id_disponibilidade_produto = dp.id_disponibilidade_produto))));
end;

-- The empty-quota fill after a region import. For each region of the company the login may
-- see, in the order of their keys: every active product with open order units in the region
-- on the quota date and no region row on the day gets one, with quota 0, reallocation 0 and
-- those units as sold, under the product's quota row (created when missing, with quota 0 and
-- the region's units as its sold units). Products are chosen anew for each region, so a
-- product given a row for one region is not given one for the regions after it.
create procedure pkg_cota_estoque_comercial.atualiza_cota_vazia_regiao(p_codigo_empresa numeric,
                                                                       p_data_cota timestamp,
                                                                       p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_regiao numeric;
begin
    call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    for v_regiao in
        select distinct r.sequencial_regiao_venda
          from pkg_cota_estoque_comercial.regioes_visiveis() r
         where r.codigo_empresa = p_codigo_empresa
         order by r.sequencial_regiao_venda
    loop
        -- Most products sold in a region already have their row: it is read in the statement
        -- itself, and produto_do_dia, a call per row, only creates the missing ones.
        insert into vorta_ven.disponibilidade_regiao
            (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda, quantidade_inicial,
             quantidade_realocada, vendido)
        select nextval('vorta_ven.sq_disponibilidade_regiao'),
               coalesce((select dp.id_disponibilidade_produto
                           from vorta_ven.disponibilidade_produto dp
                          where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
                            and dp.sequencial_produto = s.sequencial_produto),
                        pkg_cota_estoque_comercial.produto_do_dia(p_id_disponibilidade_venda, s.sequencial_produto,
                                                                  s.vendido)),
               v_regiao, 0, 0, s.vendido
          from pkg_cota_estoque_comercial.vendas_sem_cota(p_codigo_empresa, p_data_cota, p_id_disponibilidade_venda,
                                                          v_regiao, 0) s;
    end loop;
end
$$;

-- The same after a sector import, over the sectors of the company's regions the login may
-- see, with sector rows and the sector's units.
create procedure pkg_cota_estoque_comercial.atualiza_cota_vazia_setor(p_codigo_empresa numeric,
                                                                      p_data_cota timestamp,
                                                                      p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_setor numeric;
begin
    call pkg_disponibilidade_produto.confere_dia(p_codigo_empresa, p_id_disponibilidade_venda);
    perform pkg_cota_estoque_comercial.trava_dia(p_id_disponibilidade_venda);
    for v_setor in
        select distinct r.sequencial_setor_venda
          from pkg_cota_estoque_comercial.regioes_visiveis() r
         where r.codigo_empresa = p_codigo_empresa
         order by r.sequencial_setor_venda
    loop
        insert into vorta_ven.disponibilidade_setor
            (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_setor_venda, quantidade_inicial,
             quantidade_realocada, vendido)
        select nextval('vorta_ven.sq_disponibilidade_setor'),
               coalesce((select dp.id_disponibilidade_produto
                           from vorta_ven.disponibilidade_produto dp
                          where dp.id_disponibilidade_venda = p_id_disponibilidade_venda
                            and dp.sequencial_produto = s.sequencial_produto),
                        pkg_cota_estoque_comercial.produto_do_dia(p_id_disponibilidade_venda, s.sequencial_produto,
                                                                  s.vendido)),
               v_setor, 0, 0, s.vendido
          from pkg_cota_estoque_comercial.vendas_sem_cota(p_codigo_empresa, p_data_cota, p_id_disponibilidade_venda,
                                                          0, v_setor) s;
    end loop;
end
$$;
