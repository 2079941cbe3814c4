#!/usr/bin/env bash
# Times `brindle convert` of a 64 MiB recording against the I/O floor (read it, write 4x its
# size) and prints both with their ratio. Best of five runs each, files in the page cache.
set -euo pipefail
bin=${1:?usage: convert_vs_floor.sh BUILD_DIR/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 64 MiB of VOX at 8 kHz: 67108864 bytes x 2 samples / 8000 = 16777.216 s.
"$bin/make_vox" 16777.216 8000 "$work/long.vox"
cat "$work/long.vox" >/dev/null

best() {
  local best=999 t
  for _ in 1 2 3 4 5; do
    rm -f "$work/out.wav"
    /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1
    t=$(cat "$work/time")
    best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$best"
}
floor=$(best "$bin/io_floor" "$work/long.vox" "$work/out.wav")
convert=$(best "$bin/brindle" convert -f -o "$work/out.wav" "$work/long.vox")
ls -l "$work/long.vox" | awk '{printf "input: %d bytes\n", $5}'
echo "io floor: ${floor}s"
echo "brindle convert: ${convert}s"
awk -v c="$convert" -v f="$floor" 'BEGIN { printf "ratio: %.2f\n", c / f }'
