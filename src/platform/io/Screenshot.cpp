/*
 * Queues picture requests until WritePending() hands each one's full path to the installed writer.
 * The writer and the queue share one RunContext entry. A writer has to be installed before
 * Capture(), which otherwise drops the request with a warning.
 */
#include "platform/io/Screenshot.h"

#include <vector>

#include "platform/core/RunContext.h"
#include "platform/io/DataDir.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

namespace platform {
namespace {
struct Request {
    std::string fileName;
    std::function<void()> onWritten;
};
struct Captures {
    Screenshot::Writer writer;
    std::vector<Request> pending;
};
Screenshot::Writer& CurrentWriter() { return RunContext::Get<Captures>().writer; }
std::vector<Request>& Pending() { return RunContext::Get<Captures>().pending; }
}  // namespace

void Screenshot::Capture(const std::string& fileName, std::function<void()> onWritten) {
    if (!CurrentWriter()) {
        Log::Warn("No renderer in this build: " + fileName + " is not written");
        return;
    }
    Pending().push_back({fileName, std::move(onWritten)});
}

// WritePending() calls the writer without testing it, so it must not be emptied while requests
// wait.
void Screenshot::SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }
bool Screenshot::HasPending() { return !Pending().empty(); }

void Screenshot::WritePending() {
    // The queue is emptied first: a Capture() made inside onWritten waits for the next
    // WritePending() instead of growing the list being looped over.
    auto pending = std::move(Pending());
    Pending().clear();
    for (const auto& request : pending) {
        std::string path = DataDir::Path() + "/" + request.fileName;
        std::string error;
        if (CurrentWriter()(path, error)) {
            Trace::Emit("screenshot", {{"file", request.fileName}});
            if (request.onWritten) request.onWritten();
        } else {
            Log::Error("Cannot write the screenshot " + path + ": " + error);
        }
    }
}

}  // namespace platform
