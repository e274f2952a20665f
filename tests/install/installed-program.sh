#!/usr/bin/env bash
# Installs the build into a temporary prefix, then starts the installed program there with a
# home folder of its own: it must find its demo region in PREFIX/share/kestra and take a picture.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

for f in bin/kestra bin/kestra-db bin/kestra-map bin/kestra-nmea \
         share/kestra/kestra.htm share/kestra/kestra-demo.ng2 share/kestra/kestra-demo.map \
         share/kestra/kestra-demo.elv share/applications/kestra.desktop share/mime/packages/kestra.xml \
         share/icons/hicolor/scalable/apps/kestra.svg share/icons/hicolor/48x48/apps/kestra.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -q '^Icon=kestra$' "$prefix/share/applications/kestra.desktop"
[ ! -e "$prefix/bin/kestra.htm" ] || { echo "the help page belongs in share/kestra, not bin/"; exit 1; }

mkdir -p "$work/home/Documents"
# A settings file shipped beside the program seeds the user's own; the program folder is not
# written.
printf 'Options:NearestMinDistance=3\r\n' >"$prefix/bin/kestra.ini"
cp "$prefix/bin/kestra.ini" "$work/shipped.ini"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
  "$prefix/bin/kestra" --screenshot "$work/shot.png" --after 1 --sim >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; echo "the installed program failed"; exit 1; }
[ -s "$work/shot.png" ] || { echo "no picture"; exit 1; }
settings="$work/home/.config/kestra/kestra.ini"
[ -f "$settings" ] || { echo "the settings were not kept in the user's config folder"; exit 1; }
grep -q '^Options:NearestMinDistance=3' "$settings" || { cat "$settings"; echo "the shipped settings did not seed the user's"; exit 1; }
cmp -s "$prefix/bin/kestra.ini" "$work/shipped.ini" || { echo "the installed program wrote its own folder"; exit 1; }
# The load report is written to the documents folder; it names the demo files it loaded.
report="$work/home/Documents/kestra load status.txt"
[ -f "$report" ] || { echo "no load report"; exit 1; }
grep -qi 'kestra-demo.ng2' "$report" || { cat "$report"; echo "the demo database was not loaded"; exit 1; }
echo "installed program ran on the demo region"
