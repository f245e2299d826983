// How loud a sound is as a listener hears it: loudness K-weighted and gated (LUFS, as broadcast
// meters give it; every channel counts with weight 1), true peak (dBTP, from four times
// oversampling), the same loudness through a 500 Hz high-pass (what is left on a phone's small
// speaker, roughly), and the share of the energy in a band.
#pragma once
#include <cstddef>
#include <vector>

#include "WavFile.h"

namespace sound_meter {

// Below any loudness a block can have: what silence measures.
constexpr double kSilence = -200;

// Integrated loudness in LUFS: 400 ms blocks every 100 ms, those under -70 LUFS dropped, then
// those more than 10 LU under the mean of the rest. A sound shorter than a block is measured as
// one block of its own length; silence gives kSilence.
double IntegratedLoudness(const Wav& wav);
// Loudness of each 400 ms block (momentary) or 3 s block (short-term) every `step` seconds, the
// first block starting at 0; ungated (a sound shorter than a block gives one block, as above).
std::vector<double> MomentaryLoudness(const Wav& wav, double step = 0.1);
std::vector<double> ShortTermLoudness(const Wav& wav, double step = 0.1);
// The highest momentary loudness.
double MaxMomentary(const Wav& wav);

// The true peak in dBTP: the highest absolute sample of any channel after oversampling four
// times (so peaks between samples count); kSilence for silence.
double TruePeak(const Wav& wav);
// The largest absolute difference of two neighbouring samples of one channel within frames
// [begin, end), in full scale.
double LargestStep(const Wav& wav, std::size_t begin, std::size_t end);

// Second-order Butterworth filters, per channel.
Wav HighPass(const Wav& wav, double hz);
Wav LowPass(const Wav& wav, double hz);
// The phone's view: IntegratedLoudness of HighPass(wav, 500).
double PhoneLoudness(const Wav& wav);
// The share (0..1) of the sound's energy below `hz` (fourth-order low-pass) and between lo and
// hi (fourth-order band).
double ShareBelow(const Wav& wav, double hz);
double ShareBetween(const Wav& wav, double lo, double hi);

double ToDb(double amplitude);

}  // namespace sound_meter
