#!/bin/sh
# Builds the libFuzzer targets under fuzz/ with clang and runs each for a
# bounded time (first argument, seconds). A crash, leak or timeout fails.
set -eu
seconds=${1:-20}
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"
for f in $(find build-fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort); do
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  mkdir -p "build-fuzz/work/$name"
  echo "== $name (${seconds}s)"
  if [ -d "$corpus" ]; then
    "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "build-fuzz/work/$name" "$corpus" 2>"build-fuzz/$name.log" || { tail -50 "build-fuzz/$name.log"; exit 1; }
  else
    "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "build-fuzz/work/$name" 2>"build-fuzz/$name.log" || { tail -50 "build-fuzz/$name.log"; exit 1; }
  fi
  tail -1 "build-fuzz/$name.log"
done
