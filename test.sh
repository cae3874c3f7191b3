#!/usr/bin/env bash
# Set-up and test: installs what is missing, builds with warnings as errors, runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_deps.sh
tools/build.sh ci
ctest --preset ci
