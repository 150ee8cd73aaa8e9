#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs one target, or
# all of them (as many at a time as there are cores), for the given number of
# seconds each.
#
#   fuzz/run.sh TARGET|all SECONDS [libFuzzer options...]
#
# Each target starts from its checked-in seed corpus (fuzz/corpus/TARGET) and
# keeps what it learns in fuzz/corpus-work/TARGET; a failing input is saved in
# fuzz/artifacts/TARGET/ and the script stops with a non-zero status. Replay
# one with: build-fuzz/fuzz/fuzz_TARGET fuzz/artifacts/TARGET/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 ]]; then
  echo "uso: fuzz/run.sh OBJETIVO|all SEGUNDOS [opciones de libFuzzer...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

if ! command -v clang++ >/dev/null; then
  echo "fuzz/run.sh: clang++ no está instalado (scripts/install-deps.sh lo instala)" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELVARIN_FUZZ=ON -DVELVARIN_BUILD_TESTS=OFF -DVELVARIN_BUILD_GUI=OFF -DVELVARIN_BUILD_BENCHMARKS=OFF >/dev/null
targets=$(sed -n 's/^set(VELVARIN_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt)
if [[ $target == all ]]; then
  selected=$targets
elif [[ " $targets " == *" $target "* ]]; then
  selected=$target
else
  echo "fuzz/run.sh: objetivo desconocido «$target»; hay: $targets" >&2
  exit 2
fi
for t in $selected; do build_targets+=("fuzz_$t"); done
cmake --build build-fuzz -j "$(nproc)" --target "${build_targets[@]}"

# libFuzzer keeps one core busy: the targets run as many at a time as there
# are cores, and each one's report is shown whole, in order, once all have
# ended.
fuzz_one() {
  local t=$1
  mkdir -p "fuzz/corpus-work/$t" "fuzz/artifacts/$t"
  # No single allocation may pass 64 MiB: the inputs are a few KiB, so a
  # larger one can only come from a forged length.
  if "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -malloc_limit_mb=64 -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="fuzz/artifacts/$t/" "${options[@]}" \
    "fuzz/corpus-work/$t" "fuzz/corpus/$t" >"build-fuzz/fuzz_$t.log" 2>&1; then
    echo 0 >"build-fuzz/fuzz_$t.status"
  else
    echo 1 >"build-fuzz/fuzz_$t.status"
  fi
}
options=("$@")
for t in $selected; do
  rm -f "build-fuzz/fuzz_$t.status"
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  fuzz_one "$t" &
done
wait

failed=0
for t in $selected; do
  echo "== fuzz_$t: ${seconds} s"
  cat "build-fuzz/fuzz_$t.log"
  if [[ $(cat "build-fuzz/fuzz_$t.status" 2>/dev/null) != 0 ]]; then
    echo "fuzz/run.sh: fuzz_$t ha encontrado un fallo (fuzz/artifacts/$t/)" >&2
    failed=1
  fi
done
exit $failed
