#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it: it holds the manual pages, the
# shell completion, the copyright and the history where Debian looks for them, it depends on the
# Wayland platform plugin and zxcvbn's library, and lintian finds no error in it (its warnings are
# printed).
#   debian-package.sh CPACK CPACK_CONFIG WORK_DIR
set -euo pipefail
cpack=$1
config=$2
work=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work" -maxdepth 1 -name '*.deb' | head -n1)
[[ -n $deb ]] || fail "cpack made no package"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/velvarin ./usr/bin/velvarin-cli \
  ./usr/share/man/man1/velvarin.1.gz ./usr/share/man/man1/velvarin-cli.1.gz \
  ./usr/share/bash-completion/completions/velvarin-cli \
  ./usr/share/doc/velvarin/copyright ./usr/share/doc/velvarin/changelog.Debian.gz \
  ./usr/share/applications/velvarin.desktop ./usr/share/metainfo/velvarin.metainfo.xml; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *qt6-wayland* ]] || fail "the package does not depend on qt6-wayland"
# Both programs estimate a key's strength with zxcvbn's library.
[[ $depends == *libzxcvbn0* ]] || fail "the package does not depend on libzxcvbn0: $depends"

# The manual pages are well-formed roff: man renders them without a warning.
for page in velvarin velvarin-cli; do
  dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/man/man1/$page.1.gz" | gunzip >"$work/$page.1"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/$page.1" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || fail "man $page: $warnings"
done

# Root may run lintian here, as CI does.
lintian --allow-root --fail-on error --no-tag-display-limit "$deb" | tee "$work/lintian.log" ||
  fail "lintian reports errors"
echo "PASS: Debian package"
