#!/usr/bin/env bash
# Installs what is missing, builds, and starts stitkar2 on the demo reports.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps"
"$top/scripts/build"
exec "${SESTAVA_BUILD_DIR:-$top/build}/bin/stitkar2" "$@"
