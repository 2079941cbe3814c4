#!/usr/bin/env bash
# Makes samples/voice-message.vox, the recording the player opens when started with ./run: a
# spoken telephone message (espeak-ng), band-limited and resampled to 6 kHz like a phone line
# (sox), encoded by the project's own VOX encoder. Needs espeak-ng and sox; ./run does not.
set -euo pipefail
make_vox=${1:?usage: make_sample.sh PATH/TO/make_vox}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

espeak-ng -v en-us -s 150 -w "$work/speech.wav" \
  "Hello, this is Dana Whitfield from the Harbor Street clinic, calling for Mister Okafor. \
It is Tuesday, about ten thirty in the morning. I am calling to confirm your appointment \
on Thursday the fourteenth at two fifteen in the afternoon, with Doctor Lindqvist. \
Please bring your insurance card and the list of medications we talked about. \
If you need to change the time, call us back at five five five, two one nine, \
four four three zero. Again, that is five five five, two one nine, four four three zero. \
Thank you, and have a good day."
sox "$work/speech.wav" -r 6000 -c 1 -b 16 -e signed-integer -t raw "$work/speech.raw" \
  highpass 300 lowpass 3000 gain -n -3
mkdir -p "$here/samples"
"$make_vox" --pcm "$work/speech.raw" "$here/samples/voice-message.vox"
ls -l "$here/samples/voice-message.vox"
