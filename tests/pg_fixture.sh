#!/usr/bin/env bash
# CTest fixture: starts the test run's cluster and loads a fresh template database that
# every test copies; cleanup stops the cluster.
set -euo pipefail
repo=$2
pg=$repo/scripts/pg
template=${COTA_PG_TEMPLATE:-cota_template}
case "$1" in
  setup)
    "$pg" start
    # Databases left by an interrupted run.
    for db in $("$pg" psql -X -d postgres -tAc \
        "select datname from pg_database where datname = '$template' or datname like 'cota_t_%'"); do
      "$pg" psql -X -q -d postgres -c "drop database \"$db\" with (force)" >/dev/null
    done
    "$pg" load "$template"
    ;;
  cleanup)
    "$pg" stop
    ;;
esac
