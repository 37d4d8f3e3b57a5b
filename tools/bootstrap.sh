#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need,
# only those missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libjpeg62-turbo-dev libfontconfig-dev
    # the X11 connection's frame events (toolkit/FrameWatch)
    libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    # the format check of the sources; the checks of layers and loops
    clang-format-14 python3
    # the check that shipped headers hold only what the program uses reads
    # the sources with libclang
    python3-clang-14
    xvfb xdotool x11-utils imagemagick time valgrind
    fonts-liberation fonts-dejavu-core
    # the scalable icon (gen_board)
    qt6-svg-dev
    # the Debian package: CPack's dependency lookup and the package's checks
    dpkg-dev file lintian appstream desktop-file-utils
    # start-up figures as on a desktop (bench/desktop.sh, bench/startup.sh)
    openbox dbus-daemon libx11-dev
    # heap profiles of start-up (docs/PERFORMANCE.md)
    heaptrack
    # the screen reader test: a D-Bus session, the accessibility bus, its
    # Python client and a window manager
    dbus dbus-bin at-spi2-core python3-pyatspi
    # the screen reader itself, listening (tests/a11y/run_orca.sh): Orca and
    # speech-dispatcher with its espeak-ng voice
    orca speech-dispatcher speech-dispatcher-espeak-ng
    # Debian's GTK platform theme for Qt, which Qt takes on GTK desktops
    # wherever it is installed: the screen reader and look checks run the
    # program with it too
    qt6-gtk-platformtheme
    # a keyboard layout with dead keys for the end-to-end test (setxkbmap)
    x11-xkb-utils
    # the end-to-end rigs: window managers whose frames differ, two RandR
    # monitors (xrandr) and maximizing a window where it stands (wmctrl), a
    # Wayland compositor with XWayland and Qt's Wayland plugin
    xfwm4 metacity icewm x11-xserver-utils wmctrl
    weston xwayland qt6-wayland
    # GNOME's and KDE's window managers, on X11 and as Wayland compositors
    # with XWayland (the GNOME and KDE Plasma Wayland session rigs), with
    # KDE's default window decoration
    mutter kwin-x11 kwin-wayland kwin-style-breeze util-linux
    # the real desktops with their panels: GNOME Shell (on X11 and Wayland;
    # gdbus closes the overview it opens with, gnome-screenshot reads its
    # composited screen), KDE Plasma's shell and Xfce's panel
    gnome-shell libglib2.0-bin gnome-screenshot plasma-desktop xfce4-panel
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
