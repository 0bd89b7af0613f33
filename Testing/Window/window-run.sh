# Sourced by the window checks: the player in a desktop window, without -batchmode, on an X server
# of the check's own (Xvfb picks a free display number by -displayfd and reports it; two checks
# side by side never share one). The sourcing script sets check_name and calls window_run_begin
# BUILD FOLDER first. Without Xvfb or xdotool the check is skipped (exit 77).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/Testing/Player/player-checks.sh"

window_run_begin() {
  build=$1
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "$check_name: skipping the window run: Xvfb or xdotool is missing (tools/install-deps installs them)"
    exit 77
  fi
  outx=$(fresh_folder "$2")
  export XDG_CACHE_HOME="$outx/cache"
  xvfb_pid=""
  player_pid=""
  trap window_run_cleanup EXIT
  start_xvfb
}

window_run_cleanup() {
  [[ -n "$player_pid" ]] && kill -CONT "$player_pid" 2>/dev/null && kill "$player_pid" 2>/dev/null
  # Waited for: a server still shutting down holds its display number from the next check's.
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  true
}

# Xvfb reports the display number it took, but a number still held by a server shutting down can
# be reported by a server that then fails to listen ("server already running"): each server is
# tried with a connection, as the player makes, and another is started when it does not answer.
# -noreset: a server resets when its last client leaves, refusing connections meanwhile, and the
# try is a client that leaves.
start_xvfb() {
  local attempt
  log="$outx/xvfb.log"
  for (( attempt = 1; attempt <= 5; attempt++ )); do
    try_xvfb "$attempt" && return 0
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    sleep 0.5
  done
  fail "the wait ran out: no Xvfb of five answered on the display it reported"
}

# Starts one Xvfb (its log xvfb-ATTEMPT.log, copied to xvfb.log) and sets DISPLAY once the display
# it reports answers a connection, within 10 s (times the build's time scale); fails otherwise.
try_xvfb() {
  local fifo="$outx/display-$1" own="$outx/xvfb-$1.log" number="" tries
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp -noreset 3>"$fifo" >"$own" 2>&1 &
  xvfb_pid=$!
  read -r -t 30 number <"$fifo" || true
  cp "$own" "$log" 2>/dev/null
  [[ -n "$number" ]] || { echo "$check_name: Xvfb $1 reported no display" >&2; return 1; }
  for (( tries = 0; tries < 100 * ${KESTO_TIME_SCALE:-1}; tries++ )); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if DISPLAY=":$number" timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$number"
      return 0
    fi
    sleep 0.1
  done
  cp "$own" "$log" 2>/dev/null
  echo "$check_name: the display :$number that Xvfb $1 reported did not answer; starting another" >&2
  return 1
}

# Blocks until the log has a line matching the pattern, at most 60 s (times the build's time scale); returns as soon as it does.
wait_for_log() {
  grep -q -m1 -E "$2" <(timeout $((60 * ${KESTO_TIME_SCALE:-1})) tail -n +1 -f "$1" 2>/dev/null) || fail "the wait ran out: the window run's log never showed: $2"
}

# Starts the player in the window on the sample data in FOLDER/$1; the rest are its arguments. It
# runs at the niceness window_player_niceness (0 unless the check sets it).
start_window_player() {
  local run="$outx/$1"
  shift
  mkdir -p "$run"
  touch "$run/player.log"
  XDG_DATA_HOME="$run/data" nice -n "${window_player_niceness:-0}" timeout $((120 * ${KESTO_TIME_SCALE:-1})) "$build/KestoPlayer" -datafolder "$build/SampleData/Data" \
    -logfile "$run/player.log" "$@" 2> "$run/stderr.txt" &
  player_pid=$!
  player_stderr="$run/stderr.txt"
  keep_player_stderr "$player_stderr"
  log="$run/player.log"
}

# The player's line that says why it could not open its display, when the log holds one.
display_failure() {
  grep -m1 "^No display" "$log" 2>/dev/null || true
}

# Fails with the message, and the player's own reason when it could not open its display.
fail_window() {
  local why
  why=$(display_failure)
  fail "$1${why:+ (the player logged: $why)}"
}

# Sets window to the window whose title matches PATTERN on the check's display, waiting at most
# SECONDS (times the build's time scale); fails with WHAT at once when the player started in the
# background ($player_pid) ends before its window appears, or when the time is up.
wait_for_window() {
  local pattern=$1 seconds=$2 what=$3 tries
  window=""
  for (( tries = 0; tries < seconds * ${KESTO_TIME_SCALE:-1} * 10; tries++ )); do
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -1)
    [[ -n "$window" ]] && return 0
    [[ -n "$player_pid" ]] && ! kill -0 "$player_pid" 2>/dev/null && fail_window "$what: the player ended first"
    sleep 0.1
  done
  fail_window "the wait ran out: $what"
}

# Captures the window WINDOW into FILE again and again until its pixel PIXEL is the colour "R G B"
# (the game's frames are on the screen), at most 30 s times the build's time scale; fails with WHAT.
capture_window_showing() {
  local window=$1 file=$2 pixel=$3 colour=$4 what=$5 tries
  for (( tries = 0; tries < 150 * ${KESTO_TIME_SCALE:-1}; tries++ )); do
    "$build/KestoWindowCapture" "$window" "$file" 2>/dev/null &&
      [[ "$("$build/KestoImageCompare" -pixels "$file" "$pixel" | cut -d' ' -f2-)" == "$colour" ]] && return 0
    [[ -n "$player_pid" ]] && ! kill -0 "$player_pid" 2>/dev/null && fail_window "$what: the player ended first"
    sleep 0.2
  done
  fail_window "the wait ran out: $what"
}

# The window of the product's name on the check's display.
find_window() {
  wait_for_window '^Kesto Sample$' 60 "no window titled with the product name appeared"
}

finish_window_player() {
  local status=0
  wait_player "$player_pid" "$player_stderr" || status=$?
  player_pid=""
  [[ $status -eq 0 ]] || fail "the windowed player exited with code $status"
  [[ -n "$(display_failure)" ]] && fail_window "the player did not open its window"
  grep -qE "intialization failed|OpenGLES error|Could not create the desktop window" "$log" && fail "the windowed log reports a failure"
  check_lookups "$log"
}
