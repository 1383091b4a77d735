-- Sales campaigns: a campaign of a company holds product quantities during its validity
-- (both dates inclusive).

create table vorta_ven.campanha_fifo (
    id_campanha_fifo      numeric primary key,
    codigo_empresa        numeric not null
        constraint fk_campanha_fifo_empresa references vorta_fis.empresa,
    descricao             text not null,
    data_vigencia_inicial date not null,
    data_vigencia_final   date not null,
    constraint ck_campanha_fifo_vigencia check (data_vigencia_final >= data_vigencia_inicial)
);
create index campanha_fifo_empresa on vorta_ven.campanha_fifo (codigo_empresa, data_vigencia_inicial);

create sequence vorta_ven.sq_campanha_fifo;

create table vorta_ven.campanha_fifo_item (
    id_campanha_fifo      numeric not null
        constraint fk_campanha_fifo_item_campanha references vorta_ven.campanha_fifo on delete cascade,
    sequencial_produto    numeric not null
        constraint fk_campanha_fifo_item_produto references vorta_ven.produto,
    quantidade_disponivel numeric not null default 0,
    constraint pk_campanha_fifo_item primary key (id_campanha_fifo, sequencial_produto)
);
