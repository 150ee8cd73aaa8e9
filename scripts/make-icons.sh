#!/usr/bin/env bash
# Regenerates the application icon's bitmaps from app/icons/velvarin.svg:
#   app/icons/velvarin-32.png  the 32 x 32 picture for the hicolor theme
#   app/icons/velvarin.ico     the same picture for the Windows executable
# The build uses the committed files, so only run this after changing the SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
set -euo pipefail
cd "$(dirname "$0")/../app/icons"

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "make-icons: $tool is missing (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
done

rsvg-convert --width 32 --height 32 velvarin.svg --output velvarin-32.png.tmp
# Every pixel of the icon is opaque: store plain RGB, with no dates that would change on every run.
convert velvarin-32.png.tmp -alpha off -strip -define png:exclude-chunks=date,time velvarin-32.png
convert velvarin-32.png -alpha off -strip velvarin.ico
rm velvarin-32.png.tmp
echo "make-icons: wrote app/icons/velvarin-32.png and app/icons/velvarin.ico"
