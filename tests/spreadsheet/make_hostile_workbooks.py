#!/usr/bin/python3
"""Writes workbooks that test the reader's limits, with tools independent of this project:
raw deflate and a hand-written zip for the large .xlsx files (made of one row repeated, so that
they are written in seconds), xlwt for the .xls one.

Usage: make_hostile_workbooks.py DIR ROWS COLUMNS CELLS TEXT_BYTES
with the reader's limits: last row, last column, cells and bytes of text it holds.
"""
import os
import struct
import sys
import zlib

import xlwt

OUT = sys.argv[1]
ROWS, COLUMNS, CELLS, TEXT_BYTES = (int(value) for value in sys.argv[2:6])
# Excel's own sheet width and the longest text of a cell.
EXCEL_COLUMNS = 16384
LONGEST_TEXT = 32767
os.makedirs(OUT, exist_ok=True)

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def column_letters(index):
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


def deflated(data, last):
    compressor = zlib.compressobj(6, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)


class Part:
    """A part given as head + body * times + tail: each piece deflated on its own after a full
    flush, so the body's compressed bytes are repeated instead of compressed again."""

    def __init__(self, head, body=b"", times=0, tail=b""):
        self.compressed = (deflated(head, False) + deflated(body, False) * times + deflated(tail, True))
        self.size = len(head) + len(body) * times + len(tail)
        crc = zlib.crc32(head)
        for _ in range(times):
            crc = zlib.crc32(body, crc)
        self.crc = zlib.crc32(tail, crc)


def write_xlsx(name, sheet, shared_strings=None):
    parts = {
        "[Content_Types].xml": Part(b'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.'
                                    b'openxmlformats.org/package/2006/content-types"/>'),
        "_rels/.rels": Part(f'<?xml version="1.0"?><Relationships xmlns="{PKG_REL}"><Relationship Id="rId1"'
                            f' Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>'.encode()),
        "xl/workbook.xml": Part(f'<?xml version="1.0"?><workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                                f'<sheet name="Plan1" sheetId="1" r:id="rId1"/></sheets></workbook>'.encode()),
        "xl/_rels/workbook.xml.rels": Part(
            f'<?xml version="1.0"?><Relationships xmlns="{PKG_REL}"><Relationship Id="rId1"'
            f' Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'.encode() +
            (f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'.encode()
             if shared_strings is not None else b"") + b"</Relationships>"),
        "xl/worksheets/sheet1.xml": sheet,
    }
    if shared_strings is not None:
        parts["xl/sharedStrings.xml"] = shared_strings
    archive, directory = b"", b""
    for part_name, part in parts.items():
        encoded = part_name.encode()
        fields = struct.pack("<HHHHHIII", 20, 0, 8, 0, 0, part.crc, len(part.compressed), part.size)
        directory += (b"PK\1\2" + struct.pack("<H", 20) + fields +
                      struct.pack("<HHHHHII", len(encoded), 0, 0, 0, 0, 0, len(archive)) + encoded)
        archive += b"PK\3\4" + fields + struct.pack("<HH", len(encoded), 0) + encoded + part.compressed
    end = b"PK\5\6" + struct.pack("<HHHHIIH", 0, 0, len(parts), len(parts), len(directory), len(archive), 0)
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(archive + directory + end)


def sheet(rows, times=1, first=b""):
    """A worksheet part: `first`, then the row elements `rows` repeated."""
    return Part(f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}"><sheetData>'.encode() + first,
                rows, times, b"</sheetData></worksheet>")


def cell(reference, value):
    return f'<c r="{reference}"><v>{value}</v></c>'.encode()


# Rows of Excel's full width: about 2 MB that inflate to almost a gigabyte of cells.
write_xlsx("wide_rows.xlsx", sheet(b"<row>" + b"<c><v>1</v></c>" * EXCEL_COLUMNS + b"</row>", 3600))

# The last row and column a value may stand in, and the first beyond them; as many cells as
# the reader holds, and one more.
write_xlsx("last_row.xlsx", sheet(f'<row r="{ROWS}">'.encode() + cell(f"A{ROWS}", 1) + b"</row>"))
write_xlsx("past_row.xlsx", sheet(f'<row r="{ROWS + 1}">'.encode() + cell(f"A{ROWS + 1}", 1) + b"</row>"))
write_xlsx("last_column.xlsx", sheet(b'<row r="1">' + cell(f"{column_letters(COLUMNS - 1)}1", 1) + b"</row>"))
write_xlsx("past_column.xlsx", sheet(b'<row r="1">' + cell(f"{column_letters(COLUMNS)}1", 1) + b"</row>"))
WIDTH = 1000
assert CELLS % WIDTH == 0 and WIDTH <= COLUMNS and CELLS // WIDTH <= ROWS
number_row = b"<row>" + b"<c><v>1</v></c>" * WIDTH + b"</row>"
write_xlsx("most_cells.xlsx", sheet(number_row, CELLS // WIDTH))
write_xlsx("too_many_cells.xlsx", sheet(number_row, CELLS // WIDTH, b'<row><c><v>1</v></c></row>'))

# The most the reader holds: every cell a text long enough to live apart from its cell, the
# texts together at the limit.
text = "x" * (TEXT_BYTES // CELLS)
text_row = b"<row>" + f'<c t="inlineStr"><is><t>{text}</t></is></c>'.encode() * WIDTH + b"</row>"
write_xlsx("most_text.xlsx", sheet(text_row, CELLS // WIDTH))

# A sector layout of the largest catalogue: code, description, quantity, weight, sector key
# and name, region key and name, on every row the reader takes.
record = (b"<row>" + b"<c><v>123456</v></c>" + b'<c t="inlineStr"><is><t>Queijo Minas Frescal 500 g</t></is></c>' +
          b"<c><v>250</v></c><c><v>125.5</v></c><c><v>4</v></c>" +
          b'<c t="inlineStr"><is><t>Setor Centro-Oeste</t></is></c><c><v>16</v></c>' +
          '<c t="inlineStr"><is><t>Brasília</t></is></c></row>'.encode())
assert ROWS % 100 == 0
write_xlsx("largest_catalogue.xlsx", sheet(record * 100, ROWS // 100))

# One longest text in the shared strings, in enough cells that their copies alone would
# take gigabytes.
REPEATS = 40000
write_xlsx("repeated_long_text.xlsx", sheet(b"<row>" + b'<c t="s"><v>0</v></c>' * 10 + b"</row>", REPEATS // 10),
           Part(f'<?xml version="1.0"?><sst xmlns="{MAIN}"><si><t>{"y" * LONGEST_TEXT}</t></si></sst>'.encode()))
book = xlwt.Workbook()
sheet_of_book = book.add_sheet("Plan1")
longest = "y" * LONGEST_TEXT
for index in range(REPEATS):
    sheet_of_book.write(index // 10, index % 10, longest)
book.save(os.path.join(OUT, "repeated_long_text.xls"))
