# Sourced by every script that starts the player (the check scripts, their shared runs, the game's
# runners). A player's standard error goes to a file of its run, never to /dev/null, and a failing
# run shows that file's end: a sanitizer's report (which fails the player with its own exit code)
# reaches the failing entry's output, while a passing entry's output stays short.
#
#   run_player FILE COMMAND...   runs the player's command with its standard error in FILE
#   keep_player_stderr FILE      for a player started otherwise (in the background, say) with 2>FILE
#   show_player_stderr           the end of every kept file not shown yet (a check's fail calls it)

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

run_player() {
  local file=$1 status=0
  shift
  keep_player_stderr "$file"
  "$@" 2> "$file" || status=$?
  (( status == 0 )) || print_player_stderr "$file"
  return "$status"
}
