<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criteria</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>Invalid Date!</translation>
    </message>
    <message>
        <source>Formato válido : DD/MM/AAAA</source>
        <translation>Valid format : DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>Error in the Selection Criteria!</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source> a </source>
        <translation> to </translation>
    </message>
</context>
<context>
    <name>accounting::InconsistencyReport</name>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies Report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Empresa: </source>
        <translation>Company: </translation>
    </message>
    <message>
        <source>Período: </source>
        <translation>Period: </translation>
    </message>
    <message>
        <source>Emissão: </source>
        <translation>Issued: </translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Page: %1</translation>
    </message>
</context>
<context>
    <name>quota::Weekdays</name>
    <message>
        <source>Domingo</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Segunda-Feira</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>Terça-Feira</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>Quarta-Feira</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>Quinta-Feira</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Sexta-Feira</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>Sábado</source>
        <translation>Saturday</translation>
    </message>
</context>
<context>
    <name>ui::DataGrid</name>
    <message>
        <source>Procurar...</source>
        <translation>Search...</translation>
    </message>
    <message>
        <source>(Todos)</source>
        <translation>(All)</translation>
    </message>
    <message>
        <source>(Vazios)</source>
        <translation>(Blanks)</translation>
    </message>
    <message>
        <source>Limpar filtro</source>
        <translation>Clear filter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Filtrado por: %1 (%2 de %3 linhas)</source>
        <translation>Filtered by: %1 (%2 of %3 rows)</translation>
    </message>
    <message>
        <source>Limpar filtros</source>
        <translation>Clear filters</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Preencher para baixo</source>
        <translation>Fill down</translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Refazer</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>somente leitura</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>não é um número</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>não é uma data</source>
        <translation>not a date</translation>
    </message>
    <message>
        <source>além da última linha da grade</source>
        <translation>past the grid's last row</translation>
    </message>
    <message>
        <source>além da última coluna da grade</source>
        <translation>past the grid's last column</translation>
    </message>
    <message>
        <source>Linha %1, coluna %2 do bloco: "%3" (%4)</source>
        <translation>Row %1, column %2 of the block: "%3" (%4)</translation>
    </message>
    <message>
        <source>%1, %2: "%3" (%4)</source>
        <translation>%1, %2: "%3" (%4)</translation>
    </message>
    <message>
        <source>Estas células ficaram como estavam:</source>
        <translation>These cells were left as they were:</translation>
    </message>
    <message>
        <source>... e mais %1.</source>
        <translation>... and %1 more.</translation>
    </message>
