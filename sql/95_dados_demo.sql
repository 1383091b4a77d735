-- Demo data: enough to try every screen. Dates are relative to the day the database is
-- loaded, so a fresh demo always shows current quota days.
--
-- Companies: 1 quotas per product ('P'), days judged by their own date ('D'), campaign
-- items counted as reserved; 2 per sales region ('R'), only the latest day open ('U');
-- 3 per sales sector ('S', 'D'); 4 has no sales parameters and never shows.
-- Logins: demo_gerente sees every region and has every right; demo_vendedor sees his
-- assigned regions and may not delete; demo_visitante has no employee record (no region,
-- no sector) and may not update.
-- Products 1-300 are active finished products; 301-330 use inactive or raw materials and
-- never show. The quota history is written as the demo logins.

-- Small bulk statements: compiling them (JIT) would cost more than running them.
set jit = off;

-- A fixed seed: every load draws the same orders.
do $$ begin perform setseed(0.2026); end $$;

insert into vorta_fis.empresa (codigo_empresa, razao_social) values
    (1, 'Vorta Alimentos S.A.'),
    (2, 'Vorta Distribuidora Sul Ltda.'),
    (3, 'Vorta Nordeste Comércio de Alimentos Ltda.'),
    (4, 'Vorta Participações S.A.');

-- Company 1 carries the quota a day did not sell to the next open day, company 3 takes what a
-- day sold beyond its quota from the next one.
insert into vorta_ven.parametros
    (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar, fifo_descontar_qtd_reservada,
     regra_transporte_cota) values
    (1, 'D', 'P', 1, 'S'),
    (2, 'U', 'R', 0, 'N'),
    (3, 'D', 'S', null, 'E');

insert into vorta_ven.linha (sequencial_linha, descricao, ativado) values
    (1, 'Laticínios', 1),
    (2, 'Massas', 1),
    (3, 'Biscoitos', 1),
    (4, 'Bebidas', 1),
    (5, 'Congelados', 1),
    (6, 'Enlatados', 0);

-- 6 lines x 10 items x 5 packs. Net weight by pack; some products have none (null) or 0.
with nomes (sequencial_linha, nomes) as (values
    (1, array['Queijo Minas', 'Queijo Prato', 'Iogurte Natural', 'Iogurte de Morango', 'Requeijão Cremoso',
              'Manteiga com Sal', 'Leite Integral', 'Leite Desnatado', 'Creme de Leite', 'Doce de Leite']),
    (2, array['Espaguete', 'Parafuso', 'Penne', 'Lasanha', 'Talharim',
              'Ave-Maria', 'Macarrão Instantâneo', 'Nhoque', 'Capeletti', 'Conchinha']),
    (3, array['Biscoito Cream Cracker', 'Biscoito Maria', 'Recheado de Chocolate', 'Recheado de Morango',
              'Rosquinha de Coco', 'Wafer de Chocolate', 'Biscoito de Polvilho', 'Cookie Integral',
              'Biscoito Água e Sal', 'Amanteigado']),
    (4, array['Suco de Laranja', 'Suco de Uva', 'Refrigerante de Cola', 'Refrigerante de Guaraná', 'Água Mineral',
              'Chá Gelado de Limão', 'Isotônico', 'Néctar de Pêssego', 'Água de Coco', 'Bebida Láctea']),
    (5, array['Pão de Queijo', 'Pizza de Calabresa', 'Pizza de Mussarela', 'Lasanha à Bolonhesa',
              'Hambúrguer Bovino', 'Nuggets de Frango', 'Batata Pré-frita', 'Polpa de Acerola',
              'Sorvete de Creme', 'Empanado de Peixe']),
    (6, array['Milho Verde', 'Ervilha', 'Seleta de Legumes', 'Atum Ralado', 'Sardinha em Óleo',
              'Extrato de Tomate', 'Pêssego em Calda', 'Feijoada', 'Salsicha', 'Palmito'])),
catalogo as (
    select i,
           1 + (i - 1) / 50 sequencial_linha,
           1 + (i - 1) % 50 / 5 nome,
           1 + (i - 1) % 5 embalagem
      from generate_series(1, 300) i)
insert into vorta_mat.material (codigo_material, descricao, situacao, tipo_material)
select c.i, n.nomes[c.nome] || ' ' || (array['200 g', '500 g', '1 kg', 'caixa 12 un', 'fardo 6 un'])[c.embalagem], 'D', 'P'
  from catalogo c
  join nomes n on n.sequencial_linha = c.sequencial_linha;

