-- Undoing an operation (44_operacoes.sql): every quota it changed goes back to the value it
-- had before, written through the saving routines (55_cota_gravacao.sql) as a save writes:
-- the day taken, the rights and the day's state judged by the triggers for the login, the
-- history written, the sold units recounted, and in modes 'R' and 'S' the product totals
-- summed again from their parts (57_totais_partes.sql). The undo is an operation of its own,
-- of kind 'desfazer', naming the operation it undid; it can be undone in turn.
--
-- A quota is in conflict when what is stored now is not what the operation wrote: a later
-- operation changed it. Conflicts are left as they are unless the caller includes them.
-- A quota row the operation created goes back to 0 (a save never deletes a quota row; an
-- absent quota and a quota of 0 are the same to every screen), a row it deleted comes back
-- with its quota.

-- Every quota an operation changed (vorta.alteracoes_operacao) with what it shows of it: the
-- day's date, the product's code and name, the region's or sector's name, the quota before the
-- operation, the one it wrote, the one stored now, and whether that is a conflict (neither what
-- the operation wrote nor what it found: a quota already back is none); absent quotas read 0. Read as the owner: the caller checks the login.
create function vorta.itens_operacao(p_id_operacao numeric)
    returns table (tipo_linha char(1), id_disponibilidade_venda numeric, data date, sequencial_produto numeric,
                   codigo_produto text, descricao_produto text, parte numeric, nome_parte text,
                   quantidade_antes numeric, peso_antes numeric, quantidade_escrita numeric, quantidade_atual numeric,
                   conflito boolean)
    language sql stable
    set search_path = pg_catalog, pg_temp
begin atomic
    select a.tipo_linha, a.id_disponibilidade_venda, dv.data, a.sequencial_produto, pr.codigo_produto::text,
           pr.descricao, a.parte, coalesce(rv.nome, sv.nome), a.quantidade_antes, a.peso_antes,
           a.quantidade_escrita, coalesce(atual.quantidade, 0),
           coalesce(atual.quantidade, 0) not in (a.quantidade_escrita, a.quantidade_antes)
      from vorta.alteracoes_operacao(p_id_operacao) a
      join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = a.id_disponibilidade_venda
      join vorta_ven.produto pr on pr.sequencial_produto = a.sequencial_produto
      left join vorta_fin.regiao_venda rv on a.tipo_linha = 'R' and rv.sequencial_regiao_venda = a.parte
      left join vorta_fin.setor_venda sv on a.tipo_linha = 'S' and sv.sequencial_setor_venda = a.parte
      left join vorta_ven.disponibilidade_produto dp
             on dp.id_disponibilidade_venda = a.id_disponibilidade_venda
            and dp.sequencial_produto = a.sequencial_produto
      left join lateral (select dp.quantidade
                          where a.tipo_linha = 'P'
                         union all
                         select dr.quantidade_inicial
                           from vorta_ven.disponibilidade_regiao dr
                          where a.tipo_linha = 'R'
                            and dr.id_disponibilidade_produto = dp.id_disponibilidade_produto
                            and dr.sequencial_regiao_venda = a.parte
                         union all
                         select ds.quantidade_inicial
                           from vorta_ven.disponibilidade_setor ds
                          where a.tipo_linha = 'S'
                            and ds.id_disponibilidade_produto = dp.id_disponibilidade_produto
                            and ds.sequencial_setor_venda = a.parte) atual(quantidade) on true
     order by dv.data, a.id_disponibilidade_venda, pr.codigo_produto, a.tipo_linha, coalesce(rv.nome, sv.nome);
end;

-- One quota of vorta.itens_operacao and whether the undo writes it back.
create type vorta.item_desfazer as (
    tipo_linha char(1), id_disponibilidade_venda numeric, data date, sequencial_produto numeric,
    codigo_produto text, descricao_produto text, parte numeric, nome_parte text, quantidade_antes numeric,
    peso_antes numeric, quantidade_escrita numeric, quantidade_atual numeric, conflito boolean, desfeita boolean);

-- The undo of an operation: its quotas as vorta.itens_operacao lists them, each with whether
-- the undo writes it back (desfeita). With p_visualizar nothing is written (the preview), and
-- desfeita tells what the undo would write. A quota is written back when its stored value is
-- not already the one before, and it is no conflict or p_incluir_conflitos is true.
-- Refused with one plain line, nothing written, when the operation is not one the login may
-- see, deleted a day, or changed a day that is gone, or when a day it would write is of a
-- company the login may not work with, locked, a campaign day, or the login lacks the right to
-- change quotas; the triggers refuse the rest (a region or sector the login does not see).
create function pkg_cota_estoque_comercial.desfaz_operacao(p_id_operacao numeric,
                                                           p_incluir_conflitos boolean default false,
                                                           p_visualizar boolean default true)
    returns table (tipo_linha char(1), id_disponibilidade_venda numeric, data date, sequencial_produto numeric,
                   codigo_produto text, descricao_produto text, parte numeric, nome_parte text,
                   quantidade_antes numeric, quantidade_escrita numeric, quantidade_atual numeric, conflito boolean,
                   desfeita boolean)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_operacao    vorta.operacao;
    v_dia         record;
    v_estado      record;
    v_itens       vorta.item_desfazer[];
    v_tipo        text;
    v_produtos    numeric[];
    v_partes      numeric[];
    v_quantidades numeric[];
    v_pesos       numeric[];
