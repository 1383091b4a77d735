#!/usr/bin/python3
"""Workbooks for the window driver, written and read with Debian's own Python modules (xlwt,
openpyxl), independent of the project's readers and writers.

  workbook.py products OUT.xls CODE=QUANTITY...   product quotas, plain layout (titles in row 1)
  workbook.py regions OUT.xls R1,R2 CODE=Q1,Q2...  products by sales region: keys of regions R1
                                                   and R2 above their columns, a totals column
                                                   and a totals row that the import never reads
  workbook.py sectors OUT.xls CODE=Q,SECTOR,REGION...
                                                   products by sales sector, one row a sector:
                                                   code, description, quantity, weight (left
                                                   empty), sector, its name, region, its name
  workbook.py codes IN.xlsx                        the product codes of a grid export, one a line
"""
import sys


def products(path, rows):
    import xlwt

    book = xlwt.Workbook()
    sheet = book.add_sheet("Plan1")
    for column, title in enumerate(["Código", "Descrição", "Quantidade", "Peso"]):
        sheet.write(0, column, title)
    for row, item in enumerate(rows, start=1):
        code, quantity = item.split("=")
        sheet.write(row, 0, int(code))
        sheet.write(row, 1, "Produto %s" % code)
        sheet.write(row, 2, float(quantity))
    book.save(path)


def regions(path, keys, rows):
    import xlwt

    book = xlwt.Workbook()
    sheet = book.add_sheet("Plan1")
    regions = [int(key) for key in keys.split(",")]
    # The used range starts at B3: region keys on its first row, titles on its third, then one
    # row a product (code, description, weight, one quantity a region), the totals last.
    sheet.write(2, 1, "Região")
    for offset, region in enumerate(regions):
        sheet.write(2, 4 + offset, region)
    total_column = 4 + len(regions)
    sheet.write(2, total_column, "Total")
    sheet.write(3, 1, "Cota por região")
    for column, title in ((1, "Código"), (2, "Descrição"), (3, "Peso")):
        sheet.write(4, column, title)
    row = 5
    for item in rows:
        code, quantities = item.split("=")
        values = [float(value) for value in quantities.split(",")]
        sheet.write(row, 1, int(code))
        sheet.write(row, 2, "Produto %s" % code)
        sheet.write(row, 3, 0)
        for offset, value in enumerate(values):
            sheet.write(row, 4 + offset, value)
        sheet.write(row, total_column, sum(values))
        row += 1
    sheet.write(row, 1, "Total")
    book.save(path)


def sectors(path, rows):
    import xlwt

    book = xlwt.Workbook()
    sheet = book.add_sheet("Plan1")
    titles = ["Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome Setor", "Região", "Nome Região"]
    for column, title in enumerate(titles):
        sheet.write(0, column, title)
    for row, item in enumerate(rows, start=1):
        code, values = item.split("=")
        quantity, sector, region = values.split(",")
        sheet.write(row, 0, int(code))
        sheet.write(row, 1, "Produto %s" % code)
        sheet.write(row, 2, float(quantity))
        # Column D (weight) stays empty: the import takes it from the product's net weight.
        sheet.write(row, 4, int(sector))
        sheet.write(row, 5, "Setor %s" % sector)
        sheet.write(row, 6, int(region))
        sheet.write(row, 7, "Região %s" % region)
    book.save(path)


def codes(path):
    import openpyxl

    sheet = openpyxl.load_workbook(path, read_only=True).active
    for row in sheet.iter_rows(values_only=True):
        if row and isinstance(row[0], (int, float)):
            print(int(row[0]))


def main(args):
    if len(args) >= 2 and args[0] == "products":
        products(args[1], args[2:])
    elif len(args) >= 3 and args[0] == "regions":
        regions(args[1], args[2], args[3:])
    elif len(args) >= 2 and args[0] == "sectors":
        sectors(args[1], args[2:])
    elif len(args) == 2 and args[0] == "codes":
        codes(args[1])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