insert into vorta_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material, peso_liquido)
select m.codigo_material,
       (1000 + m.codigo_material)::text,
       m.descricao,
       1 + div(m.codigo_material - 1, 50),
       m.codigo_material,
       case
           when m.codigo_material % 37 = 0 then null
           when m.codigo_material % 41 = 0 then 0
           else (array[0.2, 0.5, 1, 2.4, 6])[1 + ((m.codigo_material - 1) % 5)::integer]
       end
  from vorta_mat.material m;

-- Materials that are not active finished products: inactive ones and raw materials.
insert into vorta_mat.material (codigo_material, descricao, situacao, tipo_material)
select i,
       case when i <= 315 then format('Produto Fora de Linha %s', i - 300) else format('Insumo %s', i - 315) end,
       case when i <= 315 then 'I' else 'D' end,
       case when i <= 315 then 'P' else 'M' end
  from generate_series(301, 330) i;
insert into vorta_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material, peso_liquido)
select codigo_material, (1000 + codigo_material)::text, descricao, 1 + codigo_material % 5, codigo_material, 1
  from vorta_mat.material
 where codigo_material > 300;

insert into vorta_fin.setor_venda (sequencial_setor_venda, nome) values
    (1, 'Setor Sul'),
    (2, 'Setor Sudeste'),
    (3, 'Setor Nordeste'),
    (4, 'Setor Centro-Oeste');

insert into vorta_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa, sequencial_setor_venda) values
    (1, 'Porto Alegre', 1, 1),
    (2, 'Curitiba', 1, 1),
    (3, 'São Paulo Capital', 1, 2),
    (4, 'Campinas', 1, 2),
    (5, 'Rio de Janeiro', 1, 2),
    (6, 'Goiânia', 1, 4),
    (7, 'Serra Gaúcha', 2, 1),
    (8, 'Florianópolis', 2, 1),
    (9, 'Joinville', 2, 1),
    (10, 'Londrina', 2, 1),
    (11, 'Belo Horizonte', 2, 2),
    (12, 'Recife', 3, 3),
    (13, 'Salvador', 3, 3),
    (14, 'Fortaleza', 3, 3),
    (15, 'Natal', 3, 3),
    (16, 'Brasília', 3, 4),
    (17, 'Vitória', 3, 2);

insert into vorta_rh.funcionario (codigo_funcionario, nome, username, visualizar_pedidos) values
    (1, 'Gerente Comercial (demonstração)', 'demo_gerente', 1),
    (2, 'Vendedor (demonstração)', 'demo_vendedor', 0);

-- demo_gerente sees every region, but the screens' join needs one assigned region.
insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda) values
    ('demo_gerente', 1),
    ('demo_vendedor', 3),
    ('demo_vendedor', 7),
    ('demo_vendedor', 8),
    ('demo_vendedor', 12),
    ('demo_vendedor', 16);

insert into vorta.direito_usuario (usuario, pode_incluir, pode_alterar, pode_excluir) values
    ('demo_gerente', true, true, true),
    ('demo_vendedor', true, true, false),
    ('demo_visitante', true, false, true);

insert into vorta.empresa_usuario (usuario, codigo_empresa) values
    ('demo_gerente', 1),
    ('demo_gerente', 2),
    ('demo_gerente', 3),
    ('demo_gerente', 4),
    ('demo_vendedor', 2),
    ('demo_vendedor', 3),
    ('demo_visitante', 1);

insert into vorta_ven.campanha_fifo
    (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_inicial, data_vigencia_final) values
    (nextval('vorta_ven.sq_campanha_fifo'), 1, 'Campanha de Verão Laticínios', current_date - 2, current_date + 10),
    (nextval('vorta_ven.sq_campanha_fifo'), 1, 'Festival de Massas', current_date + 3, current_date + 20),
    (nextval('vorta_ven.sq_campanha_fifo'), 2, 'Campanha de Inverno Sul', current_date, current_date + 15);

insert into vorta_ven.campanha_fifo_item (id_campanha_fifo, sequencial_produto, quantidade_disponivel)
select 1, i, (1 + i % 5) * 10 from generate_series(1, 20) i
union all
select 2, i, (1 + i % 4) * 25 from generate_series(51, 65) i
union all
select 3, i, 40 from generate_series(101, 110) i;

insert into vorta_ven.cliente (codigo_cliente, nome) values
    (1, 'Supermercado Bom Preço Ltda.'),
    (2, 'Mercearia São Jorge'),
    (3, 'Padaria Pão Dourado'),
    (4, 'Atacadão Nordeste Distribuidora'),
    (5, 'Empório Santa Luzia'),
    (6, 'Rede Economia Supermercados'),
    (7, 'Restaurante Sabor da Terra'),
    (8, 'Comercial Irmãos Oliveira');

