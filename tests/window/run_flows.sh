#!/usr/bin/env bash
# Drives the quota screens in real windows, as a user would, and checks the database from
# outside: a virtual display (Xvfb) with a window manager (openbox), the host program on a
# private cluster, keys and clicks through xdotool, the rows read back with psql.
#
#   tests/window/run_flows.sh [FLOW...]     (default: every flow; --list names them)
#
# Each flow gets a freshly loaded demo database and prints "PASS <flow>" or
# "FAIL <flow>: <expected vs found>"; "NOTE <flow>: ..." lines tell what was seen on the
# way. The exit status is 1 when a flow failed. COTA_HOST picks another host program,
# COTA_WINDOW_KEEP=1 keeps the work folder (logs, screen pictures) even when all passed.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
# shellcheck source=tests/window/lib.sh
source "$here/lib.sh"

all_flows=(save-open-editor close-question new-day minimise import-products import-regions-no
  line-filter-locked another-user copy-day live-warning split-regions drill-down chart
  region-import-save sector-import-no-weight split-save two-logins-region keypad-entry paste-block calendar-sort live-save
  period-spread period-copy-week period-carry-over import-undone)

usage() {
  echo "usage: tests/window/run_flows.sh [--list] [FLOW...]" >&2
  echo "flows: ${all_flows[*]}" >&2
}

flows=()
for arg in "$@"; do
  case $arg in
    --list) printf '%s\n' "${all_flows[@]}"; exit 0 ;;
    -h | --help) usage; exit 0 ;;
    *)
      if [[ " ${all_flows[*]} " != *" $arg "* ]]; then
        echo "unknown flow: $arg" >&2
        usage
        exit 2
      fi
      flows+=("$arg")
      ;;
  esac
