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

cli=$(realpath "${1:-build/cli/velvarin-cli}")
size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "velvarin-cli: $("$cli" --version)"
echo "age: $(age --version)"
echo "Preparando $size_mib MiB en $work ..."
head -c "$((size_mib << 20))" /dev/urandom >"$work/plain.bin"
export VELVARIN_CLAVE=caballo-correcto-bateria-grapa PASSPHRASE=caballo-correcto-bateria-grapa
"$cli" cifrar --formato age "$work/plain.bin" -o "$work/plain.age"
age=bench/in-terminal.py\ age

hyperfine --warmup 1 --runs "$runs" --style basic --export-csv "$work/times.csv" \
    -n "velvarin-cli cifrar --formato age" "'$cli' cifrar --formato age '$work/plain.bin' -o /dev/null" \
    -n "age -p -a" "$age -p -a -o /dev/null '$work/plain.bin'" \
    -n "velvarin-cli descifrar" "'$cli' descifrar '$work/plain.age' -o /dev/null" \
    -n "age -d" "$age -d -o /dev/null '$work/plain.age'"

echo
echo "Medianas del tiempo real (s) y cocientes, en esta ejecución:"
awk -F, 'NR > 1 { gsub(/"/, "", $1); median[$1] = $4 }
END {
    printf "  %-36s %8.3f\n", "velvarin-cli cifrar --formato age", median["velvarin-cli cifrar --formato age"]
    printf "  %-36s %8.3f\n", "age -p -a", median["age -p -a"]
    printf "  %-36s %8.3f\n", "velvarin-cli descifrar", median["velvarin-cli descifrar"]
    printf "  %-36s %8.3f\n", "age -d", median["age -d"]
    printf "  cifrar / age -p -a:      %.3f   (objetivo <= 0.4)\n", median["velvarin-cli cifrar --formato age"] / median["age -p -a"]
    printf "  descifrar / age -d:      %.3f   (objetivo <= 0.4)\n", median["velvarin-cli descifrar"] / median["age -d"]
}' "$work/times.csv"
