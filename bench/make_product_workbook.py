#!/usr/bin/python3
"""Writes the product workbook of the import benchmark in the plain product layout (title row,
then code, description, quantity and weight from row 2), with tools independent of this
project: openpyxl for .xlsx, xlwt for .xls.
Usage: make_product_workbook.py DIR COMPANY ROWS -> DIR/produtos.xlsx, DIR/produtos.xls

Codes are the generated catalogue's: COMPANY * 1000000 + i for i from 1 to ROWS. Every tenth
weight is left empty, so the import computes it from the product's net weight.
"""
import os
import sys

import openpyxl
import xlwt

folder, company, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder, exist_ok=True)

TITLES = ["Código", "Descrição", "Quantidade", "Peso"]


def product_rows():
    for i in range(1, rows + 1):
        quantity = 10 * (1 + i % 30)
        weight = None if i % 10 == 0 else quantity * 0.125 * (1 + i % 40)
        yield [company * 1000000 + i, "Produto Gerado %06d" % i, quantity, weight]


book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Plan1")
sheet.append(TITLES)
for row in product_rows():
    sheet.append(row)
book.save(os.path.join(folder, "produtos.xlsx"))

book = xlwt.Workbook()
sheet = book.add_sheet("Plan1")
for column, title in enumerate(TITLES):
    sheet.write(0, column, title)
for number, row in enumerate(product_rows(), start=1):
    for column, value in enumerate(row):
        if value is not None:
            sheet.write(number, column, value)
book.save(os.path.join(folder, "produtos.xls"))
