# shellcheck shell=bash disable=SC2034,SC2154
# Shared pieces of the window driver: a private cluster, a virtual display with a window
# manager, the host program, xdotool helpers that wait for windows instead of sleeping, and
# the screen places the flows click. Sourced by run_flows.sh, which sets $repo, $here, $work.

host_bin=${COTA_HOST:-$repo/build/bin/cota-host}
step_timeout=${COTA_WINDOW_TIMEOUT:-30} # seconds a window or a quiet program may take
pids=()                                  # background processes this run started
host_pid=                                # the program the steps drive
second_pid=                              # a second program on the same display, if any
window_pid=                              # when set, only this program's windows are looked at

# Window titles. Message boxes are titled by their kind; the error window is "Mensagem".
calendar_title='^Cota Estoque Comercial$'
detail_title='^Cota Estoque Comercial Detalhe$'
question_title='^Confirmação$'
box_title='^(Confirmação|Informação|Advertência|Erro|Mensagem|\.:: Advertência ::\.)$'
conflict_title='^Cotas alteradas por outro usuário$'
open_dialog_title='^(Open|Abrir)$'
export_dialog_title='^Exportar dados do grid$'

# Places inside the windows' client areas, for the 1600x1000 screen this driver makes. The
# detail window opens maximised; the calendar opens at its own size (893x523).
calendar_row_x=300 calendar_row1_y=143 row_height=18
calendar_start_month_x=376 calendar_start_y=90 # month of the period's first day
detail_quota_x=853 detail_row1_y=214           # "Quantidade" under "Cota Estoque", mode 'P'
detail_sold_x=1236                             # "Quantidade" under "Vendido", mode 'P'
detail_description_x=300                       # "Descrição", any mode
detail_grafico_x=616
detail_grava_x=103 detail_toolbar_y=19
detail_exportar_x=328
detail_filtrar_linha_x=27 detail_filtrar_linha_y=122
detail_breakdown_x=1117 detail_breakdown_row1_y=156 # "Qtde." under "Cota Estoque", region/sector grid
history_operation_x=436 history_operation1_y=61     # the change history's first operation (874x426)

say() { printf '  %s\n' "$*" >&2; }

# ---------------------------------------------------------------------------------------------
# Database

start_cluster() {
  export COTA_PG_DIR=$work/pg
  "$repo/scripts/pg" start >/dev/null 2>&1 || { echo "the private cluster did not start" >&2; return 1; }
  local line
  while IFS='=' read -r key line; do
    case $key in
      PGHOST) pg_socket=$line ;;
      PGPORT) pg_port=$line ;;
    esac
  done <"$COTA_PG_DIR/env"
}

stop_cluster() {
  [[ -n "${COTA_PG_DIR:-}" && -f "$COTA_PG_DIR/data/PG_VERSION" ]] && "$repo/scripts/pg" stop >/dev/null 2>&1
  return 0
}

load_db() { "$repo/scripts/pg" load "$1" >/dev/null; }

# q DB STATEMENT: the rows, fields split by '|', as the cluster's superuser.
q() { "$repo/scripts/pg" psql -X -d "$1" -tAq -v ON_ERROR_STOP=1 -c "$2"; }

# ---------------------------------------------------------------------------------------------
# Display

start_display() {
  local i n=
  # Xvfb picks a free display itself and writes its number once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for ((i = 0; i < 100; i++)); do
    n=$(head -n 1 "$work/display" 2>/dev/null)
    [[ -n "$n" ]] && break
    sleep 0.1
  done
  [[ -n "$n" ]] || { echo "Xvfb did not start (see $work/xvfb.log)" >&2; return 1; }
  export DISPLAY=:$n
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not come up on $DISPLAY" >&2
  return 1
}

# shot NAME [WINDOW]: a PNG of the screen (or of one window) under $work/shots.
shot() {
  mkdir -p "$work/shots"
  if [[ -n "${2:-}" ]]; then
    xwd -id "$2" -silent 2>/dev/null
  else
    xwd -root -silent 2>/dev/null
  fi | /usr/bin/python3 "$here/picture.py" png - "$work/shots/$1.png" 2>/dev/null || true
}

# dump_window WINDOW FILE: the window's picture as an xwd dump, for comparing.
dump_window() { xwd -id "$1" -silent >"$2" 2>/dev/null; }

# alike A B X,Y,W,H: true when the rectangle looks the same in both dumps.
alike() { /usr/bin/python3 "$here/picture.py" same "$1" "$2" "$3"; }

# set_clipboard TEXT: the display's clipboard offers TEXT, as a program that copied it does
# (xclip serves it until another program takes the clipboard; the run ends it otherwise).
set_clipboard() {
  local i
  printf '%s' "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
  pids+=($!)
  for ((i = 0; i < 50; i++)); do
    [[ "$(xclip -selection clipboard -o 2>/dev/null)" == "$(printf '%s' "$1")" ]] && return 0
    sleep 0.1
  done
  echo "the clipboard did not take the text" >&2
  return 1
}

# ---------------------------------------------------------------------------------------------
# Host program

