"""Prints what an independent reader finds in a worksheet of a workbook, or its worksheets.

usage: read_back.py openpyxl|xlrd FILE [edges] [sheet=N]
       read_back.py openpyxl|xlrd FILE names

First line: "sheet NAME ROWSxCOLUMNS". Then one line per non-empty cell, in row order:
"A1<TAB>number<TAB>repr(value)<TAB>format", "A1<TAB>text<TAB>text" or
"A1<TAB>date<TAB>iso<TAB>format"; the format is left out where the reader does not give it
(xlrd reading .xlsx). Tabs, line breaks and backslashes in texts are escaped. With "edges"
only the first three and the last three rows are listed. The worksheet is the first one, or
the Nth counted from 0.

With "names", one line per worksheet in the workbook's order: its name, then "<TAB>selected"
for a selected one where the reader tells (not xlrd reading .xlsx).
"""
import collections
import datetime
import sys


def column_letters(index):
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


def escaped(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def xlrd_rows(path, index):
    import xlrd

    binary = not path.lower().endswith(".xlsx")
    book = xlrd.open_workbook(path, formatting_info=binary)
    sheet = book.sheet_by_index(index)
    header = "sheet %s %dx%d" % (sheet.name, sheet.nrows, sheet.ncols)

    def rows():
        for r in range(sheet.nrows):
            line = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                where = column_letters(c) + str(r + 1)
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    shown = "%s\tnumber\t%r" % (where, float(cell.value))
                    if binary:
                        xf = book.xf_list[cell.xf_index]
                        shown += "\t" + book.format_map[xf.format_key].format_str
                    line.append(shown)
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    moment = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)
                    shown = "%s\tdate\t%s" % (where, moment.isoformat())
                    if binary:
                        xf = book.xf_list[cell.xf_index]
                        shown += "\t" + book.format_map[xf.format_key].format_str
                    line.append(shown)
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    line.append("%s\ttext\t%s" % (where, escaped(cell.value)))
                elif cell.ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    line.append("%s\tother\t%r" % (where, cell.value))
            yield line

    return header, rows()


def openpyxl_rows(path, index):
    import openpyxl

    book = openpyxl.load_workbook(path, read_only=True)
    sheet = book.worksheets[index]
    header = "sheet %s %dx%d" % (sheet.title, sheet.max_row, sheet.max_column)

    def rows():
        for r, cells in enumerate(sheet.iter_rows(), start=1):
            line = []
            for c, cell in enumerate(cells):
                if cell.value is None:
                    continue
                where = column_letters(c) + str(r)
                if isinstance(cell.value, datetime.datetime):
                    line.append("%s\tdate\t%s\t%s" % (where, cell.value.isoformat(), cell.number_format))
                elif isinstance(cell.value, (int, float)):
                    line.append("%s\tnumber\t%r\t%s" % (where, float(cell.value), cell.number_format))
                elif isinstance(cell.value, str):
                    line.append("%s\ttext\t%s" % (where, escaped(cell.value)))
                else:
                    line.append("%s\tother\t%r" % (where, cell.value))
            yield line

    return header, rows()


def xlrd_names(path):
    import xlrd

    binary = not path.lower().endswith(".xlsx")
    book = xlrd.open_workbook(path, formatting_info=binary)
    for sheet in book.sheets():
        yield sheet.name + ("\tselected" if binary and sheet.sheet_selected else "")


def openpyxl_names(path):
    import openpyxl

    # The sheet views are not read in read-only mode.
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        yield sheet.title + ("\tselected" if sheet.sheet_view.tabSelected else "")


def main():
    reader, path = sys.argv[1], sys.argv[2]
    options = sys.argv[3:]
    if options == ["names"]:
        for line in (xlrd_names if reader == "xlrd" else openpyxl_names)(path):
            print(line)
        return
    edges = "edges" in options
    sheet = 0
    for option in options:
        if option.startswith("sheet="):
            sheet = int(option[len("sheet="):])
        elif option != "edges":
            sys.exit("unknown option: " + option)
    header, rows = (xlrd_rows if reader == "xlrd" else openpyxl_rows)(path, sheet)
    print(header)
    shown, last = [], collections.deque(maxlen=3)
    for index, line in enumerate(rows):
        (last if edges and index >= 3 else shown).append(line)
    for line in shown + list(last):
        for cell in line:
            print(cell)

main()
