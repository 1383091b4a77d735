#!/usr/bin/python3
"""Builds the fuzz targets apart from the main build (clang, sanitizers), or runs one of them: its
committed regression inputs replayed, then fuzzing for a bounded time from seeds made of the test
workbooks. Exits non-zero on any finding; the input that caused it is left in
WORK_DIR/<target>/findings.

Usage: run_fuzzer.py build WORK_DIR CMAKE GENERATOR
       run_fuzzer.py fuzz WORK_DIR workbook_reader|xml_scanner WORKBOOKS_DIR SECONDS
"""
import pathlib
import shutil
import subprocess
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent


def run(*command, failure, **options):
    """Runs a command; a failure ends this script with the command's status and one line saying
    what failed."""
    status = subprocess.run(command, **options).returncode
    if status != 0:
        print(f"run_fuzzer: {failure}", file=sys.stderr)
        sys.exit(status)


def zip_workbooks(workbooks):
    return sorted(filter(zipfile.is_zipfile, workbooks.glob("*.xls[xm]")))


def workbook_reader_seeds(workbooks, seeds):
    """Edge seeds: bare signatures and headers cut short, so that the fuzzer starts at each check;
    and stored (uncompressed) copies of the zip workbooks, so that mutations reach the XML itself.
    The test workbooks themselves join the corpus as they are."""
    edges = {
        "zip_signature": b"PK\x03\x04",
        "zip_local_header": (workbooks / "region.xlsx").read_bytes()[:30],
        "cfb_signature": bytes.fromhex("D0CF11E0A1B11AE1"),
        "cfb_header": (workbooks / "region_small.xls").read_bytes()[:512],
    }
    for name, content in edges.items():
        (seeds / name).write_bytes(content)
    for book in zip_workbooks(workbooks):
        with zipfile.ZipFile(book) as source, zipfile.ZipFile(seeds / f"stored_{book.name}", "w") as copy:
            for item in source.infolist():
                copy.writestr(item.filename, source.read(item))
    return [workbooks, seeds]


# Small documents with each construct the scanner handles apart, to start the fuzzer there.
XML_EDGES = {
    "declaration": b'\xef\xbb\xbf<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<r/>',
    "prefixes": b"<x:r xmlns:x='u'><x:c x:a='1' b=\"&lt;&#x20AC;&#10;\t\">t</x:c></x:r>",
    "text": b"<r>a&amp;b&#128512;\r\nc\rd \xc3\xa1]]&gt;</r>",
    "sections": b"<r><![CDATA[<c>&amp;]]]]><!-- c --><?pi data?>x</r>",
    "doctype": b'<!DOCTYPE r [<!ENTITY e "x">]><r>&e;</r>',
    "names": b"<r\xc3\xa1 \xc3\xa7:b.-_1='v'></r\xc3\xa1>",
}


def xml_scanner_seeds(workbooks, seeds):
    """Every XML part of the zip workbooks, once each, and the edge documents above."""
    for book in zip_workbooks(workbooks):
        with zipfile.ZipFile(book) as source:
            for item in source.infolist():
                if item.filename.endswith((".xml", ".rels")):
                    name = f"{book.stem}_{item.filename}".replace("/", "_")
                    (seeds / name).write_bytes(source.read(item))
    for name, content in XML_EDGES.items():
        (seeds / name).write_bytes(content)
    return [seeds]


TARGETS = {
    "workbook_reader": (workbook_reader_seeds, HERE / "workbook.dict"),
    "xml_scanner": (xml_scanner_seeds, HERE / "xml.dict"),
}


def build(work, cmake, generator):
    run(cmake, "-S", HERE, "-B", work / "build", "-G", generator, "-DCMAKE_CXX_COMPILER=clang++",
        failure="configuring the fuzzers' build failed", stdout=subprocess.DEVNULL)
    run(cmake, "--build", work / "build", failure="building the fuzzers failed")


def fuzz(work, target, workbooks, seconds):
    make_seeds, dictionary = TARGETS[target]
    seeds, corpus, findings = (work / target / name for name in ("seeds", "corpus", "findings"))
    # Each run starts from the seeds alone: a corpus kept from earlier runs would grow, and with it
    # the time spent replaying it before any fuzzing.
    for folder in (seeds, corpus):
        shutil.rmtree(folder, ignore_errors=True)
    for folder in (seeds, corpus, findings):
        folder.mkdir(parents=True, exist_ok=True)
    sources = make_seeds(workbooks, seeds)

    fuzzer = work / "build" / f"{target}_fuzzer"
    options = ["-timeout=10", "-rss_limit_mb=2048", f"-artifact_prefix={findings}/"]
    regressions = sorted((HERE / "regressions" / target).glob("*"))
    if regressions:
        run(fuzzer, *options, *regressions, failure="a committed regression input fails again")
    run(fuzzer, *options, f"-dict={dictionary}", f"-max_total_time={seconds}", "-print_final_stats=1",
        corpus, *sources, failure=f"the fuzzer found a fault; the input is in {findings}")


if __name__ == "__main__":
    mode, work, *rest = sys.argv[1:]
    work = pathlib.Path(work)
    if mode == "build" and len(rest) == 2:
        build(work, *rest)
    elif mode == "fuzz" and len(rest) == 3 and rest[0] in TARGETS:
        fuzz(work, rest[0], pathlib.Path(rest[1]), rest[2])
    else:
        sys.exit(__doc__)