-- Orders: five per region and day from three days ago to a week ahead, each of a customer
-- and taken one to four days before its delivery, 1 to 8 items of the active catalogue;
-- mostly open, some invoiced or cancelled (those never count as sold).
insert into vorta_ven.pedido
    (numero_pedido, codigo_empresa, data_entrega, sequencial_regiao_venda, situacao, codigo_cliente, data_pedido)
select nextval('vorta_ven.sq_pedido'), o.codigo_empresa, o.data_entrega, o.sequencial_regiao_venda,
       case when o.sorteio < 0.85 then 'A' when o.sorteio < 0.95 then 'F' else 'C' end,
       1 + (o.sequencial_regiao_venda * 5 + o.k) % 8, o.data_entrega - (1 + (o.sequencial_regiao_venda + o.k) % 4)::integer
  from (select rv.codigo_empresa, d::date data_entrega, rv.sequencial_regiao_venda, k, random() sorteio
          from vorta_fin.regiao_venda rv
         cross join generate_series(current_date - 3, current_date + 7, interval '1 day') d
         cross join generate_series(1, 5) k
         order by d, rv.sequencial_regiao_venda, k) o;

insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)
select p.numero_pedido, k, 1 + floor(random() * 300), 1 + floor(random() * 40)
  from vorta_ven.pedido p
 cross join lateral generate_series(1, 1 + (p.numero_pedido % 8)::integer) k;

-- Quota days, written as the demo logins so the history shows who did what. Logins write
-- quotas through the saving routines only; plain writes are lent to the two demo logins for
-- this script and taken back at its end.
grant insert, update, delete on vorta_ven.disponibilidade_venda, vorta_ven.disponibilidade_produto,
    vorta_ven.disponibilidade_regiao, vorta_ven.disponibilidade_setor
    to demo_gerente, demo_vendedor;
set session authorization demo_gerente;

-- Company 1 ('P'): a week of ordinary days around today, quotas on three products of four.
insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)
select nextval('vorta_ven.sq_disponibilidade_venda'), 1, current_date + d
  from generate_series(-2, 4) d;
insert into vorta_ven.disponibilidade_produto
    (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)
select nextval('vorta_ven.sq_disponibilidade_produto'), dv.id_disponibilidade_venda, pr.sequencial_produto,
       q.quantidade, q.quantidade * coalesce(pr.peso_liquido, 0)
  from vorta_ven.disponibilidade_venda dv
 cross join vorta_ven.produto pr
 cross join lateral (select (1 + (pr.sequencial_produto * 7 + (dv.data - current_date) * 13) % 30) * 5 quantidade) q
 where dv.codigo_empresa = 1
   and pr.sequencial_produto <= 300
   and pr.sequencial_produto % 4 <> 0;

-- A campaign day of the first campaign, tomorrow, holding its items.
insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data, id_campanha_fifo)
values (nextval('vorta_ven.sq_disponibilidade_venda'), 1, current_date + 1, 1);
insert into vorta_ven.disponibilidade_produto
    (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,
     quantidade_campanha, peso_campanha)
select nextval('vorta_ven.sq_disponibilidade_produto'), dv.id_disponibilidade_venda, ci.sequencial_produto,
       ci.quantidade_disponivel * 2, ci.quantidade_disponivel * 2 * coalesce(pr.peso_liquido, 0),
       ci.quantidade_disponivel, ci.quantidade_disponivel * coalesce(pr.peso_liquido, 0)
  from vorta_ven.disponibilidade_venda dv
  join vorta_ven.campanha_fifo_item ci on ci.id_campanha_fifo = dv.id_campanha_fifo
  join vorta_ven.produto pr on pr.sequencial_produto = ci.sequencial_produto
 where dv.id_campanha_fifo = 1;

-- Company 2 ('R'): the last four days up to today, quotas of every third product split over
-- the company's regions. Here and for company 3 the server sums the parts into the product
-- rows (57_totais_partes.sql), as the demo login who wrote them.
insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)
select nextval('vorta_ven.sq_disponibilidade_venda'), 2, current_date + d
  from generate_series(-3, 0) d;
insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
select nextval('vorta_ven.sq_disponibilidade_produto'), dv.id_disponibilidade_venda, pr.sequencial_produto
  from vorta_ven.disponibilidade_venda dv
 cross join vorta_ven.produto pr
 where dv.codigo_empresa = 2
   and pr.sequencial_produto <= 300
   and pr.sequencial_produto % 3 = 0;
