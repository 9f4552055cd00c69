#!/usr/bin/env bash
# Sets up, builds the test configuration and runs every test. The build is optimised as the program's
# own (tools/run.sh: RelWithDebInfo, unity sources over precompiled headers, linked with lld), with
# AddressSanitizer and UndefinedBehaviorSanitizer on top and debug information as line tables only
# (sanitizer reports keep their files and lines). DEKOR_CMAKE_OPTIONS adds CMake options after these,
# e.g. "-DDEKOR_UNITY_BUILD=OFF -DDEKOR_PCH=OFF" for a build file by file, or "-DDEKOR_SANITIZE=OFF"
# for the program's build exactly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
bdir="$top/build-test"
linker=""
command -v ld.lld > /dev/null && linker=lld
# shellcheck disable=SC2086
cmake -S "$top" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEKOR_SANITIZE=ON -DDEKOR_TESTS=ON \
  -DDEKOR_UNITY_BUILD=ON -DDEKOR_PCH=ON -DDEKOR_LINKER="$linker" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  ${DEKOR_CMAKE_OPTIONS:-}
cmake --build "$bdir"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$bdir"
ctest --output-on-failure -j "$(nproc)" "$@"
