#!/usr/bin/python3
"""Writes the region and sector workbooks of the import benchmark with openpyxl, independent of
this project. Usage:
  make_breakdown_workbooks.py DIR COMPANY PRODUCTS REGIONS SECTORS
REGIONS and SECTORS are key=name lists separated by commas ("12=Norte,13=Sul"); each sector is
given with the region it is read with ("7=Setor A@12"). Writes DIR/regioes.xlsx, the matrix of
products 1 to PRODUCTS of the generated catalogue by every region (region keys over the region
columns, two title rows, a totals column and a totals row), and DIR/setores.xlsx, one row per
product and sector. Codes are COMPANY * 1000000 + i; every quantity is above 0.
"""
import os
import sys

import openpyxl

folder, company, products = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
regions = [item.split("=", 1) for item in sys.argv[4].split(",")]
sectors = [item.split("=", 1) for item in sys.argv[5].split(",")]
os.makedirs(folder, exist_ok=True)


def quantity(i, part):
    return 10 * (1 + (i + 7 * part) % 30)


book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Plan1")
sheet.append(["Região", None, None] + [int(key) for key, _ in regions] + ["Total"])
sheet.append(["Cota por região"])
sheet.append(["Código", "Descrição", "Peso"] + [name for _, name in regions] + ["Total"])
totals = [0] * len(regions)
for i in range(1, products + 1):
    row = [quantity(i, int(key)) for key, _ in regions]
    totals = [a + b for a, b in zip(totals, row)]
    sheet.append([company * 1000000 + i, "Produto Gerado %06d" % i, 0] + row + [sum(row)])
sheet.append(["Total", None, None] + totals + [sum(totals)])
book.save(os.path.join(folder, "regioes.xlsx"))

book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Plan1")
sheet.append(["Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome Setor", "Região", "Nome Região"])
for i in range(1, products + 1):
    for key, described in sectors:
        name, region = described.split("@", 1)
        sheet.append([company * 1000000 + i, "Produto Gerado %06d" % i, quantity(i, int(key)), 0, int(key), name,
                      int(region), "Região %s" % region])
book.save(os.path.join(folder, "setores.xlsx"))
