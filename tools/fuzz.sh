#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (preset "fuzz") and runs each for a while.
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 600 s, every target)
# Each target starts from its seeds (fuzz/corpus/<target>) and past findings
# (fuzz/regressions/<target>) and grows a working corpus in build/fuzz/work/<target>. A crash,
# hang (an input running longer than FUZZ_TIMEOUT seconds, default 60) or leak is written to
# build/fuzz/findings/<target>/: once fixed, copy the file into
# fuzz/regressions/<target>/ so that the replay test (ctest -R FuzzCorpus) keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(preferences profile tables template skeleton ui_package ad_config ad_answer settings)

need=()
command -v clang++ >/dev/null || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed" ||
  need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/work/$t" "build/fuzz/findings/$t" fuzz/regressions/"$t"
  (
    build/fuzz/fuzz/fuzz_"$t" "build/fuzz/work/$t" "fuzz/corpus/$t" "fuzz/regressions/$t" \
      -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-60}" -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="build/fuzz/findings/$t/" -print_final_stats=1 \
      > "build/fuzz/$t.log" 2>&1
    echo "$t: exit $? ($(grep -E '^stat::number_of_executed_units' "build/fuzz/$t.log" | awk '{print $2}') runs," \
         "$(grep -oE 'cov: [0-9]+' "build/fuzz/$t.log" | tail -1), findings:" \
         "$(ls "build/fuzz/findings/$t" | wc -l))"
  ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done
