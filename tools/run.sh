#!/usr/bin/env bash
# Sets up, builds (release) and starts the main program from its program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target DEKOR_2012 KTR DKPRN BaseDatos
exec "$top/build/DEKOR_2012/DEKOR_2012" "$@"
