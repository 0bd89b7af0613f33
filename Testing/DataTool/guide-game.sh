# Sourced by the checks of the game maker's guide (docs/GAMES.md): its games are the code blocks
# between "<!-- guide: GAME/PATH -->" and "<!-- /guide -->", PATH a file of the game (a name with
# an extension: .cs, .plist) or a command (build, setup, the runs each game names), read with the
# README's first-game helpers.
source "$(dirname "${BASH_SOURCE[0]}")/readme-first-game.sh"

# Reads the guide GUIDE and writes the files of the game GAME under CLONE, standing for the top of
# a clone; guide_game_files is their count.
write_guide_game() {
  local guide="$1" game="$2" clone="$3" name
  read_first_game_blocks "$guide" guide
  guide_game_files=0
  for name in $(first_game_block_names); do
    [[ "$name" == "$game"/* && "$(basename "$name")" == *.* && "$name" != *..* ]] || continue
    mkdir -p "$clone/$(dirname "$name")"
    first_game_block "$name" > "$clone/$name"
    guide_game_files=$((guide_game_files + 1))
  done
}

# The words of the guide's one-line command GAME/NAME (a trailing "&" dropped).
guide_command_words() {
  local command
  command="$(first_game_block "$1" | sed 's/ *& *$//')"
  read -r -a guide_words <<<"$command"
}

# Runs the guide's build command GAME/build (tools/build-data ...) from the folder it is in, with
# the engine's build folder BUILD; its output in FILE.
run_guide_build() {
  guide_command_words "$1"
  [[ "${guide_words[0]:-}" == tools/build-data ]] || { echo "the guide's $1 is not a tools/build-data command"; return 1; }
  KESTO_BUILD_DIR="$2" "$root/tools/build-data" "${guide_words[@]:1}" > "$3" 2>&1
}

# A clone for the guide's commands to run in word for word: CLONE with the folders they use
# (build, tools, Testing, Scripts) standing for those of the tree and its build folder BUILD.
link_guide_clone() {
  local clone="$1" build="$2" folder
  mkdir -p "$clone"
  ln -sfn "$build" "$clone/build"
  for folder in tools Testing Scripts; do ln -sfn "$root/$folder" "$clone/$folder"; done
}

# The guide's block of the tree's file PATH (between "<!-- guide-file: PATH -->" and
# "<!-- /guide-file -->", a file the guide shows whole), or nothing; fails when it differs from the
# file, naming the difference in FILE.
guide_file_matches() {
  local path="$1" diffs="$2" block
  block="$(awk -v want="$path" '
    $0 == "<!-- guide-file: " want " -->" { name = want; inside = 0; next }
    /^<!-- \/guide-file -->$/ { name = ""; next }
    name != "" && /^```/ { if (inside) { name = ""; inside = 0 } else inside = 1; next }
    name != "" && inside { print }' "$root"/docs/GAMES*.md)"
  [[ -n "$block" ]] || { echo "the guide has no block of $path" > "$diffs"; return 1; }
  diff <(printf '%s\n' "$block") "$root/$path" > "$diffs"
}

# The pixel checks of the guide's games, on the image $image through KestoImageCompare ($compare);
# a failure goes to the sourcing check's fail.
# guide_near R G B PIXEL WHAT: the pixel within 40 of the colour in each channel.
guide_near() {
  local r g b
  read -r r g b <<<"$("$compare" -pixels "$image" "$4" | cut -d' ' -f2-)"
  [[ -n "$b" && $((r - $1)) -le 40 && $(($1 - r)) -le 40 && $((g - $2)) -le 40 && $(($2 - g)) -le 40 && $((b - $3)) -le 40 && $(($3 - b)) -le 40 ]] ||
    fail "$5: pixel $4 is $r $g $b, not near $1 $2 $3 ($image)"
}

# guide_light_count Y X0 X1: how many of the pixels every 2 along row Y from X0 to X1 are light
# (each channel above 150), as letters are on a dark ground.
guide_light_count() {
  local points=() x
  for x in $(seq "$2" 2 "$3"); do points+=("$x,$1"); done
  "$compare" -pixels "$image" "${points[@]}" | awk '$2 > 150 && $3 > 150 && $4 > 150' | wc -l
}
