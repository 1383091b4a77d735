#!/usr/bin/python3
"""Writes the workbooks the quota import tests read, with tools independent of this project:
openpyxl for .xlsx/.xlsm, xlwt for .xls. Usage: make_import_workbooks.py DIR

Product codes are the demo catalogue's (1000 + the product's key). Numbers typed as text use
the workstation format of the test run (pt_BR: decimal comma).
"""
import os
import sys
import zipfile

import openpyxl
import xlwt

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)

# Data rows of the product workbook: code, description, quantity, weight (None: empty).
PRODUCT_ROWS = [
    (1001, "Queijo Minas 200 g", 15, 7),      # weight given
    (1002, "Queijo Minas 500 g", 40, 0),      # weight 0: from the net weight (0.5)
    ("1003", "Queijo Minas 1 kg", "1.250", None),  # text cells, grouped; weight empty: net weight 1
    (1004, "sem quantidade", None, 3),        # empty quantity: skipped
    (0, "código zero", 99, 1),                # skipped
    (1005.5, "código decimal", 99, 1),        # skipped
    ("Produto", "código texto", 99, 1),       # skipped
    (1037, "sem peso líquido", 10, None),     # no net weight: weight 0
]


def product_cells(titled):
    """(row, column) -> value, zero-based, for the plain or the titled layout."""
    cells = {}
    if titled:
        cells[(0, 0)] = "Cota de Estoque Comercial"
        cells[(1, 0)] = "Empresa 1"
        for column, title in enumerate(["", "Código", "Descrição", "Quantidade", "Peso"]):
            if title:
                cells[(2, column)] = title
        first, code, description, quantity, weight = 3, 1, 2, 3, 4
        filler = {0: "x"}
    else:
        for column, title in enumerate(["Código", "Descrição", "Quantidade", "Peso"]):
            cells[(0, column)] = title
        first, code, description, quantity, weight = 1, 0, 1, 2, 3
        filler = {}
    for offset, (c, d, q, w) in enumerate(PRODUCT_ROWS):
        row = first + offset
        for column, value in [(code, c), (description, d), (quantity, q), (weight, w)]:
            if value is not None:
                cells[(row, column)] = value
        for column, value in filler.items():
            cells[(row, column)] = value
    return cells


# Products by sales region of company 2, the used range starting at B3. Row 1 of the range
# holds the region keys: 7 and 8 are the company's, 99 is no region; the last column (key 9,
# a region of the company) and the last row are totals and must never be read.
REGION = {
    (2, 1): "Região", (2, 4): 7, (2, 5): 99, (2, 6): 8, (2, 7): 9,
    (3, 1): "Cota por região",
    (4, 1): "Código", (4, 2): "Descrição", (4, 3): "Peso",
    (5, 1): 1003, (5, 2): "Produto 3", (5, 3): 5, (5, 4): 10, (5, 5): 4, (5, 6): 0, (5, 7): 77,
    (6, 1): 1006, (6, 2): "Produto 6", (6, 3): "2", (6, 5): 1, (6, 6): 25, (6, 7): 77,
    (7, 1): 0, (7, 2): "sem código", (7, 4): 33,
    (8, 1): 1009, (8, 2): "Total", (8, 4): 51, (8, 6): 51, (8, 7): 77,
}

# One recognised region column (8), then the totals column.
REGION_SINGLE = {
    (0, 0): "Região", (0, 3): 8, (0, 4): "Total",
    (3, 0): 1003, (3, 1): "Produto 3", (3, 2): 5, (3, 3): 12, (3, 4): 12,
    (4, 0): "Total", (4, 3): 12, (4, 4): 12,
}

# Sector rows of company 3: code, description, quantity, weight, sector, name, region, name.
SECTOR = {(0, column): title for column, title in enumerate(
    ["Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome Setor", "Região", "Nome Região"])}
for row, values in enumerate([
    (1001, "Produto 1", 0, 0, 3, "Setor Nordeste", 12, "Recife"),
    (1005, "Produto 5", 40, 8, 4, "Setor Centro-Oeste", 16, "Brasília"),
    (None, "sem código", 70, 1, 2, "Setor Sudeste", 17, "Vitória"),
    (1006, "Produto 6", 55, 1, 2, "Setor Sudeste", 17, "Vitória"),
], start=1):
    for column, value in enumerate(values):
        if value is not None:
            SECTOR[(row, column)] = value


