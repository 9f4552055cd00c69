#!/usr/bin/env bash
# Sets up, builds and runs every test, twice over:
# 1. in the program's own build (build/, configured as tools/run.sh configures it: RelWithDebInfo,
#    unity sources over precompiled headers, linked with lld) with the tests added: the whole suite
#    runs on the optimised code that a user runs;
# 2. in a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-test/, Debug, debug
#    information as line tables only), the tests of the platform layers, the backup program and the
#    databases (the code below the libraries that handles memory, files and formats itself), and of the
#    code that reads files from outside: the record formats, the import manager and the importer of
#    declaration files (with the presentation beside it), the declaration-file viewer and the backups.
# DEKOR_CMAKE_OPTIONS adds CMake options to both, e.g. "-DDEKOR_UNITY_BUILD=OFF -DDEKOR_PCH=OFF" for
# builds file by file; DEKOR_TESTS_SANITIZADOS="all" runs every test in the second build too, "none"
# leaves it out. The arguments go to both runs of ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
linker=""
command -v ld.lld > /dev/null && linker=lld
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== The suite on the program's optimised build (build/)"
# shellcheck disable=SC2086
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDEKOR_UNITY_BUILD=ON -DDEKOR_PCH=ON -DDEKOR_LINKER="$linker" -DDEKOR_TESTS=ON -DDEKOR_TESTS_DIRS= \
  ${DEKOR_CMAKE_OPTIONS:-}
cmake --build "$top/build"
(cd "$top/build" && ctest --output-on-failure -j "$(nproc)" "$@")

parte="${DEKOR_TESTS_SANITIZADOS:-Plataforma;KTR;BaseDatos;cmake;Dll/DKLIB_VURU;Dll/DKLIB_GIMP;Dll/DKLIB_VISOR;Dll/DKLIB_GCS;Dll/DKLIB_DEZI;DEKOR_2012/Presentacion}"
[ "$parte" = none ] && exit 0
[ "$parte" = all ] && parte=""
echo "== The sanitizers' part of the suite (build-test/: ${parte:-every test})"
# shellcheck disable=SC2086
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEKOR_SANITIZE=ON -DDEKOR_TESTS=ON \
  -DDEKOR_UNITY_BUILD=ON -DDEKOR_PCH=ON -DDEKOR_LINKER="$linker" \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 "-DDEKOR_TESTS_DIRS=$parte" ${DEKOR_CMAKE_OPTIONS:-}
if [ -n "$parte" ]; then
  cmake --build "$top/build-test" --target pruebas
else
  cmake --build "$top/build-test"
fi
cd "$top/build-test"
ctest --output-on-failure -j "$(nproc)" "$@"
