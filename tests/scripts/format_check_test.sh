#!/usr/bin/env bash
# scripts/format on a git checkout made up for the test, holding the project's .clang-format:
# a tracked file off the format fails the check and is named, a formatted one is not, an
# untracked one is neither checked nor touched; --fix formats what was off, after which the
# check passes.
#
#   format_check_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$work/scripts" "$work/src/deep"
cp "$source_dir/scripts/format" "$work/scripts/"
cp "$source_dir/.clang-format" "$work/"
formatted='int twice(int value) {
    return 2 * value;
}
'
off='int  twice(int value){return 2*value;}
'
printf '%s' "$formatted" >"$work/src/formatted.cpp"
printf '%s' "$off" >"$work/src/deep/off.h"
printf '%s' "$off" >"$work/src/untracked.cpp"
printf '%s' "$off" >"$work/src/not_cpp.txt"
git -C "$work" init -q
git -C "$work" add .clang-format scripts src/formatted.cpp src/deep/off.h src/not_cpp.txt

status=0
output=$("$work/scripts/format" 2>&1) || status=$?
[[ $status == 1 ]] || fail "a tracked file off the format: status $status, expected 1"
grep -qx '  src/deep/off.h' <<<"$output" || fail "the file off the format is not named: $output"
grep -q 'formatted.cpp\|untracked.cpp\|not_cpp.txt' <<<"$output" && fail "other files named: $output"

status=0
"$work/scripts/format" src/formatted.cpp >/dev/null 2>&1 || status=$?
[[ $status == 0 ]] || fail "checking a formatted file alone: status $status, expected 0"

"$work/scripts/format" --fix
[[ "$(cat "$work/src/deep/off.h")" == "$(printf '%s' "$formatted")" ]] ||
  fail "--fix left: $(cat "$work/src/deep/off.h")"
[[ "$(cat "$work/src/untracked.cpp")" == "$(printf '%s' "$off")" ]] || fail "--fix touched an untracked file"
status=0
output=$("$work/scripts/format" 2>&1) || status=$?
[[ $status == 0 ]] || fail "after --fix: status $status, expected 0: $output"

((failures == 0)) && echo "scripts/format: every case passed"
exit $((failures > 0))
