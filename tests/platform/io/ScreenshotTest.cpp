// A screenshot request is reported as taken only once its file has been written.
#include <gtest/gtest.h>

#include "platform/io/Screenshot.h"
#include "support/TestWorld.h"

using platform::Screenshot;

namespace {
// Installs a writer for one scope. Taking it out again matters to the test without a renderer,
// which counts on no writer being set.
struct WriterScope {
    explicit WriterScope(Screenshot::Writer writer) { Screenshot::SetWriter(std::move(writer)); }
    ~WriterScope() { Screenshot::SetWriter(nullptr); }
};
}  // namespace

TEST(Screenshot, TheWrittenCallbackRunsOnlyForAFileThatWasWritten) {
    for (bool writes : {true, false}) {
        SCOPED_TRACE(writes ? "written" : "refused");
        WriterScope scope([writes](const std::string&, std::string& error) {
            // The error text is set in both rounds, so the checks show that the returned bool
            // decides the outcome and not whether a message is present.
            error = "No space left on device";
            return writes;
        });
        LogCapture log;
        int written = 0;
        // Capture only queues the request; WritePending calls the writer, clears the request
        // either way and runs the callback on success.
        Screenshot::Capture("Capture01.png", [&] { ++written; });
        EXPECT_EQ(written, 0) << "nothing is written before the frame is drawn";
        EXPECT_TRUE(Screenshot::HasPending());
        Screenshot::WritePending();
        EXPECT_FALSE(Screenshot::HasPending());
        EXPECT_EQ(written, writes ? 1 : 0);
        EXPECT_EQ(log.Contains("Cannot write the screenshot"), !writes);
        EXPECT_EQ(log.Contains("Capture01.png: No space left on device"), !writes);
    }
}

TEST(Screenshot, WithoutARendererTheRequestIsRefusedAtOnce) {
    LogCapture log;
    int written = 0;
    Screenshot::Capture("Capture01.png", [&] { ++written; });
    // The request is dropped and not kept for a later writer, so its callback does not run.
    EXPECT_FALSE(Screenshot::HasPending());
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(log.Contains("Capture01.png is not written"));
}
