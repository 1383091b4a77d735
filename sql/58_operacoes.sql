-- The operations of the quota writes (44_operacoes.sql) as the program names and lists them.

-- Names the kind of the current transaction's operation (creating the operation when the
-- transaction has none yet) and returns its id. A writer calls it first in its transaction:
-- the history rows of everything the transaction writes then name an operation of that kind.
-- Only the calling transaction's own operation can be named: it is found by the transaction.
create function pkg_cota_estoque_comercial.marca_operacao(p_tipo text) returns numeric
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    if p_tipo is null then
        raise exception using errcode = 'invalid_parameter_value',
            message = 'VORTA-20030: Tipo de operação não informado.';
    end if;
    return vorta.operacao_corrente(null, p_tipo);
end
$$;

-- What an operation changed, one row per quota: a product's on a day split by product (and
-- on a campaign day), a region's or sector's on a day split that way; the product totals of
-- a day split over regions or sectors are the sums of their parts (57_totais_partes.sql) and
-- follow them, so they are not listed. Each quota as it was before the operation's first
-- write of it (existia, quantidade_antes, peso_antes) and after its last one (existe,
-- quantidade_escrita, peso_escrito), the rows it changed back to what they were left out.
-- Read as the owner: callers check the login.
create function vorta.alteracoes_operacao(p_id_operacao numeric)
    returns table (tipo_linha char(1), id_disponibilidade_venda numeric, sequencial_produto numeric, parte numeric,
                   existia boolean, quantidade_antes numeric, peso_antes numeric, existe boolean,
                   quantidade_escrita numeric, peso_escrito numeric)
    language sql stable
    set search_path = pg_catalog, pg_temp
begin atomic
    select l.tipo_linha, l.id_disponibilidade_venda, l.sequencial_produto, l.parte,
           l.existia, l.quantidade_antes, l.peso_antes, l.existe, l.quantidade_escrita, l.peso_escrito
      from (select oc.tipo_linha, oc.id_disponibilidade_venda, oc.sequencial_produto, oc.parte,
                   (array_agg(oc.existia order by oc.primeira))[1] existia,
                   (array_agg(oc.quantidade_antes order by oc.primeira))[1] quantidade_antes,
                   (array_agg(oc.peso_antes order by oc.primeira))[1] peso_antes,
                   (array_agg(oc.existe order by oc.ultima desc))[1] existe,
                   (array_agg(oc.quantidade_depois order by oc.ultima desc))[1] quantidade_escrita,
                   (array_agg(oc.peso_depois order by oc.ultima desc))[1] peso_escrito
              from vorta.operacao_cota oc
             where oc.id_operacao = p_id_operacao
             group by oc.tipo_linha, oc.id_disponibilidade_venda, oc.sequencial_produto, oc.parte) l
      join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = l.id_disponibilidade_venda
      left join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
     where (l.quantidade_antes, l.peso_antes) is distinct from (l.quantidade_escrita, l.peso_escrito)
       and (l.tipo_linha <> 'P'
            or dv.id_campanha_fifo is not null
            or coalesce(p.cota_estoque_segmentar, 'P') not in ('R', 'S'));
end;

-- The operations that changed quotas of a day, latest first: kind, login, time and how many
-- of the day's quotas each changed (an undo counts as any other). Nothing for a day of a
-- company the login may not work with.
create function pkg_cota_estoque_comercial.operacoes_dia(p_id_disponibilidade_venda numeric)
    returns table (id_operacao numeric, tipo text, usuario text, data timestamp, cotas_alteradas bigint,
                   id_operacao_desfeita numeric)
    language sql stable security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    select o.id_operacao, o.tipo, o.usuario, o.data, a.cotas, o.id_operacao_desfeita
      from vorta.operacao o
     cross join lateral (select count(*) cotas
                           from vorta.alteracoes_operacao(o.id_operacao) ao
                          where ao.id_disponibilidade_venda = p_id_disponibilidade_venda) a
     where o.id_operacao in (select oc.id_operacao
                               from vorta.operacao_cota oc
                              where oc.id_disponibilidade_venda = p_id_disponibilidade_venda)
       and a.cotas > 0
       and vorta.permissao_empresa((select dv.codigo_empresa
                                      from vorta_ven.disponibilidade_venda dv
                                     where dv.id_disponibilidade_venda = p_id_disponibilidade_venda)) = 1
     order by o.id_operacao desc;
end;