insert into vorta_ven.disponibilidade_regiao
    (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda, quantidade_inicial, quantidade_realocada)
select nextval('vorta_ven.sq_disponibilidade_regiao'), dp.id_disponibilidade_produto, rv.sequencial_regiao_venda,
       (1 + (dp.sequencial_produto + rv.sequencial_regiao_venda * 5) % 12) * 5, 0
  from vorta_ven.disponibilidade_produto dp
  join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
  join vorta_fin.regiao_venda rv on rv.codigo_empresa = dv.codigo_empresa
 where dv.codigo_empresa = 2;

-- Company 3 ('S'): today and the next days, quotas of two products in five split over the
-- sectors of the company's regions.
insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)
select nextval('vorta_ven.sq_disponibilidade_venda'), 3, current_date + d
  from generate_series(-1, 3) d;
insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
select nextval('vorta_ven.sq_disponibilidade_produto'), dv.id_disponibilidade_venda, pr.sequencial_produto
  from vorta_ven.disponibilidade_venda dv
 cross join vorta_ven.produto pr
 where dv.codigo_empresa = 3
   and pr.sequencial_produto <= 300
   and pr.sequencial_produto % 5 in (0, 1);
insert into vorta_ven.disponibilidade_setor
    (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_setor_venda, quantidade_inicial, quantidade_realocada)
select nextval('vorta_ven.sq_disponibilidade_setor'), dp.id_disponibilidade_produto, s.sequencial_setor_venda,
       (1 + (dp.sequencial_produto * 3 + s.sequencial_setor_venda * 7) % 16) * 10, 0
  from vorta_ven.disponibilidade_produto dp
  join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
  join (select distinct codigo_empresa, sequencial_setor_venda from vorta_fin.regiao_venda) s
    on s.codigo_empresa = dv.codigo_empresa
 where dv.codigo_empresa = 3;

-- Statistics for the rows just written, before the set-based recomputation below.
reset session authorization;
analyze;
set session authorization demo_gerente;

-- Sold quantities from the orders (for days judged by the current date, the company's
-- validation 'U' computes them for today, as the screens do).
do $$
declare
    v_dia record;
begin
    for v_dia in
        select dv.id_disponibilidade_venda, dv.codigo_empresa,
               case when p.tipo_validacao_cota = 'D' then dv.data else current_date end data_cota
          from vorta_ven.disponibilidade_venda dv
          join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
         order by dv.data, dv.id_disponibilidade_venda
    loop
        call pkg_disponibilidade_produto.set_vendido_pedidos_carteira(
            v_dia.codigo_empresa, v_dia.data_cota, v_dia.id_disponibilidade_venda);
    end loop;
end
$$;

-- Later changes, as the sales representative: today's quotas of a few products, regions and
-- sectors.
set session authorization demo_vendedor;

update vorta_ven.disponibilidade_produto dp
   set quantidade = dp.quantidade + 20,
       peso = (dp.quantidade + 20) * coalesce(pr.peso_liquido, 0)
  from vorta_ven.disponibilidade_venda dv, vorta_ven.produto pr
 where dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
   and pr.sequencial_produto = dp.sequencial_produto
   and dv.codigo_empresa = 1
   and dv.id_campanha_fifo is null
   and dv.data = current_date
   and dp.sequencial_produto % 10 = 1;

update vorta_ven.disponibilidade_regiao dr
   set quantidade_inicial = dr.quantidade_inicial + 15
  from vorta_ven.disponibilidade_produto dp, vorta_ven.disponibilidade_venda dv
 where dp.id_disponibilidade_produto = dr.id_disponibilidade_produto
   and dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
   and dv.codigo_empresa = 2
   and dv.data = current_date
   and dp.sequencial_produto % 9 = 0
   and dr.sequencial_regiao_venda in (7, 8);

update vorta_ven.disponibilidade_setor ds
   set quantidade_inicial = ds.quantidade_inicial + 30
  from vorta_ven.disponibilidade_produto dp, vorta_ven.disponibilidade_venda dv
 where dp.id_disponibilidade_produto = ds.id_disponibilidade_produto
   and dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
   and dv.codigo_empresa = 3
   and dv.data = current_date
   and dp.sequencial_produto % 10 = 0
   and ds.sequencial_setor_venda = 3;

reset session authorization;
revoke insert, update, delete on vorta_ven.disponibilidade_venda, vorta_ven.disponibilidade_produto,
    vorta_ven.disponibilidade_regiao, vorta_ven.disponibilidade_setor
    from demo_gerente, demo_vendedor;
