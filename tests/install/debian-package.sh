#!/usr/bin/env bash
# Builds the Debian package of the build folder into a temporary folder and reads it back.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
info=$(dpkg-deb -I "$deb")
grep -q '^ Package: kestra$' <<<"$info" || { echo "$info"; exit 1; }
grep -q '^ Depends:.*libqt6widgets6' <<<"$info" || { echo "$info"; echo "the Qt libraries are not among the dependencies"; exit 1; }
grep -q '^ Depends:.*fonts-liberation' <<<"$info" || { echo "$info"; exit 1; }
# Qt's test library is for the tests only; the shipped program presses its scripted keys itself.
if grep -q '^ Depends:.*libqt6test6' <<<"$info"; then echo "$info"; echo "the package depends on Qt Test"; exit 1; fi
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/kestra$' <<<"$contents" || { echo "the program is not in the package"; exit 1; }
grep -q './usr/share/kestra/kestra-demo.ng2$' <<<"$contents" || { echo "the demo region is not in the package"; exit 1; }
grep -q './usr/bin/libVanta_dll.so$' <<<"$contents" || { echo "the attitude library is not beside the program"; exit 1; }
echo "package $(basename "$deb") is readable"
