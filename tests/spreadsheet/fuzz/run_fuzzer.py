#!/usr/bin/python3
"""Builds the workbook reader fuzzer apart from the main build (clang, sanitizers), replays the
committed regression inputs, then fuzzes for a bounded time from the test workbooks. Exits non-zero
on any finding; the input that caused it is left in WORK_DIR/findings.

Usage: run_fuzzer.py CMAKE GENERATOR WORK_DIR WORKBOOKS_DIR SECONDS
"""
import pathlib
import shutil
import subprocess
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
cmake, generator, work, workbooks, seconds = sys.argv[1:]
work, workbooks = pathlib.Path(work), pathlib.Path(workbooks)
build, seeds, corpus, findings = (work / name for name in ("build", "seeds", "corpus", "findings"))


def run(*command, failure, **options):
    """Runs a command; a failure ends this script with the command's status and one line saying
    what failed."""
    status = subprocess.run(command, **options).returncode
    if status != 0:
        print(f"run_fuzzer: {failure}", file=sys.stderr)
        sys.exit(status)


run(cmake, "-S", HERE, "-B", build, "-G", generator, "-DCMAKE_CXX_COMPILER=clang++",
    failure="configuring the fuzzer's build failed", stdout=subprocess.DEVNULL)
run(cmake, "--build", build, failure="building the fuzzer failed")

# Each run starts from the seeds alone: a corpus kept from earlier runs would grow, and with it the
# time spent replaying it before any fuzzing.
shutil.rmtree(corpus, ignore_errors=True)
for folder in (seeds, corpus, findings):
    folder.mkdir(parents=True, exist_ok=True)
# Edge seeds: bare signatures and headers cut short, so that the fuzzer starts at each check.
edges = {
    "zip_signature": b"PK\x03\x04",
    "zip_local_header": (workbooks / "region.xlsx").read_bytes()[:30],
    "cfb_signature": bytes.fromhex("D0CF11E0A1B11AE1"),
    "cfb_header": (workbooks / "region_small.xls").read_bytes()[:512],
}
for name, content in edges.items():
    (seeds / name).write_bytes(content)
# Stored (uncompressed) copies of the zip workbooks: mutations then reach the XML itself.
for book in sorted(filter(zipfile.is_zipfile, workbooks.glob("*.xls[xm]"))):
    with zipfile.ZipFile(book) as source, zipfile.ZipFile(seeds / f"stored_{book.name}", "w") as copy:
        for item in source.infolist():
            copy.writestr(item.filename, source.read(item))

fuzzer = build / "workbook_reader_fuzzer"
options = ["-timeout=10", "-rss_limit_mb=2048", f"-artifact_prefix={findings}/"]
regressions = sorted((HERE / "regressions").glob("*"))
if regressions:
    run(fuzzer, *options, *regressions, failure="a committed regression input fails again")
run(fuzzer, *options, f"-dict={HERE / 'workbook.dict'}", f"-max_total_time={seconds}", "-print_final_stats=1",
    corpus, workbooks, seeds, failure=f"the fuzzer found a fault; the input is in {findings}")
