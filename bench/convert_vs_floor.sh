#!/usr/bin/env bash
# Times `brindle convert` of 64 MiB of VOX against the I/O floor (read it, write 4x its size),
# on two inputs: the bundled voice message repeated (speech) and random bytes, which drive the
# predictor to its limit all the time. Prints both with MB/s of VOX input and their ratio.
# Best of five runs each, files in the page cache: other work on the machine only ever makes
# a run slower.
set -euo pipefail
bin=${1:?usage: convert_vs_floor.sh BUILD_DIR/bin}
sample="$(dirname "$0")/../samples/voice-message.vox"
size=$((64 * 1024 * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sample_size=$(stat -c %s "$sample")
for _ in $(seq $(((size + sample_size - 1) / sample_size))); do cat "$sample"; done >"$work/speech.vox"
truncate -s "$size" "$work/speech.vox"
head -c "$size" /dev/urandom >"$work/random.vox"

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

printf "%-8s %10s %12s %10s %14s %8s\n" input "floor s" "floor MB/s" "convert s" "convert MB/s" ratio
for input in speech random; do
  vox="$work/$input.vox"
  cat "$vox" >/dev/null
  floor=$(best "$bin/io_floor" "$vox" "$work/out.wav")
  convert=$(best "$bin/brindle" convert -f -o "$work/out.wav" "$vox")
  awk -v name="$input" -v bytes="$size" -v f="$floor" -v c="$convert" 'BEGIN {
    printf "%-8s %10.2f %12.0f %10.2f %14.0f %8.2f\n", name, f, bytes / f / 1e6, c, bytes / c / 1e6, c / f
  }'
done
