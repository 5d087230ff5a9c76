#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps"
"$top/scripts/build"
cd "${SESTAVA_BUILD_DIR:-$top/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
