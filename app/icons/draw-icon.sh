#!/usr/bin/env bash
# Draws the mobconv icon with ImageMagick: a round little monster in front of
# a record card, with the arrow of a conversion, on a rounded square. It
# writes the PNGs beside this script (256 px drawn, the smaller ones scaled
# from it), which the Qt window embeds, and mobconv.ico of all four, which
# the Windows window takes as its resource. Run it again after changing the
# drawing; the pictures are kept in the repository so that no build needs
# ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"

convert -size 256x256 xc:none \
  -fill '#1f4e79' -draw 'roundrectangle 8,8 247,247 44,44' \
  -fill '#f4f1e8' -draw 'roundrectangle 40,40 215,171 14,14' \
  -fill '#9aa7b4' -draw 'roundrectangle 60,62 155,73 6,6' \
  -draw 'roundrectangle 60,86 123,97 6,6' \
  -fill '#5cb85c' -draw "path 'M78,214 C70,160 100,124 140,124 C180,124 210,160 202,214 Z'" \
  -fill '#ffffff' -draw 'ellipse 120,168 13,16 0,360' -draw 'ellipse 162,168 13,16 0,360' \
  -fill '#1b1b1b' -draw 'circle 124,172 124,179' -draw 'circle 166,172 166,179' \
  -fill none -stroke '#1b1b1b' -strokewidth 6 -draw "path 'M124,196 Q141,208 158,196'" \
  -stroke none -fill '#f0a030' -draw 'polygon 170,52 196,52 196,40 220,66 196,92 196,80 170,80' \
  PNG32:mobconv-256.png
for size in 16 32 48; do
  convert mobconv-256.png -filter Lanczos -resize "${size}x${size}" PNG32:"mobconv-$size.png"
done
convert mobconv-16.png mobconv-32.png mobconv-48.png mobconv-256.png mobconv.ico
