#!/usr/bin/env bash
# Times velvarin-cli beside `openssl enc -aes-256-ecb -nopad -a` (and -d) on
# one file of random bytes, in the same run, and shows each one's peak memory.
#
#   bench/cli-vs-openssl.sh [path/to/velvarin-cli]     (default build/cli/velvarin-cli)
#
# SIZE_MIB (default 256) sets the file's size, RUNS (default 10) the runs of
# each command. Needs hyperfine, openssl and /usr/bin/time (scripts/install-deps.sh).
# Both sides read a file in the page cache and write to /dev/null.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "$(openssl version)"
source bench/peer-setup.sh 256 10 "$@"
# The same key on both sides; the key word order makes the two ciphers differ
# only in how the key's bytes are read, not in the work done.
key=0123456789abcdef0123456789abcdef
hex=$(printf %s "$key" | od -An -v -tx1 | tr -d ' \n')
export VELVARIN_CLAVE=$key
"$cli" cifrar --binario "$work/plain.bin" -o "$work/velvarin.txt"
openssl enc -aes-256-ecb -nopad -a -K "$hex" -in "$work/plain.bin" -out "$work/openssl.txt"
# Text mode reads text: the same size of Base64 lines, as a text stands in.
head -c "$((size_mib << 20))" "$work/velvarin.txt" >"$work/text.txt"
"$cli" cifrar "$work/text.txt" -o "$work/text-velvarin.txt"

hyperfine --warmup 2 --runs "$runs" --style basic --export-csv "$work/times.csv" \
    -n "velvarin-cli cifrar --binario" "'$cli' cifrar --binario '$work/plain.bin' -o /dev/null" \
    -n "openssl enc" "openssl enc -aes-256-ecb -nopad -a -K $hex -in '$work/plain.bin' -out /dev/null" \
    -n "velvarin-cli descifrar --binario" "'$cli' descifrar --binario '$work/velvarin.txt' -o /dev/null" \
    -n "openssl enc -d" "openssl enc -d -aes-256-ecb -nopad -a -K $hex -in '$work/openssl.txt' -out /dev/null"

medians_and_ratios "$work/times.csv" \
    "velvarin-cli cifrar --binario" "openssl enc" 0.25 \
    "velvarin-cli descifrar --binario" "openssl enc -d" 0.10

echo
echo "Memoria máxima (RSS, KiB; objetivo de velvarin-cli <= 16384):"
peak() {
    local label=$1
    shift
    /usr/bin/time -f "  %M	$label" "$@" >/dev/null
}
peak "velvarin-cli cifrar --binario" "$cli" cifrar --binario "$work/plain.bin" -o /dev/null
peak "velvarin-cli descifrar --binario" "$cli" descifrar --binario "$work/velvarin.txt" -o /dev/null
peak "velvarin-cli cifrar (texto)" "$cli" cifrar "$work/text.txt" -o /dev/null
peak "velvarin-cli descifrar (texto)" "$cli" descifrar "$work/text-velvarin.txt" -o /dev/null
peak "velvarin-cli cifrar --binario, salida a archivo" "$cli" cifrar --binario "$work/plain.bin" -o "$work/out.txt"
peak "openssl enc" openssl enc -aes-256-ecb -nopad -a -K "$hex" -in "$work/plain.bin" -out /dev/null
peak "openssl enc -d" openssl enc -d -aes-256-ecb -nopad -a -K "$hex" -in "$work/openssl.txt" -out /dev/null

# From a pipe, as in `tar c … | velvarin-cli cifrar --binario`: neither side
# can know the length before the end or read the text twice.
echo
echo "Desde una tubería (cat ARCHIVO | …, salida a /dev/null):"
hyperfine --warmup 1 --runs "$runs" --style basic --export-csv "$work/pipe-times.csv" \
    -n "tubería: velvarin-cli cifrar --binario" "cat '$work/plain.bin' | '$cli' cifrar --binario >/dev/null" \
    -n "tubería: openssl enc" "cat '$work/plain.bin' | openssl enc -aes-256-ecb -nopad -a -K $hex >/dev/null" \
    -n "tubería: velvarin-cli descifrar --binario" "cat '$work/velvarin.txt' | '$cli' descifrar --binario >/dev/null" \
    -n "tubería: openssl enc -d" "cat '$work/openssl.txt' | openssl enc -d -aes-256-ecb -nopad -a -K $hex >/dev/null"

medians_and_ratios "$work/pipe-times.csv" \
    "tubería: velvarin-cli cifrar --binario" "tubería: openssl enc" 0.25 \
    "tubería: velvarin-cli descifrar --binario" "tubería: openssl enc -d" 0.15

echo
echo "Memoria máxima desde una tubería (RSS, KiB; objetivos <= 65536 cifrando, <= 16384 descifrando):"
cat_peak() {
    local label=$1 file=$2
    shift 2
    cat "$file" | /usr/bin/time -f "  %M	$label" "$@" >/dev/null
}
cat_peak "tubería: velvarin-cli cifrar --binario" "$work/plain.bin" "$cli" cifrar --binario
cat_peak "tubería: velvarin-cli cifrar (texto)" "$work/text.txt" "$cli" cifrar
cat_peak "tubería: velvarin-cli descifrar --binario" "$work/velvarin.txt" "$cli" descifrar --binario
cat_peak "tubería: velvarin-cli descifrar (texto)" "$work/text-velvarin.txt" "$cli" descifrar
cat_peak "tubería: openssl enc" "$work/plain.bin" openssl enc -aes-256-ecb -nopad -a -K "$hex"
cat_peak "tubería: openssl enc -d" "$work/openssl.txt" openssl enc -d -aes-256-ecb -nopad -a -K "$hex"
