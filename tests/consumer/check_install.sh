#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build tree into a temporary prefix, checks what was installed, that the header,
# the pkg-config file, the CMake package and the tool give one version, builds and runs the
# consumer programs against it, once with pkg-config and once with CMake, and uninstalls it.
# Usage: tests/consumer/check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name xnprep.pc)
libdir=$(dirname "$(dirname "$pc")")
for f in include/xnprep/xnprep.h include/xnprep/idna.h include/xnprep/xnprep.hpp bin/xnprep \
  share/doc/xnprep/LICENSE; do
  test -f "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
cmp "$source_dir/LICENSE" "$prefix/share/doc/xnprep/LICENSE"
for page in "$source_dir"/man/*.[1-9]; do
  installed="$prefix/share/man/man${page##*.}/$(basename "$page")"
  cmp "$page" "$installed" || { echo "not installed: $installed"; exit 1; }
done
for f in libxnprep.a libxnprep.so libxnprep.so.0 cmake/xnprep/xnprepConfig.cmake \
  cmake/xnprep/xnprepConfigVersion.cmake cmake/xnprep/xnprepTargets.cmake; do
  test -e "$libdir/$f" || { echo "not installed: $libdir/$f"; exit 1; }
done
soname=$(objdump -p "$libdir/libxnprep.so" | awk '$1 == "SONAME" { print $2 }')
test "$soname" = libxnprep.so.0 || { echo "SONAME is '$soname'"; exit 1; }
test "$(readlink "$libdir/libxnprep.so")" = libxnprep.so.0

export LD_LIBRARY_PATH="$libdir"

echo "-- one version"
version=$(sed -n 's/^#define STRINGPREP_VERSION "\(.*\)"$/\1/p' "$prefix/include/xnprep/stringprep.h")
[[ $version =~ ^[0-9]+\.[0-9]+$ ]] || { echo "STRINGPREP_VERSION is '$version'"; exit 1; }
same_version() {
  test "$2" = "$3" || { echo "$1 says '$2', the header '$3'"; exit 1; }
}
tool_version=$("$prefix/bin/xnprep" --version | head -n 1)
same_version "xnprep --version" "${tool_version##* }" "$version"
same_version "pkg-config --modversion" \
  "$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --modversion xnprep)" "$version"
mkdir "$tmp/version"
cat >"$tmp/version/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(xnprep_version NONE)
find_package(xnprep $version EXACT REQUIRED)
message(STATUS "xnprep_VERSION=\${xnprep_VERSION}")
EOF
found=$(cmake -S "$tmp/version" -B "$tmp/version/build" -DCMAKE_PREFIX_PATH="$prefix" |
  sed -n 's/^-- xnprep_VERSION=//p')
same_version "find_package(xnprep $version EXACT)" "$found" "$version"
echo "version $version"

echo "-- pkg-config"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
pkg-config --exact-version="$(pkg-config --modversion xnprep)" xnprep
cc -Wall -Wextra -Werror -o "$tmp/consumer_c" "$here/consumer.c" \
  $(pkg-config --cflags --libs xnprep)
c++ -std=c++17 -Wall -Wextra -Werror -o "$tmp/consumer_cpp" "$here/consumer.cpp" \
  $(pkg-config --cflags --libs xnprep)
"$tmp/consumer_c"
"$tmp/consumer_cpp"
objdump -p "$tmp/consumer_c" | grep -q 'NEEDED *libxnprep.so.0'
# The static library as the README links it, with pkg-config --static.
cc -Wall -Wextra -Werror -o "$tmp/consumer_c_static" "$here/consumer.c" \
  $(pkg-config --cflags xnprep) -Wl,-Bstatic $(pkg-config --static --libs xnprep) -Wl,-Bdynamic
"$tmp/consumer_c_static"
if objdump -p "$tmp/consumer_c_static" | grep -q libxnprep; then
  echo "consumer_c_static (pkg-config --static) is linked to the shared library"
  exit 1
fi

echo "-- CMake"
unset PKG_CONFIG_PATH
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$here" -B "$tmp/build" "${generator[@]}" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$tmp/build" >/dev/null
"$tmp/build/consumer_c"
"$tmp/build/consumer_cpp"
"$tmp/build/consumer_c_static"
if objdump -p "$tmp/build/consumer_c_static" | grep -q libxnprep; then
  echo "consumer_c_static is linked to the shared library"
  exit 1
fi
echo "installed tree: all consumers built and ran"

echo "-- uninstall"
cmake --build "$build" --target uninstall >/dev/null
left=$(find "$prefix" ! -type d)
test -z "$left" || { echo "left after uninstalling:"; echo "$left"; exit 1; }
echo "uninstalled: only empty directories are left"
