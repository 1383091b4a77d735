<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de Selección</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>¡Fecha Inválida!</translation>
    </message>
    <message>
        <source>Formato válido : DD/MM/AAAA</source>
        <translation>Formato válido : DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>¡Error en el Criterio de Selección!</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source> a </source>
        <translation> a </translation>
    </message>
</context>
<context>
    <name>accounting::InconsistencyReport</name>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Empresa: </source>
        <translation>Empresa: </translation>
    </message>
    <message>
        <source>Período: </source>
        <translation>Período: </translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Emisión: </translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pág.: %1</translation>
    </message>
</context>
<context>
    <name>quota::Weekdays</name>
    <message>
        <source>Domingo</source>
        <translation>Domingo</translation>
    </message>
    <message>
        <source>Segunda-Feira</source>
        <translation>Lunes</translation>
    </message>
    <message>
        <source>Terça-Feira</source>
        <translation>Martes</translation>
    </message>
    <message>
        <source>Quarta-Feira</source>
        <translation>Miércoles</translation>
    </message>
    <message>
        <source>Quinta-Feira</source>
        <translation>Jueves</translation>
    </message>
    <message>
        <source>Sexta-Feira</source>
        <translation>Viernes</translation>
    </message>
    <message>
        <source>Sábado</source>
        <translation>Sábado</translation>
    </message>
</context>
<context>
    <name>ui::DataGrid</name>
    <message>
        <source>Procurar...</source>
        <translation>Buscar...</translation>
    </message>
    <message>
        <source>(Todos)</source>
        <translation>(Todos)</translation>
    </message>
    <message>
        <source>(Vazios)</source>
        <translation>(Vacíos)</translation>
    </message>
    <message>
        <source>Limpar filtro</source>
        <translation>Borrar filtro</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Filtrado por: %1 (%2 de %3 linhas)</source>
        <translation>Filtrado por: %1 (%2 de %3 filas)</translation>
    </message>
    <message>
        <source>Limpar filtros</source>
        <translation>Borrar filtros</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Preencher para baixo</source>
        <translation>Rellenar hacia abajo</translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Refazer</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>somente leitura</source>
        <translation>solo lectura</translation>
    </message>
    <message>
        <source>não é um número</source>
        <translation>no es un número</translation>
    </message>
    <message>
        <source>não é uma data</source>
        <translation>no es una fecha</translation>
    </message>
    <message>
        <source>além da última linha da grade</source>
        <translation>más allá de la última fila de la grilla</translation>
    </message>
    <message>
        <source>além da última coluna da grade</source>
        <translation>más allá de la última columna de la grilla</translation>
    </message>
    <message>
        <source>Linha %1, coluna %2 do bloco: "%3" (%4)</source>
        <translation>Fila %1, columna %2 del bloque: "%3" (%4)</translation>
    </message>
    <message>
        <source>%1, %2: "%3" (%4)</source>
        <translation>%1, %2: "%3" (%4)</translation>
    </message>
    <message>
        <source>Estas células ficaram como estavam:</source>
        <translation>Estas celdas quedaron como estaban:</translation>
    </message>
    <message>
        <source>... e mais %1.</source>
        <translation>... y %1 más.</translation>
    </message>
</context>
<context>
    <name>ui::DialogPrompts</name>
    <message>
        <source>Informação</source>
        <translation>Informacíon</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>&amp;Aborta</source>
        <translation>&amp;Aborta</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Si</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Añade</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Desea gravar el registro?</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edita</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>En&amp;contra</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado</translation>
    </message>
</context>
<context>
    <name>lookup::LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
