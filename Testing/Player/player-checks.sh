# Sourced by the player checks of Testing/Player and Testing/Window. The sourcing script sets
# check_name (the prefix of its messages) and log (the log a failure shows, line by line). The
# players a check starts go through run_player (Testing/player-run.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../player-run.sh"

# Prints the message, the log lines the check looked at and the end of its players' standard
# error, then fails.
fail() {
  echo "$check_name: $1" >&2
  [[ -n "${log:-}" && -f "$log" ]] && sed 's/^/  | /' "$log" >&2
  show_player_stderr
  exit 1
}

# An absolute folder of the check's own, emptied: each run writes only there.
fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  (cd "$1" && pwd)
}

# A run written by a fixture (FOLDER/status holds the player's exit code once it is over): its
# failure is the check's failure, with its reason.
need_shared_run() {
  local folder=$1 what=$2
  log="$folder/player.log"
  [[ -f "$folder/status" ]] || fail "$what is missing: $folder/status was not written (its fixture did not run or did not finish)"
  local status
  status=$(<"$folder/status")
  [[ "$status" == 0 ]] || fail "$what failed: the player exited with code $status"
}

# No run may miss what the engine looks up by name: every player log given, servers' and clients'
# too.
check_lookups() {
  local missing
  missing=$(grep -H "^Unable to find" "$@" || true)
  [[ -z "$missing" ]] || fail "a run's log says something the engine looks up is missing: $missing"
}
