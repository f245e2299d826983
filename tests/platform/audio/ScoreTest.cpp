// A score plays its notes at their pitch and time, loops without a seam (what rings at the end
// goes on over the beginning), never steps where a note starts or ends, loads as a clip, and a
// wrong score is refused with the field named.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "SoundMeter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Score.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "support/TempDir.h"

using namespace platform;

namespace {
// A score of one sine instrument at one beat a second.
Score Of(const std::string& notes, double beats, const std::string& instrument = "{}") {
    // Tempo 60 makes a beat one second, or 22050 frames, so the tests can turn beats straight into
    // sample indices. The notes and the instrument are pasted in as raw text: the notes must hold
    // no quote or backslash, and the instrument must itself be a JSON object.
    return Score::Parse(
        nlohmann::json::parse(R"({"score": {"rate": 22050, "tempo": 60, "beats": )" +
                              std::to_string(beats) + R"(, "instruments": {"sine": )" + instrument +
                              R"(}, "patterns": {"p": ")" + notes +
                              R"("}, "tracks": [{"instrument": "sine", "play": ["p"]}]}})"),
        "test.json");
}

sound_meter::Wav Wav(const std::vector<float>& samples) { return {22050, 1, samples}; }

// A sine rises through zero once a period, so the count divided by the window's length is its
// pitch. Starting one frame after `from` keeps s[i - 1] in range even from 0; `to` must not lie
// past the end of the samples.
int RisingCrossings(const std::vector<float>& s, double from, double to) {
    int n = 0;
    for (auto i = std::size_t(from * 22050) + 1; i < std::size_t(to * 22050); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}
}  // namespace

TEST(Score, NotesSoundAtTheirPitchAndTime) {
    // One beat of A4, one of rest, then a chord of two beats: A4 fills frames 0 to 22050 and the
    // chord starts at 44100.
    const Score score = Of("A4:1 - E5+A5:2@0.5", 4, R"({"sustain": 1, "release": 0.02})");
    EXPECT_EQ(score.Frames(), 4u * 22050);
    const std::vector<float> s = score.Render();
    ASSERT_EQ(s.size(), score.Frames());
    // 0.8 s of 440 Hz is 352 crossings. The window keeps 0.1 s away from both ends of the note,
    // where its level changes.
    EXPECT_NEAR(RisingCrossings(s, 0.1, 0.9), 0.8 * 440, 2) << "A4 for the first beat";
    // Frame 26000 is 0.18 s after A4 ends, well past its release of 0.02 s, and frame 44000 is
    // just before the chord.
    EXPECT_LT(sound_meter::TruePeak(Wav(std::vector(s.begin() + 26000, s.begin() + 44000))), -40)
        << "the rest is silent";
    EXPECT_GT(sound_meter::IntegratedLoudness(Wav(std::vector(s.begin() + 50000, s.end()))), -20)
        << "the chord sounds";
}

TEST(Score, WhatRingsAtTheEndGoesOnOverTheBeginningAndNothingSteps) {
    // A long release: the last note is still heard when the loop starts again.
    const Score score = Of("- C2:1", 2, R"({"sustain": 1, "release": 0.3})");
    const std::vector<float> s = score.Render();
    // The first beat is a rest, so whatever sounds here is the release of the C2 that ended with
    // the score. A period of C2 is about 337 frames, so three samples 100 frames apart cannot all
    // fall on zero crossings.
    EXPECT_GT(std::abs(s[200]) + std::abs(s[300]) + std::abs(s[400]), 0.1) << "the tail wraps over";
    // Two passes end to end put the loop's seam in the middle, at frame 44100, where the step
    // meter runs across it.
    const sound_meter::Wav twice = Wav([&] {
        std::vector<float> t = s;
        t.insert(t.end(), s.begin(), s.end());
        return t;
    }());
    // C2's own steps are under 0.02 at full scale: a note that started or stopped abruptly, or a
    // seam at the loop, would step far more.
    EXPECT_LT(sound_meter::LargestStep(twice, 0, twice.Frames()), 0.03);
}