</context>
<context>
    <name>ui::DialogPrompts</name>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Aborta</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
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
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Adds</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you delete record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Do you save record?</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>lookup::LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>lookup::WordSearchDialog</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the contents of the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, "Ativo" ou "Inativo" !</source>
        <translation>Choose one of the situations, "Active" or "Inactive"!</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Exportar dados do grid</source>
        <translation>Export grid data</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>The file already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>File extension not supported!</translation>
    </message>
    <message>
        <source>Exportação do grid concluída.</source>
        <translation>Grid export finished.</translation>
    </message>
    <message>
        <source>O formato escolhido comporta no máximo %1 linhas por planilha.</source>
        <translation>The chosen format holds at most %1 rows per sheet.</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialDetalhe</name>
    <message>
        <source>A empresa não tem modo de segmentação da cota conhecido ('%1'): não há leiaute de planilha a importar.</source>
        <translation>The company has no known quota segmentation mode ('%1'): there is no workbook layout to import.</translation>
    </message>
    <message>
        <source>Existem produtos com Cota de Estoque informada.</source>
        <translation>Some products already have a Stock Quota.</translation>
    </message>
    <message>
        <source>Deseja sobrepor as quantidades da Cota de Estoque?</source>
        <translation>Do you want to overwrite the Stock Quota quantities?</translation>
    </message>
    <message>
        <source>Alguns itens da planilha possuem quantidade menor que a quantidade vendida.</source>
        <translation>Some items of the spreadsheet have a quantity below the quantity sold.</translation>
    </message>
    <message>
        <source>Clique no botão Visualizar para identificar os itens da planilha nesta situação.</source>
        <translation>Click the View button to see the items of the spreadsheet in this situation.</translation>
    </message>
    <message>
        <source>Planilha não encontrada!</source>
        <translation>Spreadsheet not found!</translation>
    </message>
    <message>
        <source>Processo Concluído!</source>
        <translation>Process completed!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>A célula %1 da planilha não contém um número.</source>
        <translation>Cell %1 of the spreadsheet does not hold a number.</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial Detalhe</source>
        <translation>Commercial Stock Quota Detail</translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>Importar planilha do Excel</source>
        <translation>Import an Excel spreadsheet</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Histórico Alteração</source>
        <translation>Change &amp;History</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Campanha FIFO</source>
        <translation>FIFO Campaign</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Products</translation>
    </message>
    <message>
        <source>Filtrar Linha</source>
        <translation>Filter by Line</translation>
    </message>
    <message>
        <source>Ativar os filtros dinâmicos da grade de dados</source>
        <translation>Enable dynamic filters on the data grid</translation>
    </message>
    <message>
        <source>Expandir Grade</source>
        <translation>Expand Grid</translation>
    </message>
    <message>
        <source>Região Venda</source>
        <translation>Sales Region</translation>
    </message>
    <message>
        <source>Setor Venda</source>
        <translation>Sales Sector</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Cota Estoque</source>
        <translation>Stock Quota</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaign</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Qtde.</source>
        <translation>Qty.</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|Arquivos do Excel(xlsx)|*.xlsx</source>
        <translation>Excel 97-2003 Files|*.xls|Excel Files (xlsm)|*.xlsm|Excel Files (xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm</source>
        <translation>Excel 97-2003 Files|*.xls|Excel Files|*.xlsm</translation>
    </message>
    <message>
        <source>Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será utilizado a Quantidade Vendida.</source>
        <translation>Attention! The Quota cannot be set to zero; to bring the Available Balance to zero, the Quantity Sold will be used.</translation>
    </message>
    <message>
        <source>&amp;Copiar Dia</source>
        <translation>&amp;Copy Day</translation>
    </message>
    <message>
        <source>Preencher as cotas deste dia a partir de outro dia da empresa</source>
        <translation>Fill this day's quotas from another day of the company</translation>
    </message>
    <message>
        <source>&amp;Ratear</source>
        <translation>&amp;Split</translation>
    </message>
    <message>
        <source>Ratear o total do produto entre os setores pelas vendas</source>
        <translation>Split the product's total over the sectors by their sales</translation>
    </message>
    <message>
        <source>Ratear o total do produto entre as regiões pelas vendas</source>
        <translation>Split the product's total over the regions by their sales</translation>
    </message>
    <message>
        <source>Não há outro dia desta empresa de onde copiar as cotas.</source>
        <translation>There is no other day of this company to copy the quotas from.</translation>
    </message>
    <message>
        <source>Copiar as cotas do dia %1</source>
        <translation>Copy the quotas of %1</translation>
    </message>
    <message>
        <source>Não há cotas a gravar com essa escolha.</source>
        <translation>There are no quotas to save with that choice.</translation>
    </message>
    <message>
        <source>Pedidos</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Pedidos em carteira que formam o vendido da linha selecionada</source>
        <translation>Open orders that make up the sold figure of the selected row</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Gráfico da cota, do vendido e do disponível do dia</source>
        <translation>Chart of the day's quota, sold and available</translation>
    </message>
</context>
<context>
    <name>DayGridEditing</name>
    <message>
        <source>Cota %1 abaixo do vendido (%2) mais o reservado em campanhas (%3): faltam %4.</source>
        <translation>Quota %1 below what is sold (%2) plus what campaigns reserve (%3): %4 short.</translation>
    </message>
    <message>
        <source>Cota %1 abaixo do vendido (%2): faltam %3.</source>
        <translation>Quota %1 below what is sold (%2): %3 short.</translation>
    </message>
    <message>
        <source>dia bloqueado</source>
        <translation>day locked</translation>
    </message>
    <message>
        <source>dia de campanha</source>
        <translation>campaign day</translation>
    </message>
    <message>
        <source>sem direito de alteração</source>
        <translation>no right to change</translation>
    </message>
    <message>
        <source>soma dos setores</source>
        <translation>sum of the sectors</translation>
    </message>
    <message>
        <source>soma das regiões</source>
        <translation>sum of the regions</translation>
    </message>
    <message>
        <source>cota negativa</source>
        <translation>negative quota</translation>
    </message>
    <message>
        <source>%1 cotas abaixo do vendido. A primeira: %2</source>
        <translation>%1 quotas below what is sold. The first: %2</translation>
    </message>
    <message>
        <source>%1 gravou %2 cotas deste dia às %3</source>
        <translation>%1 saved %2 quotas of this day at %3</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>Aguarde, iniciando processo de importação... </source>
        <translation>Please wait, starting the import... </translation>
    </message>
    <message>
        <source>Aguarde, carregando os dados ...</source>
        <translation>Please wait, loading the data ...</translation>
    </message>
    <message>
        <source>Aguarde, preparando os filtros dinâmicos ...</source>
        <translation>Please wait, preparing the dynamic filters ...</translation>
    </message>
    <message>
        <source>Aguarde, filtrando os produtos ...</source>
        <translation>Please wait, filtering the products ...</translation>
    </message>
    <message>
        <source>Aguarde, atualizando os produtos ...</source>
        <translation>Please wait, updating the products ...</translation>
    </message>
</context>
<context>
    <name>TF_HistoricoAlteracaoCotaComercial</name>
    <message>
        <source>Gravação</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Importação</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Cópia</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Rateio</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>Plano do período</source>
        <translation>Period plan</translation>
    </message>
    <message>
        <source>Transporte</source>
        <translation>Carry-over</translation>
    </message>
    <message>
        <source>Desfazer (operação %1)</source>
        <translation>Undo (operation %1)</translation>
    </message>
    <message>
        <source>Exclusão da data</source>
        <translation>Date deleted</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Cotas Alteradas</source>
        <translation>Quotas Changed</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Histórico Alteração Cota Estoque Comercial</source>
        <translation>Commercial Stock Quota Change History</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Quantidade Anterior</source>
        <translation>Previous Quantity</translation>
    </message>
    <message>
        <source>Quantidade Atual</source>
        <translation>Current Quantity</translation>
    </message>
</context>
<context>
    <name>TF_GraficoCotaComercial</name>
    <message>
        <source>Gráfico Cota Estoque Comercial</source>
        <translation>Commercial Stock Quota Chart</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial do dia %1</source>
        <translation>Commercial Stock Quota of %1</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial de %1 a %2</source>
        <translation>Commercial Stock Quota from %1 to %2</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Quota</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Linha de Produto</source>
        <translation>Product Line</translation>
    </message>
    <message>
        <source>Região de Venda</source>
        <translation>Sales Region</translation>
    </message>
    <message>
        <source>Setor de Venda</source>
        <translation>Sales Sector</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>&amp;Imprimir</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o gráfico</source>
        <translation>Print the chart</translation>
    </message>
    <message>
        <source>Salvar como PNG</source>
        <translation>Save as PNG</translation>
    </message>
    <message>
        <source>Salvar o gráfico como imagem PNG</source>
        <translation>Save the chart as a PNG picture</translation>
    </message>
    <message>
        <source>Imagem PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>The file already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Não foi possível gravar a imagem em %1.</source>
        <translation>The picture could not be written to %1.</translation>
    </message>
    <message>
        <source>Vendido + Reservado</source>
        <translation>Sold + Reserved</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercial</name>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Dia da Semana</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaign</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial</source>
        <translation>Commercial Stock Quota</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou igual a data informada. Por favor verifique.</source>
        <translation>Operation not allowed! There are already quotas registered with a date on or after the date entered. Please check.</translation>
    </message>
    <message>
        <source>Atenção! A data da cota não pode ser menor que a data do Dia!</source>
        <translation>Attention! The quota date cannot be earlier than today's date!</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Gráfico da cota e do vendido por dia do período</source>
        <translation>Chart of the quota and sold on each day of the period</translation>
    </message>
    <message>
        <source>Pe&amp;ríodo</source>
        <translation>Pe&amp;riod</translation>
    </message>
    <message>
        <source>Planejar as cotas de um período a partir do dia selecionado</source>
        <translation>Plan the quotas of a period from the selected day</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPlanilhaItens</name>
    <message>
        <source>Itens da Planilha</source>
        <translation>Spreadsheet Items</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Product Code</translation>
    </message>
    <message>
        <source>Informado</source>
        <translation>Entered</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
</context>
<context>
    <name>CotaLibrary</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server's date/time differs too much from the local computer's.</translation>
    </message>
</context>
<context>
    <name>TCF_Disponibilidade</name>
    <message>
        <source>Disponibilidade</source>
        <translation>Availability</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
</context>
<context>
    <name>QuotaImport</name>
    <message>
        <source>quantidade acima de 999.999.999, a maior cota</source>
        <translation>quantity above 999,999,999, the largest quota</translation>
    </message>
    <message>
        <source>quantidade fracionada: as cotas são em unidades inteiras</source>
        <translation>fractional quantity: quotas are in whole units</translation>
    </message>
    <message>
        <source>peso acima de 999.999.999,999, o maior peso de uma cota</source>
        <translation>weight above 999,999,999.999, the largest quota weight</translation>
    </message>
    <message>
        <source>repetido na planilha (%1 linhas: %2, ...)</source>
        <translation>repeated in the workbook (%1 rows: %2, ...)</translation>
    </message>
    <message>
        <source>A importação apaga %1 cota(s) gravada(s) que a planilha não traz: </source>
        <translation>The import clears %1 stored quota(s) the workbook does not hold: </translation>
    </message>
    <message>
        <source> e mais %1.</source>
        <translation> and %1 more.</translation>
    </message>
    <message>
        <source>não é um número</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>quantidade negativa</source>
        <translation>negative quantity</translation>
    </message>
    <message>
        <source>região não visível para o usuário ou de outra empresa</source>
        <translation>region not visible to the user or of another company</translation>
    </message>
    <message>
        <source>setor não visível para o usuário ou de outra empresa</source>
        <translation>sector not visible to the user or of another company</translation>
    </message>
    <message>
        <source>a célula %1 não contém um número</source>
        <translation>cell %1 does not hold a number</translation>
    </message>
    <message>
        <source>repetido na planilha (linhas %1)</source>
        <translation>repeated in the workbook (rows %1)</translation>
    </message>
    <message>
        <source>código de produto desconhecido</source>
        <translation>unknown product code</translation>
    </message>
    <message>
        <source>produto fora da cota (inativo ou não acabado)</source>
        <translation>product outside the quota (inactive or not finished)</translation>
    </message>
    <message>
        <source>abaixo do vendido, e a célula %1 da planilha não contém um número</source>
        <translation>below what is sold, and cell %1 of the workbook does not hold a number</translation>
    </message>
    <message>
        <source>quantidade menor que a vendida (%1)</source>
        <translation>quantity below what is sold (%1)</translation>
    </message>
</context>
<context>
    <name>ImportProblemsModel</name>
    <message>
        <source>Recusada</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>Gravada com aviso</source>
        <translation>Written with a warning</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Célula</source>
        <translation>Cell</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialConflitos</name>
    <message>
        <source>Cotas alteradas por outro usuário</source>
        <translation>Quotas changed by another user</translation>
    </message>
    <message>
        <source>Manter o digitado</source>
        <translation>Keep typed</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Região/Setor</source>
        <translation>Region/Sector</translation>
    </message>
    <message>
        <source>Lido</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Gravado agora</source>
        <translation>Stored now</translation>
    </message>
    <message>
        <source>Gravado por</source>
        <translation>Stored by</translation>
    </message>
    <message>
        <source>Digitado</source>
        <translation>Typed</translation>
    </message>
    <message>
        <source>&amp;Manter os digitados</source>
        <translation>&amp;Keep the typed ones</translation>
    </message>
    <message>
        <source>&amp;Usar os gravados</source>
        <translation>&amp;Use the stored ones</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>&amp;Continue</translation>
    </message>
    <message numerus="yes">
        <source>%n cota(s) foram gravadas por outro usuário depois que esta tela as leu. Marque as que devem ficar com o valor digitado; as demais ficam com o valor gravado. A gravação continua ao confirmar.</source>
        <translation>
            <numerusform>%n quota was stored by another user after this screen read it. Tick it to keep the typed value; otherwise the stored value stays. Saving goes on when you confirm.</numerusform>
            <numerusform>%n quotas were stored by another user after this screen read them. Tick those that must keep the typed value; the others keep the stored value. Saving goes on when you confirm.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPreviaImportacao</name>
    <message>
        <source>Importação da planilha</source>
        <translation>Workbook import</translation>
    </message>
    <message>
        <source>%1 linha(s) a gravar, %2 delas abaixo do vendido; %3 linha(s) recusada(s), que não serão gravadas. Confirmar grava todas as linhas aceitas de uma só vez.</source>
        <translation>%1 row(s) to write, %2 of them below what is sold; %3 row(s) refused, which will not be written. Confirm writes every accepted row at once.</translation>
    </message>
    <message>
        <source>&amp;Confirmar</source>
        <translation>&amp;Confirm</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>QuotaPlanModel</name>
    <message>
        <source>Abaixo do vendido</source>
        <translation>Below sold</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Região / Setor</source>
        <translation>Region / Sector</translation>
    </message>
    <message>
        <source>Cota Atual</source>
        <translation>Current Quota</translation>
    </message>
    <message>
        <source>Cota Nova</source>
        <translation>New Quota</translation>
    </message>
    <message>
        <source>Peso Novo</source>
        <translation>New Weight</translation>
    </message>
    <message>
        <source>Vendido + Reservado</source>
        <translation>Sold + Reserved</translation>
    </message>
    <message>
        <source>Vendas no Período</source>
        <translation>Sales in the Period</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPreviaPlano</name>
    <message>
        <source>%1 cota(s) a alterar de %2 listada(s); %3 ficaria(m) abaixo do vendido e reservado (em vermelho). Gravar grava todas de uma só vez; Cancelar não grava nada.</source>
        <translation>%1 quota(s) to change of %2 listed; %3 would fall below what is sold and reserved (in red). Save writes them all at once; Cancel writes nothing.</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialCopiaDia</name>
    <message>
        <source>Copiar Dia</source>
        <translation>Copy Day</translation>
    </message>
    <message>
        <source>Copiar as cotas do &amp;dia</source>
        <translation>Copy the quotas of the &amp;day</translation>
    </message>
    <message>
        <source>Todos os produtos</source>
        <translation>Every product</translation>
    </message>
    <message>
        <source>Somente a linha</source>
        <translation>Only the line</translation>
    </message>
    <message>
        <source>&amp;Percentual das quantidades</source>
        <translation>&amp;Percentage of the quantities</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialRateio</name>
    <message>
        <source>Ratear entre os Setores</source>
        <translation>Split over the Sectors</translation>
    </message>
    <message>
        <source>Ratear entre as Regiões</source>
        <translation>Split over the Regions</translation>
    </message>
    <message>
        <source>Somente o produto %1</source>
        <translation>Only the product %1</translation>
    </message>
    <message>
        <source>Somente o produto</source>
        <translation>Only the product</translation>
    </message>
    <message>
        <source>&amp;Total a ratear</source>
        <translation>&amp;Total to split</translation>
    </message>
    <message>
        <source>Todos os produtos com cota da linha</source>
        <translation>Every product with a quota in the line</translation>
    </message>
    <message>
        <source>(Todas as linhas)</source>
        <translation>(Every line)</translation>
    </message>
    <message>
        <source>Proporção das vendas dos ú&amp;ltimos (dias)</source>
        <translation>In proportion to the sales of the &amp;last (days)</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>quota::QuotaPeriod</name>
    <message>
        <source>O período deve ter de 1 a 31 datas.</source>
        <translation>The period must have 1 to 31 dates.</translation>
    </message>
    <message>
        <source>A cota não pode ser negativa.</source>
        <translation>A quota cannot be negative.</translation>
    </message>
</context>
<context>
    <name>quota::QuotaDay</name>
    <message>
        <source>Outro usuário alterou cotas deste dia depois da prévia; nada foi gravado. Gere a prévia novamente.</source>
        <translation>Another user changed quotas of this day after the preview; nothing was saved. Make the preview again.</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPedidos</name>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Data do Pedido</source>
        <translation>Order Date</translation>
    </message>
    <message>
        <source>Data de Entrega</source>
        <translation>Delivery Date</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaign</translation>
    </message>
    <message>
        <source>Vigência Inicial</source>
        <translation>Valid From</translation>
    </message>
    <message>
        <source>Vigência Final</source>
        <translation>Valid To</translation>
    </message>
    <message>
        <source>Pedidos do Vendido</source>
        <translation>Orders Behind the Sold Figure</translation>
    </message>
    <message>
        <source>Campanhas da Cota</source>
        <translation>Campaigns Behind the Quota</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Exportar a grade para uma planilha do Excel</source>
        <translation>Export the grid to an Excel workbook</translation>
    </message>
    <message>
        <source>%1 na região %2</source>
        <translation>%1 in region %2</translation>
    </message>
    <message>
        <source>%1 no setor %2</source>
        <translation>%1 in sector %2</translation>
    </message>
    <message>
        <source>Vendido de %1 em %2</source>
        <translation>Sold of %1 on %2</translation>
    </message>
    <message>
        <source>Campanha de %1 em %2</source>
        <translation>Campaign of %1 on %2</translation>
    </message>
    <message>
        <source>Total: quantidade %1, peso %2</source>
        <translation>Total: quantity %1, weight %2</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodo</name>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Transporte: a sobra do dia vai para o próximo dia aberto</source>
        <translation>Carry-over: a day's unsold quota goes to the next open day</translation>
    </message>
    <message>
        <source>Transporte: o excesso do dia sai do próximo dia aberto</source>
        <translation>Carry-over: a day's overrun is taken from the next open day</translation>
    </message>
    <message>
        <source>Transporte: nenhum</source>
        <translation>Carry-over: none</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial - Período</source>
        <translation>Commercial Stock Quota - Period</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Visualizar e gravar as cotas digitadas</source>
        <translation>Preview and save the typed quotas</translation>
    </message>
    <message>
        <source>&amp;Distribuir</source>
        <translation>&amp;Distribute</translation>
    </message>
    <message>
        <source>A mesma cota em cada dia selecionado, ou um total distribuído pelos dias</source>
        <translation>The same quota on each selected day, or a total spread over the days</translation>
    </message>
    <message>
        <source>Copiar Se&amp;mana</source>
        <translation>Copy &amp;Week</translation>
    </message>
    <message>
        <source>Copiar as cotas de uma semana sobre a seguinte</source>
        <translation>Copy a week's quotas onto the next</translation>
    </message>
    <message>
        <source>&amp;Transportar Saldo</source>
        <translation>&amp;Carry Over</translation>
    </message>
    <message>
        <source>Transportar o saldo dos dias selecionados pela regra da empresa</source>
        <translation>Carry the selected days' balance over by the company's rule</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Gráfico da cota e do vendido mais reservado por dia do período</source>
        <translation>Chart of the quota and of sold plus reserved per day of the period</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Ativar os filtros dinâmicos da grade de dados</source>
        <translation>Enable dynamic filters on the data grid</translation>
    </message>
    <message>
        <source>Em amarelo as cotas que se podem digitar; em cinza os dias bloqueados e os de campanha, que não aceitam cotas. Um dia sem cota aparece vazio e é criado ao gravar a primeira.</source>
        <translation>In yellow the quotas that can be typed; in grey the locked and campaign days, which take no quotas. A day without quotas shows empty and is created when the first one is saved.</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Region</translation>
    </message>
    <message>
        <source> - campanha</source>
        <translation> - campaign</translation>
    </message>
    <message>
        <source> - bloqueado</source>
        <translation> - locked</translation>
    </message>
    <message>
        <source> - sem cota</source>
        <translation> - no quota</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Quota</translation>
    </message>
    <message>
        <source>dia de campanha</source>
        <translation>campaign day</translation>
    </message>
    <message>
        <source>dia bloqueado</source>
        <translation>locked day</translation>
    </message>
    <message>
        <source>sem direito de alteração</source>
        <translation>no update right</translation>
    </message>
    <message>
        <source>Vend. + Res.</source>
        <translation>Sold + Res.</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Total do Período</source>
        <translation>Period Total</translation>
    </message>
    <message>
        <source>total da linha</source>
        <translation>line total</translation>
    </message>
    <message>
        <source>cota negativa</source>
        <translation>negative quota</translation>
    </message>
    <message>
        <source>Existem cotas digitadas e não gravadas. Deseja gravá-las?</source>
        <translation>There are typed quotas not saved. Do you want to save them?</translation>
    </message>
    <message>
        <source>Não há cotas a gravar com essa escolha.</source>
        <translation>There are no quotas to save with that choice.</translation>
    </message>
    <message>
        <source>Gravar as cotas digitadas</source>
        <translation>Save the typed quotas</translation>
    </message>
    <message>
        <source>Não há cotas digitadas a gravar.</source>
        <translation>There are no typed quotas to save.</translation>
    </message>
    <message>
        <source>Selecione as linhas e os dias que devem receber a cota.</source>
        <translation>Select the rows and days that should receive the quota.</translation>
    </message>
    <message>
        <source>Distribuir o total de %1 pelos dias</source>
        <translation>Spread the total of %1 over the days</translation>
    </message>
    <message>
        <source>A cota %1 em cada dia</source>
        <translation>The quota %1 on each day</translation>
    </message>
    <message>
        <source>Copiar a semana de %1 sobre a seguinte (%2 %)</source>
        <translation>Copy the week of %1 onto the next (%2 %)</translation>
    </message>
    <message>
        <source>Transportar o saldo de %1 a %2</source>
        <translation>Carry the balance over from %1 to %2</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodoIntervalo</name>
    <message>
        <source>Planejar Período</source>
        <translation>Plan Period</translation>
    </message>
    <message>
        <source>&amp;De</source>
        <translation>&amp;From</translation>
    </message>
    <message>
        <source>&amp;Até</source>
        <translation>&amp;To</translation>
    </message>
    <message>
        <source>%1 dia(s); no máximo %2.</source>
        <translation>%1 day(s); at most %2.</translation>
    </message>
    <message>
        <source>&amp;Abrir</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodoDistribuir</name>
    <message>
        <source>Distribuir Cotas</source>
        <translation>Distribute Quotas</translation>
    </message>
    <message>
        <source>%1 linha(s) e %2 dia(s) selecionados.</source>
        <translation>%1 row(s) and %2 day(s) selected.</translation>
    </message>
    <message>
        <source>&amp;Total do período, distribuído pelas vendas de cada dia da semana</source>
        <translation>&amp;Total of the period, spread by each weekday's sales</translation>
    </message>
    <message>
        <source>A &amp;mesma cota em cada dia</source>
        <translation>The &amp;same quota on each day</translation>
    </message>
    <message>
        <source>&amp;Quantidade</source>
        <translation>&amp;Quantity</translation>
    </message>
    <message>
        <source>&amp;Semanas de vendas</source>
        <translation>&amp;Weeks of sales</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPeriodoCopiaSemana</name>
    <message>
        <source>Copiar Semana</source>
        <translation>Copy Week</translation>
    </message>
    <message>
        <source>Copiar a &amp;semana que começa em</source>
        <translation>Copy the &amp;week starting on</translation>
    </message>
    <message>
        <source>sobre a semana de %1 a %2 (dentro do período)</source>
        <translation>onto the week from %1 to %2 (within the period)</translation>
    </message>
    <message>
        <source>&amp;Percentual das quantidades</source>
        <translation>&amp;Percentage of the quantities</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>PeriodPlanModel</name>
    <message>
        <source>Abaixo do vendido</source>
        <translation>Below sold</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Cota Atual</source>
        <translation>Current Quota</translation>
    </message>
    <message>
        <source>Cota Nova</source>
        <translation>New Quota</translation>
    </message>
    <message>
        <source>Vendido + Reservado</source>
        <translation>Sold + Reserved</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>TF_CotaEstoqueComercialPreviaPeriodo</name>
    <message>
        <source>%1 cota(s) a alterar; %2 ficaria(m) abaixo do vendido e reservado (em vermelho). Gravar grava todas de uma só vez; Cancelar não grava nada.</source>
        <translation>%1 quota(s) to change; %2 would fall below what is sold and reserved (in red). Save writes them all at once; Cancel writes nothing.</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
<context>
    <name>quota::PeriodTable</name>
    <message>
        <source>Total da linha</source>
        <translation>Line total</translation>
    </message>
</context>
<context>
    <name>UndoPreviewModel</name>
    <message>
        <source>Conflito: volta</source>
        <translation>Conflict: goes back</translation>
    </message>
    <message>
        <source>Conflito: fica como está</source>
        <translation>Conflict: stays as it is</translation>
    </message>
    <message>
        <source>Volta</source>
        <translation>Goes back</translation>
    </message>
    <message>
        <source>Já está</source>
        <translation>Already back</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Região / Setor</source>
        <translation>Region / Sector</translation>
    </message>
    <message>
        <source>Cota Atual</source>
        <translation>Current Quota</translation>
    </message>
    <message>
        <source>Cota Anterior</source>
        <translation>Previous Quota</translation>
    </message>
    <message>
        <source>Gravada pela Operação</source>
        <translation>Written by the Operation</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TF_DesfazerOperacaoCota</name>
    <message>
        <source>Desfazer a operação %1</source>
        <translation>Undo operation %1</translation>
    </message>
    <message>
        <source>%1 cota(s) volta(m) ao valor anterior à operação, de %2 que ela alterou; %3 foi(ram) alterada(s) de novo depois dela (conflitos, em vermelho). Desfazer grava todas de uma só vez; Cancelar não grava nada.</source>
        <translation>%1 quota(s) go back to their value before the operation, of %2 it changed; %3 were changed again after it (conflicts, in red). Undo writes them all at once; Cancel writes nothing.</translation>
    </message>
    <message>
        <source>&amp;Incluir conflitos</source>
        <translation>&amp;Include conflicts</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
</context>
</TS>
