#!/usr/bin/env bash
# Usage: check_exports.sh LIBRARY SYMBOL...: the defined dynamic symbols must be exactly SYMBOLs.
set -euo pipefail
library=$1
shift
actual=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [[ "$actual" != "$expected" ]]; then
  echo "exports of $library:"; echo "$actual"
  echo "expected:"; echo "$expected"
  exit 1
fi
echo "$library exports exactly: $(echo $expected)"
