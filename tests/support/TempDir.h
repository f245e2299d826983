// A fresh directory under the system's temporary directory, removed afterwards.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Ties a directory's life to that of an object: the constructor makes it, the other methods
// resolve names against path_, and the destructor deletes it with all that was put inside. It
// cannot be copied, since the first copy destroyed would delete the directory under the other.
class TempDir {
public:
    TempDir() {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // objects within one process apart.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("speedgame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a run that was killed may have left a directory of this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload taking an error code reports failure without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // The names in the directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened reads as an empty vector, just as an empty file does.
    std::vector<std::uint8_t> Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};
