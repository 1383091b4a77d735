-- The commercial stock quota: one quota day per company and date, one row per product
-- of the day, and one row per sales region or sector of a product row when the company
-- splits its quotas that way. Keys come from the sequences below, taken explicitly with
-- nextval by the library and the routines (the columns have no default). Quantity and
-- weight columns default to 0; every statement reads them as null = 0.
--
-- Deleting a quota day deletes its product rows, and deleting a product row its region and
-- sector rows (on delete cascade): the calendar deletes a day with one statement on the day
-- row, and the rows below it have no meaning without it. The history logs keep what was
-- there.

create sequence vorta_ven.sq_disponibilidade_venda;
create sequence vorta_ven.sq_disponibilidade_produto;
create sequence vorta_ven.sq_disponibilidade_regiao;
create sequence vorta_ven.sq_disponibilidade_setor;

-- A quota day. id_campanha_fifo is null for an ordinary day and names the campaign for a
-- campaign day.
create table vorta_ven.disponibilidade_venda (
    id_disponibilidade_venda numeric primary key,
    codigo_empresa           numeric not null
        constraint fk_disponibilidade_venda_empresa references vorta_fis.empresa,
    data                     date not null,
    id_campanha_fifo         numeric
        constraint fk_disponibilidade_venda_campanha references vorta_ven.campanha_fifo
);
-- One ordinary day per company and date; a campaign day may share the date of an ordinary
-- day, but a campaign has one day per date.
create unique index uq_disponibilidade_venda_dia on vorta_ven.disponibilidade_venda (codigo_empresa, data)
    where id_campanha_fifo is null;
create unique index uq_disponibilidade_venda_campanha on vorta_ven.disponibilidade_venda (id_campanha_fifo, data)
    where id_campanha_fifo is not null;
create index disponibilidade_venda_empresa_data on vorta_ven.disponibilidade_venda (codigo_empresa, data);

-- The quota of one product on one day.
create table vorta_ven.disponibilidade_produto (
    id_disponibilidade_produto numeric primary key,
    id_disponibilidade_venda   numeric not null
        constraint fk_disponibilidade_produto_venda references vorta_ven.disponibilidade_venda on delete cascade,
    sequencial_produto         numeric not null
        constraint fk_disponibilidade_produto_produto references vorta_ven.produto,
    quantidade                 numeric default 0,
    peso                       numeric default 0,
    quantidade_venda           numeric default 0,
    peso_venda                 numeric default 0,
    quantidade_campanha        numeric default 0,
    peso_campanha              numeric default 0,
    constraint uq_disponibilidade_produto_dia_produto unique (id_disponibilidade_venda, sequencial_produto)
);
create index disponibilidade_produto_produto on vorta_ven.disponibilidade_produto (sequencial_produto);

-- The part of a product quota given to a sales region.
create table vorta_ven.disponibilidade_regiao (
    id_disponibilidade_regiao  numeric primary key,
    id_disponibilidade_produto numeric not null
        constraint fk_disponibilidade_regiao_produto references vorta_ven.disponibilidade_produto on delete cascade,
    sequencial_regiao_venda    numeric not null
        constraint fk_disponibilidade_regiao_regiao references vorta_fin.regiao_venda,
    quantidade_inicial         numeric default 0,
    quantidade_realocada       numeric default 0,
    vendido                    numeric default 0,
    constraint uq_disponibilidade_regiao_produto_regiao unique (id_disponibilidade_produto, sequencial_regiao_venda)
);

-- The part of a product quota given to a sales sector.
create table vorta_ven.disponibilidade_setor (
    id_disponibilidade_setor   numeric primary key,
    id_disponibilidade_produto numeric not null
        constraint fk_disponibilidade_setor_produto references vorta_ven.disponibilidade_produto on delete cascade,
    sequencial_setor_venda     numeric not null
        constraint fk_disponibilidade_setor_setor references vorta_fin.setor_venda,
    quantidade_inicial         numeric default 0,
    quantidade_realocada       numeric default 0,
    vendido                    numeric default 0,
    constraint uq_disponibilidade_setor_produto_setor unique (id_disponibilidade_produto, sequencial_setor_venda)
);
