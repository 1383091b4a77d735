-- Plain Portuguese texts for server errors, chosen by tables so a new text needs no code.
--
-- pkg_erro.mensagem_erro(raw) works on the raw error text as the client got it: a leading
-- severity prefix ("ERROR:", "ERRO:", "FATAL:", ... and blanks, optionally the SQLSTATE) is
-- removed, and the first remaining line, the primary message, is looked up:
--   1. when it names a constraint listed in vorta.mensagem_restricao, that text;
--   2. otherwise the first rule of vorta.mensagem_erro, in ordem, whose pattern matches the
--      line: the line rewritten by the rule (\1, \2, ... stand for the pattern's groups);
--   3. otherwise the raw text without its severity prefix, trimmed.
--
-- Routines raise their business errors as 'VORTA-2nnnn: <texto em português>'; a rule
-- shows the text alone.

-- Texts for named unique and check constraints. Foreign keys stay with the general rules:
-- the same key fails on insert (referenced row missing) and on delete (row still in use),
-- and the rules tell the two apart.
create table vorta.mensagem_restricao (
    restricao text primary key,
    mensagem  text not null
);

-- Rules for the primary line. A pattern is a regular expression spanning the whole line.
create table vorta.mensagem_erro (
    ordem    integer primary key,
    padrao   text not null
        constraint ck_mensagem_erro_padrao_linha check (left(padrao, 1) = '^' and right(padrao, 1) = '$'),
    mensagem text not null
);

insert into vorta.mensagem_restricao (restricao, mensagem) values
    ('uq_disponibilidade_venda_dia', 'Já existe uma cota para esta empresa nesta data.'),
    ('uq_disponibilidade_venda_campanha', 'Já existe uma cota desta campanha nesta data.'),
    ('disponibilidade_venda_pkey', 'Já existe uma cota com este código.'),
    ('uq_disponibilidade_produto_dia_produto', 'Este produto já tem cota nesta data.'),
    ('uq_disponibilidade_regiao_produto_regiao', 'Esta região já tem cota para este produto nesta data.'),
    ('uq_disponibilidade_setor_produto_setor', 'Este setor já tem cota para este produto nesta data.'),
    ('uq_produto_codigo', 'Já existe um produto com este código.'),
    ('ck_parametros_cota_estoque_segmentar',
     'A segmentação da cota deve ser P (produto), R (região de venda) ou S (setor de venda).'),
    ('ck_campanha_fifo_vigencia', 'O fim da vigência da campanha não pode ser anterior ao início.'),
    ('ck_pedido_situacao', 'A situação do pedido deve ser A (aberto), F (faturado) ou C (cancelado).'),
    ('ck_pedido_item_quantidade', 'A quantidade do item do pedido deve ser maior que zero.');

insert into vorta.mensagem_erro (ordem, padrao, mensagem) values
    (10, '^VORTA-2[0-9]{4}: *(.*)$', '\1'),
    (20, '^duplicate key value violates unique constraint "([^"]+)"$',
     'Registro duplicado: já existe um registro com estes dados (restrição \1).'),
    (30, '^insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"$',
     'O registro informado não existe: a gravação em \1 faz referência a um registro inexistente (restrição \2).'),
    (40, '^update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"$',
     'O registro não pode ser excluído ou alterado porque está em uso em \3 (restrição \2).'),
    (50, '^null value in column "([^"]+)" of relation "([^"]+)" violates not-null constraint$',
     'O campo "\1" é de preenchimento obrigatório.'),
    (60, '^new row for relation "([^"]+)" violates check constraint "([^"]+)"$',
     'Valor inválido em \1: a regra \2 não foi atendida.'),
    (65, '^new row violates row-level security policy.* for table "([^"]+)"$',
     'Usuário sem permissão para gravar este registro na tabela \1.'),
    (70, '^permission denied for table (.+)$', 'Usuário sem permissão de acesso à tabela \1.'),
    (71, '^permission denied for view (.+)$', 'Usuário sem permissão de acesso à visão \1.'),
    (72, '^permission denied for sequence (.+)$', 'Usuário sem permissão de acesso à sequência \1.'),
    (73, '^permission denied for function (.+)$', 'Usuário sem permissão para executar a função \1.'),
    (74, '^permission denied for procedure (.+)$', 'Usuário sem permissão para executar o procedimento \1.'),
    (75, '^permission denied for schema (.+)$', 'Usuário sem permissão de acesso ao esquema \1.'),
    (79, '^permission denied.*$', 'Usuário sem permissão para executar esta operação.'),
    (80, '^value too long for type character varying\(([0-9]+)\)$',
     'Texto longo demais: o campo aceita no máximo \1 caracteres.'),
    (90, '^invalid input syntax for type (numeric|integer|bigint|smallint|double precision|real): "(.*)"$',
     'Número inválido: "\2".'),
    (91, '^invalid input syntax for type (date|timestamp[^:]*): "(.*)"$', 'Data inválida: "\2".'),
    (92, '^date/time field value out of range: "(.*)"$', 'Data inválida: "\1".'),
    (95, '^canceling statement due to lock timeout$',
     'Outro usuário está gravando estes dados; tente novamente em instantes.'),
    (96, '^deadlock detected$', 'Outro usuário gravava os mesmos dados ao mesmo tempo; tente novamente.'),
    (97, '^canceling statement due to statement timeout$',
     'A operação demorou mais que o permitido e foi cancelada; nada dela foi gravado. Tente novamente.');

create function pkg_erro.mensagem_erro(p_erro text) returns text
    language plpgsql stable security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_texto    text := btrim(regexp_replace(p_erro,
        '^\s*(ERROR|ERRO|FATAL|PANIC|PÂNICO|WARNING|AVISO|NOTICE|NOTA)\s*:\s*([0-9A-Z]{5}:\s+)?', ''), E' \t\r\n');
    v_linha    text := btrim(split_part(v_texto, E'\n', 1), E' \t\r');
    v_mensagem text;
begin
    select r.mensagem into v_mensagem
      from vorta.mensagem_restricao r
     where r.restricao = substring(v_linha from 'constraint "([^"]+)"');
    if found then
        return v_mensagem;
    end if;

    select regexp_replace(v_linha, e.padrao, e.mensagem) into v_mensagem
      from vorta.mensagem_erro e
     where v_linha ~ e.padrao
     order by e.ordem
     limit 1;
    return coalesce(v_mensagem, v_texto);
end
$$;
