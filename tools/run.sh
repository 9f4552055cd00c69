#!/usr/bin/env bash
# Sets up, builds (release) and starts the main program from its program folder. The build is made
# as the test command makes its own (unity sources over precompiled headers, linked with lld), the
# way CI checks it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
linker=""
command -v ld.lld > /dev/null && linker=lld
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDEKOR_UNITY_BUILD=ON -DDEKOR_PCH=ON -DDEKOR_LINKER="$linker"
cmake --build "$top/build" --target DEKOR_2012 KTR DKPRN BaseDatos
exec "$top/build/DEKOR_2012/DEKOR_2012" "$@"
