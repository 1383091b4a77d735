-- Indexes that keep the quota screens as fast on a database in use for years as on a new one
-- (bench/aged_database measures the detail screen's open and save on a copy aged by a year).
--
-- The sold-units count of one product (pkg_disponibilidade_produto.estoque_disp_pedidos_carteira),
-- and that of a short list of products (vendas_carteira), start from the products' order
-- items, every one they ever had, and look up the order of each: a year of history gives a
-- product dozens of items, of orders long invoiced or cancelled. Found by company and delivery date
-- (pedido_empresa_entrega, the index its generic plan takes), each lookup read every open
-- order of the date, so a product cost its items times the day's open orders. Open orders by
-- number, with the columns the count reads, make each lookup one probe into an index that
-- holds the open orders only (few, however long the history), answered from the index alone.
create index pedido_aberto_numero on vorta_ven.pedido (numero_pedido)
    include (codigo_empresa, data_entrega, sequencial_regiao_venda)
    where situacao = 'A';