done
((${#flows[@]})) || flows=("${all_flows[@]}")

for tool in Xvfb openbox xdotool xwininfo xprop xwd xclip psql; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps" >&2; exit 2; }
done
[[ -x "$host_bin" ]] || { echo "no host program at $host_bin (build it first)" >&2; exit 2; }

work=$(mktemp -d /tmp/cota-window.XXXXXX)
failures=0

cleanup() {
  stop_host
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
  stop_cluster
  if ((failures)) || [[ "${COTA_WINDOW_KEEP:-}" == 1 ]]; then
    echo "logs and screen pictures: $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_cluster || exit 2
start_display || exit 2

# ---------------------------------------------------------------------------------------------
# Verdicts

flow=
flow_failed=0

fail() {
  echo "FAIL $flow: $*"
  flow_failed=1
  shot "$flow-failed"
}

note() { echo "NOTE $flow: $*"; }

# check WHAT EXPECTED FOUND: a failure unless both are the same text.
check() {
  [[ "$2" == "$3" ]] || fail "$1: expected $2, found ${3:-nothing}"
}

# ---------------------------------------------------------------------------------------------
# Database facts

# The ordinary quota day of COMPANY dated DAYS from today.
day_of() {
  q "$db" "select id_disponibilidade_venda from vorta_ven.disponibilidade_venda
            where codigo_empresa = $1 and data = current_date + $2 and id_campanha_fifo is null"
}

# The product shown in ROW (from 1) of the product grid of an ordinary day in mode 'P': the
# screen lists the finished products in the order of their description.
product_at() {
  q "$db" "select pr.codigo_produto
             from vorta_ven.produto pr
             join vorta_mat.material mt on mt.codigo_material = pr.codigo_material
                                       and mt.situacao = 'D' and mt.tipo_material = 'P'
             join vorta_ven.linha l on l.sequencial_linha = pr.sequencial_linha
            order by pr.descricao offset $1 - 1 limit 1"
}

# The stored quota of product CODE on DAY ("none" without a row).
quota() {
  local found
  found=$(q "$db" "select trim_scale(dp.quantidade)
                     from vorta_ven.disponibilidade_produto dp
                     join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
                    where dp.id_disponibilidade_venda = $1 and pr.codigo_produto = '$2'")
  echo "${found:-none}"
}

# Every product, region and sector row of DAY, whole, in key order.
day_rows() {
  q "$db" "select 'P', dp.* from vorta_ven.disponibilidade_produto dp
            where dp.id_disponibilidade_venda = $1 order by dp.id_disponibilidade_produto"
  q "$db" "select 'R', r.* from vorta_ven.disponibilidade_regiao r
             join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)
            where dp.id_disponibilidade_venda = $1 order by r.id_disponibilidade_regiao"
  q "$db" "select 'S', s.* from vorta_ven.disponibilidade_setor s
             join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)
            where dp.id_disponibilidade_venda = $1 order by s.id_disponibilidade_setor"
}

# Rows the change history holds: every write to a quota row leaves some.
history_count() {
  q "$db" "select (select count(*) from vorta.parametro_log) + (select count(*) from quorvel\$aud.log_auditoria)"
}

# True when rows of DAY are locked by another session: written, and not yet committed.
day_locked() {
  ! q "$db" "set lock_timeout = '200ms';
             select count(*) from (
               select 1 from vorta_ven.disponibilidade_produto dp
                 left join vorta_ven.disponibilidade_regiao r using (id_disponibilidade_produto)
                where dp.id_disponibilidade_venda = $1
                  for update of dp nowait) locked" >/dev/null 2>&1
}

# changed_rows BEFORE-FILE AFTER-FILE: a short account of what differs.
changed_rows() {
  local gone added
  gone=$(comm -23 <(sort "$1") <(sort "$2") | wc -l)
  added=$(comm -13 <(sort "$1") <(sort "$2") | wc -l)
  echo "$gone row(s) changed or deleted, $added row(s) new or changed"
}

# Product rows of DAY whose quota or weight is not the sum of their region or sector rows (the
# weight of each being its quantity times the product's net weight), "code stored/weight,
# regions or sectors sum/weight" a line; nothing when every row agrees.
totals_off() {
  q "$db" "select pr.codigo_produto || ' ' || trim_scale(coalesce(dp.quantidade, 0)) || '/'
                  || trim_scale(coalesce(dp.peso, 0)) || ', regions or sectors ' || trim_scale(coalesce(p.quantidade, 0))
                  || '/' || trim_scale(coalesce(p.peso, 0))
             from vorta_ven.disponibilidade_produto dp
             join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
             cross join lateral (
               select sum(x.quantidade) quantidade, sum(x.quantidade * coalesce(pr.peso_liquido, 0)) peso
                 from (select r.quantidade_inicial quantidade from vorta_ven.disponibilidade_regiao r
                        where r.id_disponibilidade_produto = dp.id_disponibilidade_produto
                       union all
                       select s.quantidade_inicial from vorta_ven.disponibilidade_setor s
                        where s.id_disponibilidade_produto = dp.id_disponibilidade_produto) x) p
            where dp.id_disponibilidade_venda = $1
              and (coalesce(dp.quantidade, 0) <> coalesce(p.quantidade, 0)
                   or abs(coalesce(dp.peso, 0) - coalesce(p.peso, 0)) > 0.0005)
            order by pr.codigo_produto"
}

# check_totals WHEN: a failure naming a few product rows of $day that are not the sum of their
# regions or sectors.
check_totals() {
  local off
  off=$(totals_off "$day")
  [[ -z "$off" ]] ||
    fail "$(wc -l <<<"$off") product row(s) of day $day are not the sum of their regions or sectors $1 (product quota/weight, their sum): $(head -n 4 <<<"$off" | paste -sd ';')"
}

# breakdown_quota DAY CODE KEY: the stored quota of product CODE in the region (mode 'R') or
# sector (mode 'S') of that KEY ("none" without a row).
breakdown_quota() {
  local found
  found=$(q "$db" "select trim_scale(x.quantidade_inicial)
                     from vorta_ven.disponibilidade_produto dp
                     join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
                     join (select id_disponibilidade_produto, sequencial_regiao_venda chave, quantidade_inicial
                             from vorta_ven.disponibilidade_regiao
                           union all
                           select id_disponibilidade_produto, sequencial_setor_venda, quantidade_inicial
                             from vorta_ven.disponibilidade_setor) x
                       on x.id_disponibilidade_produto = dp.id_disponibilidade_produto
                    where dp.id_disponibilidade_venda = $1 and pr.codigo_produto = '$2' and x.chave = $3")
  echo "${found:-none}"
}

# region_at ROW: the region of company 2 shown in ROW (from 1) of the region grid, which lists
# the company's regions by name.
region_at() {
  q "$db" "select sequencial_regiao_venda from vorta_fin.regiao_venda
            where codigo_empresa = 2 order by nome offset $1 - 1 limit 1"
}

# grid_row DAY CONDITION [SKIP]: "ROW CODE" of the first product (after SKIP others) among the
# first 40 rows of the product grid whose quota row on DAY (dp, maybe none) meets CONDITION.
grid_row() {
  q "$db" "select n || ' ' || codigo_produto from (
      select row_number() over (order by pr.descricao) n, pr.codigo_produto, pr.sequencial_produto,
             dp.id_disponibilidade_produto, dp.quantidade_venda
        from vorta_ven.produto pr
        join vorta_mat.material mt on mt.codigo_material = pr.codigo_material
                                  and mt.situacao = 'D' and mt.tipo_material = 'P'
        join vorta_ven.linha l on l.sequencial_linha = pr.sequencial_linha
        left join vorta_ven.disponibilidade_produto dp
          on dp.sequencial_produto = pr.sequencial_produto and dp.id_disponibilidade_venda = $1) dp
     where n <= 40 and ($2) order by n offset ${3:-0} limit 1"
}

# ---------------------------------------------------------------------------------------------
# Screen steps. Each returns non-zero (after saying why through fail) when the screen did not
# do what the next step needs.

# begin COMPANY [--modal|--nao-modal]: a fresh database, the host on it, the calendar shown.
begin() {
  db=w_${flow//-/_}
  load_db "$db" || { fail "the demo database did not load"; return 1; }
  start_host "$db" "$1" "${2:---nao-modal}"
  cal=$(wait_window "$calendar_title") || { fail "the calendar did not open (see host log)"; return 1; }
  settle "$db"
}

# open_row ROW: double-clicks the calendar's row and waits for the detail window.
open_row() {
  click "$cal" "$calendar_row_x" $((calendar_row1_y + ($1 - 1) * row_height)) 2
  det=$(wait_window "$detail_title") || { fail "the detail window did not open from row $1"; return 1; }
  settle "$db"
  if ! wait_maximised "$det" 3; then
    # It happens now and then: the window comes up at its own size, often unpainted. The
    # user maximises it (a double click on its title bar) and carries on.
    note "the detail window opened unmaximised ($(xwininfo -id "$det" | awk '/Width:|Height:/ { printf "%s", (n++ ? "x" : "") $2 }')); maximised by hand"
    shot "$flow-unmaximised"
    focus "$det"
    xdotool mousemove --window "$det" 200 -10 click --repeat 2 --delay 90 1
    wait_maximised "$det" || { fail "the detail window could not be maximised"; return 1; }
    settle "$db"
  fi
}

# type_quota ROW DIGITS [KEY]: clicks the row's quota cell and types, as a user would; KEY
# (Return) ends the edit.
type_quota() {
  click "$det" "$detail_quota_x" $((detail_row1_y + ($1 - 1) * row_height))
  settle "$db"
  typed "$det" "$2"
  [[ -n "${3:-}" ]] && keys "$det" "$3"
  settle "$db"
}

# type_breakdown PRODUCT-ROW BREAKDOWN-ROW DIGITS: picks the product's row, then types DIGITS into the
# quota of the breakdown grid's row (a region or sector) and ends the edit with Return.
type_breakdown() {
  click "$det" "$detail_description_x" $((detail_row1_y + ($1 - 1) * row_height))
  settle "$db"
  click "$det" "$detail_breakdown_x" $((detail_breakdown_row1_y + ($2 - 1) * row_height))
  settle "$db"
  typed "$det" "$3"
  keys "$det" Return
  settle "$db"
}

# no_conflict_window WHEN: a failure when the conflict window is up (it is answered Continuar).
no_conflict_window() {
  local id
  if id=$(wait_window "$conflict_title" "${2:-2}"); then
    shot "$flow-conflict" "$id"
    fail "the window '$(xdotool getwindowname "$id")' came up $1, though no other user wrote"
    keys "$id" alt+c
    wait_gone "$id" 10
    settle "$db"
  fi
}

# ask_box [SECONDS]: the id of the message box that comes up, or nothing.
ask_box() { wait_window "$box_title" "${1:-10}"; }

# answer BOX KEY: answers the box (alt+s Sim, alt+n Não, Escape Cancela) and waits for it to go.
answer() {
  keys "$1" "$2"
  wait_gone "$1" 10 || { fail "the message box did not close on $2"; return 1; }
  settle "$db"
}

# dismiss_boxes: closes the message boxes that come up, with Esc (OK of a box with one
# button, the gentlest answer of a question); prints their titles.
dismiss_boxes() {
  local id title
  settle "$db"
  while id=$(wait_window "$box_title" 1); do
    title=$(xdotool getwindowname "$id")
    echo "$title"
    keys "$id" Escape
    wait_gone "$id" 10 || return 1
    settle "$db"
  done
  return 0
}

# quit_host: leaves the calendar with Alt+S and waits for the program to end.
quit_host() {
  local id
  [[ -n "${det:-}" ]] && is_viewable "$det" && note "the detail window was still open at the end"
  for id in $(windows "$box_title"); do
    note "a window '$(xdotool getwindowname "$id")' was still open at the end"
  done
  if [[ -z "$(windows "$detail_title")" ]] &&
    [[ -n "$(q "$db" "select 1 from pg_stat_activity
                       where usename = 'demo_gerente' and state like 'idle in transaction%'")" ]]; then
    note "with only the calendar open, the program's session holds an open transaction"
  fi
  if cal=$(wait_window "$calendar_title" 2); then
    keys "$cal" alt+s
  fi
  if ! wait_exit 20; then
    note "the program did not end on Sair; stopped"
    end_program "$host_pid"
    host_pid=
  elif ((host_status != 0)); then
    note "the program ended with status $host_status"
  fi
}

# period_back_one_month: the calendar's period starts a month earlier; Localiza lists it.
period_back_one_month() {
  click "$cal" "$calendar_start_month_x" "$calendar_start_y"
  keys "$cal" Down
  keys "$cal" alt+l
  settle "$db"
}

# import_file PATH: Importar, the file typed into the file dialog. Boxes shown before the
# dialog are answered Sim and noted.
import_file() {
  local id title deadline=$((SECONDS + step_timeout))
  keys "$det" alt+i
  while ((SECONDS <= deadline)); do
    if id=$(windows "$open_dialog_title" | tail -n 1) && [[ -n "$id" ]]; then
      focus "$id"
      settle "$db"
      keys "$id" ctrl+a
      typed "$id" "$1"
      keys "$id" Return
      wait_gone "$id" 10 || { fail "the file dialog did not take $1"; return 1; }
      settle "$db"
      return 0
    fi
    if id=$(windows "$box_title" | tail -n 1) && [[ -n "$id" ]]; then
      title=$(xdotool getwindowname "$id")
      note "a '$title' box came before the file dialog; answered Sim"
      answer "$id" alt+s || return 1
    fi
    sleep 0.1
  done
  fail "Importar showed no file dialog"
  return 1
}

# export_grid PATH: Exportar, the file typed into the save dialog, the closing box dismissed.
export_grid() {
  local id
  click "$det" "$detail_exportar_x" "$detail_toolbar_y"
  id=$(wait_window "$export_dialog_title" 10) || { fail "Exportar showed no save dialog"; return 1; }
  focus "$id"
  settle "$db"
  keys "$id" ctrl+a
  typed "$id" "$1"
  keys "$id" Return
  wait_gone "$id" 10 || { fail "the save dialog did not take $1"; return 1; }
  dismiss_boxes >/dev/null
  [[ -s "$1" ]] || { fail "Exportar wrote no file"; return 1; }
}

# leave_after_save: Alt+G saves and closes the detail window; when it stayed open, the flow
# notes it and leaves with Esc, answering Não to a question about saving.
leave_after_save() {
  local box
  is_viewable "$det" || return 0
  note "the detail window stayed open after Alt+G"
  keys "$det" Escape
  if box=$(ask_box 3); then
    note "leaving after Alt+G asked '$(xdotool getwindowname "$box")'; answered Não"
    answer "$box" alt+n
  fi
  wait_gone "$det" 10
}

# split_first_product TOTAL: Ratear on the first product from the keyboard, TOTAL typed, the
# preview confirmed with Alt+G; boxes shown after it are noted.
split_first_product() {
  local dialog preview title
  click "$det" "$detail_description_x" "$detail_row1_y"
  settle "$db"
  keys "$det" alt+r
  dialog=$(wait_window '^Ratear entre as Regiões$' 10) || { fail "Ratear showed no dialog"; return 1; }
  settle "$db"
  keys "$dialog" alt+t ctrl+a
  typed "$dialog" "$1"
  keys "$dialog" Return
  wait_gone "$dialog" 10 || { fail "the split's dialog did not close on Return"; return 1; }
  preview=$(wait_window '^Ratear entre as Regiões$' 10) || { fail "no preview of the split"; return 1; }
  settle "$db"
  keys "$preview" alt+g
  wait_gone "$preview" 10 || { fail "the preview did not close on Alt+G"; return 1; }
  settle "$db"
  while read -r title; do note "the split showed a '$title' box"; done < <(dismiss_boxes)
}

# ---------------------------------------------------------------------------------------------
# The period screen

period_title='^Cota Estoque Comercial - Período$'

# The code of the product in the first row of company 1's period screen: the first line by its
# description, then the product by its description.
period_first_product() {
  q "$db" "select pr.codigo_produto
             from vorta_ven.produto pr
             join vorta_mat.material mt on mt.codigo_material = pr.codigo_material
                                       and mt.situacao = 'D' and mt.tipo_material = 'P'
             join vorta_ven.linha l on l.sequencial_linha = pr.sequencial_linha
            order by l.descricao, pr.sequencial_linha, pr.descricao, pr.sequencial_produto limit 1"
}

# Every ordinary day of company 1 from today to a week on, with each product quota, in order.
period_rows() {
  q "$db" "select dv.data, pr.codigo_produto, trim_scale(dp.quantidade)
             from vorta_ven.disponibilidade_venda dv
             left join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_venda)
             left join vorta_ven.produto pr using (sequencial_produto)
            where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null
              and dv.data between current_date and current_date + 6
            order by 1, 2"
}

# open_period: Período in the calendar (its first row, today, selected), the proposed week
# taken with Return; waits for the period screen.
open_period() {
  keys "$cal" alt+r
  local range
  range=$(wait_window '^Planejar Período$' 10) || { fail "Período showed no dialog"; return 1; }
  settle "$db"
  keys "$range" Return
  wait_gone "$range" 10 || { fail "the period's dialog did not close on Return"; return 1; }
  per=$(wait_window "$period_title" 20) || { fail "the period screen did not open"; return 1; }
  settle "$db"
  wait_maximised "$per" 5 || note "the period screen opened unmaximised"
}

# period_preview TITLE KEY: waits for the preview titled TITLE, answers it with KEY (Escape
# cancels, alt+g saves) and notes any box shown after.
period_preview() {
  local preview title
  preview=$(wait_window "$1" 15) || { fail "no preview '$1'"; return 1; }
  settle "$db"
  shot "$flow-preview"
  keys "$preview" "$2"
  wait_gone "$preview" 10 || { fail "the preview did not close on $2"; return 1; }
  settle "$db"
  while read -r title; do note "after the preview a '$title' box came up"; done < <(dismiss_boxes)
}

# leave_period: Esc closes the period screen (a question about typed quotas answered Não).
leave_period() {
  local box
  keys "$per" Escape
  if box=$(ask_box 3); then
    note "leaving the period screen asked '$(xdotool getwindowname "$box")'; answered Não"
    answer "$box" alt+n
  fi
  wait_gone "$per" 10 || fail "the period screen did not close on Esc"
}

# Distribuir on the first row's seven dates from the keyboard: a total of 700 spread by weekday,
# the preview cancelled (nothing written), then confirmed: the seven quotas add up to 700 and
# the two dates without a day got one.
flow_period_spread() {
  begin 1 || return
  local code answer_key sum days_before days_after
  code=$(period_first_product)
  period_rows >"$work/spread-before"
  days_before=$(q "$db" "select count(*) from vorta_ven.disponibilidade_venda where codigo_empresa = 1")
  open_period || return
  for answer_key in Escape alt+g; do
    # The first row's quota of today is the current cell; Shift+Right reaches each date's quota.
    keys "$per" shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right
    keys "$per" alt+d
    dialog=$(wait_window '^Distribuir Cotas$' 10) || { fail "Distribuir showed no dialog"; return; }
    settle "$db"
    keys "$dialog" alt+q ctrl+a
    typed "$dialog" 700
    keys "$dialog" Return
    wait_gone "$dialog" 10 || { fail "the dialog did not close on Return"; return; }
    period_preview '^Distribuir o total de 700 pelos dias$' "$answer_key" || return
    if [[ $answer_key == Escape ]]; then
      period_rows >"$work/spread-cancelled"
      cmp -s "$work/spread-before" "$work/spread-cancelled" ||
        fail "the cancelled spread wrote: $(changed_rows "$work/spread-before" "$work/spread-cancelled")"
      check "quota days of company 1 after a cancelled spread" "$days_before" \
        "$(q "$db" "select count(*) from vorta_ven.disponibilidade_venda where codigo_empresa = 1")"
    fi
  done
  shot "period-spread-written"
  sum=$(q "$db" "select count(*) || ' ' || trim_scale(sum(dp.quantidade))
                   from vorta_ven.disponibilidade_produto dp
                   join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)
                   join vorta_ven.produto pr using (sequencial_produto)
                  where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null
                    and dv.data between current_date and current_date + 6 and pr.codigo_produto = '$code'")
  check "dates and their sum of product $code's quotas after spreading 700" "7 700" "$sum"
  days_after=$(q "$db" "select count(*) from vorta_ven.disponibilidade_venda where codigo_empresa = 1")
  check "quota days of company 1 after the spread" "$((days_before + 2))" "$days_after"
  leave_period
  quit_host
}

# Copiar Semana: the week before the period onto the period at 150 %, cancelled and then
# confirmed: the two dates of the period whose dates a week before have quotas get them, each
# 150 % in whole units.
flow_period_copy_week() {
  begin 1 || return
  local answer_key wrong copied
  period_rows >"$work/copy-week-before"
  open_period || return
  for answer_key in Escape alt+g; do
    keys "$per" alt+m
    dialog=$(wait_window '^Copiar Semana$' 10) || { fail "Copiar Semana showed no dialog"; return; }
    settle "$db"
    keys "$dialog" alt+p ctrl+a
    typed "$dialog" 150
    keys "$dialog" Return
    wait_gone "$dialog" 10 || { fail "the dialog did not close on Return"; return; }
    period_preview '^Copiar a semana de ' "$answer_key" || return
    if [[ $answer_key == Escape ]]; then
      period_rows >"$work/copy-week-cancelled"
      cmp -s "$work/copy-week-before" "$work/copy-week-cancelled" ||
        fail "the cancelled copy wrote: $(changed_rows "$work/copy-week-before" "$work/copy-week-cancelled")"
    fi
  done
  wrong=$(q "$db" "select count(*) from vorta_ven.disponibilidade_produto s
                     join vorta_ven.disponibilidade_venda sv using (id_disponibilidade_venda)
                     join vorta_ven.disponibilidade_venda tv on tv.codigo_empresa = 1 and tv.id_campanha_fifo is null
                                                            and tv.data = sv.data + 7
                     left join vorta_ven.disponibilidade_produto t
                       on t.id_disponibilidade_venda = tv.id_disponibilidade_venda
                      and t.sequencial_produto = s.sequencial_produto
                    where sv.codigo_empresa = 1 and sv.id_campanha_fifo is null and s.quantidade > 0
                      and tv.data between current_date and current_date + 6
                      and coalesce(t.quantidade, -1) <> round(s.quantidade * 1.5)")
  check "quotas of the period other than 150 % of the same weekday a week before" 0 "$wrong"
  copied=$(q "$db" "select count(*) from vorta_ven.disponibilidade_venda
                     where codigo_empresa = 1 and data in (current_date + 5, current_date + 6)")
  check "dates of the period a week after the demo's first two days, now with a day" 2 "$copied"
  leave_period
  quit_host
}

# Transportar Saldo with company 1's rule (unsold quota to the next open day) over the whole
# period, the preview cancelled first (nothing written): the quotas move between dates, their
# sum over the period stays the same and the history records the writes.
flow_period_carry_over() {
  begin 1 || return
  local period_sum before_sum after_sum history_before history_after
  period_sum="select trim_scale(coalesce(sum(dp.quantidade), 0)) from vorta_ven.disponibilidade_produto dp
                join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)
               where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null
                 and dv.data between current_date and current_date + 6"
  before_sum=$(q "$db" "$period_sum")
  period_rows >"$work/carry-before"
  history_before=$(history_count)
  open_period || return
  keys "$per" alt+t
  period_preview '^Transportar o saldo de ' Escape || return
  period_rows >"$work/carry-cancelled"
  cmp -s "$work/carry-before" "$work/carry-cancelled" ||
    fail "the cancelled carry-over wrote: $(changed_rows "$work/carry-before" "$work/carry-cancelled")"
  keys "$per" alt+t
  period_preview '^Transportar o saldo de ' alt+g || return
  shot "period-carry-over-written"
  period_rows >"$work/carry-after"
  cmp -s "$work/carry-before" "$work/carry-after" && fail "the carry-over changed no quota"
  after_sum=$(q "$db" "$period_sum")
  check "the sum of the period's quotas after carrying the unsold quota over" "$before_sum" "$after_sum"
  history_after=$(history_count)
  ((history_after > history_before)) || fail "the carry-over left no history rows"
  leave_period
  quit_host
}

# ---------------------------------------------------------------------------------------------
# Flows

# Grava while the cell editor is still open: the typed quota is what gets stored.
flow_save_open_editor() {
  begin 1 || return
  local day first second
  day=$(day_of 1 0)
  first=$(product_at 1)
  second=$(product_at 2)

  # Alt+G with the digits still in the editor.
  open_row 1 || return
  type_quota 1 7771
  keys "$det" alt+g
  settle "$db"
  leave_after_save
  check "quota of product $first after Alt+G with the editor open" 7771 "$(quota "$day" "$first")"

  # The Grava button clicked with the mouse, the editor still open.
  open_row 1 || return
  type_quota 2 7772
  click "$det" "$detail_grava_x" "$detail_toolbar_y"
  settle "$db"
  if is_viewable "$det"; then
    note "the detail window stayed open after clicking Grava"
    keys "$det" Escape
    if box=$(ask_box 3); then
      note "leaving after clicking Grava asked to save again; answered Não"
      answer "$box" alt+n
    fi
    wait_gone "$det" 10
  fi
  check "quota of product $second after clicking Grava with the editor open" 7772 "$(quota "$day" "$second")"

  quit_host
  check "quota of product $first once the program ended" 7771 "$(quota "$day" "$first")"
  check "quota of product $second once the program ended" 7772 "$(quota "$day" "$second")"
}

# Esc with a typed quota: asked; Não stores nothing, Cancela stays, Sim stores it.
flow_close_question() {
  begin 1 || return
  local day product before box history
  day=$(day_of 1 0)
  product=$(product_at 3)
  before=$(quota "$day" "$product")
  history=$(history_count)

  open_row 1 || return
  type_quota 3 5551 Return
  keys "$det" Escape
  box=$(ask_box) || {
    fail "Esc with the typed quota 5551 closed without asking (stored now: $(quota "$day" "$product"), before: $before)"
    quit_host
    return
  }
  answer "$box" alt+n || return
  wait_gone "$det" 10 || fail "the detail window stayed open after answering Não"
  check "quota of product $product after Não" "$before" "$(quota "$day" "$product")"
  check "history rows after Não (nothing written)" "$history" "$(history_count)"

  open_row 1 || return
  type_quota 3 5552 Return
  keys "$det" Escape
  box=$(ask_box) || {
    fail "Esc with the typed quota 5552 closed without asking (stored now: $(quota "$day" "$product"), before: $before)"
    quit_host
    return
  }
  answer "$box" Escape || return
  if ! is_viewable "$det"; then
    fail "Cancela closed the detail window"
  else
    check "quota of product $product after Cancela" "$before" "$(quota "$day" "$product")"
    keys "$det" Escape
    box=$(ask_box) || { fail "Esc after Cancela closed without asking"; quit_host; return; }
    answer "$box" alt+s || return
    wait_gone "$det" 10 || fail "the detail window stayed open after answering Sim"
    check "quota of product $product after Sim" 5552 "$(quota "$day" "$product")"
  fi

  quit_host
  check "quota of product $product once the program ended" 5552 "$(quota "$day" "$product")"
}

# Novo with a typed quota: stored on the day it was typed into; the new day gets none of it.
flow_new_day() {
  begin 1 || return
  local day product last_day new_day box nonzero
  day=$(day_of 1 0)
  product=$(product_at 4)
  last_day=$(q "$db" "select max(id_disponibilidade_venda) from vorta_ven.disponibilidade_venda")

  open_row 1 || return
  type_quota 4 6541 Return
  keys "$det" alt+n
  settle "$db"
  if box=$(ask_box 2); then
    note "Novo asked '$(xdotool getwindowname "$box")'; answered Sim"
    answer "$box" alt+s || return
  fi
  check "quota of product $product on day $day after Novo" 6541 "$(quota "$day" "$product")"
  if is_viewable "$det"; then
    # The new day is saved as the user saves it: Grava.
    keys "$det" alt+g
    settle "$db"
    for title in $(dismiss_boxes); do note "saving the new day showed a '$title' box"; done
    if is_viewable "$det"; then
      keys "$det" Escape
      if box=$(ask_box 3); then
        note "leaving the new day asked '$(xdotool getwindowname "$box")'; answered Não"
        answer "$box" alt+n
      fi
    fi
  else
    note "Novo closed the detail window"
  fi

  quit_host
  check "quota of product $product on day $day once the program ended" 6541 "$(quota "$day" "$product")"
  new_day=$(q "$db" "select max(id_disponibilidade_venda) from vorta_ven.disponibilidade_venda
                      where codigo_empresa = 1 and id_disponibilidade_venda > $last_day")
  if [[ -z "$new_day" ]]; then
    note "no new day was stored"
  else
    nonzero=$(q "$db" "select count(*) from vorta_ven.disponibilidade_produto
                        where id_disponibilidade_venda = $new_day and coalesce(quantidade, 0) <> 0")
    check "products with a quota on the new day $new_day (typed $product=6541 on day $day)" 0 "$nonzero"
  fi
}

# Minimise and restore: nothing is written by it, the typed quota stays pending, the
# calendar keeps its company and period.
flow_minimise() {
  begin 1 --modal || return
  local day product before history rows_before box found
  day=$(day_of 1 0)
  product=$(product_at 5)
  before=$(quota "$day" "$product")
  history=$(history_count)
  rows_before=$work/minimise-before.txt
  day_rows "$day" >"$rows_before"

  # The detail window, a quota typed, minimised and restored.
  open_row 1 || return
  type_quota 5 9871 Return
  xdotool windowminimize "$det"
  wait_gone "$det" 10 || note "the detail window did not minimise"
  xdotool windowactivate "$det" 2>/dev/null || xdotool windowmap "$det"
  wait_window "$detail_title" 10 >/dev/null || { fail "the detail window did not come back"; return; }
  settle "$db"
  if box=$(ask_box 1); then
    note "restoring showed a '$(xdotool getwindowname "$box")' box; answered Não"
    answer "$box" alt+n
  fi
  check "quota of product $product after restoring" "$before" "$(quota "$day" "$product")"
  check "history rows after restoring (nothing written)" "$history" "$(history_count)"

  keys "$det" Escape
  if box=$(ask_box); then
    answer "$box" alt+n || return
  else
    found=$(quota "$day" "$product")
    fail "Esc after restoring closed without asking about the typed quota 9871 (stored now: $found, before: $before)"
  fi
  wait_gone "$det" 10 || fail "the detail window stayed open after answering Não"
  check "quota of product $product after Não" "$before" "$(quota "$day" "$product")"

  # The calendar, its period changed, minimised and restored.
  period_back_one_month
  click "$cal" "$calendar_row_x" "$calendar_row1_y"
  settle "$db"
  dump_window "$cal" "$work/calendar-before.xwd"
  xdotool windowminimize "$cal"
  wait_gone "$cal" 10 || fail "the calendar did not minimise"
  xdotool windowactivate "$cal" 2>/dev/null || xdotool windowmap "$cal"
  wait_window "$calendar_title" 10 >/dev/null || { fail "the calendar did not come back"; return; }
  settle "$db"
  dump_window "$cal" "$work/calendar-after.xwd"
  if ! alike "$work/calendar-before.xwd" "$work/calendar-after.xwd" 0,40,893,480; then
    mkdir -p "$work/shots"
    /usr/bin/python3 "$here/picture.py" png "$work/calendar-before.xwd" "$work/shots/$flow-calendar-before.png"
    /usr/bin/python3 "$here/picture.py" png "$work/calendar-after.xwd" "$work/shots/$flow-calendar-after.png"
    fail "the calendar's company, period or list changed when it was restored (see $flow-calendar-*.png)"
  fi

  quit_host
  day_rows "$day" >"$work/minimise-after.txt"
  cmp -s "$rows_before" "$work/minimise-after.txt" ||
    fail "rows of day $day changed: $(changed_rows "$rows_before" "$work/minimise-after.txt")"
  check "history rows once the program ended (nothing written)" "$history" "$(history_count)"
}

# Import over a typed quota: the workbook's value is what stays stored.
flow_import_products() {
  begin 1 || return
  local day product other typed_value wanted book box title original
  day=$(day_of 1 0)
  product=$(product_at 1)
  original=$(quota "$day" "$product")
  other=$(product_at 2)
  typed_value=3211
  wanted=$(($(quota "$day" "$product" | sed 's/none/0/; s/\..*//') + 17))
  book=$work/quotas.xls
  /usr/bin/python3 "$here/workbook.py" products "$book" "$product=$wanted" "$other=23"

  open_row 1 || return
  type_quota 1 "$typed_value" Return
  import_file "$book" || { quit_host; return; }
  box=$(ask_box) || { fail "the import did not ask about overwriting the day's quotas"; quit_host; return; }
  answer "$box" alt+s || return
  # What the import is about to write is shown first; nothing is written until it is confirmed.
  local preview
  preview=$(wait_window "Importação da planilha" 10) || { fail "no preview of the import"; quit_host; return; }
  check "quota of product $product while the preview is open" "$original" "$(quota "$day" "$product")"
  keys "$preview" alt+c
  wait_gone "$preview" 10 || { fail "the preview did not close on Confirmar"; quit_host; return; }
  settle "$db"
  for title in $(dismiss_boxes); do note "the import showed a '$title' box"; done
  check "quota of product $product after the import" "$wanted" "$(quota "$day" "$product")"

  keys "$det" Escape
  if box=$(ask_box 3); then
    note "leaving after the import asked to save; answered Sim"
    answer "$box" alt+s
  fi
  wait_gone "$det" 10 || fail "the detail window stayed open"

  quit_host
  check "quota of product $product once the program ended (typed $typed_value, workbook $wanted)" \
    "$wanted" "$(quota "$day" "$product")"
}

# Region import answered Não: nothing of the day changes, and no completion message.
flow_import_regions_no() {
  begin 2 || return
  local day regions codes book box history rows_before title
  day=$(day_of 2 0)
  regions=$(q "$db" "select string_agg(sequencial_regiao_venda::text, ',' order by sequencial_regiao_venda)
                      from (select sequencial_regiao_venda from vorta_fin.regiao_venda
                             where codigo_empresa = 2 order by 1 limit 2) r")
  # Two products that have region rows on the day, with quantities none of them holds.
  codes=$(q "$db" "select string_agg(codigo_produto || '=901,902', ' ' order by codigo_produto)
                    from (select distinct pr.codigo_produto
                            from vorta_ven.disponibilidade_produto dp
                            join vorta_ven.disponibilidade_regiao r using (id_disponibilidade_produto)
                            join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
                           where dp.id_disponibilidade_venda = $day
                           order by 1 limit 2) p")
  book=$work/regions.xls
  # shellcheck disable=SC2086
  /usr/bin/python3 "$here/workbook.py" regions "$book" "$regions" $codes
  history=$(history_count)
  rows_before=$work/regions-before.txt
  day_rows "$day" >"$rows_before"

  open_row 1 || return
  import_file "$book" || { quit_host; return; }
  box=$(ask_box) || { fail "the import did not ask about overwriting the day's quotas"; quit_host; return; }
  answer "$box" alt+n || return
  for title in $(dismiss_boxes); do
    fail "a '$title' box came after answering Não (expected none: the import stops)"
  done
  if day_locked "$day"; then
    fail "rows of day $day are locked by the program after Não (written, not yet committed)"
  fi
  check "history rows after Não (nothing written)" "$history" "$(history_count)"

  keys "$det" Escape
  if box=$(ask_box 3); then
    note "leaving after the import asked to save; answered Não"
    answer "$box" alt+n
  fi
  wait_gone "$det" 10 || fail "the detail window stayed open"

  quit_host
  day_rows "$day" >"$work/regions-after.txt"
  cmp -s "$rows_before" "$work/regions-after.txt" ||
    fail "rows of day $day changed after answering Não: $(changed_rows "$rows_before" "$work/regions-after.txt")"
  check "history rows once the program ended (nothing written)" "$history" "$(history_count)"
}

# "Filtrar Linha" on a locked day: nothing written, no error, the grid shows the first line.
flow_line_filter_locked() {
  begin 1 || return
  local day history rows_before titles before_pic after_pic ticked exported wanted shown
  day=$(day_of 1 -2)
  history=$(history_count)
  rows_before=$work/filter-before.txt
  day_rows "$day" >"$rows_before"

  period_back_one_month
  open_row 1 || return
  before_pic=$work/filter-before.xwd
  after_pic=$work/filter-after.xwd
  dump_window "$det" "$before_pic"
  click "$det" "$detail_filtrar_linha_x" "$detail_filtrar_linha_y"
  settle "$db"
  titles=$(dismiss_boxes)
  dump_window "$det" "$after_pic"
  ticked=yes
  alike "$before_pic" "$after_pic" $((detail_filtrar_linha_x - 8)),$((detail_filtrar_linha_y - 8)),16,16 && ticked=no
  note "box ticked: $ticked; message boxes: ${titles:-none}"
  case $titles in
    *Mensagem* | *Erro*) fail "an error window came up on ticking Filtrar Linha (${titles//$'\n'/, })" ;;
  esac

  if [[ $ticked == yes ]]; then
    exported=$work/filtered.xlsx
    if export_grid "$exported"; then
      wanted=$(q "$db" "select pr.codigo_produto
                          from vorta_ven.produto pr
                          join vorta_mat.material mt on mt.codigo_material = pr.codigo_material
                                                    and mt.situacao = 'D' and mt.tipo_material = 'P'
                         where pr.sequencial_linha = (select sequencial_linha from vorta_ven.linha
                                                       where ativado = 1 order by descricao limit 1)" | sort)
      shown=$(/usr/bin/python3 "$here/workbook.py" codes "$exported" | sort)
      [[ "$shown" == "$wanted" ]] ||
        fail "the grid does not show exactly the first line's products: $(wc -w <<<"$wanted") expected, $(wc -w <<<"$shown") shown"
    fi
  elif [[ -z "$titles" ]]; then
    fail "the box stayed unticked and no message said why"
  fi

  keys "$det" Escape
  if box=$(ask_box 3); then
    fail "leaving the locked day asked '$(xdotool getwindowname "$box")' though nothing was typed; answered Não"
    answer "$box" alt+n
  fi
  wait_gone "$det" 10 || fail "the detail window stayed open"

  quit_host
  day_rows "$day" >"$work/filter-after.txt"
  cmp -s "$rows_before" "$work/filter-after.txt" ||
    fail "rows of the locked day $day changed: $(changed_rows "$rows_before" "$work/filter-after.txt")"
  check "history rows once the program ended (nothing written)" "$history" "$(history_count)"
}

# Another user stores a quota while the window shows the day: a save over it asks which
# value stays, and a quota the user did not touch is not written back. After the window
# closes, the session holds no transaction.
flow_another_user() {
  begin 1 || return
  local day first second third id title choice typed_first typed_second
  day=$(day_of 1 0)
  first=$(product_at 1)
  second=$(product_at 2)
  # A product of the day with a stored quota, shown further down and never typed into.
  third=$(q "$db" "select pr.codigo_produto from vorta_ven.disponibilidade_produto dp
                     join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
                    where dp.id_disponibilidade_venda = $day and dp.quantidade > 0
                      and pr.codigo_produto not in ('$first', '$second')
                    order by pr.codigo_produto limit 1")

  for choice in alt+m alt+u; do
    if [[ $choice == alt+m ]]; then typed_first=1111 typed_second=2222; else typed_first=3333 typed_second=4444; fi
    open_row 1 || return
    q "$db" "update vorta_ven.disponibilidade_produto dp set quantidade = 4242
               from vorta_ven.produto pr
              where pr.sequencial_produto = dp.sequencial_produto and dp.id_disponibilidade_venda = $day
                and pr.codigo_produto in ('$first', '$third')" >/dev/null
    type_quota 1 "$typed_first" Return
    type_quota 2 "$typed_second" Return
    keys "$det" alt+g
    if id=$(wait_window '^Cotas alteradas por outro usuário$' 10); then
      keys "$id" "$choice"
      keys "$id" alt+c
      wait_gone "$id" 10 || fail "the conflict window did not close"
    else
      fail "no conflict window after Alt+G over a quota stored by another user"
    fi
    settle "$db"
    if is_viewable "$det"; then
      title=$(dismiss_boxes)
      fail "the detail window stayed open after Alt+G (${title:-no message})"
      keys "$det" Escape
      wait_gone "$det" 10
    fi
    if [[ $choice == alt+m ]]; then
      check "quota of product $first, kept as typed" "$typed_first" "$(quota "$day" "$first")"
    else
      check "quota of product $first, the stored one taken" 4242 "$(quota "$day" "$first")"
    fi
    check "quota of product $second" "$typed_second" "$(quota "$day" "$second")"
    check "quota of product $third, stored by the other user and not touched here" 4242 "$(quota "$day" "$third")"
    check "sessions idle in a transaction after the window closed" 0 \
      "$(q "$db" "select count(*) from pg_stat_activity
                   where usename = 'demo_gerente' and state like 'idle in transaction%'")"
  done
  quit_host
}


# A colleague's save seen as it happens: with the day open and a quota typed, another session
# of a login saves two other quotas of the day from psql. The window takes them without a
# command: a quota then typed over one of them is saved with no conflict window (it compares
# with the colleague's quota, now shown), and the quota typed before is saved as typed.
flow_live_save() {
  begin 1 || return
  local day date products first second third id
  day=$(day_of 1 0)
  first=$(product_at 1)
  second=$(product_at 2)
  third=$(product_at 3)
  open_row 1 || return
  type_quota 1 1111 Return
  shot "live-save-before"
  date=$(q "$db" "select data from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = $day")
  products=$(q "$db" "select '{' || string_agg(sequencial_produto::text, ',' order by codigo_produto = '$third') || '}'
                        from vorta_ven.produto where codigo_produto in ('$second', '$third')")
  "$repo/scripts/pg" psql -X -d "$db" -U demo_gerente -tAq -v ON_ERROR_STOP=1 \
    -c "set role vorta_user" -c "call pkg_vorta.set_empresa(1)" \
    -c "call pkg_cota_estoque_comercial.atualiza_produtos($day, 1, '$date', '$products', '{2222,3333}', '{0,0}')" \
    >/dev/null ||
    { fail "the colleague's save failed"; return; }
  sleep 1
  settle "$db"
  shot "live-save-after"
  note "the status line after the colleague's save: see live-save-after.png"
  type_quota 2 5555 Return
  keys "$det" alt+g
  if id=$(wait_window '^Cotas alteradas por outro usuário$' 5); then
    fail "a conflict window over the quota the colleague saved and the window showed"
    keys "$id" alt+m
    keys "$id" alt+c
    wait_gone "$id" 10
  fi
  settle "$db"
  if is_viewable "$det"; then
    keys "$det" Escape
    wait_gone "$det" 10
  fi
  check "quota of product $first, typed before the colleague's save" 1111 "$(quota "$day" "$first")"
  check "quota of product $second, typed over the colleague's" 5555 "$(quota "$day" "$second")"
  check "quota of product $third, the colleague's" 3333 "$(quota "$day" "$third")"
  quit_host
}

# Copiar Dia from the keyboard: yesterday proposed, 150 % typed; the preview cancelled writes
# nothing, the preview confirmed writes what it showed.
flow_copy_day() {
  begin 1 || return
  local day yesterday before dialog preview wrong
  day=$(day_of 1 0)
  yesterday=$(day_of 1 -1)
  day_rows "$day" >"$work/copy-before"

  open_row 1 || return
  for answer_key in Escape alt+g; do
    keys "$det" alt+c
    dialog=$(wait_window '^Copiar Dia$' 10) || { fail "Copiar Dia showed no dialog"; return; }
    settle "$db"
    keys "$dialog" alt+p ctrl+a
    typed "$dialog" 150
    keys "$dialog" Return
    preview=$(wait_window '^Copiar as cotas do dia' 10) || { fail "no preview of the copy"; return; }
    settle "$db"
    shot "copy-day-preview"
    keys "$preview" "$answer_key"
    wait_gone "$preview" 10 || { fail "the preview did not close on $answer_key"; return; }
    settle "$db"
    for title in $(dismiss_boxes); do note "the copy showed a '$title' box"; done
    if [[ $answer_key == Escape ]]; then
      day_rows "$day" >"$work/copy-cancelled"
      cmp -s "$work/copy-before" "$work/copy-cancelled" ||
        fail "the cancelled copy wrote: $(changed_rows "$work/copy-before" "$work/copy-cancelled")"
    fi
  done
  shot "copy-day-written"
  wrong=$(q "$db" "select count(*) from vorta_ven.disponibilidade_produto s
                     join vorta_ven.disponibilidade_produto t using (sequencial_produto)
                    where s.id_disponibilidade_venda = $yesterday and t.id_disponibilidade_venda = $day
                      and s.quantidade > 0 and t.quantidade <> round(s.quantidade * 1.5)")
  check "quotas of day $day other than 150 % of day $yesterday's" 0 "$wrong"
  keys "$det" Escape
  wait_gone "$det" 10
  quit_host
}

# The first of the first 30 rows of today's product grid (company 1) with something sold, and
# what it sold: "ROW SOLD".
row_with_sales() {
  q "$db" "select n, quantidade_venda from (
      select row_number() over (order by pr.descricao) n, dp.quantidade_venda
        from vorta_ven.produto pr
        join vorta_mat.material mt on mt.codigo_material = pr.codigo_material
                                  and mt.situacao = 'D' and mt.tipo_material = 'P'
        join vorta_ven.linha l on l.sequencial_linha = pr.sequencial_linha
        left join vorta_ven.disponibilidade_produto dp
          on dp.sequencial_produto = pr.sequencial_produto and dp.id_disponibilidade_venda = $(day_of 1 0)) r
     where quantidade_venda >= 2 and n <= 30 order by n limit 1" | tr '|' ' '
}

# A quota typed below what is sold: the status line says so while it is typed; Esc drops it.
flow_live_warning() {
  begin 1 || return
  local day row sold
  day=$(day_of 1 0)
  read -r row sold < <(row_with_sales)
  [[ -n "$row" ]] || { fail "no product with sales among the first rows"; return; }
  day_rows "$day" >"$work/warning-before"
  open_row 1 || return
  type_quota "$row" 1
  shot "live-warning-typed"
  keys "$det" Escape
  settle "$db"
  keys "$det" Escape
  if box=$(ask_box 3); then
    note "leaving after Esc in the editor asked '$(xdotool getwindowname "$box")'; answered Não"
    answer "$box" alt+n
  fi
  wait_gone "$det" 10
  day_rows "$day" >"$work/warning-after"
  cmp -s "$work/warning-before" "$work/warning-after" ||
    fail "a quota typed and dropped was written: $(changed_rows "$work/warning-before" "$work/warning-after")"
  quit_host
}

# Ratear in mode 'R' from the keyboard: the first product's total typed, the preview confirmed;
# the product's regions add up to it.
flow_split_regions() {
  begin 2 || return
  local day product total
  day=$(day_of 2 0)
  product=$(product_at 1)
  open_row 1 || return
  split_first_product 23 || return
  shot "split-regions-written"
  total=$(q "$db" "select trim_scale(sum(r.quantidade_inicial)) from vorta_ven.disponibilidade_regiao r
                     join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)
                     join vorta_ven.produto pr using (sequencial_produto)
                    where dp.id_disponibilidade_venda = $day and pr.codigo_produto = '$product'")
  check "the regions of product $product after splitting 23" 23 "$total"
  keys "$det" Escape
  wait_gone "$det" 10
  quit_host
}

# A double click on a sold figure opens its orders; reading them writes nothing.
flow_drill_down() {
  begin 1 || return
  local day row sold orders
  day=$(day_of 1 0)
  read -r row sold < <(row_with_sales)
  [[ -n "$row" ]] || { fail "no product with sales among the first rows"; return; }
  day_rows "$day" >"$work/drill-before"
  open_row 1 || return
  click "$det" "$detail_sold_x" $((detail_row1_y + (row - 1) * row_height)) 2
  orders=$(wait_window '^Pedidos do Vendido$' 10) || { fail "a double click on Vendido ($sold) opened nothing"; return; }
  settle "$db"
  shot "drill-down"
  keys "$orders" Escape
  wait_gone "$orders" 10 || { fail "the orders window did not close on Esc"; return; }
  keys "$det" Escape
  wait_gone "$det" 10
  day_rows "$day" >"$work/drill-after"
  cmp -s "$work/drill-before" "$work/drill-after" ||
    fail "looking at the orders wrote: $(changed_rows "$work/drill-before" "$work/drill-after")"
  quit_host
}

# Gráfico opens the day's chart; it closes with Esc and writes nothing.
flow_chart() {
  begin 1 || return
  local day chart
  day=$(day_of 1 0)
  day_rows "$day" >"$work/chart-before"
  open_row 1 || return
  click "$det" "$detail_grafico_x" "$detail_toolbar_y"
  chart=$(wait_window '^Gráfico Cota Estoque Comercial$' 10) || { fail "Gráfico opened no chart"; return; }
  settle "$db"
  shot "chart"
  keys "$chart" Escape
  wait_gone "$chart" 10 || { fail "the chart did not close on Esc"; return; }
  keys "$det" Escape
  wait_gone "$det" 10
  day_rows "$day" >"$work/chart-after"
  cmp -s "$work/chart-before" "$work/chart-after" ||
    fail "the chart wrote: $(changed_rows "$work/chart-before" "$work/chart-after")"
  quit_host
}

# Products with region rows on the day and nothing sold (dp: their quota row).
regions_no_sales="dp.quantidade_venda = 0 and exists (select 1 from vorta_ven.disponibilidade_regiao r
                                                         where r.id_disponibilidade_produto = dp.id_disponibilidade_produto)"

# A region workbook imported and confirmed, then a region quota typed and saved: what this
# screen wrote itself is never put to the user as another user's, and every product's quota
# stays the sum of its regions.
flow_region_import_save() {
  begin 2 || return
  local day first second third row r1 r2 r3 book box preview title
  day=$(day_of 2 0)
  r1=$(region_at 1) r2=$(region_at 2) r3=$(region_at 3)
  read -r _ first < <(grid_row "$day" "$regions_no_sales" 0)
  read -r row second < <(grid_row "$day" "$regions_no_sales" 1)
  read -r _ third < <(grid_row "$day" "$regions_no_sales" 2)
  [[ -n "$third" ]] || { fail "no three products with regions and nothing sold among the first rows"; return; }
  book=$work/regions.xls
  /usr/bin/python3 "$here/workbook.py" regions "$book" "$r1,$r2" "$first=31,32" "$second=41,42" "$third=51,52"

  open_row 1 || return
  import_file "$book" || { quit_host; return; }
  box=$(ask_box) || { fail "the import did not ask about overwriting the day's quotas"; quit_host; return; }
  answer "$box" alt+s || return
  preview=$(wait_window "Importação da planilha" 10) || { fail "no preview of the import"; quit_host; return; }
  settle "$db"
  shot "$flow-preview" "$preview"
  keys "$preview" alt+c
  wait_gone "$preview" 10 || { fail "the preview did not close on Confirmar"; quit_host; return; }
  while read -r title; do note "the import showed a '$title' box"; done < <(dismiss_boxes)
  no_conflict_window "after the import"
  check "region $r2 of product $first after the import" 32 "$(breakdown_quota "$day" "$first" "$r2")"
  check_totals "after the import"

  # A region the workbook did not bring, typed in the grid beside the products.
  type_breakdown "$row" 3 87
  shot "$flow-typed"
  no_conflict_window "on Return in region $r3 of product $second"
  check "region $r3 of product $second once its cell was committed" 87 "$(breakdown_quota "$day" "$second" "$r3")"
  keys "$det" alt+g
  settle "$db"
  no_conflict_window "on Alt+G"
  while read -r title; do note "saving showed a '$title' box"; done < <(dismiss_boxes)
  leave_after_save

  quit_host
  check "region $r3 of product $second once the program ended" 87 "$(breakdown_quota "$day" "$second" "$r3")"
  check "region $r1 of product $second (from the workbook)" 41 "$(breakdown_quota "$day" "$second" "$r1")"
  check "quota of product $second (41 + 42 from the workbook, 87 typed)" 170 "$(quota "$day" "$second")"
  check_totals "once the program ended"
}

# A sector workbook with its weight column empty: every quantity at or above what its sector
# sold, so no row needs a weight; all of them are written, the weights from the net weights.
flow_sector_import_no_weight() {
  begin 3 || return
  local day rows book box preview title item code sector region quantity
  day=$(day_of 3 0)
  # Every sector of the three products that sold most: the quantity what the sector sold, or
  # a few units where it sold nothing. "CODE=QUANTITY,SECTOR,REGION" each.
  rows=$(q "$db" "select pr.codigo_produto || '=' ||
                         trim_scale(case when s.vendido > 0 then s.vendido else 4 + s.sequencial_setor_venda end)
                         || ',' || s.sequencial_setor_venda || ',' ||
                         (select min(rv.sequencial_regiao_venda) from vorta_fin.regiao_venda rv
                           where rv.codigo_empresa = 3 and rv.sequencial_setor_venda = s.sequencial_setor_venda)
                    from vorta_ven.disponibilidade_setor s
                    join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)
                    join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
                   where dp.id_disponibilidade_produto in (
                           select id_disponibilidade_produto from vorta_ven.disponibilidade_produto
                            where id_disponibilidade_venda = $day
                            order by quantidade_venda desc, sequencial_produto limit 3)
                   order by pr.codigo_produto, s.sequencial_setor_venda")
  [[ -n "$rows" ]] || { fail "no sector rows on day $day"; return; }
  book=$work/sectors.xls
  # shellcheck disable=SC2086
  /usr/bin/python3 "$here/workbook.py" sectors "$book" $rows

  open_row 1 || return
  import_file "$book" || { quit_host; return; }
  box=$(ask_box) || { fail "the import did not ask about overwriting the day's quotas"; quit_host; return; }
  answer "$box" alt+s || return
  preview=$(wait_window "Importação da planilha" 10) || { fail "no preview of the import"; quit_host; return; }
  settle "$db"
  shot "$flow-preview" "$preview"
  keys "$preview" alt+c
  wait_gone "$preview" 10 || { fail "the preview did not close on Confirmar"; quit_host; return; }
  while read -r title; do note "the import showed a '$title' box"; done < <(dismiss_boxes)

  for item in $rows; do
    code=${item%%=*}
    IFS=, read -r quantity sector region <<<"${item#*=}"
    check "sector $sector of product $code (no weight in the workbook)" "$quantity" "$(breakdown_quota "$day" "$code" "$sector")"
  done
  check_totals "after the import"

  keys "$det" Escape
  if box=$(ask_box 3); then
    note "leaving after the import asked '$(xdotool getwindowname "$box")'; answered Não"
    answer "$box" alt+n
  fi
  wait_gone "$det" 10 || fail "the detail window stayed open"
  quit_host
  check_totals "once the program ended"
}

# Ratear over the regions, then Grava: the split is this screen's own write, never another
# user's; the product's quota is its regions' sum.
flow_split_save() {
  begin 2 || return
  local day product title box
  day=$(day_of 2 0)
  product=$(product_at 1)
  open_row 1 || return
  split_first_product 23 || return
  no_conflict_window "after the split"
  keys "$det" alt+g
  settle "$db"
  no_conflict_window "on Alt+G after the split"
  while read -r title; do note "saving showed a '$title' box"; done < <(dismiss_boxes)
  shot "$flow-saved"
  leave_after_save
  quit_host
  check "quota of product $product after splitting 23 and saving" 23 "$(quota "$day" "$product")"
  check_totals "after the split and Alt+G"
}

# Two programs on one day: the first stores a region quota, the second then types over the
# value it read before. It is asked which value stays, once the commit is done; whatever the
# answer both programs live on, the second goes on taking quotas, and the chosen value is the
# stored one.
flow_two_logins_region() {
  begin 2 || return
  local day det_a det_b row product region other choice wanted other_value id
  day=$(day_of 2 0)
  region=$(region_at 2) other=$(region_at 4)
  open_row 1 || return
  det_a=$det
  start_second_host "$db" 2
  swap_hosts
  cal=$(wait_window "$calendar_title") || { fail "the second program's calendar did not open (see host-$db-2.log)"; return; }
  settle "$db"
  open_row 1 || return
  det_b=$det

  for choice in alt+m alt+u; do
    if [[ $choice == alt+m ]]; then
      wanted=222 other_value=333
      read -r row product < <(grid_row "$day" "$regions_no_sales" 0)
    else
      wanted=111 other_value=444
      read -r row product < <(grid_row "$day" "$regions_no_sales" 1)
    fi
    [[ -n "$product" ]] || { fail "no product with regions and nothing sold among the first rows"; break; }
    # The second program reads the product's regions first.
    click "$det_b" "$detail_description_x" $((detail_row1_y + (row - 1) * row_height))
    settle "$db"

    swap_hosts
    det=$det_a
    type_breakdown "$row" 2 111
    check "region $region of product $product stored by the first program" 111 "$(breakdown_quota "$day" "$product" "$region")"

    swap_hosts
    det=$det_b
    click "$det" "$detail_breakdown_x" $((detail_breakdown_row1_y + row_height))
    settle "$db"
    typed "$det" 222
    keys "$det" Return
    if id=$(wait_window "$conflict_title" 10); then
      settle "$db"
      shot "$flow-conflict-${choice#alt+}" "$id"
      keys "$id" "$choice"
      keys "$id" alt+c
      wait_gone "$id" 10 || fail "the conflict window did not close on Continuar"
    else
      fail "the second program showed no conflict window on typing 222 over the 111 the first stored (${choice#alt+})"
    fi
    settle "$db"
    kill -0 "$host_pid" 2>/dev/null ||
      { fail "the second program ended after answering $choice: $(tail -n 3 "$work/host-$db-2.log" | paste -sd '|')"; return; }
    kill -0 "$second_pid" 2>/dev/null ||
      { fail "the first program ended after the second answered $choice: $(tail -n 3 "$work/host-$db.log" | paste -sd '|')"; return; }
    while read -r title; do note "answering $choice showed a '$title' box"; done < <(dismiss_boxes)
    check "region $region of product $product after answering $choice" "$wanted" "$(breakdown_quota "$day" "$product" "$region")"

    # The second program still takes quotas: another region of the product.
    click "$det" "$detail_breakdown_x" $((detail_breakdown_row1_y + 3 * row_height))
    settle "$db"
    typed "$det" "$other_value"
    keys "$det" Return
    settle "$db"
    no_conflict_window "on a region only the second program wrote"
    check "region $other of product $product typed after the conflict" "$other_value" "$(breakdown_quota "$day" "$product" "$other")"
    check "region $region of product $product once another region was typed" "$wanted" "$(breakdown_quota "$day" "$product" "$region")"
    check_totals "after answering $choice"
  done

  shot "$flow-end"
  for det in "$det_b" "$det_a"; do
    keys "$det" Escape
    if box=$(ask_box 3); then
      note "leaving asked '$(xdotool getwindowname "$box")'; answered Não"
      answer "$box" alt+n
    fi
    wait_gone "$det" 10 || fail "a detail window stayed open"
    quit_host
    [[ -n "$second_pid" ]] && swap_hosts
  done
  check_totals "once both programs ended"
}

# The keypad as the main keyboard: its digits and its Enter take a quota and move to the next
# row; its Enter accepts Copiar Dia's dialog as Return does.
flow_keypad_entry() {
  begin 1 || return
  local day third fourth dialog preview
  day=$(day_of 1 0)
  third=$(product_at 3)
  fourth=$(product_at 4)
  open_row 1 || return
  click "$det" "$detail_quota_x" $((detail_row1_y + 2 * row_height))
  settle "$db"
  keys "$det" KP_4 KP_0 KP_7 KP_1 KP_Enter
  settle "$db"
  # No click: Enter took the focus to the next row's quota.
  keys "$det" KP_4 KP_0 KP_7 KP_2 KP_Enter
  settle "$db"
  shot "$flow-typed"
  keys "$det" alt+g
  settle "$db"
  leave_after_save
  check "quota of product $third typed on the keypad" 4071 "$(quota "$day" "$third")"
  check "quota of product $fourth, the row keypad Enter moved to" 4072 "$(quota "$day" "$fourth")"

  open_row 1 || return
  day_rows "$day" >"$work/keypad-before"
  keys "$det" alt+c
  dialog=$(wait_window '^Copiar Dia$' 10) || { fail "Copiar Dia showed no dialog"; quit_host; return; }
  settle "$db"
  keys "$dialog" alt+p ctrl+a KP_1 KP_5 KP_0 KP_Enter
  if preview=$(wait_window '^Copiar as cotas do dia' 10); then
    settle "$db"
    shot "$flow-copy-preview" "$preview"
    keys "$preview" Escape
    wait_gone "$preview" 10 || fail "the copy's preview did not close on Esc"
  else
    fail "keypad Enter in Copiar Dia showed no preview"
    is_viewable "$dialog" && keys "$dialog" Escape
  fi
  settle "$db"
  while read -r title; do note "the copy showed a '$title' box"; done < <(dismiss_boxes)
  day_rows "$day" >"$work/keypad-after"
  cmp -s "$work/keypad-before" "$work/keypad-after" ||
    fail "the cancelled copy wrote: $(changed_rows "$work/keypad-before" "$work/keypad-after")"
  keys "$det" Escape
  wait_gone "$det" 10
  quit_host
}

# A block copied from a spreadsheet, pasted with Ctrl+V from the first row's quota: the bad cell
# is listed in one message and left as it was, the rest saved with Alt+G. On the way Ctrl+Z and
# Ctrl+Y take the block back and bring it again, and a quota typed afterwards is taken back.
flow_paste_block() {
  begin 1 || return
  local day first second third fifth before stored_first stored_fifth box titles
  day=$(day_of 1 0)
  first=$(product_at 1)
  second=$(product_at 2)
  third=$(product_at 3)
  fifth=$(product_at 5)
  before=$(quota "$day" "$second")
  stored_first=$(quota "$day" "$first")
  stored_fifth=$(quota "$day" "$fifth")
  open_row 1 || return
  click "$det" "$detail_quota_x" "$detail_row1_y"
  settle "$db"
  # As a spreadsheet copies three cells of a column: CR LF line ends, the system's separators.
  set_clipboard $'1.234\r\nabc\r\n56\r\n'
  keys "$det" ctrl+v
  if box=$(ask_box); then
    check "the window listing what was not pasted" "Advertência" "$(xdotool getwindowname "$box")"
    answer "$box" Return || return
  else
    fail "no message listed the cell that could not be pasted"
  fi
  titles=$(dismiss_boxes)
  [[ -z "$titles" ]] || fail "more than one message after the paste: $titles"
  check "quota of product $first before the save (nothing written yet)" "$stored_first" "$(quota "$day" "$first")"
  keys "$det" ctrl+z
  settle "$db"
  keys "$det" ctrl+y
  settle "$db"
  type_quota 5 9999 Return
  keys "$det" ctrl+z
  settle "$db"
  shot "$flow-pasted"
  keys "$det" alt+g
  settle "$db"
  leave_after_save
  check "quota of product $first, pasted" 1234 "$(quota "$day" "$first")"
  check "quota of product $second, whose cell was not a number" "$before" "$(quota "$day" "$second")"
  check "quota of product $third, pasted" 56 "$(quota "$day" "$third")"
  check "quota of product $fifth, typed and taken back" "$stored_fifth" "$(quota "$day" "$fifth")"
  quit_host
}

# Clicks on a column title of the calendar (the weekday) order its days by it on the server;
# the row shown first is the day that opens and takes the typed quota.
flow_calendar_sort() {
  begin 1 || return
  local first product expected
  click "$cal" "$calendar_row_x" $((calendar_row1_y - row_height))
  settle "$db"
  click "$cal" "$calendar_row_x" $((calendar_row1_y - row_height))
  settle "$db"
  shot "$flow-sorted"
  product=$(product_at 1)
  open_row 1 || return
  type_quota 1 4321 Return
  keys "$det" alt+g
  settle "$db"
  leave_after_save
  first=$(q "$db" "select (dv.data - current_date) from vorta_ven.disponibilidade_produto dp
                    join vorta_ven.disponibilidade_venda dv using (id_disponibilidade_venda)
                    join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
                   where pr.codigo_produto = '$product' and dp.quantidade = 4321")
  # The calendar's week as listed (from today), ordered by the weekday's name as the server
  # orders the column; the first of the ordinary days takes the quota.
  expected=$(q "$db" "select dv.data - current_date from vorta_ven.disponibilidade_venda dv
                       where dv.codigo_empresa = 1 and dv.id_campanha_fifo is null
                         and dv.data between current_date and current_date + 6
                       order by (array['Domingo', 'Segunda-Feira', 'Terça-Feira', 'Quarta-Feira',
                                       'Quinta-Feira', 'Sexta-Feira', 'Sábado'])[extract(dow from dv.data) + 1]
                       limit 1")
  check "the day the first sorted row opened (days from today)" "$expected" "$first"
  quit_host
}

# A product import undone from the change history: Alt+H, the latest operation (the list's first
# row) clicked, Alt+D shows the preview (nothing written while it is open), Alt+D in it undoes the import; the
# quotas are back to what they were, and the undo is an operation naming the import.
flow_import_undone() {
  begin 1 || return
  local day product other wanted book box title preview history original_product original_other import
  day=$(day_of 1 0)
  product=$(product_at 1)
  other=$(product_at 2)
  original_product=$(quota "$day" "$product")
  original_other=$(quota "$day" "$other")
  wanted=$(($(sed 's/none/0/; s/\..*//' <<<"$original_product") + 17))
  book=$work/undone.xls
  /usr/bin/python3 "$here/workbook.py" products "$book" "$product=$wanted" "$other=23"

  open_row 1 || return
  import_file "$book" || { quit_host; return; }
  if box=$(ask_box 5); then
    answer "$box" alt+s || return
  fi
  preview=$(wait_window "Importação da planilha" 10) || { fail "no preview of the import"; quit_host; return; }
  keys "$preview" alt+c
  wait_gone "$preview" 10 || { fail "the import's preview did not close on Confirmar"; quit_host; return; }
  settle "$db"
  for title in $(dismiss_boxes); do note "the import showed a '$title' box"; done
  check "quota of product $product after the import" "$wanted" "$(quota "$day" "$product")"
  import=$(q "$db" "select max(id_operacao) from vorta.operacao where tipo = 'importacao'")
  [[ -n "$import" ]] || { fail "the import left no operation"; quit_host; return; }

  keys "$det" alt+h
  history=$(wait_window '^Histórico Alteração Cota Estoque Comercial$' 10) ||
    { fail "Alt+H showed no change history"; quit_host; return; }
  settle "$db"
  click "$history" "$history_operation_x" "$history_operation1_y"
  settle "$db"
  keys "$history" alt+d
  preview=$(wait_window "^Desfazer a operação $import\$" 10) ||
    { fail "Alt+D in the history showed no preview of undoing operation $import"; shot "$flow-history" "$history"; quit_host; return; }
  settle "$db"
  shot "$flow-preview" "$preview"
  check "quota of product $product while the undo's preview is open" "$wanted" "$(quota "$day" "$product")"
  keys "$preview" alt+d
  wait_gone "$preview" 10 || { fail "the undo's preview did not close on Alt+D"; quit_host; return; }
  settle "$db"
  for title in $(dismiss_boxes); do note "the undo showed a '$title' box"; done
  shot "$flow-history-after" "$history"
  keys "$history" Escape
  wait_gone "$history" 10 || fail "the change history did not close on Esc"
  settle "$db"
  check "quota of product $product after the undo" "$original_product" "$(quota "$day" "$product" | sed 's/^0$/none/')"
  check "quota of product $other after the undo" "$original_other" "$(quota "$day" "$other" | sed 's/^0$/none/')"
  check "the latest operation" "desfazer $import demo_gerente" \
    "$(q "$db" "select tipo || ' ' || id_operacao_desfeita || ' ' || usuario from vorta.operacao
                 where id_operacao = (select max(id_operacao) from vorta.operacao)")"

  keys "$det" Escape
  if box=$(ask_box 3); then
    note "leaving after the undo asked '$(xdotool getwindowname "$box")'; answered Não"
    answer "$box" alt+n
  fi
  wait_gone "$det" 10 || fail "the detail window stayed open"
  quit_host
  check "quota of product $product once the program ended" "$original_product" "$(quota "$day" "$product" | sed 's/^0$/none/')"
}

# ---------------------------------------------------------------------------------------------

for flow in "${flows[@]}"; do
  flow_failed=0
  det=
  "flow_${flow//-/_}"
  stop_host
  # Boxes left by a flow that stopped half-way go with the program; the display is reused.
  if ((flow_failed)); then
    failures=$((failures + 1))
  else
    echo "PASS $flow"
  fi
done

((failures == 0))
