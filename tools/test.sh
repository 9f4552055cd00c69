#!/usr/bin/env bash
# Sets up, builds the test configuration (AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
bdir="$top/build-test"
# DEKOR_CMAKE_OPTIONS: further CMake options, e.g. the unity build and precompiled headers of .ci/run;
# without it the build is the per-file one, whatever an earlier run left in the cache.
# shellcheck disable=SC2086
cmake -S "$top" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEKOR_SANITIZE=ON -DDEKOR_TESTS=ON \
  -DDEKOR_UNITY_BUILD=OFF -DDEKOR_PCH=OFF -DDEKOR_LINKER= ${DEKOR_CMAKE_OPTIONS:-}
cmake --build "$bdir"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$bdir"
ctest --output-on-failure -j "$(nproc)" "$@"
