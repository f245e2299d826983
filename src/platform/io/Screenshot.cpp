#include "platform/io/Screenshot.h"

#include <vector>

#include "platform/io/DataDir.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

namespace platform {
namespace {
Screenshot::Writer& CurrentWriter() {
    static Screenshot::Writer writer;
    return writer;
}
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}
}  // namespace

void Screenshot::Capture(const std::string& fileName) {
    if (!CurrentWriter()) {
        Log::Warn("No renderer in this build: " + fileName + " is not written");
        return;
    }
    Pending().push_back(fileName);
}

void Screenshot::SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }
bool Screenshot::HasPending() { return !Pending().empty(); }

void Screenshot::WritePending() {
    auto pending = std::move(Pending());
    Pending().clear();
    for (const auto& name : pending) {
        std::string path = DataDir::Path() + "/" + name;
        if (CurrentWriter()(path))
            Trace::Emit("screenshot", {{"file", name}});
        else
            Log::Error("Cannot write the screenshot " + path);
    }
}

}  // namespace platform
