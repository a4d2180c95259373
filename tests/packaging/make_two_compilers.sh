#!/bin/sh
# The Makefile in a copy of the sources, with its own object folder: the program goes into a
# folder that does not exist yet, and a second compiler builds after the first.
#   make_two_compilers.sh WORK_DIR SOURCE_DIR CXX CHECK_BENCH PYTHON
set -e
work=$1 source=$2 first=$3 check=$4 python=$5
second=clang++
if ! command -v "$second" >/dev/null; then
  echo "SKIP: $second not installed (Debian: clang)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cd "$source"
# The sources, and the two files the release number comes from.
mkdir -p "$work/cmake"
cp -r Makefile CMakeLists.txt platform board uci search eval diag "$work"
cp cmake/tavrik_version.h.in "$work/cmake/"
for cxx in "$first" "$second"; do
  exe="out/$(basename "$cxx")/tavrik"
  make -s -C "$work" -j 8 EXE="$exe" CXX="$cxx"
  "$python" "$check" 4948699 "$work/$exe" bench
done
