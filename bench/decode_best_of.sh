#!/usr/bin/env bash
# Runs the decode benchmark N times (default 5) and prints, for each rule and mode, the best
# MB/s of VOX input on speech and on random bytes, and how much slower random bytes are.
# Best of N, with the runs of all benchmarks interleaved: other work on the machine only ever
# makes a run slower, and comes and goes.
set -euo pipefail
bin=${1:?usage: decode_best_of.sh BUILD_DIR/bin [RUNS] [FILTER]}
runs=${2:-5}
filter=${3:-.}
printf "best of %d runs, MB/s of VOX input (10^6 bytes per second, one core)\n" "$runs"
printf "%-30s %10s %10s %15s\n" rule speech random speech/random
"$bin/decode_benchmark" --benchmark_filter="$filter" --benchmark_repetitions="$runs" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.5 \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '
    NR == 1 || $1 ~ /_(mean|median|stddev|cv)"$/ { next }
    {
      name = $1; gsub(/"/, "", name)
      input = (name ~ /\/random\//) ? "random" : "speech"
      sub(/\/(speech|random)\//, "/", name)
      rate = $NF / 1e6
      if (rate > best[name, input]) best[name, input] = rate
      seen[name] = 1
    }
    END {
      for (name in seen) {
        s = best[name, "speech"]; r = best[name, "random"]
        printf "%-30s %10.1f %10.1f %15.2f\n", name, s, r, (r > 0 ? s / r : 0)
      }
    }' | sort
