#!/usr/bin/python3
"""Writes one workbook for the cota-quota tests with tools independent of this project:
openpyxl for .xlsx/.xlsm, xlwt for .xls. Reads {"file": PATH, "rows": [[cell, ...], ...]} as
JSON from standard input; rows start at A1, a null cell is left empty.
"""
import json
import sys

import openpyxl
import xlwt

request = json.load(sys.stdin)
rows = request["rows"]
if request["file"].lower().endswith(".xls"):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Plan1")
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(r, c, value)
else:
    book = openpyxl.Workbook()
    sheet = book.active
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row, start=1):
            if value is not None:
                sheet.cell(row=r, column=c, value=value)
book.save(request["file"])
