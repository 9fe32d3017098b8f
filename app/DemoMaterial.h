#pragma once
#include "app/AudioFile.h"

// Program material that drives a clipper: a kick, a snare and hi-hats on a
// 120 bpm grid over a bass line, stereo, peaking about 4 dB above full scale.
// Deterministic, so that every run writes the same file.
Audio SynthesiseDemoMaterial(int sampleRate, double seconds);
