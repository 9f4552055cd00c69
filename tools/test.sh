#!/usr/bin/env bash
# Sets up, builds the test configuration (AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
# The build is the one CI checks: unity sources over precompiled headers, linked with lld, debug
# information as line tables only (sanitizer reports keep their files and lines). DEKOR_CMAKE_OPTIONS
# adds CMake options after these, e.g. "-DDEKOR_UNITY_BUILD=OFF -DDEKOR_PCH=OFF" for a build file by file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
bdir="$top/build-test"
linker=""
command -v ld.lld > /dev/null && linker=lld
# shellcheck disable=SC2086
cmake -S "$top" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEKOR_SANITIZE=ON -DDEKOR_TESTS=ON \
  -DDEKOR_UNITY_BUILD=ON -DDEKOR_PCH=ON -DDEKOR_LINKER="$linker" \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 ${DEKOR_CMAKE_OPTIONS:-}
cmake --build "$bdir"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$bdir"
ctest --output-on-failure -j "$(nproc)" "$@"
