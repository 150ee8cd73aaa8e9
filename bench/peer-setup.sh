# The start shared by the scripts that time velvarin-cli beside another
# program; sourced from the repository's root, after `set -euo pipefail`:
#
#   source bench/peer-setup.sh DEFAULT_MIB DEFAULT_RUNS [path/to/velvarin-cli]
#
# Sets `cli` (default build/cli/velvarin-cli), `size_mib` (SIZE_MIB, else
# DEFAULT_MIB), `runs` (RUNS, else DEFAULT_RUNS) and `work`, a folder removed
# on exit that holds `plain.bin`, `size_mib` MiB of random bytes.
cli=$(realpath "${3:-build/cli/velvarin-cli}")
size_mib=${SIZE_MIB:-$1}
runs=${RUNS:-$2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "velvarin-cli: $("$cli" --version)"
echo "Preparando $size_mib MiB en $work ..."
head -c "$((size_mib << 20))" /dev/urandom >"$work/plain.bin"

# Prints, from hyperfine's CSV, the median real time of each pair's two
# commands and the pair's ratio beside its goal:
#
#   medians_and_ratios CSV OURS PEER GOAL [OURS PEER GOAL ...]
medians_and_ratios() {
    local csv=$1
    shift
    echo
    echo "Medianas del tiempo real (s) y cocientes, en esta ejecución:"
    awk -F, -v pairs="$(printf '%s\t' "$@")" '
    NR > 1 { gsub(/"/, "", $1); median[$1] = $4 }
    END {
        n = split(pairs, p, "\t") - 1
        for (i = 1; i + 2 <= n; i += 3) {
            printf "  %-40s %8.3f\n", p[i], median[p[i]]
            printf "  %-40s %8.3f\n", p[i + 1], median[p[i + 1]]
        }
        for (i = 1; i + 2 <= n; i += 3)
            printf "  %s / %s: %.3f   (objetivo <= %s)\n", p[i], p[i + 1], median[p[i]] / median[p[i + 1]], p[i + 2]
    }' "$csv"
}
