#!/bin/sh
# Builds the libFuzzer targets under fuzz/ with clang and runs each for a
# bounded time: the first argument, in seconds (CI: a few; a long run, e.g.
# "scripts/run-fuzzers.sh 600", is the same one command). JOBS bounds the
# build's parallel jobs (default: the processors). Every run starts from the
# checked-in corpus fuzz/corpus/<target> copied into a fresh work folder
# build-fuzz/work/<target>, where new inputs and crash files go; the
# repository is never written. A dictionary fuzz/<target>.dict (or the one of
# its area, fuzz/<area>.dict) is used when there is one. A crash, a leak or a
# timeout fails the script and shows the end of that target's log.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${JOBS:-$(nproc)}
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs"
for f in $(find build-fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort); do
  name=$(basename "$f")
  base=${name#fuzz_}
  work="build-fuzz/work/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/crashes"
  if [ -d "fuzz/corpus/$base" ]; then cp -R "fuzz/corpus/$base/." "$work/corpus/"; fi
  dict=""
  if [ -f "fuzz/$base.dict" ]; then dict="-dict=fuzz/$base.dict"
  elif [ -f "fuzz/${base%%_*}.dict" ]; then dict="-dict=fuzz/${base%%_*}.dict"; fi
  echo "== $name (${seconds}s)"
  # shellcheck disable=SC2086
  "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/crashes/" $dict \
    "$work/corpus" >"$work/log" 2>&1 || { tail -50 "$work/log"; echo "crash files: $work/crashes/"; exit 1; }
  tail -1 "$work/log"
done
