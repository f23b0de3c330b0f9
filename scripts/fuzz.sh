#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for SECONDS each, one after the other, each on a working copy of
# its seed corpus (fuzz/corpus/<name>, read only; what the fuzzer adds goes to build-fuzz/corpus/<name>),
# then prints runs, coverage and the outcome of each. A target that finds a crash leaves its input in
# build-fuzz/ (crash-*, leak-*, timeout-*) and makes the exit code 1.
#   bash scripts/fuzz.sh SECONDS [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(cd build-fuzz && ls fuzz_* | grep -v '\.'))
status=0
printf '%-26s %12s %8s %7s %7s  %s\n' target runs seconds edges corpus outcome
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  # The binary records' target writes well-formed records of its own as seeds (git holds no binary files).
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  log=build-fuzz/$t.log
  (cd build-fuzz && DEEPLUME_FUZZ_SEEDS="corpus/$name" ./"$t" -max_total_time="$seconds" -print_final_stats=1 \
     -artifact_prefix="$t-" "corpus/$name" "${seeds[@]/#/../}") >"$log" 2>&1
  code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corpus=$(ls "$work" | wc -l)
  outcome="no crash"
  if [ $code -ne 0 ]; then outcome="FOUND A PROBLEM (exit $code; see $log)"; status=1; fi
  printf '%-26s %12s %8s %7s %7s  %s\n' "$t" "${runs:-?}" "$seconds" "${edges:-?}" "$corpus" "$outcome"
done
exit $status
