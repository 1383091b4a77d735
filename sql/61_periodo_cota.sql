-- Planning quotas over a period of dates: the company's carry-over rule and the dates of a
-- period as the period's plans see them.

-- What a company does with a day's quota once its sales are known, when a user carries a
-- range of dates over (on demand, never by itself):
--   'N' nothing;
--   'S' the quota a day did not sell (quota less sold and reserved) is added to the next
--       open day;
--   'E' what a day sold beyond its quota is taken from the next open day.
-- A company parameter like the others: the company's logins read it (the table's row rules,
-- 96_direitos_linhas.sql), and only whoever may configure the company changes it (logins hold
-- no write grant on the parameters).
alter table vorta_ven.parametros
    add column regra_transporte_cota char(1) not null default 'N'
        constraint ck_parametros_regra_transporte_cota check (regra_transporte_cota in ('N', 'S', 'E'));

insert into vorta.mensagem_restricao (restricao, mensagem) values
    ('ck_parametros_regra_transporte_cota',
     'A regra de transporte da cota deve ser N (nenhuma), S (sobra para o próximo dia) ou E (excesso tirado do próximo dia).');

-- Every date of a period of a company, in order, with the quota day that stands for it (its
-- ordinary day, else its campaign day; null when it has none) and whether the date's quotas
-- can be written: an ordinary day as pkg_cota_estoque_comercial.dia_bloqueado judges it, a
-- campaign day never (its quotas are the campaign's), a date without a day as the rules of a
-- new day judge it (not before the server's today; in a company judged by its latest day, not
-- on or before an ordinary day it already has). Reads as its caller: a login sees only the
-- days of its companies.
create function pkg_cota_estoque_comercial.datas_periodo(p_codigo_empresa numeric, p_data_inicial date,
                                                         p_data_final date)
    returns table (data date, id_disponibilidade_venda numeric, id_campanha_fifo numeric, bloqueada boolean)
    language sql stable
begin atomic
    select d.data::date,
           dv.id_disponibilidade_venda,
           dv.id_campanha_fifo,
           case
               when dv.id_disponibilidade_venda is null then
                   d.data::date < vorta.hoje()
                   or exists (select 1
                                from vorta_ven.parametros p
                               where p.codigo_empresa = p_codigo_empresa
                                 and p.tipo_validacao_cota <> 'D'
                                 and exists (select 1
                                               from vorta_ven.disponibilidade_venda outro
                                              where outro.codigo_empresa = p_codigo_empresa
                                                and outro.data >= d.data::date
                                                and outro.id_campanha_fifo is null))
               when dv.id_campanha_fifo is not null then true
               else vorta.data_bloqueada(p_codigo_empresa, dv.data)
           end
      from generate_series(p_data_inicial::timestamp, p_data_final::timestamp, interval '1 day') d(data)
      left join lateral (select x.id_disponibilidade_venda, x.id_campanha_fifo, x.data
                           from vorta_ven.disponibilidade_venda x
                          where x.codigo_empresa = p_codigo_empresa
                            and x.data = d.data::date
                          order by x.id_campanha_fifo nulls first, x.id_disponibilidade_venda
                          limit 1) dv on true
     order by d.data;
end;
