#!/usr/bin/env bash
# Times ZQ-6 built for Linux and, under Wine, built for Windows, one after the other in one run on the
# same input: the defaults and Clean at 100 % beside juce::dsp::Reverb, each as CPU time per second of
# audio. Needs scripts/test.sh (or both builds) first.
#
#   scripts/bench-platforms.sh [repetitions]
# Dragonfly Hall, the peer, is a Linux LV2 build: the Windows run has juce::dsp::Reverb alone.
set -euo pipefail
cd "$(dirname "$0")/.."

args=(--benchmark_filter='BM_(Peer_JuceReverb|Peer_DragonflyHall|ZQ6_Defaults|ZQ6_Defaults_BaselineKernels|ZQ6_UnmaskAndShaping)/(48000|96000)$'
      --benchmark_repetitions="${1:-5}" --benchmark_enable_random_interleaving=true)
echo "== Linux"
build/test/bench/zq6-bench "${args[@]}"
echo "== Windows, under Wine"
scripts/wine-run.sh build/windows/bench/zq6-bench.exe "${args[@]}"
