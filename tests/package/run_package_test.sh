#!/usr/bin/env bash
# The Debian package that "make package" built in BUILD_DIR: its control
# fields and contents, lintian, the desktop entry and AppStream validators;
# then, as root, it is installed with dpkg, the installed program is started
# on its own Xvfb display and ended from its File menu, and the package is
# removed again, leaving none of its files behind.
#
#   run_package_test.sh BUILD_DIR
#
# Installing touches this machine, so that half needs root and skips with a
# message without it. A copy installed already (what a run cut short leaves
# behind) is removed first, with a note, so the installing half always runs.
set -uo pipefail
BUILD=${1:?usage: run_package_test.sh BUILD_DIR}
HERE=$(cd "$(dirname "$0")" && pwd)
NAME=vx4800-settings
VERSION=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
MAINTAINER=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
DEB=$(ls "$BUILD/${NAME}_${VERSION}_"*.deb 2>/dev/null | head -1)
[ -n "$DEB" ] || { echo "no ${NAME}_${VERSION}_*.deb in $BUILD: run make package"; exit 1; }
WORK=$(mktemp -d)
APP_PID=""
INSTALLED=""
# The X display and the waits of the end-to-end tests.
. "$HERE/../e2e/rig.sh"
. "$HERE/../e2e/helpers.sh"
rig_init
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    rig_stop
    # An interrupted run takes away what it installed.
    [ -n "$INSTALLED" ] && dpkg -r "$NAME" >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT
# Ended by a signal, the script still cleans up.
trap 'exit 130' INT
trap 'exit 143' TERM

passed=0
failed=0
check() {  # check NAME COMMAND...
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"; return 0; fi
    failed=$((failed + 1)); echo "FAIL $name"; return 1
}
status() { dpkg-query -W -f='${db:Status-Status}' "$NAME" 2>/dev/null; }
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit $?
}

# --- The package as built ---------------------------------------------------
field() { dpkg-deb -f "$DEB" "$1"; }
# The package's paths, without the leading "." and the root itself; folders
# in their own list.
dpkg-deb -c "$DEB" | awk '$6 != "./" { p = substr($6, 2); sub("/$", "", p); print p > ($1 ~ /^d/ ? "'"$WORK/dirs"'" : "'"$WORK/files"'") }'
dpkg-deb -x "$DEB" "$WORK/root"

check "Package is $NAME" test "$(field Package)" = "$NAME"
check "Version is $VERSION" test "$(field Version)" = "$VERSION"
check "Maintainer is the project's ($MAINTAINER)" test "$(field Maintainer)" = "$MAINTAINER"
check "Section is utils" test "$(field Section)" = "utils"
check "Description names the card" grep -q "VX-4800 analog-output card" <<<"$(field Description)"
# The dependencies come from the libraries the executable links, and from
# the faces the program draws the layout's fonts with.
depends=$(field Depends)
echo "     Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libc6 libstdc++6 fonts-liberation fonts-dejavu-core; do
    check "Depends on $lib" sh -c "echo '$depends' | tr ',' '\n' | awk '{print \$1}' | grep -qxF '$lib'"
done

expect=(/usr/bin/$NAME /usr/share/applications/$NAME.desktop
        /usr/share/man/man1/$NAME.1.gz /usr/share/doc/$NAME/copyright /usr/share/doc/$NAME/changelog.gz
        /usr/share/icons/hicolor/scalable/apps/$NAME.svg)
for size in 16 24 32 48 64 128 256; do
    expect+=(/usr/share/icons/hicolor/${size}x${size}/apps/$NAME.png)
done
for f in "${expect[@]}"; do check "holds $f" test -f "$WORK/root$f"; done
metainfo=$(ls "$WORK"/root/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -1)
check "holds an AppStream metainfo file" test -n "$metainfo"
check "the executable is stripped" sh -c "! file -L '$WORK/root/usr/bin/$NAME' | grep -q 'not stripped'"
check "the man page says the program takes no arguments" \
    sh -c "zcat '$WORK/root/usr/share/man/man1/$NAME.1.gz' | grep -q 'takes no command-line arguments'"
