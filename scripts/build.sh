#!/usr/bin/env bash
# Configures and builds Tenvora into build/. With --sanitize: a Debug build
# under AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/,
# without the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --sanitize ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTENVORA_SANITIZE=ON -DTENVORA_BUILD_BENCHMARKS=OFF
  cmake --build build-sanitize
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build
fi
