-- Master data: companies and their sales parameters, product lines, materials, products,
-- sales sectors and regions, employees and the regions assigned to them.

create table vorta_fis.empresa (
    codigo_empresa numeric primary key,
    razao_social   text not null,
    logotipo       bytea
);

-- Sales parameters of a company; a company without a row takes no part in the quota
-- screens.
--   tipo_validacao_cota: 'D' judges each quota day by its own date; any other value keeps
--     only the latest ordinary day open.
--   cota_estoque_segmentar: quotas per product ('P'), per sales region ('R') or per sales
--     sector ('S').
--   fifo_descontar_qtd_reservada: 1 makes campaign items count as reserved (null = 0).
create table vorta_ven.parametros (
    codigo_empresa               numeric primary key
        constraint fk_parametros_empresa references vorta_fis.empresa,
    tipo_validacao_cota          char(1) not null default 'D',
    cota_estoque_segmentar       char(1) not null default 'P'
        constraint ck_parametros_cota_estoque_segmentar check (cota_estoque_segmentar in ('P', 'R', 'S')),
    fifo_descontar_qtd_reservada numeric default 0
);

create table vorta_ven.linha (
    sequencial_linha numeric primary key,
    descricao        text not null,
    ativado          numeric not null default 1 -- 1 = active; the line filter lists active lines only
);

-- Only materials with situacao 'D' and tipo_material 'P' (active finished products) take part
-- in quotas.
create table vorta_mat.material (
    codigo_material numeric primary key,
    descricao       text not null,
    situacao        char(1) not null,
    tipo_material   char(1) not null
);

create table vorta_ven.produto (
    sequencial_produto numeric primary key,
    codigo_produto     varchar(20) collate "C" not null -- a number kept as text; statements convert it
        constraint uq_produto_codigo unique,
    descricao          text not null,
    sequencial_linha   numeric not null
        constraint fk_produto_linha references vorta_ven.linha,
    codigo_material    numeric not null
        constraint fk_produto_material references vorta_mat.material,
    peso_liquido       numeric -- net weight of one unit; may be null or 0
);
create index produto_linha on vorta_ven.produto (sequencial_linha);
create index produto_material on vorta_ven.produto (codigo_material);

-- A sales sector groups regions; sectors are not tied to a company, their regions are.
create table vorta_fin.setor_venda (
    sequencial_setor_venda numeric primary key,
    nome                   text not null
);

create table vorta_fin.regiao_venda (
    sequencial_regiao_venda numeric primary key,
    nome                    text not null,
    codigo_empresa          numeric not null
        constraint fk_regiao_venda_empresa references vorta_fis.empresa,
    sequencial_setor_venda  numeric not null
        constraint fk_regiao_venda_setor references vorta_fin.setor_venda
);
create index regiao_venda_empresa on vorta_fin.regiao_venda (codigo_empresa);
create index regiao_venda_setor on vorta_fin.regiao_venda (sequencial_setor_venda);

-- Employees by database login (the role name, compared case-sensitively with
-- session_user). visualizar_pedidos 0 limits the employee to the regions assigned in
-- regiao_usuario; any other value opens every region. Either way the screens' join needs at
-- least one regiao_usuario row.
create table vorta_rh.funcionario (
    codigo_funcionario numeric primary key,
    nome               text not null,
    username           text not null
        constraint uq_funcionario_username unique,
    visualizar_pedidos numeric not null default 0
);

create table vorta_fin.regiao_usuario (
    usuario                 text not null,
    sequencial_regiao_venda numeric not null
        constraint fk_regiao_usuario_regiao references vorta_fin.regiao_venda,
    constraint pk_regiao_usuario primary key (usuario, sequencial_regiao_venda)
);