# start_host DB COMPANY [--modal|--nao-modal] [LOG]
start_host() {
  local db=$1 company=$2 mode=${3:---nao-modal} log=${4:-$work/host-$1.log}
  LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 QT_QPA_PLATFORM=xcb \
    "$host_bin" --conninfo "host=$pg_socket port=$pg_port dbname=$db user=demo_gerente" \
    --empresa "$company" "$mode" >>"$log" 2>&1 &
  host_pid=$!
  pids+=("$host_pid")
}

# start_second_host DB COMPANY: another program on the same database and display, as a second
# workstation would run it, its log apart (host-DB-2.log). The steps keep driving the first;
# swap_hosts turns them to the other. From here on each program's windows are told apart.
start_second_host() {
  local first=$host_pid
  start_host "$1" "$2" --nao-modal "$work/host-$1-2.log"
  second_pid=$host_pid
  host_pid=$first
  window_pid=$host_pid
}

swap_hosts() {
  local other=$second_pid
  second_pid=$host_pid
  host_pid=$other
  window_pid=$host_pid
}

host_running() { [[ -n "$host_pid" ]] && kill -0 "$host_pid" 2>/dev/null; }

# end_program PID: ends it if it is still there, and reaps it.
end_program() {
  [[ -n "$1" ]] || return 0
  if kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    local i
    for ((i = 0; i < 50; i++)); do
      kill -0 "$1" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
  fi
  wait "$1" 2>/dev/null
}

# stop_host: ends the programs still there (a flow closes them through their windows).
stop_host() {
  end_program "$second_pid"
  end_program "$host_pid"
  host_pid='' second_pid='' window_pid=''
}

# wait_exit [SECONDS]: true when the program ends by itself; its exit status in $host_status.
wait_exit() {
  local deadline=$((SECONDS + ${1:-$step_timeout}))
  while ((SECONDS <= deadline)); do
    if ! kill -0 "$host_pid" 2>/dev/null; then
      wait "$host_pid" 2>/dev/null
      host_status=$?
      host_pid=
      return 0
    fi
    sleep 0.1
  done
  return 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$host_pid/stat" 2>/dev/null; }

# settle DB: waits until the program is idle: no CPU used for 0.3 s and no statement of its
# session running on the server. Windows it was about to show are shown by then.
settle() {
  local db=$1 deadline=$((SECONDS + step_timeout)) last now quiet=0
  last=$(cpu_ticks)
  while ((SECONDS <= deadline)) && host_running; do
    sleep 0.15
    now=$(cpu_ticks)
    if [[ "$now" == "$last" ]] &&
      [[ -z "$(q "$db" "select 1 from pg_stat_activity where usename = 'demo_gerente' and state = 'active'")" ]]; then
      ((++quiet >= 2)) && return 0
    else
      quiet=0
    fi
    last=$now
  done
  return 1
}

# ---------------------------------------------------------------------------------------------
# Windows

# windows TITLE-REGEX: the visible windows whose title matches, one id a line; with two
# programs, those of the program in front ($window_pid).
windows() {
  if [[ -n "$window_pid" ]]; then
    xdotool search --all --onlyvisible --pid "$window_pid" --name "$1" 2>/dev/null
  else
    xdotool search --onlyvisible --name "$1" 2>/dev/null
  fi
}

# wait_window TITLE-REGEX [SECONDS]: prints the id of the newest visible match.
wait_window() {
  local pattern=$1 deadline=$((SECONDS + ${2:-$step_timeout})) id
  while ((SECONDS <= deadline)); do
    id=$(windows "$pattern" | tail -n 1)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    host_running || return 1
    sleep 0.1
  done
  return 1
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# wait_gone WINDOW [SECONDS]: true once the window is unmapped or destroyed.
wait_gone() {
  local id=$1 deadline=$((SECONDS + ${2:-$step_timeout}))
  while ((SECONDS <= deadline)); do
    is_viewable "$id" || return 0
    sleep 0.1
  done
  return 1
}

# wait_maximised WINDOW [SECONDS]: the detail window maximises itself as it shows.
wait_maximised() {
  local id=$1 deadline=$((SECONDS + ${2:-$step_timeout}))
  while ((SECONDS <= deadline)); do
    xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ && return 0
    sleep 0.1
  done
  return 1
}

# focus WINDOW: raises and focuses it, and waits until the window manager agrees.
focus() {
  local id=$1 i
  for ((i = 0; i < 50; i++)); do
    xdotool windowactivate "$id" >/dev/null 2>&1
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$id" ]] && return 0
    sleep 0.1
  done
  return 1
}

# keys WINDOW KEY...: key presses, as a user types them, into the focused window.
keys() {
  local id=$1
  shift
  focus "$id" || return 1
  xdotool key --clearmodifiers --delay 80 "$@"
}

# typed WINDOW TEXT
typed() {
  focus "$1" || return 1
  xdotool type --clearmodifiers --delay 80 "$2"
}

# click WINDOW X Y [COUNT]: a left click (or COUNT of them, a double click) inside the window.
click() {
  focus "$1" || return 1
  xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 90 1
}

# boxes: the message boxes and error windows now shown, "id title" a line.
boxes() {
  local id
  for id in $(windows "$box_title"); do
    printf '%s %s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
  done
}
