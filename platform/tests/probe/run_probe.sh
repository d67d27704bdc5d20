#!/bin/sh
# Builds and runs probe.cpp against the libce of a build tree, with nothing
# but what pkg-config reports for it.
# Usage: run_probe.sh <build dir> <C++ compiler> <probe.cpp> <output> [extra flags]
set -eu
build=$1
cxx=$2
source=$3
output=$4
extra=${5:-}
flags=$(PKG_CONFIG_PATH="$build" pkg-config --cflags --libs libce)
# shellcheck disable=SC2086 # the flags are word lists
"$cxx" "$source" -o "$output" $flags $extra
"$output"
