#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/*_fuzz.cpp, clang with ASan + UBSan) with
# the "fuzz" preset in out/fuzz and runs each for a while on a temporary copy of its seed corpus
# (libFuzzer adds the inputs it finds to the corpus folder; the repository's
# seeds stay as they are). Prints the inputs tried per harness; exits non-zero
# when a harness crashes, leaving the crashing input in out/fuzz/artifacts/.
#
# Usage: scripts/fuzz.sh [seconds per harness, default 60]
#   FUZZ_RUNS=N   also stop a harness after N inputs
#   FUZZ_ONLY=name  run only that harness (e.g. playstep_fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
runs=${FUZZ_RUNS:--1}

scripts/deps.sh fuzz

harnesses=()
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  [ -n "${FUZZ_ONLY:-}" ] && [ "$name" != "$FUZZ_ONLY" ] && continue
  harnesses+=("$name")
done
[ ${#harnesses[@]} -gt 0 ] || { echo "no harness to run" >&2; exit 2; }

echo "==> Building ${harnesses[*]} (clang, libFuzzer, ASan + UBSan)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${harnesses[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
mkdir -p out/fuzz/artifacts
failed=()
summary=()
for name in "${harnesses[@]}"; do
  seeds=fuzz/corpus/${name%_fuzz}
  corpus=$work/$name
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp -R "$seeds"/. "$corpus"/
  seeds_count=$(ls "$corpus" | wc -l)
  echo "==> $name: up to ${seconds} s on a copy of $seeds ($seeds_count seeds)"
  log=$work/$name.log
  status=0
  out/fuzz/"$name" -max_total_time="$seconds" -runs="$runs" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="out/fuzz/artifacts/$name-" "$corpus" >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  units=$(ls "$corpus" | wc -l)
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    failed+=("$name")
    summary+=("$name: FAILED (exit $status) after ${execs:-?} inputs; see out/fuzz/artifacts/")
  else
    summary+=("$name: ${execs:-?} inputs in ${took:-$seconds} s (${rate:-?}/s), no crash; corpus $seeds_count -> $units units")
  fi
done

echo
echo "==> Fuzzing summary"
printf '  %s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ] || { echo "crashed: ${failed[*]}" >&2; exit 1; }
