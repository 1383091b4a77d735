-- The calendar's writes of quota days. Logins hold no write grant on the quota tables (so no
-- table lock either: LOCK follows the write grants): every write of a day, a product, a region
-- or a sector row goes through a routine running as the tables' owner, and the triggers judge
-- it by the login (session_user) as they judge every writer: the company and the rights, the
-- date rules of the day row (vorta.confere_dia_venda), and what a deleted day takes with it.
-- A change or delete that finds no row did not happen: the day is no longer as the calendar
-- read it.

-- A new day of a company on a date, with the key the calendar took from its sequence.
create procedure pkg_cota_estoque_comercial.inclui_dia(p_id_disponibilidade_venda numeric, p_data date,
                                                       p_codigo_empresa numeric)
    language sql security definer
    set search_path = pg_catalog, pg_temp
begin atomic
    insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, data, codigo_empresa)
    values (p_id_disponibilidade_venda, p_data, p_codigo_empresa);
end;

-- Moves a day to another date.
create procedure pkg_cota_estoque_comercial.altera_data_dia(p_id_disponibilidade_venda numeric, p_data date)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    update vorta_ven.disponibilidade_venda
       set data = p_data
     where id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found then
        raise exception using errcode = 'no_data_found',
            message = 'VORTA-20025: O registro foi alterado ou excluído por outro usuário.';
    end if;
end
$$;

-- Deletes a day with its product rows and their parts: an operation of its own kind, which
-- no undo takes back (the day is gone).
create procedure pkg_cota_estoque_comercial.exclui_dia(p_id_disponibilidade_venda numeric)
    language plpgsql security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    perform vorta.operacao_corrente(null, 'exclusao_dia');
    delete from vorta_ven.disponibilidade_venda
     where id_disponibilidade_venda = p_id_disponibilidade_venda;
    if not found then
        raise exception using errcode = 'no_data_found',
            message = 'VORTA-20025: O registro foi alterado ou excluído por outro usuário.';
    end if;
end
$$;