</context>
<context>
    <name>lookup::WordSearchDialog</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Iniciado</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Finalizado</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Finalizado por</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para ejecutar la búsqueda</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, "Ativo" ou "Inativo" !</source>
        <translation>Informe una de las situaciones, "Activo" o "Inactivo" !</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Exportar dados do grid</source>
        <translation>Exportar datos de la grilla</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>El archivo ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>¡Extensión de archivo no soportada!</translation>
    </message>
    <message>
        <source>Exportação do grid concluída.</source>
        <translation>Exportación de la grilla concluida.</translation>
    </message>
    <message>
        <source>O formato escolhido comporta no máximo %1 linhas por planilha.</source>
        <translation>El formato elegido admite como máximo %1 filas por hoja.</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialDetalhe</name>
    <message>
        <source>A empresa não tem modo de segmentação da cota conhecido ('%1'): não há leiaute de planilha a importar.</source>
        <translation>La empresa no tiene un modo de segmentación de cuota conocido ('%1'): no hay diseño de planilla para importar.</translation>
    </message>
    <message>
        <source>Existem produtos com Cota de Estoque informada.</source>
        <translation>Existen productos con Cuota de Stock informada.</translation>
    </message>
    <message>
        <source>Deseja sobrepor as quantidades da Cota de Estoque?</source>
        <translation>¿Desea sobrescribir las cantidades de la Cuota de Stock?</translation>
    </message>
    <message>
        <source>Alguns itens da planilha possuem quantidade menor que a quantidade vendida.</source>
        <translation>Algunos ítems de la planilla tienen una cantidad menor que la cantidad vendida.</translation>
    </message>
    <message>
        <source>Clique no botão Visualizar para identificar os itens da planilha nesta situação.</source>
        <translation>Haga clic en el botón Visualizar para identificar los ítems de la planilla en esta situación.</translation>
    </message>
    <message>
        <source>Planilha não encontrada!</source>
        <translation>¡Planilla no encontrada!</translation>
    </message>
    <message>
        <source>Processo Concluído!</source>
        <translation>¡Proceso concluido!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>A célula %1 da planilha não contém um número.</source>
        <translation>La celda %1 de la planilla no contiene un número.</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial Detalhe</source>
        <translation>Detalle de Cuota de Stock Comercial</translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation>&amp;Importar</translation>
    </message>
    <message>
        <source>Importar planilha do Excel</source>
        <translation>Importar planilla de Excel</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>&amp;Histórico Alteração</source>
        <translation>&amp;Historial de cambios</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Campanha FIFO</source>
        <translation>Campaña FIFO</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Productos</translation>
    </message>
    <message>
        <source>Filtrar Linha</source>
        <translation>Filtrar por línea</translation>
    </message>
    <message>
        <source>Ativar os filtros dinâmicos da grade de dados</source>
        <translation>Activar los filtros dinámicos de la grilla de datos</translation>
    </message>
    <message>
        <source>Expandir Grade</source>
        <translation>Expandir grilla</translation>
    </message>
    <message>
        <source>Região Venda</source>
        <translation>Región de venta</translation>
    </message>
    <message>
        <source>Setor Venda</source>
        <translation>Sector de venta</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Cota Estoque</source>
        <translation>Cuota de Stock</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaña</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Qtde.</source>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|Arquivos do Excel(xlsx)|*.xlsx</source>
        <translation>Archivos de Excel 97-2003|*.xls|Archivos de Excel (xlsm)|*.xlsm|Archivos de Excel (xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm</source>
        <translation>Archivos de Excel 97-2003|*.xls|Archivos de Excel|*.xlsm</translation>
    </message>
    <message>
        <source>Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será utilizado a Quantidade Vendida.</source>
        <translation>¡Atención! No es posible dejar la Cuota en cero; para dejar en cero el Saldo Disponible se utilizará la Cantidad Vendida.</translation>
    </message>
    <message>
        <source>&amp;Copiar Dia</source>
        <translation>&amp;Copiar Día</translation>
    </message>
    <message>
        <source>Preencher as cotas deste dia a partir de outro dia da empresa</source>
        <translation>Completar las cuotas de este día a partir de otro día de la empresa</translation>
    </message>
    <message>
        <source>&amp;Ratear</source>
        <translation>&amp;Prorratear</translation>
    </message>
    <message>
        <source>Ratear o total do produto entre os setores pelas vendas</source>
        <translation>Prorratear el total del producto entre los sectores según las ventas</translation>
    </message>
    <message>
        <source>Ratear o total do produto entre as regiões pelas vendas</source>
        <translation>Prorratear el total del producto entre las regiones según las ventas</translation>
    </message>
    <message>
        <source>Não há outro dia desta empresa de onde copiar as cotas.</source>
        <translation>No hay otro día de esta empresa desde donde copiar las cuotas.</translation>
    </message>
    <message>
        <source>Copiar as cotas do dia %1</source>
        <translation>Copiar las cuotas del día %1</translation>
    </message>
    <message>
        <source>Não há cotas a gravar com essa escolha.</source>
        <translation>No hay cuotas que grabar con esa elección.</translation>
    </message>
    <message>
        <source>Pedidos</source>
        <translation>Pedidos</translation>
    </message>
    <message>
        <source>Pedidos em carteira que formam o vendido da linha selecionada</source>
        <translation>Pedidos en cartera que forman lo vendido de la fila seleccionada</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Gráfico da cota, do vendido e do disponível do dia</source>
        <translation>Gráfico de la cuota, lo vendido y lo disponible del día</translation>
    </message>
</context>
<context>
    <name>DayGridEditing</name>
    <message>
        <source>Cota %1 abaixo do vendido (%2) mais o reservado em campanhas (%3): faltam %4.</source>
        <translation>Cuota %1 por debajo de lo vendido (%2) más lo reservado en campañas (%3): faltan %4.</translation>
    </message>
    <message>
        <source>Cota %1 abaixo do vendido (%2): faltam %3.</source>
        <translation>Cuota %1 por debajo de lo vendido (%2): faltan %3.</translation>
    </message>
    <message>
        <source>dia bloqueado</source>
        <translation>día bloqueado</translation>
    </message>
    <message>
        <source>dia de campanha</source>
        <translation>día de campaña</translation>
    </message>
    <message>
        <source>sem direito de alteração</source>
        <translation>sin derecho a modificar</translation>
    </message>
    <message>
        <source>soma dos setores</source>
        <translation>suma de los sectores</translation>
    </message>
    <message>
        <source>soma das regiões</source>
        <translation>suma de las regiones</translation>
    </message>
    <message>
        <source>cota negativa</source>
        <translation>cuota negativa</translation>
    </message>
    <message>
        <source>%1 cotas abaixo do vendido. A primeira: %2</source>
        <translation>%1 cuotas por debajo de lo vendido. La primera: %2</translation>
    </message>
    <message>
        <source>%1 gravou %2 cotas deste dia às %3</source>
        <translation>%1 grabó %2 cuotas de este día a las %3</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>Aguarde, iniciando processo de importação... </source>
        <translation>Espere, iniciando el proceso de importación... </translation>
    </message>
    <message>
        <source>Aguarde, carregando os dados ...</source>
        <translation>Espere, cargando los datos ...</translation>
    </message>
    <message>
        <source>Aguarde, preparando os filtros dinâmicos ...</source>
        <translation>Espere, preparando los filtros dinámicos ...</translation>
    </message>
    <message>
        <source>Aguarde, filtrando os produtos ...</source>
        <translation>Espere, filtrando los productos ...</translation>
    </message>
    <message>
        <source>Aguarde, atualizando os produtos ...</source>
        <translation>Espere, actualizando los productos ...</translation>
    </message>
</context>
<context>
    <name>TF_HistoricoAlteracaoCotaComercial</name>
    <message>
        <source>Gravação</source>
        <translation>Grabación</translation>
    </message>
    <message>
        <source>Importação</source>
        <translation>Importación</translation>
    </message>
    <message>
        <source>Cópia</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Rateio</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>Plano do período</source>
        <translation>Plan del período</translation>
    </message>
    <message>
        <source>Transporte</source>
        <translation>Traslado</translation>
    </message>
    <message>
        <source>Desfazer (operação %1)</source>
        <translation>Deshacer (operación %1)</translation>
    </message>
    <message>
        <source>Exclusão da data</source>
        <translation>Eliminación de la fecha</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operación</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Cotas Alteradas</source>
        <translation>Cuotas Modificadas</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>Histórico Alteração Cota Estoque Comercial</source>
        <translation>Historial de Cambios de Cuota de Stock Comercial</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Quantidade Anterior</source>
        <translation>Cantidad Anterior</translation>
    </message>
    <message>
        <source>Quantidade Atual</source>
        <translation>Cantidad Actual</translation>
    </message>
</context>
<context>
    <name>TF_GraficoCotaComercial</name>
    <message>
        <source>Gráfico Cota Estoque Comercial</source>
        <translation>Gráfico de Cuota de Stock Comercial</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial do dia %1</source>
        <translation>Cuota de Stock Comercial del día %1</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial de %1 a %2</source>
        <translation>Cuota de Stock Comercial del %1 al %2</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Cuota</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Linha de Produto</source>
        <translation>Línea de producto</translation>
    </message>
    <message>
        <source>Região de Venda</source>
        <translation>Región de venta</translation>
    </message>
    <message>
        <source>Setor de Venda</source>
        <translation>Sector de venta</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>&amp;Imprimir</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o gráfico</source>
        <translation>Imprimir el gráfico</translation>
    </message>
    <message>
        <source>Salvar como PNG</source>
        <translation>Guardar como PNG</translation>
    </message>
    <message>
        <source>Salvar o gráfico como imagem PNG</source>
        <translation>Guardar el gráfico como imagen PNG</translation>
    </message>
    <message>
        <source>Imagem PNG (*.png)</source>
        <translation>Imagen PNG (*.png)</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>El archivo ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Não foi possível gravar a imagem em %1.</source>
        <translation>No fue posible grabar la imagen en %1.</translation>
    </message>
    <message>
        <source>Vendido + Reservado</source>
        <translation>Vendido + Reservado</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercial</name>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Dia da Semana</source>
        <translation>Día de la Semana</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaña</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial</source>
        <translation>Cuota de Stock Comercial</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou igual a data informada. Por favor verifique.</source>
        <translation>¡Operación no permitida! Ya existen cuotas registradas con fecha mayor o igual a la fecha informada. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Atenção! A data da cota não pode ser menor que a data do Dia!</source>
        <translation>¡Atención! ¡La fecha de la cuota no puede ser anterior a la fecha del día!</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Gráfico da cota e do vendido por dia do período</source>
        <translation>Gráfico de la cuota y lo vendido por día del período</translation>
    </message>
    <message>
        <source>Pe&amp;ríodo</source>
        <translation>Pe&amp;ríodo</translation>
    </message>
    <message>
        <source>Planejar as cotas de um período a partir do dia selecionado</source>
        <translation>Planificar las cuotas de un período desde el día seleccionado</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPlanilhaItens</name>
    <message>
        <source>Itens da Planilha</source>
        <translation>Ítems de la planilla</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Código de producto</translation>
    </message>
    <message>
        <source>Informado</source>
        <translation>Informado</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
</context>
<context>
    <name>CotaLibrary</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del equipo local.</translation>
    </message>
</context>
<context>
    <name>TCF_Disponibilidade</name>
    <message>
        <source>Disponibilidade</source>
        <translation>Disponibilidad</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
</context>
<context>
    <name>QuotaImport</name>
    <message>
        <source>quantidade acima de 999.999.999, a maior cota</source>
        <translation>cantidad superior a 999.999.999, la mayor cuota</translation>
    </message>
    <message>
        <source>quantidade fracionada: as cotas são em unidades inteiras</source>
        <translation>cantidad fraccionada: las cuotas son en unidades enteras</translation>
    </message>
    <message>
        <source>peso acima de 999.999.999,999, o maior peso de uma cota</source>
        <translation>peso superior a 999.999.999,999, el mayor peso de una cuota</translation>
    </message>
    <message>
        <source>repetido na planilha (%1 linhas: %2, ...)</source>
        <translation>repetido en la planilla (%1 filas: %2, ...)</translation>
    </message>
    <message>
        <source>A importação apaga %1 cota(s) gravada(s) que a planilha não traz: </source>
        <translation>La importación borra %1 cuota(s) grabada(s) que la planilla no trae: </translation>
    </message>
    <message>
        <source> e mais %1.</source>
        <translation> y %1 más.</translation>
    </message>
    <message>
        <source>não é um número</source>
        <translation>no es un número</translation>
    </message>
    <message>
        <source>quantidade negativa</source>
        <translation>cantidad negativa</translation>
    </message>
    <message>
        <source>região não visível para o usuário ou de outra empresa</source>
        <translation>región no visible para el usuario o de otra empresa</translation>
    </message>
    <message>
        <source>setor não visível para o usuário ou de outra empresa</source>
        <translation>sector no visible para el usuario o de otra empresa</translation>
    </message>
    <message>
        <source>a célula %1 não contém um número</source>
        <translation>la celda %1 no contiene un número</translation>
    </message>
    <message>
        <source>repetido na planilha (linhas %1)</source>
        <translation>repetido en la planilla (líneas %1)</translation>
    </message>
    <message>
        <source>código de produto desconhecido</source>
        <translation>código de producto desconocido</translation>
    </message>
    <message>
        <source>produto fora da cota (inativo ou não acabado)</source>
        <translation>producto fuera de la cuota (inactivo o no terminado)</translation>
    </message>
    <message>
        <source>abaixo do vendido, e a célula %1 da planilha não contém um número</source>
        <translation>debajo de lo vendido, y la celda %1 de la planilla no contiene un número</translation>
    </message>
    <message>
        <source>quantidade menor que a vendida (%1)</source>
        <translation>cantidad menor que la vendida (%1)</translation>
    </message>
</context>
<context>
    <name>ImportProblemsModel</name>
    <message>
        <source>Recusada</source>
        <translation>Rechazada</translation>
    </message>
    <message>
        <source>Gravada com aviso</source>
        <translation>Grabada con aviso</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Célula</source>
        <translation>Celda</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialConflitos</name>
    <message>
        <source>Cotas alteradas por outro usuário</source>
        <translation>Cuotas modificadas por otro usuario</translation>
    </message>
    <message>
        <source>Manter o digitado</source>
        <translation>Mantener lo digitado</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Região/Setor</source>
        <translation>Región/Sector</translation>
    </message>
    <message>
        <source>Lido</source>
        <translation>Leído</translation>
    </message>
    <message>
        <source>Gravado agora</source>
        <translation>Grabado ahora</translation>
    </message>
    <message>
        <source>Gravado por</source>
        <translation>Grabado por</translation>
    </message>
    <message>
        <source>Digitado</source>
        <translation>Digitado</translation>
    </message>
    <message>
        <source>&amp;Manter os digitados</source>
        <translation>&amp;Mantener los digitados</translation>
    </message>
    <message>
        <source>&amp;Usar os gravados</source>
        <translation>&amp;Usar los grabados</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>&amp;Continuar</translation>
    </message>
    <message numerus="yes">
        <source>%n cota(s) foram gravadas por outro usuário depois que esta tela as leu. Marque as que devem ficar com o valor digitado; as demais ficam com o valor gravado. A gravação continua ao confirmar.</source>
        <translation>
            <numerusform>%n cuota fue grabada por otro usuario después de que esta pantalla la leyó. Márquela para mantener el valor digitado; si no, queda el valor grabado. La grabación continúa al confirmar.</numerusform>
            <numerusform>%n cuotas fueron grabadas por otro usuario después de que esta pantalla las leyó. Marque las que deben quedar con el valor digitado; las demás quedan con el valor grabado. La grabación continúa al confirmar.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPreviaImportacao</name>
    <message>
        <source>Importação da planilha</source>
        <translation>Importación de la planilla</translation>
    </message>
    <message>
        <source>%1 linha(s) a gravar, %2 delas abaixo do vendido; %3 linha(s) recusada(s), que não serão gravadas. Confirmar grava todas as linhas aceitas de uma só vez.</source>
        <translation>%1 línea(s) a grabar, %2 de ellas debajo de lo vendido; %3 línea(s) rechazada(s), que no se grabarán. Confirmar graba todas las líneas aceptadas de una sola vez.</translation>
    </message>
    <message>
        <source>&amp;Confirmar</source>
        <translation>&amp;Confirmar</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>QuotaPlanModel</name>
    <message>
        <source>Abaixo do vendido</source>
        <translation>Por debajo de lo vendido</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Região / Setor</source>
        <translation>Región / Sector</translation>
    </message>
    <message>
        <source>Cota Atual</source>
        <translation>Cuota Actual</translation>
    </message>
    <message>
        <source>Cota Nova</source>
        <translation>Cuota Nueva</translation>
    </message>
    <message>
        <source>Peso Novo</source>
        <translation>Peso Nuevo</translation>
    </message>
    <message>
        <source>Vendido + Reservado</source>
        <translation>Vendido + Reservado</translation>
    </message>
    <message>
        <source>Vendas no Período</source>
        <translation>Ventas en el Período</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPreviaPlano</name>
    <message>
        <source>%1 cota(s) a alterar de %2 listada(s); %3 ficaria(m) abaixo do vendido e reservado (em vermelho). Gravar grava todas de uma só vez; Cancelar não grava nada.</source>
        <translation>%1 cuota(s) a cambiar de %2 listada(s); %3 quedaría(n) por debajo de lo vendido y reservado (en rojo). Grabar las graba todas de una vez; Cancelar no graba nada.</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Grabar</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialCopiaDia</name>
    <message>
        <source>Copiar Dia</source>
        <translation>Copiar Día</translation>
    </message>
    <message>
        <source>Copiar as cotas do &amp;dia</source>
        <translation>Copiar las cuotas del &amp;día</translation>
    </message>
    <message>
        <source>Todos os produtos</source>
        <translation>Todos los productos</translation>
    </message>
    <message>
        <source>Somente a linha</source>
        <translation>Solo la línea</translation>
    </message>
    <message>
        <source>&amp;Percentual das quantidades</source>
        <translation>&amp;Porcentaje de las cantidades</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialRateio</name>
    <message>
        <source>Ratear entre os Setores</source>
        <translation>Prorratear entre los Sectores</translation>
    </message>
    <message>
        <source>Ratear entre as Regiões</source>
        <translation>Prorratear entre las Regiones</translation>
    </message>
    <message>
        <source>Somente o produto %1</source>
        <translation>Solo el producto %1</translation>
    </message>
    <message>
        <source>Somente o produto</source>
        <translation>Solo el producto</translation>
    </message>
    <message>
        <source>&amp;Total a ratear</source>
        <translation>&amp;Total a prorratear</translation>
    </message>
    <message>
        <source>Todos os produtos com cota da linha</source>
        <translation>Todos los productos con cuota de la línea</translation>
    </message>
    <message>
        <source>(Todas as linhas)</source>
        <translation>(Todas las líneas)</translation>
    </message>
    <message>
        <source>Proporção das vendas dos ú&amp;ltimos (dias)</source>
        <translation>Proporción de las ventas de los ú&amp;ltimos (días)</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>quota::QuotaPeriod</name>
    <message>
        <source>O período deve ter de 1 a 31 datas.</source>
        <translation>El período debe tener de 1 a 31 fechas.</translation>
    </message>
    <message>
        <source>A cota não pode ser negativa.</source>
        <translation>La cuota no puede ser negativa.</translation>
    </message>
</context>
<context>
    <name>quota::QuotaDay</name>
    <message>
        <source>Outro usuário alterou cotas deste dia depois da prévia; nada foi gravado. Gere a prévia novamente.</source>
        <translation>Otro usuario cambió cuotas de este día después de la vista previa; no se grabó nada. Genere la vista previa nuevamente.</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPedidos</name>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Data do Pedido</source>
        <translation>Fecha del Pedido</translation>
    </message>
    <message>
        <source>Data de Entrega</source>
        <translation>Fecha de Entrega</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Región</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaña</translation>
    </message>
    <message>
        <source>Vigência Inicial</source>
        <translation>Vigencia Inicial</translation>
    </message>
    <message>
        <source>Vigência Final</source>
        <translation>Vigencia Final</translation>
    </message>
    <message>
        <source>Pedidos do Vendido</source>
        <translation>Pedidos de lo Vendido</translation>
    </message>
    <message>
        <source>Campanhas da Cota</source>
        <translation>Campañas de la Cuota</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Exportar a grade para uma planilha do Excel</source>
        <translation>Exportar la grilla a una planilla de Excel</translation>
    </message>
    <message>
        <source>%1 na região %2</source>
        <translation>%1 en la región %2</translation>
    </message>
    <message>
        <source>%1 no setor %2</source>
        <translation>%1 en el sector %2</translation>
    </message>
    <message>
        <source>Vendido de %1 em %2</source>
        <translation>Vendido de %1 el %2</translation>
    </message>
    <message>
        <source>Campanha de %1 em %2</source>
        <translation>Campaña de %1 el %2</translation>
    </message>
    <message>
        <source>Total: quantidade %1, peso %2</source>
        <translation>Total: cantidad %1, peso %2</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodo</name>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>Transporte: a sobra do dia vai para o próximo dia aberto</source>
        <translation>Transporte: el sobrante del día pasa al próximo día abierto</translation>
    </message>
    <message>
        <source>Transporte: o excesso do dia sai do próximo dia aberto</source>
        <translation>Transporte: el exceso del día sale del próximo día abierto</translation>
    </message>
    <message>
        <source>Transporte: nenhum</source>
        <translation>Transporte: ninguno</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial - Período</source>
        <translation>Cuota Stock Comercial - Período</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Grabar</translation>
    </message>
    <message>
        <source>Visualizar e gravar as cotas digitadas</source>
        <translation>Ver y grabar las cuotas digitadas</translation>
    </message>
    <message>
        <source>&amp;Distribuir</source>
        <translation>&amp;Distribuir</translation>
    </message>
    <message>
        <source>A mesma cota em cada dia selecionado, ou um total distribuído pelos dias</source>
        <translation>La misma cuota en cada día seleccionado, o un total distribuido entre los días</translation>
    </message>
    <message>
        <source>Copiar Se&amp;mana</source>
        <translation>Copiar Se&amp;mana</translation>
    </message>
    <message>
        <source>Copiar as cotas de uma semana sobre a seguinte</source>
        <translation>Copiar las cuotas de una semana sobre la siguiente</translation>
    </message>
    <message>
        <source>&amp;Transportar Saldo</source>
        <translation>&amp;Transportar Saldo</translation>
    </message>
    <message>
        <source>Transportar o saldo dos dias selecionados pela regra da empresa</source>
        <translation>Transportar el saldo de los días seleccionados según la regla de la empresa</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Gráfico da cota e do vendido mais reservado por dia do período</source>
        <translation>Gráfico de la cuota y de lo vendido más reservado por día del período</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Ativar os filtros dinâmicos da grade de dados</source>
        <translation>Activar los filtros dinámicos de la grilla de datos</translation>
    </message>
    <message>
        <source>Em amarelo as cotas que se podem digitar; em cinza os dias bloqueados e os de campanha, que não aceitam cotas. Um dia sem cota aparece vazio e é criado ao gravar a primeira.</source>
        <translation>En amarillo las cuotas que se pueden digitar; en gris los días bloqueados y los de campaña, que no aceptan cuotas. Un día sin cuota aparece vacío y se crea al grabar la primera.</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Región</translation>
    </message>
    <message>
        <source> - campanha</source>
        <translation> - campaña</translation>
    </message>
    <message>
        <source> - bloqueado</source>
        <translation> - bloqueado</translation>
    </message>
    <message>
        <source> - sem cota</source>
        <translation> - sin cuota</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Cuota</translation>
    </message>
    <message>
        <source>dia de campanha</source>
        <translation>día de campaña</translation>
    </message>
    <message>
        <source>dia bloqueado</source>
        <translation>día bloqueado</translation>
    </message>
    <message>
        <source>sem direito de alteração</source>
        <translation>sin derecho de modificación</translation>
    </message>
    <message>
        <source>Vend. + Res.</source>
        <translation>Vend. + Res.</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Total do Período</source>
        <translation>Total del Período</translation>
    </message>
    <message>
        <source>total da linha</source>
        <translation>total de la línea</translation>
    </message>
    <message>
        <source>cota negativa</source>
        <translation>cuota negativa</translation>
    </message>
    <message>
        <source>Existem cotas digitadas e não gravadas. Deseja gravá-las?</source>
        <translation>Hay cuotas digitadas y no grabadas. ¿Desea grabarlas?</translation>
    </message>
    <message>
        <source>Não há cotas a gravar com essa escolha.</source>
        <translation>No hay cuotas a grabar con esa elección.</translation>
    </message>
    <message>
        <source>Gravar as cotas digitadas</source>
        <translation>Grabar las cuotas digitadas</translation>
    </message>
    <message>
        <source>Não há cotas digitadas a gravar.</source>
        <translation>No hay cuotas digitadas a grabar.</translation>
    </message>
    <message>
        <source>Selecione as linhas e os dias que devem receber a cota.</source>
        <translation>Seleccione las líneas y los días que deben recibir la cuota.</translation>
    </message>
    <message>
        <source>Distribuir o total de %1 pelos dias</source>
        <translation>Distribuir el total de %1 entre los días</translation>
    </message>
    <message>
        <source>A cota %1 em cada dia</source>
        <translation>La cuota %1 en cada día</translation>
    </message>
    <message>
        <source>Copiar a semana de %1 sobre a seguinte (%2 %)</source>
        <translation>Copiar la semana de %1 sobre la siguiente (%2 %)</translation>
    </message>
    <message>
        <source>Transportar o saldo de %1 a %2</source>
        <translation>Transportar el saldo de %1 a %2</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodoIntervalo</name>
    <message>
        <source>Planejar Período</source>
        <translation>Planificar Período</translation>
    </message>
    <message>
        <source>&amp;De</source>
        <translation>&amp;Desde</translation>
    </message>
    <message>
        <source>&amp;Até</source>
        <translation>&amp;Hasta</translation>
    </message>
    <message>
        <source>%1 dia(s); no máximo %2.</source>
        <translation>%1 día(s); como máximo %2.</translation>
    </message>
    <message>
        <source>&amp;Abrir</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodoDistribuir</name>
    <message>
        <source>Distribuir Cotas</source>
        <translation>Distribuir Cuotas</translation>
    </message>
    <message>
        <source>%1 linha(s) e %2 dia(s) selecionados.</source>
        <translation>%1 fila(s) y %2 día(s) seleccionados.</translation>
    </message>
    <message>
        <source>&amp;Total do período, distribuído pelas vendas de cada dia da semana</source>
        <translation>&amp;Total del período, distribuido según las ventas de cada día de la semana</translation>
    </message>
    <message>
        <source>A &amp;mesma cota em cada dia</source>
        <translation>La &amp;misma cuota en cada día</translation>
    </message>
    <message>
        <source>&amp;Quantidade</source>
        <translation>&amp;Cantidad</translation>
    </message>
    <message>
        <source>&amp;Semanas de vendas</source>
        <translation>&amp;Semanas de ventas</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodoCopiaSemana</name>
    <message>
        <source>Copiar Semana</source>
        <translation>Copiar Semana</translation>
    </message>
    <message>
        <source>Copiar a &amp;semana que começa em</source>
        <translation>Copiar la &amp;semana que empieza el</translation>
    </message>
    <message>
        <source>sobre a semana de %1 a %2 (dentro do período)</source>
        <translation>sobre la semana del %1 al %2 (dentro del período)</translation>
    </message>
    <message>
        <source>&amp;Percentual das quantidades</source>
        <translation>&amp;Porcentaje de las cantidades</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>PeriodPlanModel</name>
    <message>
        <source>Abaixo do vendido</source>
        <translation>Por debajo de lo vendido</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Región</translation>
    </message>
    <message>
        <source>Cota Atual</source>
        <translation>Cuota Actual</translation>
    </message>
    <message>
        <source>Cota Nova</source>
        <translation>Cuota Nueva</translation>
    </message>
    <message>
        <source>Vendido + Reservado</source>
        <translation>Vendido + Reservado</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPreviaPeriodo</name>
    <message>
        <source>%1 cota(s) a alterar; %2 ficaria(m) abaixo do vendido e reservado (em vermelho). Gravar grava todas de uma só vez; Cancelar não grava nada.</source>
        <translation>%1 cuota(s) a modificar; %2 quedaría(n) debajo de lo vendido y reservado (en rojo). Grabar las graba todas de una vez; Cancelar no graba nada.</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Grabar</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
<context>
    <name>quota::PeriodTable</name>
    <message>
        <source>Total da linha</source>
        <translation>Total de la línea</translation>
    </message>
</context>
<context>
    <name>UndoPreviewModel</name>
    <message>
        <source>Conflito: volta</source>
        <translation>Conflicto: vuelve</translation>
    </message>
    <message>
        <source>Conflito: fica como está</source>
        <translation>Conflicto: queda como está</translation>
    </message>
    <message>
        <source>Volta</source>
        <translation>Vuelve</translation>
    </message>
    <message>
        <source>Já está</source>
        <translation>Ya está</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Região / Setor</source>
        <translation>Región / Sector</translation>
    </message>
    <message>
        <source>Cota Atual</source>
        <translation>Cuota Actual</translation>
    </message>
    <message>
        <source>Cota Anterior</source>
        <translation>Cuota Anterior</translation>
    </message>
    <message>
        <source>Gravada pela Operação</source>
        <translation>Grabada por la Operación</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
</context>
<context>
    <name>TF_DesfazerOperacaoCota</name>
    <message>
        <source>Desfazer a operação %1</source>
        <translation>Deshacer la operación %1</translation>
    </message>
    <message>
        <source>%1 cota(s) volta(m) ao valor anterior à operação, de %2 que ela alterou; %3 foi(ram) alterada(s) de novo depois dela (conflitos, em vermelho). Desfazer grava todas de uma só vez; Cancelar não grava nada.</source>
        <translation>%1 cuota(s) vuelve(n) al valor anterior a la operación, de %2 que ella modificó; %3 fue(ron) modificada(s) de nuevo después de ella (conflictos, en rojo). Deshacer graba todas de una sola vez; Cancelar no graba nada.</translation>
    </message>
    <message>
        <source>&amp;Incluir conflitos</source>
        <translation>&amp;Incluir conflictos</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
</context>
</TS>
