-- The order book from which the sold quantities of the quotas are computed. An order
-- belongs to a company and a sales region (the sector comes through the region) and is
-- delivered on one date; only open orders (situacao 'A') count as sold. 'F' marks an
-- invoiced order, 'C' a cancelled one. The customer and the date the order was taken tell
-- the user whose orders a sold figure is made of; orders written before they were kept
-- have neither.

create table vorta_ven.cliente (
    codigo_cliente numeric primary key,
    nome           text not null
);

create table vorta_ven.pedido (
    numero_pedido           numeric primary key,
    codigo_empresa          numeric not null
        constraint fk_pedido_empresa references vorta_fis.empresa,
    data_entrega            date not null,
    sequencial_regiao_venda numeric not null
        constraint fk_pedido_regiao_venda references vorta_fin.regiao_venda,
    situacao                char(1) not null default 'A'
        constraint ck_pedido_situacao check (situacao in ('A', 'F', 'C')),
    codigo_cliente          numeric
        constraint fk_pedido_cliente references vorta_ven.cliente,
    data_pedido             date
);
-- The sold-quantity lookups go by company and delivery date over open orders.
create index pedido_empresa_entrega on vorta_ven.pedido (codigo_empresa, data_entrega, sequencial_regiao_venda)
    where situacao = 'A';

create sequence vorta_ven.sq_pedido;

create table vorta_ven.pedido_item (
    numero_pedido      numeric not null
        constraint fk_pedido_item_pedido references vorta_ven.pedido on delete cascade,
    item               numeric not null,
    sequencial_produto numeric not null
        constraint fk_pedido_item_produto references vorta_ven.produto,
    quantidade         numeric not null
        constraint ck_pedido_item_quantidade check (quantidade > 0),
    constraint pk_pedido_item primary key (numero_pedido, item)
);
create index pedido_item_produto on vorta_ven.pedido_item (sequencial_produto, numero_pedido) include (quantidade);
