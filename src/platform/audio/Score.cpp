/*
 * Turns a JSON score into one buffer of mono float samples. Parsing checks every field through one
 * reader, stores each instrument under an index and lays the patterns of each track end to end, so
 * that what remains is a flat list of notes with beats, keys and instrument indices. Before it
 * returns, it bounds the total length and the sum of the notes' sounding times. Rendering then
 * adds the notes one by one into a buffer of the score's exact length: an envelope times either a
 * wave table, with pitch drop, vibrato and frequency modulation, or band-passed noise. Notes that
 * ring past the end wrap round to the start, so the buffer can be looped.
 */
#include "platform/audio/Score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <sstream>

#include "platform/content/ContentError.h"

namespace platform {
namespace {
constexpr double kTau = 2 * std::numbers::pi;
// The longest score, and the most notes sounding at once on the average over it.
constexpr double kMostSeconds = 600;
constexpr double kMostVoices = 32;

// One cycle of a wave of partials, looked up with linear steps: a note costs one look-up a
// sample whatever its partials (4096 points: the steps' error is far below hearing).
class WaveTable {
public:
    // The table has one point more than the cycle, and that last point repeats the first, so a
    // look-up can read table_[i + 1] without wrapping.
    explicit WaveTable(const std::vector<float>& partials) : table_(kSize + 1, 0.0f) {
        for (std::size_t i = 0; i <= kSize; ++i)
            for (std::size_t k = 0; k < partials.size(); ++k)
                table_[i] +=
                    partials[k] * float(std::sin(kTau * double(k + 1) * double(i) / kSize));
    }
    // At any phase in radians, negative ones too.
    float operator()(double phase) const {
        const double x = phase * (kSize / kTau);
        // The cast cuts towards zero, so negative phases go one lower to keep t from being
        // negative: -2.25 gives whole -3 and t 0.75. An exact -3 gives whole -4 and t 1, which
        // lands on the same point.
        const auto whole = static_cast<std::int64_t>(x) - (x < 0 ? 1 : 0);
        const auto t = float(x - double(whole));
        // The mask wraps whole into one cycle, negative values too (-3 becomes 4093). It works
        // only while kSize is a power of two.
        const auto i = std::size_t(whole & std::int64_t(kSize - 1));
        return table_[i] + (table_[i + 1] - table_[i]) * t;
    }

private:
    static constexpr std::size_t kSize = 4096;
    std::vector<float> table_;
};

// Reads JSON values and remembers which field is being looked at, so that Fail can name it. The
// methods set the field themselves; code that makes its own checks must set it before calling
// Fail, or the error names the field read last. The path is held by reference and must outlive the
// reader.
struct Reader {
    const std::string& path;
    std::string field;