begin
    select * into v_operacao from vorta.operacao o where o.id_operacao = p_id_operacao;
    if not found or (current_setting('is_superuser') = 'off'
                     and coalesce(vorta.permissao_empresa(v_operacao.codigo_empresa), 0) = 0) then
        raise exception using errcode = 'no_data_found',
            message = format('VORTA-20031: Operação %s não encontrada.', trim_scale(p_id_operacao));
    end if;
    if v_operacao.tipo = 'exclusao_dia'
       or exists (select 1
                    from vorta.operacao_cota oc
                   where oc.id_operacao = p_id_operacao
                     and not exists (select 1
                                       from vorta_ven.disponibilidade_venda dv
                                      where dv.id_disponibilidade_venda = oc.id_disponibilidade_venda)) then
        raise exception using errcode = 'object_not_in_prerequisite_state',
            message = format('VORTA-20032: A operação %s alterou uma data de cota que foi excluída; não pode ser '
                             'desfeita.', trim_scale(p_id_operacao));
    end if;

    -- In an undo the days are taken first, in key order, so that what is read below stays
    -- until it is written back.
    if not p_visualizar then
        perform pkg_cota_estoque_comercial.trava_dia(d.id)
           from (select distinct oc.id_disponibilidade_venda id
                   from vorta.operacao_cota oc
                  where oc.id_operacao = p_id_operacao
                  order by 1) d;
    end if;
    v_itens := array(select row(i.*, i.quantidade_atual <> i.quantidade_antes
                                     and (p_incluir_conflitos or not i.conflito))::vorta.item_desfazer
                       from vorta.itens_operacao(p_id_operacao) i);

    -- The days written, judged before anything is written, in key order (the order the days
    -- are taken in below).
    for v_dia in select distinct d.id_disponibilidade_venda from unnest(v_itens) d where d.desfeita
                  order by 1 loop
        select * into v_estado from vorta.estado_dia_cota(v_dia.id_disponibilidade_venda);
        if current_setting('is_superuser') = 'off' and v_estado.recusa is not null then
            raise exception using errcode = 'insufficient_privilege', message = v_estado.recusa;
        elsif v_estado.estado = 'C' then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20017: A data de cota %s é de uma campanha; as cotas não podem ser '
                                 'alteradas.', v_estado.data);
        elsif v_estado.estado = 'B' then
            raise exception using errcode = 'insufficient_privilege',
                message = format('VORTA-20016: A data de cota %s está bloqueada; as cotas não podem ser alteradas.',
                                 v_estado.data);
        end if;
    end loop;

    if not p_visualizar and exists (select 1 from unnest(v_itens) d where d.desfeita) then
        perform vorta.operacao_corrente(v_operacao.codigo_empresa, 'desfazer');
        update vorta.operacao o
           set id_operacao_desfeita = p_id_operacao
         where o.transacao = pg_current_xact_id();
        for v_dia in
            select dv.id_disponibilidade_venda, dv.codigo_empresa,
                   -- The quota date of the sold units, as the detail screen takes it.
                   case when p.tipo_validacao_cota = 'D' then dv.data else vorta.hoje() end::timestamp data_cota
              from vorta_ven.disponibilidade_venda dv
              left join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
             where dv.id_disponibilidade_venda in (select d.id_disponibilidade_venda from unnest(v_itens) d
                                                    where d.desfeita)
             order by dv.id_disponibilidade_venda loop
            foreach v_tipo in array array['P', 'R', 'S'] loop
                select coalesce(array_agg(d.sequencial_produto order by d.sequencial_produto, d.parte), '{}'),
                       coalesce(array_agg(d.parte order by d.sequencial_produto, d.parte), '{}'),
                       coalesce(array_agg(d.quantidade_antes order by d.sequencial_produto, d.parte), '{}'),
                       coalesce(array_agg(d.peso_antes order by d.sequencial_produto, d.parte), '{}')
                  into v_produtos, v_partes, v_quantidades, v_pesos
                  from unnest(v_itens) d
                 where d.desfeita
                   and d.tipo_linha = v_tipo
                   and d.id_disponibilidade_venda = v_dia.id_disponibilidade_venda;
                if v_tipo = 'P' then
                    call pkg_cota_estoque_comercial.atualiza_produtos(
                        v_dia.id_disponibilidade_venda, v_dia.codigo_empresa, v_dia.data_cota, v_produtos,
                        v_quantidades, v_pesos);
                else
                    call pkg_cota_estoque_comercial.atualiza_partes(
                        v_tipo, v_dia.id_disponibilidade_venda, v_dia.codigo_empresa, v_dia.data_cota, v_produtos,
                        v_partes, v_quantidades);
                end if;
            end loop;
        end loop;
    end if;
    return query
    select d.tipo_linha, d.id_disponibilidade_venda, d.data, d.sequencial_produto, d.codigo_produto,
           d.descricao_produto, d.parte, d.nome_parte, d.quantidade_antes, d.quantidade_escrita, d.quantidade_atual,
           d.conflito, d.desfeita
      from unnest(v_itens) d;
end
$$;
