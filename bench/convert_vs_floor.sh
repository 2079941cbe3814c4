#!/usr/bin/env bash
# Times `brindle convert` of 64 MiB of VOX against the I/O floor (read it, write 4x its size),
# on two inputs: the bundled voice message repeated (speech) and random bytes, which drive the
# predictor to its limit all the time. Prints both with MB/s of VOX input, the converter's user
# time (the decoding, on one core) and the ratio of the times.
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

# Prints the elapsed and user seconds of the fastest of five runs.
best() {
  local best="999 0"
  for _ in 1 2 3 4 5; do
    rm -f "$work/out.wav"
    /usr/bin/time -f "%e %U" -o "$work/time" "$@" >/dev/null 2>&1
    best=$(echo "$(cat "$work/time") $best" | awk '{print ($1 < $3) ? $1 " " $2 : $3 " " $4}')
  done
  echo "$best"
}

printf "%-8s %9s %11s %11s %13s %11s %7s\n" input "floor s" "floor MB/s" "convert s" \
  "convert MB/s" "user s" ratio
for input in speech random; do
  vox="$work/$input.vox"
  cat "$vox" >/dev/null
  floor=$(best "$bin/io_floor" "$vox" "$work/out.wav")
  convert=$(best "$bin/brindle" convert -f -o "$work/out.wav" "$vox")
  echo "$floor $convert" | awk -v name="$input" -v bytes="$size" '{
    printf "%-8s %9.2f %11.0f %11.2f %13.0f %11.2f %7.2f\n", name, $1, bytes / $1 / 1e6, $3,
      bytes / $3 / 1e6, $4, $3 / $1
  }'
done
