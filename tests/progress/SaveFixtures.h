// Save-file bytes for tests: the files the original serializer wrote, and helpers to build
// damaged or unusual variants of them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace savetest {

using Bytes = std::vector<std::uint8_t>;

inline std::string FixturePath(const std::string& fileName) {
    return SPEEDGAME_TEST_DIR "/fixtures/save/" + fileName;
}

inline Bytes Fixture(const std::string& name) {
    std::ifstream in(FixturePath(name + ".kvel"), std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "09 05 00 00 00" -> the bytes.
inline Bytes Hex(std::string_view text) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3)
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

inline Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::size_t Find(const Bytes& bytes, const Bytes& part, int occurrence = 0) {
    auto at = bytes.begin();
    for (int n = 0;; ++n) {
        at = std::search(at, bytes.end(), part.begin(), part.end());
        if (at == bytes.end()) {
            ADD_FAILURE() << "byte pattern not found";
            return 0;
        }
        if (n == occurrence) return static_cast<std::size_t>(at - bytes.begin());
        ++at;
    }
}

// Replaces the `occurrence`-th (from 0) appearance of `from`.
inline Bytes Replaced(Bytes bytes, const Bytes& from, const Bytes& to, int occurrence = 0) {
    const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(Find(bytes, from, occurrence));
    bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size())), to.begin(),
                 to.end());
    return bytes;
}

// new.kvel with its first list's _size set to `size` and its one array (shared by both lists,
// id 5) replaced by `array`, the records after the array's id.
inline Bytes NewWithArray(std::int32_t size, const Bytes& array) {
    Bytes bytes = Replaced(Fixture("new"), Hex("09 05 00 00 00 00 00 00 00"),
                           Hex("09 05 00 00 00") + Int32(size));
    bytes.resize(Find(bytes, Hex("11 05 00 00 00 00 00 00 00 0B")));
    return bytes + Hex("11 05 00 00 00") + array + Hex("0B");
}

}  // namespace savetest
