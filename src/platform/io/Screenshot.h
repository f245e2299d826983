// Screenshots by file name, written into the data directory. The game asks for one; the
// renderer, when there is one, writes the picture of the frame at the end of that frame.
#pragma once
#include <functional>
#include <string>

namespace platform {

class Screenshot {
public:
    // Writes the file at `path`; false, with the cause in `error`, when it cannot.
    using Writer = std::function<bool(const std::string& path, std::string& error)>;

    // Asks for a picture of the current frame under the bare file name; `onWritten` runs once
    // the file is there, and never when it cannot be written.
    static void Capture(const std::string& fileName, std::function<void()> onWritten = {});
    // The renderer installs the writer that turns a pending capture into a file.
    static void SetWriter(Writer writer);
    // Called by the renderer after drawing: writes every pending capture.
    static void WritePending();
    static bool HasPending();
};

}  // namespace platform
