#!/bin/sh
# Makes sure that everything the project builds and tests with is installed. As root it
# installs what is missing; otherwise it prints the one command to run and stops.
# Sourced by the other scripts.

ORB_PACKAGES="cmake ninja-build g++ clang-14 clang-format libclang-rt-14-dev libfuzzer-14-dev jq
googletest libbenchmark-dev valgrind g++-mingw-w64-i686-posix binutils-mingw-w64-i686
wine wine32:i386 wine64 libstb-dev libfreetype-dev xfonts-base libcli11-dev
zlib1g-dev libz-mingw-w64-dev libdeflate-dev libgif-dev libimagequant-dev pkg-config xvfb xdotool
x11-apps python3 chromium python3-pil"

orb_missing_packages() {
    missing=""
    for package in $ORB_PACKAGES; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing="$missing $package"
    done
    echo "$missing"
}

orb_setup() {
    missing=$(orb_missing_packages)
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing:$missing" >&2
        echo "Install them with:" >&2
        echo "  sudo sh -c 'dpkg --add-architecture i386 && apt-get update && apt-get install -y$missing'" >&2
        exit 1
    fi
    echo "Installing:$missing"
    dpkg --add-architecture i386
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
}
