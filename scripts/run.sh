#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program and runs it.
# The desktop window is not built yet: until it is, this runs the command-line tool on an example.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target qorva-cli

if [ "$#" -gt 0 ]; then
  exec build/release/cli/qorva-cli "$@"
fi
echo "QORVA Buffer: the example project examples/protein_purification.buff:"
exec build/release/cli/qorva-cli show examples/protein_purification.buff
