// Any bytes: the reader fails cleanly or gives a record, and a record it gives must survive
// being written and read again unchanged, and then write the same bytes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "progress/RecordStreamReader.h"
#include "progress/RecordStreamWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = ReadPlayerData(std::span(data, size), nullptr);
    if (!record) return 0;
    const auto bytes = WritePlayerData(*record);
    std::string error;
    const auto again = ReadPlayerData(bytes, &error);
    if (!again) {
        std::fprintf(stderr, "a written record does not read back: %s\n", error.c_str());
        std::abort();
    }
    if (!(*again == *record)) {
        std::fprintf(stderr, "a written record reads back different\n");
        std::abort();
    }
    if (WritePlayerData(*again) != bytes) {
        std::fprintf(stderr, "a record read back writes different bytes\n");
        std::abort();
    }
    return 0;
}
