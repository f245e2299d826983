// Writes the mixer's output to a WAV file as it comes: 16-bit PCM, the mixer's rate and channels.
// The header's sizes are put right on Close (or destruction), so a file cut short by a crash is
// still read up to where it got by most tools.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace platform {

class WavWriter {
public:
    // Check Ok(): the file may not open.
    explicit WavWriter(const std::string& path);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(const std::int16_t* samples, std::size_t frames);
    // Puts the sizes in the header and closes the file; false if anything failed to be written.
    bool Close();
    bool Ok() const { return ok_; }
    std::size_t Frames() const { return frames_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::ofstream out_;
    std::size_t frames_ = 0;
    bool ok_ = false;
    bool closed_ = false;
};

}  // namespace platform