# A plain product workbook with one fault per row (sheet rows 2 to 9): a row to write, an
# unknown code, a product outside the quota (301: raw material), a quantity that is no number,
# a negative one, a product twice, and one the test gives sales above its quantity.
PRODUCT_FAULTS = {(0, column): title for column, title in enumerate(["Código", "Descrição", "Quantidade", "Peso"])}
for row, values in enumerate([
    (1001, "aceita", 15, 0),
    (9999, "desconhecido", 5, 0),
    (1301, "fora da cota", 5, 0),
    (1002, "não é número", "abc", 0),
    (1003, "negativa", -4, 0),
    (1006, "repetido", 7, 0),
    (1006, "repetido", 8, 0),
    (1007, "abaixo do vendido", 3, 0),
], start=1):
    for column, value in enumerate(values):
        PRODUCT_FAULTS[(row, column)] = value


def path(name):
    return os.path.join(OUT, name)


def openpyxl_workbook(cells, file_name):
    book = openpyxl.Workbook()
    sheet = book.active
    for (row, column), value in cells.items():
        sheet.cell(row=row + 1, column=column + 1, value=value)
    book.save(path(file_name))


def xlwt_workbook(cells, file_name):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Plan1")
    for (row, column), value in cells.items():
        sheet.write(row, column, value)
    book.save(path(file_name))


for layout in ("plain", "titled"):
    cells = product_cells(layout == "titled")
    openpyxl_workbook(cells, "product_%s.xlsx" % layout)
    openpyxl_workbook(cells, "product_%s.xlsm" % layout)
    xlwt_workbook(cells, "product_%s.xls" % layout)
openpyxl_workbook(PRODUCT_FAULTS, "product_faults.xlsx")
openpyxl_workbook(REGION, "region.xlsx")
xlwt_workbook(REGION, "region.xls")
openpyxl_workbook(REGION_SINGLE, "region_single.xlsx")
xlwt_workbook(SECTOR, "sector.xls")
openpyxl_workbook(SECTOR, "sector.xlsx")
# The same sector rows with the weight column (D) left empty.
openpyxl_workbook({cell: value for cell, value in SECTOR.items() if cell[1] != 3 or cell[0] == 0},
                  "sector_no_weight.xlsx")

# Files that are no workbook, or a damaged one, for the import's bad-input cases.
with open(path("text.xlsx"), "w") as out:
    out.write("Código;Quantidade\n1001;15\n")
for name in ("empty.xlsx", "empty.xls"):
    open(path(name), "wb").close()
with open(path("product_plain.xls"), "rb") as whole:
    data = whole.read()
with open(path("truncated.xls"), "wb") as out:
    out.write(data[:len(data) // 2])

CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8"?>'
                 '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
PACKAGE_RELATIONSHIPS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Target="xl/workbook.xml" Type="http://schemas.openxmlformats.org/'
    'officeDocument/2006/relationships/officeDocument"/></Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="Plan1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELATIONSHIPS = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Target="worksheets/sheet1.xml" Type="http://schemas.openxmlformats.org/'
    'officeDocument/2006/relationships/worksheet"/>'
    '<Relationship Id="rId2" Target="sharedStrings.xml" Type="http://schemas.openxmlformats.org/'
    'officeDocument/2006/relationships/sharedStrings"/></Relationships>')


def zip_package(file_name, parts):
    """A zip archive of the given parts, name -> text, written as they are."""
    with zipfile.ZipFile(path(file_name), "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text)


zip_package("no_sheet_content_types.xlsx", {"[Content_Types].xml": CONTENT_TYPES})
# The workbook lists a sheet whose relationship is missing.
zip_package("no_sheet_dangling.xlsx", {
    "[Content_Types].xml": CONTENT_TYPES,
    "_rels/.rels": PACKAGE_RELATIONSHIPS,
    "xl/workbook.xml": WORKBOOK,
})
# A shared-string table declaring the largest count there is, with one string, and a cell
# that points far beyond it.
zip_package("huge_shared_strings.xlsx", {
    "[Content_Types].xml": CONTENT_TYPES,
    "_rels/.rels": PACKAGE_RELATIONSHIPS,
    "xl/workbook.xml": WORKBOOK,
    "xl/_rels/workbook.xml.rels": WORKBOOK_RELATIONSHIPS,
    "xl/sharedStrings.xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
        ' count="4294967295" uniqueCount="4294967295"><si><t>Código</t></si></sst>',
    "xl/worksheets/sheet1.xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
        '<row r="2"><c r="A2"><v>1002</v></c><c r="C2" t="s"><v>4294967294</v></c></row>'
        '</sheetData></worksheet>',
})
