#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "platform/io/Trace.h"

using platform::Trace;

namespace {
// Attaches a stream for the test's length.
struct AttachedTrace {
    std::ostringstream out;
    AttachedTrace() { Trace::Attach(&out); }
    ~AttachedTrace() { Trace::Attach(nullptr); }
};
}  // namespace

// JSON has no infinity or NaN; written as they are, they would read back as null.
TEST(Trace, NumbersThatAreNotFiniteAreWrittenAsNamedStrings) {
    AttachedTrace trace;
    Trace::SetClock(0.5, 30);
    const double inf = std::numeric_limits<double>::infinity();
    Trace::Emit("speed", {{"agent", "Walker"},
                          {"speed", inf},
                          {"limits", {-inf, std::numeric_limits<double>::quiet_NaN(), 2.5}}});
    EXPECT_EQ(trace.out.str(), R"({"t":0.5,"frame":30,"ev":"speed","agent":"Walker","speed":"inf",)"
                               R"("limits":["-inf","nan",2.5]})"
                               "\n");
}

TEST(Trace, AStreamThatFailsStopsTheTraceAndSaysWhy) {
    AttachedTrace trace;
    Trace::SetClock(0, 1);
    Trace::Emit("start");
    EXPECT_TRUE(Trace::WriteError().empty());
    trace.out.setstate(std::ios::badbit);
    Trace::Emit("phase");
    EXPECT_FALSE(Trace::WriteError().empty());
    trace.out.clear();
    Trace::Emit("end");  // nothing more is written once a line was lost
    EXPECT_EQ(trace.out.str(), "{\"t\":0.0,\"frame\":1,\"ev\":\"start\"}\n");
}
