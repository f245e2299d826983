// A scratch directory for one benchmark program: made on first use, removed when it exits.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

inline const std::filesystem::path& BenchScratch(const std::string& program) {
    struct Dir {
        std::filesystem::path path;
        ~Dir() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Dir dir{[&] {
        auto path = std::filesystem::temp_directory_path() /
                    ("speedgame-bench-" + program + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }()};
    return dir.path;
}
