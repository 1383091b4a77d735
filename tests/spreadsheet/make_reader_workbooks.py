#!/usr/bin/python3
"""Writes the workbooks the reader tests read, with tools independent of this project:
openpyxl for .xlsx/.xlsm, xlwt for .xls, Python's zipfile for hand-written parts that openpyxl
never produces, and a minimal compound-file packer for a workbook stream small enough to live in
the mini stream (xlwt always pads its stream past that size). Usage: make_reader_workbooks.py DIR
"""
import datetime
import os
import struct
import sys
import zipfile

import openpyxl
import xlrd
import xlwt

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)


def path(name):
    return os.path.join(OUT, name)


# Products by sales region, starting at B3, with totals in the last row and column.
REGION = {
    (2, 1): "Cota por região", (2, 4): 10, (2, 5): 20, (2, 6): 30, (2, 7): "Total",
    (3, 1): "Código", (3, 2): "Descrição", (3, 3): "Peso",
    (4, 4): "Norte", (4, 5): "Sul", (4, 6): "Leste",
    (5, 1): 1001, (5, 2): "Arroz tipo 1", (5, 3): 12.5, (5, 4): 5, (5, 5): 0, (5, 6): 7.25, (5, 7): 12.25,
    (6, 1): 1002, (6, 2): "Feijão €", (6, 3): 0.5, (6, 4): -3, (6, 5): 1000000, (6, 7): 999997,
    (7, 1): 1003, (7, 2): "Açúcar", (7, 3): 1, (7, 6): 2.5, (7, 7): 2.5,
    (8, 1): "Total", (8, 4): 2, (8, 5): 1000000, (8, 6): 9.75, (8, 7): 1000011.75,
}

# One cell of every kind; (0, 5) holds an empty text, which is no value.
TYPES = {
    (0, 0): True, (0, 1): False, (0, 2): "#DIV/0!", (0, 3): datetime.date(2024, 3, 15), (0, 4): -1.5,
    (0, 5): "", (1, 0): "texto", (1, 1): 1234567.125, (1, 2): 0.1,
}


def openpyxl_workbook(cells, file_name):
    book = openpyxl.Workbook()
    sheet = book.active
    for (row, column), value in cells.items():
        sheet.cell(row=row + 1, column=column + 1, value=value)
    book.save(path(file_name))


def xlwt_workbook(cells):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Plan1")
    for (row, column), value in cells.items():
        if isinstance(value, str) and value.startswith("#"):
            sheet.row(row).set_cell_error(column, value)
        elif isinstance(value, datetime.date):
            sheet.write(row, column, value, xlwt.easyxf(num_format_str="dd/mm/yyyy"))
        else:
            sheet.write(row, column, value)
    return book


def mini_stream_compound_file(stream):
    """A version-3 compound file whose only stream, "Workbook", lives in the mini stream."""
    assert len(stream) < 4096, len(stream)
    end, free, fat_sector = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    mini_sectors = (len(stream) + 63) // 64
    mini = stream.ljust(mini_sectors * 64, b"\0")
    mini_stream_sectors = (len(mini) + 511) // 512
    # Sector 0: allocation table, 1: directory, 2: mini allocation table, 3...: the mini stream.
    fat = [fat_sector, end, end] + [4 + i for i in range(mini_stream_sectors - 1)] + [end]
    mini_fat = [i + 1 for i in range(mini_sectors - 1)] + [end]

    def table(entries):
        return struct.pack("<128I", *(entries + [free] * (128 - len(entries))))

    def entry(name, kind, child, start, size):
        encoded = (name + "\0").encode("utf-16-le") if name else b""
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", free, free, child) + bytes(36) + struct.pack("<IQ", start, size))

    header = (bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) + struct.pack("<5H", 0x3E, 3, 0xFFFE, 9, 6)
              + bytes(6) + struct.pack("<9I", 0, 1, 1, 0, 4096, 2, 1, end, 0)
              + struct.pack("<109I", 0, *[free] * 108))
    directory = (entry("Root Entry", 5, 1, 3, len(mini)) + entry("Workbook", 2, free, 0, len(stream))
                 + entry("", 0, free, 0, 0) * 2)
    return header + table(fat) + directory + table(mini_fat) + mini.ljust(mini_stream_sectors * 512, b"\0")


def sheet_values(contents):
    sheet = xlrd.open_workbook(file_contents=contents).sheet_by_index(0)
    return [[(cell.ctype, cell.value) for cell in sheet.row(r)] for r in range(sheet.nrows)]


openpyxl_workbook(REGION, "region.xlsx")
openpyxl_workbook(REGION, "region.xlsm")
region_book = xlwt_workbook(REGION)
region_book.save(path("region.xls"))
small = mini_stream_compound_file(region_book.get_biff_data())
# An independent reader must see the repacked file as the original.
with open(path("region.xls"), "rb") as large:
    assert sheet_values(small) == sheet_values(large.read())
with open(path("region_small.xls"), "wb") as out:
    out.write(small)