for var in QT_SCALE_FACTOR QT_QPA_PLATFORM; do
    check "the man page explains $var" sh -c "zcat '$WORK/root/usr/share/man/man1/$NAME.1.gz' | grep -q '^.B $var'"
done

# lintian's errors and warnings fail; its notes are shown.
lintian --info --display-info --fail-on error,warning "$DEB" >"$WORK/lintian" 2>&1
lintian_rc=$?
sed 's/^/     lintian: /' "$WORK/lintian"
check "lintian reports no error or warning" test "$lintian_rc" -eq 0
# The entry must validate with nothing to say, hints included.
desktop-file-validate "$WORK/root/usr/share/applications/$NAME.desktop" >"$WORK/dfv" 2>&1
check "desktop-file-validate passes the entry without a hint" test ! -s "$WORK/dfv"
sed 's/^/     desktop-file-validate: /' "$WORK/dfv"
if [ -n "$metainfo" ]; then
    appstreamcli validate --no-net --pedantic "$metainfo" >"$WORK/asv" 2>&1
    check "appstreamcli validate passes the metainfo" test $? -eq 0
    sed 's/^/     appstreamcli: /' "$WORK/asv"
    check "the metainfo launches the desktop entry" grep -q "<launchable type=\"desktop-id\">$NAME.desktop<" "$metainfo"
    check "the metainfo has a content rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"
    check "the metainfo has a release entry for $VERSION" grep -q "<release version=\"$VERSION\"" "$metainfo"
fi

# --- Installed into this machine --------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP installing the package: dpkg -i needs root"
    finish
fi
case "$(status)" in
"" | not-installed | config-files) ;;
*)
    echo "NOTE $NAME is installed on this machine already ($(status)), as a run cut short leaves it: removing it first"
    dpkg -r "$NAME" >"$WORK/dpkg-r-before" 2>&1
    check "dpkg -r removes the copy installed before" test $? -eq 0 || { cat "$WORK/dpkg-r-before"; finish; }
    ;;
esac

INSTALLED=1
dpkg -i "$DEB" >"$WORK/dpkg-i" 2>&1
check "dpkg -i installs the package" test $? -eq 0 || cat "$WORK/dpkg-i"
check "dpkg reports it installed" test "$(status)" = installed
missing=0
while read -r f; do [ -e "$f" ] || { echo "     not installed: $f"; missing=1; }; done <"$WORK/files"
check "every file of the package is in place" test "$missing" -eq 0

rig_xvfb 1280x1024 || { check "Xvfb starts" false; finish; }
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY

(cd / && exec "/usr/bin/$NAME") >"$RIG_DIR/app.log" 2>&1 &
APP_PID=$!
# Generous waits: on a loaded machine start-up and exit take their time.
if check "the installed program shows its Setup window" wait_window Setup 30; then
    MAIN=$(window_of Setup)
    # The help window follows the main window's first paint.
    check "and then its help window" wait_window "$HELP" 30
    main_geometry
    MENU_H=16
    # File is the menu bar's first menu and E&xit its entry.
    if check "a click on File opens its menu" open_menu 15; then
        xdotool key x
        check "File > Exit ends it with exit code 0" app_exits_cleanly 15
    fi
fi
if app_alive; then stop_app; cat "$RIG_DIR/app.log"; fi
APP_PID=""

dpkg -r "$NAME" >"$WORK/dpkg-r" 2>&1
check "dpkg -r removes the package" test $? -eq 0 || cat "$WORK/dpkg-r"
INSTALLED=""
check "dpkg knows it no more" test "$(status)" = not-installed -o -z "$(status)"
left=0
while read -r p; do
    if [ -e "$p" ] || [ -L "$p" ]; then echo "     left behind: $p"; left=1; fi
done <"$WORK/files"
# A folder may stay only while it is another package's or holds other files.
while read -r p; do
    if [ -d "$p" ] && [ -z "$(ls -A "$p")" ] && ! dpkg-query -S "$p" >/dev/null 2>&1; then
        echo "     left behind: empty folder $p"; left=1
    fi
done <"$WORK/dirs"
check "no file of the package is left behind" test "$left" -eq 0
finish
