# Sourced by the checks of the README's first game: the code blocks between
# "<!-- first-game: NAME -->" and "<!-- /first-game -->" of README.md, NAME a file of the game
# (MyGame/...) or a command (build, run), and the windowed command of its "Run it:" line.

# Reads the README's blocks into first_game_blocks (one "NAME<tab>line" per line); a second
# argument reads another document's blocks of that marker ("guide" for docs/GAMES.md).
read_first_game_blocks() {
  first_game_blocks="$(awk -v marker="${2:-first-game}" '
    $0 ~ "^<!-- " marker ": [^ ]+ -->$" { name = $3; inside = 0; next }
    $0 == "<!-- /" marker " -->" { name = ""; next }
    name != "" && /^```/ { if (inside) { name = ""; inside = 0 } else inside = 1; next }
    name != "" && inside { print name "\t" $0 }' "$1")"
}

# The lines of the block NAME.
first_game_block() { awk -F '\t' -v n="$1" '$1 == n { sub(/^[^\t]*\t/, ""); print }' <<<"$first_game_blocks"; }

# The names of the blocks, in the README's order.
first_game_block_names() { cut -f1 <<<"$first_game_blocks" | uniq; }

# The command of the "Run it:" line that runs the game in a window.
first_game_window_command() { sed -n 's/^Run it: `\([^`]*\)` (in a window if a display answers).*/\1/p' "$1"; }

# Writes the game's files (the blocks named MyGame/*.cs) under the folder CLONE, standing for the
# top of a clone; first_game_files is their count, first_game_refused the other names of files.
write_first_game_files() {
  first_game_files=0
  first_game_refused=()
  local name
  for name in $(first_game_block_names); do
    [[ "$name" == build || "$name" == run ]] && continue
    if [[ "$name" != MyGame/* || "$name" != *.cs || "$name" == *..* ]]; then
      first_game_refused+=("$name")
      continue
    fi
    mkdir -p "$1/$(dirname "$name")"
    first_game_block "$name" > "$1/$name"
    first_game_files=$((first_game_files + 1))
  done
}