openpyxl_workbook(TYPES, "types.xlsx")
xlwt_workbook(TYPES).save(path("types.xls"))
openpyxl_workbook({}, "empty.xlsx")
xlwt_workbook({}).save(path("empty.xls"))

# Enough shared strings to be continued over several records, and one long text of 16-bit
# characters that crosses record boundaries.
strings = xlwt.Workbook()
sheet = strings.add_sheet("Textos")
for i in range(3000):
    sheet.write(i, 0, "texto %04d" % i)
sheet.write(0, 1, "ação€" * 2000)
strings.save(path("strings.xls"))

# What openpyxl never writes: a chart sheet before the first worksheet, an absolute target,
# prefixed elements, rich and phonetic shared strings, inline strings, formulas with the values
# last calculated, cells and rows without references, and a macro part.
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
parts = {
    "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
    'package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/><Default Extension="rels" '
    'ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="bin" '
    'ContentType="application/vnd.ms-office.vbaProject"/><Override PartName="/xl/workbook.xml" ContentType='
    '"application/vnd.ms-excel.sheet.macroEnabled.main+xml"/></Types>',
    "_rels/.rels": f'<?xml version="1.0"?><Relationships xmlns="{PKG_REL}"><Relationship Id="rId1" '
    f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/workbook.xml": f'<?xml version="1.0"?><x:workbook xmlns:x="{MAIN}" xmlns:r="{REL}"><x:sheets>'
    '<x:sheet name="Gráfico" sheetId="2" r:id="rId7"/><x:sheet name="Dados" sheetId="1" r:id="rId3"/>'
    '<x:sheet name="Outra" sheetId="3" r:id="rId4"/></x:sheets></x:workbook>',
    "xl/_rels/workbook.xml.rels": f'<?xml version="1.0"?><Relationships xmlns="{PKG_REL}">'
    f'<Relationship Id="rId7" Type="{REL}/chartsheet" Target="chartsheets/sheet1.xml"/>'
    f'<Relationship Id="rId4" Type="{REL}/worksheet" Target="worksheets/other.xml"/>'
    f'<Relationship Id="rId3" Type="{REL}/worksheet" Target="/xl/worksheets/../worksheets/data.xml"/>'
    f'<Relationship Id="rId9" Type="{REL}/sharedStrings" Target="strings.xml"/>'
    f'<Relationship Id="rId5" Type="http://schemas.microsoft.com/office/2006/relationships/vbaProject" '
    f'Target="vbaProject.bin"/></Relationships>',
    "xl/chartsheets/sheet1.xml": f'<chartsheet xmlns="{MAIN}"/>',
    "xl/worksheets/other.xml": f'<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1"><v>99</v></c>'
    '</row></sheetData></worksheet>',
    "xl/strings.xml": f'<?xml version="1.0"?><sst xmlns="{MAIN}" count="4" uniqueCount="4">'
    '<si><t>Produto</t></si>'
    '<si><r><rPr><b/></rPr><t xml:space="preserve">Cota </t></r><r><t>comercial</t></r>'
    '<rPh sb="0" eb="1"><t>fonética</t></rPh></si>'
    '<si><t/></si>'
    '<si><t>a\tb&#10;c\\d &amp; &lt;e&gt;</t></si></sst>',
    "xl/worksheets/data.xml": f'<?xml version="1.0"?><worksheet xmlns="{MAIN}"><dimension ref="A1:Z99"/>'
    '<sheetData>'
    '<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2" t="s"><v>1</v></c><c r="D2" t="s"><v>2</v></c>'
    '<c r="E2" t="s"><v>3</v></c></row>'
    '<row r="3"><c r="B3" t="inlineStr"><is><t>inline</t></is></c><c t="inlineStr"><is><r><t>ri</t></r>'
    '<r><t>co</t></r></is></c><c><v>1.5E-3</v></c><c t="b"><v>0</v></c><c t="e"><v>#REF!</v></c></row>'
    '<row><c r="B4"><f>SUM(B1:B2)</f><v>42</v></c><c r="C4" t="str"><f>"x"&amp;"y"</f><v>xy</v></c>'
    '<c r="D4" t="b"><f>TRUE()</f><v>1</v></c><c r="E4" t="e"><f>1/0</f><v>#DIV/0!</v></c>'
    '<c r="F4"><f>NOW()</f></c><c r="G4" s="3"/></row>'
    '<row r="6"><c r="A6"><v>45366</v></c></row>'
    '</sheetData></worksheet>',
    "xl/vbaProject.bin": "not read",
}
with zipfile.ZipFile(path("values.xlsm"), "w", zipfile.ZIP_DEFLATED) as archive:
    for name, text in parts.items():
        archive.writestr(name, text)

# Not workbooks.
with zipfile.ZipFile(path("no_workbook.xlsx"), "w") as archive:
    archive.writestr("leia-me.txt", "nada aqui")
with open(path("text.xlsx"), "w") as out:
    out.write("Código;Quantidade\n1001;5\n")
open(path("empty_file.xls"), "wb").close()
