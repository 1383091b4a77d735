-- Product totals of the days split over regions or sectors: days stored before the server
-- kept them (57_totais_partes.sql) may hold another total than the sum of their parts, and
-- a save then met a false conflict there. Loaded after the demo data and the rights, as the
-- loading superuser: every such product row out of step, locked days included, is brought to
-- the sum of its parts, once; a database already in step is left as it is, so loading this
-- again changes nothing.
call vorta.repara_totais_partes();
