#!/usr/bin/env bash
# The bash completion of velvarin-cli: what it offers for each command line, with and without
# bash-completion's own helpers loaded.
#   completion-test.sh COMPLETION_SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch notas.txt 'con espacio.txt' otro

failures=0
# completes "LINE" EXPECTED...: the words offered for the last word of LINE (a trailing space
# starts a new, empty word), sorted.
completes() {
  local line=$1
  shift
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _velvarin_cli velvarin-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
  want=$(printf '%s\n' "$@" | sort | paste -sd' ')
  if [[ $got != "$want" ]]; then
    echo "FAIL ($mode): '$line' offers [$got], expected [$want]" >&2
    failures=$((failures + 1))
  fi
}

run_cases() {
  completes 'velvarin-cli ' cifrar descifrar generar evaluar
  completes 'velvarin-cli des' descifrar
  completes 'velvarin-cli ge' generar
  completes 'velvarin-cli generar -' --formato -h --help --version
  completes 'velvarin-cli generar --formato ' velvarin age
  completes 'velvarin-cli evaluar -' -k --clave-archivo -h --help --version
  completes 'velvarin-cli evaluar -k ot' otro
  completes 'velvarin-cli evaluar no' ''
  completes 'velvarin-cli generar ' ''
  completes 'velvarin-cli --bin' --binario
  completes 'velvarin-cli cifrar --s' --salida
  completes 'velvarin-cli cifrar -' -o --salida -k --clave-archivo --binario -h --help --version --formato
  completes 'velvarin-cli descifrar -' -o --salida -k --clave-archivo --binario -h --help --version --forzar
  completes 'velvarin-cli descifrar --fo' --forzar
  completes 'velvarin-cli cifrar --formato ' velvarin age
  completes 'velvarin-cli cifrar --formato a' age
  completes 'velvarin-cli cifrar -o not' notas.txt
  completes 'velvarin-cli descifrar --clave-archivo ot' otro
  completes 'velvarin-cli cifrar con' 'con espacio.txt'
  completes 'velvarin-cli cifrar --binario no' notas.txt
  # After "--" a word that starts with "-" is a file name, not an option.
  completes 'velvarin-cli cifrar -- -' ''
}

mode="plain bash"
# shellcheck source=/dev/null
source "$script"
[[ $(complete -p velvarin-cli) == *'-F _velvarin_cli'* ]] || { echo "FAIL: not registered" >&2; exit 1; }
run_cases

helpers=/usr/share/bash-completion/bash_completion
if [[ -r $helpers ]]; then
  mode="with bash-completion"
  # shellcheck source=/dev/null
  source "$helpers" >/dev/null 2>&1
  source "$script"
  run_cases
fi

((failures == 0)) || exit 1
echo "PASS: bash completion"