TEST(Score, AScoreFileLoadsAsAClipThatIsSynthesisedWhenFirstHeard) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "sounds");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store reads it. The score gives no rate, so the 22050 expected below is the
    // default.
    std::ofstream(dir.Path() / "sounds" / "tune.json")
        << R"({"score": {"tempo": 120, "beats": 8, "instruments": {"i": {}},
               "patterns": {"p": "C4 E4 G4"}, "tracks": [{"instrument": "i", "play": ["p", "p"]}]}})";
    AssetStore store(dir.Path().string());
    auto clip = store.Get<AudioClip>("sounds/tune");
    EXPECT_EQ(clip->Rate(), 22050);
    // 8 beats at 120 a minute last 4 seconds.
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f);
    EXPECT_GT(sound_meter::IntegratedLoudness(Wav(clip->Samples())), -30);
}

TEST(Score, AWrongScoreIsRefusedWithTheFieldNamed) {
    // `field` must match exactly, while `message` need only occur somewhere in the error's text.
    // In "hours long", 4000 beats at 20 a minute are 12000 seconds, far over the 600 allowed.
    struct Case {
        const char* what;
        const char* score;
        const char* field;
        const char* message;
    } cases[] = {
        {"not a score", R"({"tempo": 120})", "score", "must be an object"},
        {"unknown field",
         R"({"score": {"tempi": 1, "instruments": {}, "patterns": {}, "tracks": []}})", "tempi",
         "is not a field"},
        {"tempo out of range",
         R"({"score": {"tempo": 0, "instruments": {}, "patterns": {}, "tracks": []}})", "tempo",
         "must lie in [20, 400]"},
        {"unknown instrument",
         R"({"score": {"instruments": {}, "patterns": {"p": "C4"}, "tracks": [{"instrument": "x", "play": ["p"]}]}})",
         "tracks[0].instrument", "is not one of the instruments"},
        {"unknown pattern",
         R"({"score": {"instruments": {"i": {}}, "patterns": {}, "tracks": [{"instrument": "i", "play": ["p"]}]}})",
         "tracks[0].play", "names a pattern"},
        {"bad note",
         R"({"score": {"instruments": {"i": {}}, "patterns": {"p": "C4 H2"}, "tracks": [{"instrument": "i", "play": ["p"]}]}})",
         "patterns.p", "\"H2\" is not a note"},
        {"bad beats",
         R"({"score": {"instruments": {"i": {}}, "patterns": {"p": "C4:0"}, "tracks": [{"instrument": "i", "play": ["p"]}]}})",
         "patterns.p", "the beats lie outside"},
        {"too long",
         R"({"score": {"beats": 2, "instruments": {"i": {}}, "patterns": {"p": "C4:3"}, "tracks": [{"instrument": "i", "play": ["p"]}]}})",
         "tracks[0]", "more than the score's"},
        {"hours long",
         R"({"score": {"tempo": 20, "beats": 4000, "instruments": {}, "patterns": {}, "tracks": []}})",
         "beats", "lasts more than 600 seconds"},
        {"a wall of notes",
         R"({"score": {"beats": 4, "instruments": {"i": {"sustain": 1, "release": 10}},
             "patterns": {"p": "C4+D4+E4+F4+G4+A4+B4+C5:4"},
             "tracks": [{"instrument": "i", "play": ["p"]}, {"instrument": "i", "play": ["p"]}]}})",
         "tracks", "more than 32 notes at once"},
        {"bad instrument field",
         R"({"score": {"instruments": {"i": {"fm": [1, 2]}}, "patterns": {}, "tracks": []}})", "fm",
         "must be a list of 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Each case must be well-formed JSON: a syntax error would throw the JSON library's
            // own exception, which the handler below does not catch, and the remaining cases would
            // not run.
            Score::Parse(nlohmann::json::parse(c.score), "music.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "music.json");
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
    }
}
