/*
 * Turns the bytes of a WAV file into float samples and back. ReadWav loads the whole file, walks
 * its chunks to find the format and the sample data, and checks both before Decode converts the
 * samples one by one. WriteWav goes the other way with a fixed 44-byte header. Reading reports
 * failure by throwing, writing by its return value.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sound_meter {
namespace {
std::uint32_t U32(const unsigned char* p) {
    // The cast keeps the top byte's shift out of the sign bit of int.
    return p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

float Decode(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1 and 128 gives 0.
            return (float(p[0]) - 128) / 128;
        case 16:
            return float(std::int16_t(U16(p))) / 32768;
        case 24:
            // The three bytes go to the top of the word, so that the sample's sign bit becomes the
            // word's: bytes 00 00 80 make 0x80000000, which is -1.
            return float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                      std::uint32_t(p[2]) << 24)) /
                   2147483648.0f;
        default:
            return float(std::int32_t(U32(p))) / 2147483648.0f;
    }
}
}  // namespace

Wav Wav::Slice(double beginSeconds, double endSeconds) const {
    const auto clampFrame = [&](double s) {
        return std::size_t(std::llround(std::clamp(s * rate, 0.0, double(Frames()))));
    };
    // An end before the beginning gives an empty slice.
    const std::size_t begin = clampFrame(beginSeconds),
                      end = std::max(begin, clampFrame(endSeconds));
    Wav out{rate, channels, {}};
    out.samples.assign(samples.begin() + std::ptrdiff_t(begin * std::size_t(channels)),
                       samples.begin() + std::ptrdiff_t(end * std::size_t(channels)));
    return out;
}

Wav ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be opened");
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto fail = [&](const std::string& why) { return std::runtime_error(path + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a WAV file");
    int format = 0, bits = 0;
    Wav wav;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = U32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        // A chunk may claim more bytes than the file holds; only those present are used.
        const std::size_t available = std::min(size, bytes.size() - body);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format = U16(&bytes[body]);
            wav.channels = U16(&bytes[body + 2]);
            wav.rate = int(U32(&bytes[body + 4]));
            bits = U16(&bytes[body + 14]);
            // The extensible format keeps the real format code in the first two bytes of its
            // subformat field.
            if (format == 0xfffe && available >= 26) format = U16(&bytes[body + 24]);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = &bytes[body];
            dataSize = available;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        throw fail("only PCM and 32-bit float samples are read");
    if (wav.channels < 1 || wav.rate < 1) throw fail("has no channels or no rate");
    if (!data) throw fail("has no data chunk");
    const std::size_t step = std::size_t(bits / 8);
    // Only whole frames are kept: 11 bytes of 16-bit stereo hold 5 samples, so 2 frames, 4
    // samples.
    wav.samples.resize(dataSize / step / std::size_t(wav.channels) * std::size_t(wav.channels));
    for (std::size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = Decode(data + i * step, bits, isFloat);
    return wav;
}

bool WriteWav(const std::string& path, const Wav& wav) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = std::uint32_t(wav.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(std::uint16_t(wav.channels));
    u32(std::uint32_t(wav.rate));
    u32(std::uint32_t(wav.rate * wav.channels * 2));
    u16(std::uint16_t(wav.channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Uses the scale Decode divides by, so 16-bit samples survive a round trip; 1.0 would be 32768
    // and is clamped to 32767.
    for (float v : wav.samples)
        u16(std::uint16_t(
            std::int16_t(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)))));
    return bool(out);
}

}  // namespace sound_meter
