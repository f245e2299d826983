// A piece of music as a few lines of content, played by the game's own synthesiser when the
// music is first heard: the page downloads a page of text instead of half a minute of audio.
//
//   { "score": {
//       "rate": 22050, "tempo": 112, "beats": 64, "gain": 0.5,
//       "instruments": {
//         "bass": { "harmonics": [1, 0.5, 0.3], "attack": 0.005, "decay": 0.3, "sustain": 0.4,
//                   "release": 0.08 },
//         "bell": { "fm": [3.5, 2, 0.25] },                 // ratio, index, index decay (s)
//         "kick": { "pitchDrop": [3, 0.03], "decay": 0.12, "sustain": 0 },
//         "hat": { "noise": [7000, 1.2], "decay": 0.03, "sustain": 0 } },  // band centre, Q
//       "patterns": { "walk": "C2:1 G2 A2:0.5 - E2+G2:1.5@0.7" },
//       "tracks": [ { "instrument": "bass", "play": ["walk", "walk"] } ] } }
//
// A pattern is notes one after the other: a name and octave (C4 is middle C; # and b raise and
// lower), or several joined by + to sound together, or - for a rest, or x (a hit at C4, for
// drums); then :beats (else as long as the one before, 1 at first) and @velocity (0..1, else 1).
// Tracks play their patterns one after the other from the first beat; the piece loops after
// `beats`, and what still rings at the end goes on over its beginning, so the loop has no seam.
// A score lasts at most ten minutes and sounds at most 32 notes at once on the average, so that
// no content can make the synthesiser run for long or fill the memory.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

struct Score {
    struct Instrument {
        std::vector<float> harmonics{1};  // amplitudes of the partials 1, 2, 3...
        float attack = 0.005f, decay = 0.3f, sustain = 0.5f, release = 0.1f;  // seconds, level
        float gain = 1;
        float fmRatio = 0, fmIndex = 0, fmDecay = 0.3f;  // a modulator on the first partial
        float pitchDrop = 0, pitchDropTime = 0.03f;      // starts pitchDrop+1 times higher
        float vibratoHz = 0, vibratoDepth = 0;           // depth in semitones
        float noiseCentre = 0, noiseQ = 1;               // noise through a band instead of a tone
    };
    struct Note {
        double beat = 0, beats = 1;
        float key = 60;  // semitones, 60 = C4
        float velocity = 1;
        std::size_t instrument = 0;
    };

    int rate = 22050;
    double tempo = 120;  // beats a minute
    double beats = 16;   // the loop's length
    float gain = 1;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    // Throws ContentError naming the file (`path`) and the field that is wrong.
    static Score Parse(const nlohmann::json& file, const std::string& path);
    std::size_t Frames() const;
    // The loop, mono, `Frames()` samples.
    std::vector<float> Render() const;
};

}  // namespace platform
