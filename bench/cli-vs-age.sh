#!/usr/bin/env bash
# Times velvarin-cli's armored age beside the age program itself (`age -p -a`
# and `age -d`) on one file of random bytes, in the same run, scrypt included
# on both sides (each writes work factor 18).
#
#   bench/cli-vs-age.sh [path/to/velvarin-cli]     (default build/cli/velvarin-cli)
#
# SIZE_MIB (default 1024) sets the file's size, RUNS (default 5) the runs of
# each command. Needs hyperfine, age and python3 (scripts/install-deps.sh).
# age takes a passphrase only from its terminal, so it runs in a
# pseudo-terminal that answers its prompts (bench/in-terminal.py, some 20 ms
# of Python on each run); velvarin-cli takes it from VELVARIN_CLAVE. Both
# sides read a file in the page cache and write to /dev/null.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "age: $(age --version)"
source bench/peer-setup.sh 1024 5 "$@"
export VELVARIN_CLAVE=caballo-correcto-bateria-grapa PASSPHRASE=caballo-correcto-bateria-grapa
"$cli" cifrar --formato age "$work/plain.bin" -o "$work/plain.age"
age=bench/in-terminal.py\ age

hyperfine --warmup 1 --runs "$runs" --style basic --export-csv "$work/times.csv" \
    -n "velvarin-cli cifrar --formato age" "'$cli' cifrar --formato age '$work/plain.bin' -o /dev/null" \
    -n "age -p -a" "$age -p -a -o /dev/null '$work/plain.bin'" \
    -n "velvarin-cli descifrar" "'$cli' descifrar '$work/plain.age' -o /dev/null" \
    -n "age -d" "$age -d -o /dev/null '$work/plain.age'"

medians_and_ratios "$work/times.csv" \
    "velvarin-cli cifrar --formato age" "age -p -a" 0.4 \
    "velvarin-cli descifrar" "age -d" 0.4
