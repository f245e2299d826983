/*
 * Streams samples into a WAV file whose length is not known at the start. The constructor writes
 * the header with an empty data size, Write appends samples and counts frames, and Close goes back
 * to fill in the sizes from that count. ok_ holds the stream's state after each step; once false,
 * nothing more is written.
 */
#include "platform/audio/WavWriter.h"

#include "platform/audio/Mixer.h"

namespace platform {
namespace {
constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kFrameBytes = Mixer::kChannels * sizeof(std::int16_t);

// Low byte first whatever the host's order, as RIFF demands: 44 becomes 2C 00 00 00.
void PutU32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(bytes, 4);
}
void PutU16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {char(v), char(v >> 8)};
    out.write(bytes, 2);
}
}  // namespace

WavWriter::WavWriter(const std::string& path) : path_(path), out_(path, std::ios::binary) {
    out_.write("RIFF", 4);
    PutU32(out_, kHeaderBytes - 8);
    out_.write("WAVEfmt ", 8);
    PutU32(out_, 16);
    PutU16(out_, 1);  // PCM
    PutU16(out_, Mixer::kChannels);
    PutU32(out_, Mixer::kRate);
    PutU32(out_, Mixer::kRate * kFrameBytes);
    PutU16(out_, kFrameBytes);
    PutU16(out_, 16);
    out_.write("data", 4);
    PutU32(out_, 0);
    ok_ = bool(out_);
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::Write(const std::int16_t* samples, std::size_t frames) {
    if (!ok_ || closed_) return;
    for (std::size_t i = 0; i < frames * Mixer::kChannels; ++i)
        PutU16(out_, std::uint16_t(samples[i]));
    frames_ += frames;
    ok_ = bool(out_);
}

// The first call settles the result; later ones, the destructor's included, only repeat it.
bool WavWriter::Close() {
    if (closed_) return ok_;
    closed_ = true;
    if (!ok_) return false;
    const auto data = std::uint32_t(frames_ * kFrameBytes);
    // Offset 4 holds the RIFF size, which leaves out its own 8 bytes, and offset 40 the data size:
    // 100 frames of 4 bytes give 436 and 400.
    out_.seekp(4);
    PutU32(out_, kHeaderBytes - 8 + data);
    out_.seekp(40);
    PutU32(out_, data);
    out_.close();
    ok_ = !out_.fail();
    return ok_;
}

}  // namespace platform
