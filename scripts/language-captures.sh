#!/usr/bin/env bash
# Captures the main menu, the in-game display, the game-over window and the encyclopedia in each of the
# ten languages, for a look at glyphs and line breaks: build/captures/languages/<screen>_<locale>.png.
# Each run starts the built game headless in its own data folder with the system language set.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${DEEPLUME_EXE:-build/deeplume}
out=${1:-build/captures/languages}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

hatch="6.0 swipe 0.5 0.45 0.5 0.65 0.15"
# Hatch, then swim left and down onto the spikes of the open-water test area's floor.
death="$hatch
6.8 swipe 0.3 0.5 0.1 0.5 0.15
7.6 swipe 0.3 0.5 0.1 0.5 0.15
8.4 swipe 0.3 0.5 0.1 0.5 0.15
9.2 swipe 0.5 0.7 0.5 0.3 0.15
10.0 swipe 0.5 0.7 0.5 0.3 0.15
10.8 swipe 0.5 0.7 0.5 0.3 0.15
11.6 swipe 0.5 0.7 0.5 0.3 0.15"
encyclopedia="7.0 tap 0.203 0.064"

capture() {  # locale screen frames input [scene]
  local dir="$work/$1-$2"
  mkdir -p "$dir"
  printf '%s\n' "$4" >"$dir/input.txt"
  local scene=()
  [ -n "${5:-}" ] && scene=(--scene "$5")
  LANG="$1.UTF-8" LANGUAGE= LC_ALL= "$exe" --headless --frames "$3" --seed 7 --data-dir "$dir/data" \
    --input "$dir/input.txt" --capture "$out/$2_$1.png" "${scene[@]}" >"$dir/log.txt" 2>&1 ||
    { echo "language-captures: $2 in $1 failed, see its log:" >&2; cat "$dir/log.txt" >&2; return 1; }
}

pids=()
for locale in en_US fr_FR es_ES it_IT pt_PT de_DE ru_RU zh_CN ja_JP ko_KR; do
  (
    set -e
    capture "$locale" main_menu 720 ""
    capture "$locale" in_game 960 "$hatch"
    capture "$locale" game_over 960 "$death" OpenWaterTest
    capture "$locale" encyclopedia 600 "$encyclopedia" Init
  ) &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || exit 1
echo "language-captures: $(ls "$out" | wc -l) pictures in $out"
