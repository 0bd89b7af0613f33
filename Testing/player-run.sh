# Sourced by every script that starts the player (the check scripts, their shared runs, the game's
# runners). A player's standard error goes to a file of its run, never to /dev/null, and a failing
# run shows that file's end: a sanitizer's report (which fails the player with its own exit code)
# reaches the failing entry's output, while a passing entry's output stays short.
#
#   run_player FILE COMMAND...   runs the player's command with its standard error in FILE
#   run_player_into FILE COMMAND...
#                                the same with the player's standard output in FILE too
#   keep_player_stderr FILE      for a player started otherwise (in the background, say) with 2>FILE
#   show_player_stderr           the end of every kept file not shown yet (a check's fail calls it)
#   player_ended FILE STATUS [SIGNAL...]
#                                says how a player ended (run_player calls it; a script that waits
#                                for a background player itself calls it with the exit code wait
#                                gave and the signals the script sent that player on purpose)
#   wait_player PID FILE [SIGNAL...]
#                                waits for a background player, calls player_ended, returns its code
#
# A player that dies of a signal its script did not send, or whose standard error holds a
# sanitizer's report, crashed: player_ended prints "player-run: CRASH in ENTRY: ..." (ENTRY is the
# suite's entry, KESTO_CHECK_NAME) and keeps its standard error and the logs beside it under
# KESTO_CRASH_DIR/ENTRY. Every entry fails on that line whatever the script does with the code, and
# tools/test never runs a crashed entry again. A player that `timeout` stopped ran out of its time:
# "player-run: TIMEOUT in ENTRY: ...", which tools/test may run again alone.

player_stderr_files=()
declare -A player_stderr_shown=()

keep_player_stderr() {
  player_stderr_files+=("$1")
}

# The end of one player's standard error, on standard error: from the first sanitizer report on
# when it holds one (a report's stacks are what matter), else its last lines.
print_player_stderr() {
  local file=$1 first
  [[ -s "$file" && -z "${player_stderr_shown[$file]:-}" ]] || return 0
  player_stderr_shown[$file]=1
  first=$(grep -n -m1 -E "WARNING: ThreadSanitizer|ERROR: (Address|Leak|Memory)Sanitizer|runtime error: |^SUMMARY: [A-Za-z]+Sanitizer" "$file" | cut -d: -f1)
  if [[ -n "$first" ]]; then
    echo "the player's standard error from its sanitizer report on ($file):" >&2
    tail -n "+$first" "$file" | head -n 200 | sed 's/^/  ! /' >&2
  else
    echo "the end of the player's standard error ($file):" >&2
    tail -n 40 "$file" | sed 's/^/  ! /' >&2
  fi
}

show_player_stderr() {
  local file
  for file in "${player_stderr_files[@]}"; do
    print_player_stderr "$file"
  done
}

player_sanitizer_report='WARNING: ThreadSanitizer|ERROR: (Address|Leak|Memory)Sanitizer|runtime error: |^SUMMARY: [A-Za-z]+Sanitizer'

# The signal a shell exit code names (128 + N), by name without SIG; empty for a plain exit.
player_exit_signal() {
  local status=$1
  (( status > 128 && status < 128 + 65 )) || return 0
  kill -l $((status - 128)) 2>/dev/null || echo $((status - 128))
}

player_ended() {
  local file=$1 status=$2 entry=${KESTO_CHECK_NAME:-${check_name:-a player run}} signal why=""
  shift 2
  signal=$(player_exit_signal "$status")
  if [[ -n "$signal" ]]; then
    local sent
    why="the player died of signal SIG$signal (exit code $status)"
    for sent in "$@"; do
      [[ "${sent#SIG}" == "$signal" ]] && why=""
    done
  fi
  if [[ -z "$why" && -s "$file" ]] && grep -qE "$player_sanitizer_report" "$file"; then
    why="the player's sanitizer reported (exit code $status)"
  fi
  if [[ -n "$why" ]]; then
    local kept=""
    if [[ -n "${KESTO_CRASH_DIR:-}" ]]; then
      kept="$KESTO_CRASH_DIR/${entry//\//_}"
      mkdir -p "$kept" && cp "$file" "$kept/" 2>/dev/null
      cp "$(dirname "$file")"/*.log "$kept/" 2>/dev/null
      kept="; kept in $kept"
    fi
    echo "player-run: CRASH in $entry: $why; its standard error: $file$kept" >&2
    print_player_stderr "$file"
  elif (( status == 124 )); then
    echo "player-run: TIMEOUT in $entry: the player ran out of its time (timeout, exit code 124)" >&2
  fi
  return 0
}

run_player() {
  local file=$1 status=0
  shift
  keep_player_stderr "$file"
  "$@" 2> "$file" || status=$?
  player_ended "$file" "$status"
  (( status == 0 )) || print_player_stderr "$file"
  return "$status"
}

run_player_into() {
  local file=$1 status=0
  shift
  keep_player_stderr "$file"
  "$@" > "$file" 2>&1 || status=$?
  player_ended "$file" "$status"
  (( status == 0 )) || print_player_stderr "$file"
  return "$status"
}

wait_player() {
  local pid=$1 file=$2 status=0
  shift 2
  wait "$pid" || status=$?
  player_ended "$file" "$status" "$@"
  return "$status"
}
