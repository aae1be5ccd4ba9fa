#!/usr/bin/env bash
# Makes the small video clips the tests and the loopback backend play: a moving test pattern,
# no sound, H.264 in MP4 and VP9 in WebM. Needs the ffmpeg command line (`apt-get install ffmpeg`);
# the clips are committed, so building and testing never need it.
#
#   tools/videoclips/make-test-clips.sh [OUT_DIR]     (default tests/support/data/video)
#
# Each clip stays under 100 KB; the tests know their frame counts (48 and 30). The loopback
# backend serves copies of them, and two backup pictures, from tools/testbackend/fixtures/media.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-tests/support/data/video}"
mkdir -p "$out"
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed: apt-get install ffmpeg" >&2; exit 2; }

# 2 s at 24 frames a second, 160x90: 48 frames.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=160x90:rate=24:duration=2" \
  -c:v libx264 -preset veryslow -crf 32 -pix_fmt yuv420p -threads 1 -an \
  -movflags +faststart -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
  "$out/pattern-h264.mp4"
# 1.5 s at 20 frames a second, 160x90: 30 frames.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=160x90:rate=20:duration=1.5" \
  -c:v libvpx-vp9 -b:v 0 -crf 45 -deadline good -cpu-used 4 -row-mt 0 -threads 1 -an \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
  "$out/pattern-vp9.webm"

for f in "$out/pattern-h264.mp4" "$out/pattern-vp9.webm"; do
  size=$(stat -c %s "$f")
  if [ "$size" -ge 102400 ]; then
    echo "$f is $size bytes, over the 100 KB the tests allow" >&2
    exit 1
  fi
  echo "$f: $size bytes"
done

# The loopback backend's house-ad media: the clips and two 160x90 backup pictures.
media=tools/testbackend/fixtures/media
mkdir -p "$media"
cp "$out/pattern-h264.mp4" "$out/pattern-vp9.webm" "$media/"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=0xFF8C1A:s=160x90" -frames:v 1 \
  -fflags +bitexact -flags:v +bitexact "$media/sister.png"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=0x3E7BFA:s=160x90" -frames:v 1 \
  -fflags +bitexact -flags:v +bitexact "$media/puzzle.png"
ls -l "$media"
