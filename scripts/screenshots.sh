#!/usr/bin/env bash
# Pictures of every menu page and in-game canvas on four window shapes in both languages, into
# doc/screenshots/ (menu-PAGE-LANG-WxH.png, ingame-STATE-LANG-WxH.png), through tamberlo-sim.
# Usage: scripts/screenshots.sh [SIM] (default build/release/tamberlo-sim)
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${1:-build/release/tamberlo-sim}
out=${SCREENSHOT_DIR:-doc/screenshots}
mkdir -p "$out"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
# A tap on the left half skips a level's intro (the rear runner stands still).
skip="$prefs/skip.taps"
printf '20 0 200 100 began\n21 0 200 100 ended\n' >"$skip"

shot() {  # NAME SCENE FRAMES SIZE LANG [sim arguments...]
    local name=$1 scene=$2 frames=$3 size=$4 lang=$5
    shift 5
    rm -f "$prefs/p.json"
    "$sim" --scene "$scene" --frames "$frames" --size "$size" --lang "$lang" \
        --prefs "$prefs/p.json" --screenshot "$out/$name-$lang-$size.png" "$@" >/dev/null
}

# A replay's taps land where a 1280 x 720 screen had them: scaled to the shot's size.
scaled() {  # TAPS SIZE
    awk -v w="${2%x*}" -v h="${2#*x}" \
        '/^#/ { next } { printf "%s %s %.1f %.1f %s\n", $1, $2, $3 * w / 1280, $4 * h / 720, $5 }' "$1" \
        >"$prefs/scaled.taps"
    echo "$prefs/scaled.taps"
}

for size in ${SIZES:-1280x720 720x1280 1920x1080 1024x768}; do
    for lang in ${LANGS:-en nb}; do
        shot menu-main MenuNewUI 200 $size $lang
        shot menu-quit MenuNewUI 200 $size $lang --press 60:MainPage/QuitButton
        shot menu-worlds MenuNewUI 200 $size $lang --press 60:MainPage/PlayButton
        shot menu-levels-world1 MenuNewUI 300 $size $lang --press 60:MainPage/PlayButton \
            --press 120:WorldSelect/World1
        shot menu-levels-world2 MenuNewUI 300 $size $lang --press 60:MainPage/PlayButton \
            --press 120:WorldSelect/World2
        shot menu-achievements MenuNewUI 360 $size $lang --press 60:MainPage/PlayButton \
            --press 120:WorldSelect/World1 --press 280:LevelSelect/List/Content/World1/Level1/Marks
        shot menu-settings MenuNewUI 200 $size $lang --press 60:MainPage/SettingsButton
        shot menu-about MenuNewUI 200 $size $lang --press 60:MainPage/AboutButton
        printf '20 0 %d 100 began\n21 0 %d 100 ended\n' $((${size%x*} / 4)) $((${size%x*} / 4)) \
            >"$skip"
        shot ingame-intro LA1 60 $size $lang
        shot ingame-running LA1 200 $size $lang --taps "$skip"
        shot ingame-paused LA1 260 $size $lang --taps "$skip" --press 150:PauseCanvas/PauseButton
        shot ingame-gameover LA1 600 $size $lang --taps "$skip"
        shot ingame-achievements LA1 760 $size $lang --taps "$skip" \
            --press 640:GameMenuCanvas/Menu/Buttons/Achievements
        shot ingame-victory LA1 3000 $size $lang --taps "$(scaled data/replays/LA1-a1.taps $size)"
        shot ingame-world-complete LA8 3215 $size $lang \
            --taps "$(scaled data/replays/LA8-win.taps $size)"
        shot ingame-tunnel LB5 700 $size $lang --taps "$skip"
        shot endless-gameover Endless 1500 $size $lang
    done
done