    [[noreturn]] void Fail(const std::string& message) const {
        throw ContentError(path, "", field, message);
    }
    const nlohmann::json& Object(const nlohmann::json& parent, const char* key) {
        field = key;
        auto it = parent.find(key);
        if (it == parent.end() || !it->is_object()) Fail("must be an object");
        return *it;
    }
    double Number(const nlohmann::json& parent, const std::string& key, double fallback, double lo,
                  double hi) {
        field = key;
        auto it = parent.find(key);
        // A missing key is no error: the caller's fallback is returned as it is, without the range
        // check.
        if (it == parent.end()) return fallback;
        if (!it->is_number()) Fail("must be a number");
        const double v = it->get<double>();
        // Written as a negation so that a NaN, which fails both comparisons, is refused as well.
        if (!(v >= lo && v <= hi)) {
            std::ostringstream range;
            range << "must lie in [" << lo << ", " << hi << "]";
            Fail(range.str());
        }
        return v;
    }
    // A count of 0 takes a list of any length but an empty one. The key must be there, since at()
    // throws the JSON library's own exception instead of a ContentError: callers test contains()
    // first.
    std::vector<float> Numbers(const nlohmann::json& parent, const std::string& key,
                               std::size_t count, double lo, double hi) {
        field = key;
        const nlohmann::json& list = parent.at(key);
        if (!list.is_array() || (count && list.size() != count) || list.empty())
            Fail(count ? "must be a list of " + std::to_string(count) + " numbers"
                       : "must be a list of numbers");
        std::vector<float> out;
        for (const auto& v : list) {
            if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
                Fail("holds a value that is not a number in [" + std::to_string(lo) + ", " +
                     std::to_string(hi) + "]");
            out.push_back(v.get<float>());
        }
        return out;
    }
    // Refuses unknown keys, so that a misspelt optional field is reported instead of quietly
    // leaving its default in force.
    void OnlyKeys(const nlohmann::json& object, std::initializer_list<const char*> keys,
                  const std::string& where) {
        for (const auto& item : object.items())
            if (const std::string& key = item.key();
                std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
                field = where.empty() ? key : where + "." + key;
                Fail("is not a field of a score");
            }
    }
};

Score::Instrument ParseInstrument(Reader& r, const nlohmann::json& json, const std::string& name) {
    r.OnlyKeys(json,
               {"harmonics", "attack", "decay", "sustain", "release", "gain", "fm", "pitchDrop",
                "vibrato", "noise"},
               "instruments." + name);
    Score::Instrument in;
    // The fallbacks are the values a fresh Instrument already holds, so the struct's own
    // initialisers are the defaults of the format.
    const auto number = [&](const char* key, float fallback, double lo, double hi) {
        return float(r.Number(json, key, fallback, lo, hi));
    };
    if (json.contains("harmonics")) in.harmonics = r.Numbers(json, "harmonics", 0, -1, 1);
    in.attack = number("attack", in.attack, 0.001, 10);
    in.decay = number("decay", in.decay, 0.001, 30);
    in.sustain = number("sustain", in.sustain, 0, 1);
    in.release = number("release", in.release, 0.005, 10);
    in.gain = number("gain", in.gain, 0, 4);
    if (json.contains("fm")) {
        auto fm = r.Numbers(json, "fm", 3, 0, 32);
        in.fmRatio = fm[0];
        in.fmIndex = fm[1];
        // The list's range admits 0, but rendering divides by this time, so it is raised to a
        // millisecond; pitchDropTime is treated likewise.
        in.fmDecay = std::max(fm[2], 0.001f);
    }
    if (json.contains("pitchDrop")) {
        auto drop = r.Numbers(json, "pitchDrop", 2, 0, 16);
        in.pitchDrop = drop[0];
        in.pitchDropTime = std::max(drop[1], 0.001f);
    }
    if (json.contains("vibrato")) {
        auto vibrato = r.Numbers(json, "vibrato", 2, 0, 16);
        in.vibratoHz = vibrato[0];
        in.vibratoDepth = vibrato[1];
    }
    if (json.contains("noise")) {
        // The lower bound of 0.1 matters: a centre above 0 is what makes Render choose noise over
        // the wave, so giving this field always switches the instrument to noise.
        auto noise = r.Numbers(json, "noise", 2, 0.1, 20000);
        in.noiseCentre = noise[0];
        in.noiseQ = noise[1];
    }
    return in;
}

// "C4" = 60, "F#3" = 54, "Bb2" = 46; false when it is not a note.
bool ParseKey(const std::string& text, float& key) {
    static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                           {'G', 7}, {'A', 9}, {'B', 11}};
    // An x is a hit without a named pitch, for instruments such as noise where the key makes no
    // difference; a tone plays it as C4.
    if (text == "x") {
        key = 60;
        return true;
    }
    if (text.empty() || !steps.count(text[0])) return false;
    int semitone = steps.at(text[0]);
    std::size_t i = 1;
    // Accidentals add up, and the octave is taken as written: "Cb4" is 60 - 1 = 59, the B below,
    // although its octave digit is 4.
    for (; i < text.size() && (text[i] == '#' || text[i] == 'b'); ++i)
        semitone += text[i] == '#' ? 1 : -1;
    if (i == text.size()) return false;
    std::size_t used = 0;
    int octave = 0;
    try {
        octave = std::stoi(text.substr(i), &used);
    } catch (const std::exception&) {
        return false;
    }
    // stoi stops at the first character it cannot use, so the count of characters used must reach
    // the end, or "C4z" would pass as C4.
    if (i + used != text.size() || octave < 0 || octave > 9) return false;
    key = float(12 * (octave + 1) + semitone);
    return true;
}

// Appends the pattern's notes from `beat` on; returns the beat after its last note.
double ParsePattern(Reader& r, const std::string& text, std::size_t instrument, double beat,
                    std::vector<Score::Note>& notes) {
    std::istringstream words(text);
    // The length carries over to the following words until another is given, while the velocity
    // goes back to 1 at each word. In "C4:0.5 D4 E4:2" the D4 also lasts half a beat, and the
    // pattern takes 3 beats.
    double length = 1;
    for (std::string word; words >> word;) {
        std::string keys = word;
        float velocity = 1;
        const auto fail = [&](const std::string& why) { r.Fail("\"" + word + "\": " + why); };
        if (auto at = keys.find('@'); at != std::string::npos) {
            try {
                velocity = std::stof(keys.substr(at + 1));
            } catch (const std::exception&) {
                fail("the velocity after @ is not a number");
            }
            if (!(velocity >= 0 && velocity <= 1)) fail("the velocity lies outside [0, 1]");
            keys.resize(at);
        }
        if (auto colon = keys.find(':'); colon != std::string::npos) {
            try {
                length = std::stod(keys.substr(colon + 1));
            } catch (const std::exception&) {
                fail("the beats after : are not a number");
            }
            if (!(length > 0 && length <= 64)) fail("the beats lie outside (0, 64]");
            keys.resize(colon);
        }
        // A rest adds no note but still moves the beat on, and a length given on it carries over
        // like any other.
        if (keys != "-") {
            std::istringstream chord(keys);
            for (std::string one; std::getline(chord, one, '+');) {
                // The notes of a chord share the beat, length and velocity; the beat moves on once
                // for the whole word.
                Score::Note note{beat, length, 60, velocity, instrument};
                if (!ParseKey(one, note.key))
                    fail("\"" + one + "\" is not a note (C4, F#3, Bb2, x)");
                notes.push_back(note);
            }
        }
        beat += length;
    }
    return beat;
}

// A note's level: a straight rise over the attack, then a fall towards the sustain, then after
// the hold the release; each fall a factor a sample, so no sample needs an exponential.
class Envelope {
public:
    // The hold `on` is in seconds. The attack is at least one frame so that Next can divide by it.
    // A decay or release time is what the fall needs to reach 1/e, about 37%, of where it began.
    Envelope(const Score::Instrument& in, double on, int rate)
        : sustain_(in.sustain),
          attackFrames_(std::max(1.0, double(in.attack) * rate)),
          onFrames_(on * rate),
          decay_(std::exp(-1 / (double(in.decay) * rate))),
          release_(std::exp(-1 / (double(in.release) * rate))) {}
    double Next() {
        const double frame = double(frame_++);
        if (frame < onFrames_) {
            // Each level is kept in held_, so the release starts from wherever the note had got
            // to. A note held for only half its attack is released from 0.5, without a jump.
            if (frame < attackFrames_) return held_ = frame / attackFrames_;
            falling_ *= decay_;
            return held_ = sustain_ + (1 - sustain_) * falling_;
        }
        released_ *= release_;
        return held_ * released_;
    }

private:
    double sustain_, attackFrames_, onFrames_, decay_, release_;
    std::size_t frame_ = 0;
    double held_ = 0, falling_ = 1, released_ = 1;
};

// How long a note sounds: its hold, then its release until it is 40 dB down (a note that dies
// away on its own ends when it has); its last 5 ms then fall to nothing.
double Sounding(const Score::Instrument& in, double on) {
    // The release falls by e^-4.6, about 0.01 or -40 dB, in 4.6 times its time. With no sustain
    // the decay alone can finish sooner: held 2 s with attack 0.01, decay 0.2 and release 0.1, a
    // note ends at 0.93 s instead of 2.46 s.
    double end = on + 4.6 * in.release;
    if (in.sustain == 0) end = std::min(end, in.attack + 4.6 * in.decay);
    return end;
}

// A two-pole band-pass with a gain of 1 at its centre; a higher q makes the band narrower. It
// keeps its past inputs and outputs, so each note needs its own, fed one sample after another.
struct BandPass {
    double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double centre, double q, int rate) {
        // The centre is held below half the rate, where the filter's formula stops making sense:
        // at a rate of 8000 a centre of 20000 becomes 3600. q must be above 0.
        const double w = kTau * std::min(centre, 0.45 * rate) / rate, alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
}  // namespace

// Throws a ContentError at the first fault. The order matters: the instruments must have their
// indices before the tracks look them up by name, and the limits at the end need all the notes.
Score Score::Parse(const nlohmann::json& file, const std::string& path) {
    Reader r{path, ""};
    if (!file.is_object()) r.Fail("a score is an object with a \"score\" field");
    const nlohmann::json& json = r.Object(file, "score");
    r.OnlyKeys(json, {"rate", "tempo", "beats", "gain", "instruments", "patterns", "tracks"}, "");
    Score score;
    score.rate = int(r.Number(json, "rate", score.rate, 8000, 96000));
    score.tempo = r.Number(json, "tempo", score.tempo, 20, 400);
    score.beats = r.Number(json, "beats", score.beats, 1, 4096);
    score.gain = float(r.Number(json, "gain", score.gain, 0, 4));

    std::map<std::string, std::size_t> instruments;
    for (const auto& [name, value] : r.Object(json, "instruments").items()) {
        r.field = "instruments." + name;
        if (!value.is_object()) r.Fail("must be an object");
        // The index is taken before the push, so it is the place the instrument is about to get.
        // Notes keep this index, and Render uses it unchecked.
        instruments[name] = score.instruments.size();
        score.instruments.push_back(ParseInstrument(r, value, name));
    }
    const nlohmann::json& patterns = r.Object(json, "patterns");
    r.field = "tracks";
    if (!json.contains("tracks") || !json["tracks"].is_array()) r.Fail("must be a list");
    for (std::size_t t = 0; t < json["tracks"].size(); ++t) {
        const nlohmann::json& track = json["tracks"][t];
        const std::string where = "tracks[" + std::to_string(t) + "]";
        r.field = where;
        if (!track.is_object() || !track.contains("instrument") ||
            !track["instrument"].is_string() || !track.contains("play") ||
            !track["play"].is_array())
            r.Fail("must name an instrument and list the patterns it plays");
        r.OnlyKeys(track, {"instrument", "play"}, where);
        const std::string name = track["instrument"];
        r.field = where + ".instrument";
        if (!instruments.count(name)) r.Fail("\"" + name + "\" is not one of the instruments");
        // Every track starts at beat 0, so tracks sound together, while the patterns within one
        // follow each other.
        double beat = 0;
        for (const auto& played : track["play"]) {
            r.field = where + ".play";
            if (!played.is_string() || !patterns.contains(played.get<std::string>()))
                r.Fail("names a pattern that is not there");
            const std::string pattern = played;
            r.field = "patterns." + pattern;
            if (!patterns[pattern].is_string()) r.Fail("must be a text of notes");
            beat = ParsePattern(r, patterns[pattern], instruments[name], beat, score.notes);
        }
        r.field = where;
        // The small allowance is for rounding: lengths such as thirds of a beat, added up, may
        // come out a hair above a whole number.
        if (beat > score.beats + 1e-9)
            r.Fail("plays " + std::to_string(beat) + " beats, more than the score's " +
                   std::to_string(score.beats));
    }
    // What the synthesiser is asked for stays within what a phone makes in a moment at load.
    r.field = "beats";
    if (score.beats * 60 / score.tempo > kMostSeconds)
        r.Fail("lasts more than " + std::to_string(int(kMostSeconds)) + " seconds");
    // Adds up how long each note sounds, releases included, because that is what rendering costs.
    // A score of 16 beats at tempo 120 lasts 8 s and may hold 32 * 8 = 256 note seconds.
    double noteSeconds = 0;
    for (const Note& note : score.notes)
        noteSeconds += Sounding(score.instruments[note.instrument], note.beats * 60 / score.tempo);
    r.field = "tracks";
    if (noteSeconds > kMostVoices * score.beats * 60 / score.tempo)
        r.Fail("sounds more than " + std::to_string(int(kMostVoices)) +
               " notes at once on the average");
    return score;
}

// 16 beats at tempo 120 and a rate of 44100 are 8 s, or 352800 frames. Release tails add nothing
// to this, as Render wraps them.
std::size_t Score::Frames() const { return std::size_t(std::llround(beats * 60 / tempo * rate)); }

std::vector<float> Score::Render() const {
    static const WaveTable sine({1});
    // The wave of each instrument, with the partials its notes can carry below half the rate.
    std::map<std::pair<std::size_t, std::size_t>, WaveTable> waves;
    const std::size_t frames = Frames();
    std::vector<float> out(frames, 0.0f);
    // Besides saving work, this keeps the modulo by frames below from dividing by zero.
    if (frames == 0) return out;
    const double secondsPerBeat = 60 / tempo, nyquist = rate / 2.0;
    // Starts from the same value in each rendering, so a score gives the same samples every time;
    // it runs on from note to note, so repeated hits differ.
    std::uint32_t noiseState = 1;
    for (const Note& note : notes) {
        const Instrument& in = instruments[note.instrument];
        const double on = note.beats * secondsPerBeat;
        const auto length = std::size_t(Sounding(in, on) * rate);
        const auto first = std::size_t(std::llround(note.beat * secondsPerBeat * rate));
        const double hz = 440 * std::pow(2.0, (note.key - 69) / 12.0);
        // Partials above half the rate would fold back as noise: left out.
        std::size_t partials = 0;
        // Counted at the highest pitch of the drop, its start. For 440 Hz with a pitchDrop of 1 at
        // 44100, partials of 880 Hz fit 25 times below 22050. If none fits, the table is all zeros
        // and the note is silent.
        while (partials < in.harmonics.size() &&
               hz * (1 + in.pitchDrop) * double(partials + 1) < nyquist)
            ++partials;
        // Building a table takes a sine per point and partial, so notes with the same instrument
        // and partial count share one. References into a std::map stay valid as others are added.
        const WaveTable& wave =
            waves
                .try_emplace({note.instrument, partials},
                             std::vector<float>(in.harmonics.begin(),
                                                in.harmonics.begin() + std::ptrdiff_t(partials)))
                .first->second;
        // The last 5 ms fall to nothing, so a note never ends on a step.
        const double tail = 0.005 * rate;
        Envelope envelope(in, on, rate);
        const double dropFall = std::exp(-1 / (double(in.pitchDropTime) * rate));
        const double fmFall = std::exp(-1 / (double(in.fmDecay) * rate));
        // A shake of a few cents: 2^x is 1 + x ln 2 closely enough at that size.
        const double shake = in.vibratoDepth / 12 * std::numbers::ln2;
        double phase = 0, modulator = 0, vibrato = 0, drop = in.pitchDrop, index = in.fmIndex;
        // Built for tones too, which never run it; the substitute values matter only there, above
        // all a q above 0, by which the filter divides.
        BandPass band(in.noiseCentre > 0 ? in.noiseCentre : 1000, std::max(in.noiseQ, 0.1f), rate);
        for (std::size_t i = 0; i < length; ++i) {
            double level = envelope.Next() * note.velocity * in.gain;
            // The last frame has length - i = 1, so at 44100 it keeps 1 / 220.5 of its level.
            if (double(length - i) < tail) level *= double(length - i) / tail;
            double v = 0;
            if (in.noiseCentre > 0) {
                // The multiplication wraps at 32 bits by design. The upper 24 bits, divided by
                // 2^23 and less 1, give noise in [-1, 1).
                noiseState = noiseState * 1664525u + 1013904223u;
                v = band(double(noiseState >> 8) / double(1u << 23) - 1.0);
            } else {
                // The pitch starts at (1 + pitchDrop) times the note's and slides down to it: a
                // pitchDrop of 1 begins an octave above.
                double f = hz * (1 + drop);
                drop *= dropFall;
                if (shake > 0) {
                    vibrato += kTau * in.vibratoHz / rate;
                    // The vibrato fades in over the first 0.3 s, so a note begins on its true
                    // pitch.
                    f *= 1 + shake * sine(vibrato) * std::min(1.0, double(i) / (0.3 * rate));
                }
                phase += kTau * f / rate;
                if (phase > kTau) phase -= kTau;
                double theta = phase;
                if (in.fmIndex > 0) {
                    // The modulator follows the current pitch, so drop and vibrato keep the ratio
                    // and with it the timbre. Its index dies away, which makes a note start bright
                    // and grow plainer. It can push theta below 0, which the table allows.
                    modulator += kTau * f * in.fmRatio / rate;
                    if (modulator > kTau) modulator -= kTau;
                    theta += index * sine(modulator);
                    index *= fmFall;
                }
                v = wave(theta);
            }
            // The modulo carries what sounds past the end back to the start, where a looped score
            // needs it. Notes are added, so chords and tracks mix here.
            out[(first + i) % frames] += float(v * level);
        }
    }
    for (float& v : out) v *= gain;
    return out;
}

}  // namespace platform
