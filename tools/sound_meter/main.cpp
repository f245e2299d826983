// Measures WAV files as a listener hears them, one line a file.
//   sound_meter [--from S] [--to S] FILE.wav...   the whole file, or the stretch from S to S
//   sound_meter --momentary FILE.wav              momentary loudness every 0.1 s, one a line
#include <cstdio>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "SoundMeter.h"

using namespace sound_meter;

int main(int argc, char** argv) {
    // Slice clamps infinity to the last frame, so without --to the stretch runs to the end.
    double from = 0, to = std::numeric_limits<double>::infinity();
    bool momentary = false;
    std::vector<std::string> files;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // As the last argument, with no value after it, either option falls through to the
            // unknown-option branch and throws.
            if ((arg == "--from" || arg == "--to") && i + 1 < argc)
                (arg == "--from" ? from : to) = std::stod(argv[++i]);
            else if (arg == "--momentary")
                momentary = true;
            else if (arg.starts_with("--"))
                throw std::invalid_argument(arg);
            else
                files.push_back(arg);
        }
    } catch (const std::exception&) {
        // A bad number or option drops the files already collected, which leads to the usage text
        // below.
        files.clear();
    }
    if (files.empty()) {
        std::cerr << "usage: sound_meter [--from S] [--to S] [--momentary] FILE.wav...\n";
        return 2;
    }
    if (!momentary)
        std::printf("%-28s %7s %7s %7s %7s %7s %6s %6s\n", "file", "seconds", "LUFS", "phone",
                    "dBTP", "maxM", "<300", "1-4k");
    // The first file that fails ends the run with 1; lines printed for earlier files stand.
    for (const std::string& file : files) {
        Wav wav;
        try {
            wav = ReadWav(file).Slice(from, to);
        } catch (const std::exception& e) {
            std::cerr << "sound_meter: " << e.what() << "\n";
            return 1;
        }
        if (momentary) {
            const std::vector<double> m = MomentaryLoudness(wav);
            for (std::size_t i = 0; i < m.size(); ++i)
                std::printf("%.1f %.1f\n", double(i) * 0.1, m[i]);
            continue;
        }
        // Five digits and the percent sign fill the six columns of the header.
        std::printf("%-28s %7.2f %7.1f %7.1f %7.2f %7.1f %5.0f%% %5.0f%%\n", file.c_str(),
                    wav.Seconds(), IntegratedLoudness(wav), PhoneLoudness(wav), TruePeak(wav),
                    MaxMomentary(wav), 100 * ShareBelow(wav, 300),
                    100 * ShareBetween(wav, 1000, 4000));
    }
    return 0;
}
