// The cost of saving and loading the progress record: the bytes alone, and through the file
// (without the device sync, whose cost belongs to the disk; one synced case shows it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "BenchScratch.h"
#include "platform/io/Files.h"
#include "progress/RecordStreamReader.h"
#include "progress/RecordStreamWriter.h"

using platform::Files;

namespace {

const std::filesystem::path& Scratch() { return BenchScratch("save"); }

PlayerData FromFixture(const char* name) {
    std::ifstream in(std::string(SPEEDGAME_TEST_DIR "/fixtures/save/") + name + ".kvel",
                     std::ios::binary);
    // The file is read whole; one that cannot be opened gives an empty list, which is left to the
    // parser to judge.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::string error;
    auto data = ReadPlayerData(bytes, &error);
    // The parentheses join ": " to the string first, since two plain char pointers cannot be
    // added.
    if (!data) throw std::runtime_error(name + (": " + error));
    return *data;
}

// Both records are built in the first call, whichever is asked for, so the new cases need the
// fixture too.
const PlayerData& Record(bool lists) {
    static const PlayerData fresh;
    static const PlayerData filled = FromFixture("lists");
    return lists ? filled : fresh;
}

void WriteBytes(benchmark::State& state, bool lists) {
    for (auto _ : state) benchmark::DoNotOptimize(WritePlayerData(Record(lists)));
}

void ParseBytes(benchmark::State& state, bool lists) {
    // Made once outside the loop, so that only the parsing is timed.
    const auto bytes = WritePlayerData(Record(lists));
    for (auto _ : state) benchmark::DoNotOptimize(ReadPlayerData(bytes, nullptr));
}

void WriteFile(benchmark::State& state, bool lists, bool sync) {
    const std::string path = (Scratch() / "write.kvel").string();
    std::string error;
    for (auto _ : state) {
        // The record is turned into bytes in each pass, so this time includes the cost that
        // WriteBytes measures alone.
        if (!Files::WriteAtomic(path, WritePlayerData(Record(lists)), sync, &error))
            state.SkipWithError(error.c_str());
    }
}

void ReadFile(benchmark::State& state, bool lists) {
    const std::string path = (Scratch() / "read.kvel").string();
    std::string error;
    Files::WriteAtomic(path, WritePlayerData(Record(lists)), false, &error);
    for (auto _ : state) {
        const auto bytes = Files::ReadAll(path, &error);
        // The bytes are checked first, so a failed read never reaches the parser.
        if (!bytes || !ReadPlayerData(*bytes, &error)) state.SkipWithError(error.c_str());
    }
}

// Here new is only text for the case's name, WriteBytes/new, so its being a keyword does not
// matter.
BENCHMARK_CAPTURE(WriteBytes, new, false);
BENCHMARK_CAPTURE(WriteBytes, lists, true);
BENCHMARK_CAPTURE(ParseBytes, new, false);
BENCHMARK_CAPTURE(ParseBytes, lists, true);
BENCHMARK_CAPTURE(WriteFile, new, false, false);
BENCHMARK_CAPTURE(WriteFile, lists, true, false);
BENCHMARK_CAPTURE(ReadFile, new, false);
BENCHMARK_CAPTURE(ReadFile, lists, true);
// The fixed 200 passes limit how long the run waits on the disk, in place of a count chosen by the
// library.
BENCHMARK_CAPTURE(WriteFile, new_synced, false, true)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
