// Save files of runs under test: written before a run, read back after it.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "progress/RecordStreamReader.h"
#include "progress/RecordStreamWriter.h"

inline void WriteSaveFile(const std::string& path, const PlayerData& record) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const auto bytes = WritePlayerData(record);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The record as the game would load it; nullopt when the file is missing or unreadable.
inline std::optional<PlayerData> ReadSaveFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return ReadPlayerData(bytes, nullptr);
}
