// The application's persistent data directory: the save file and screenshots live there.
#pragma once
#include <string>

namespace platform {

class DataDir {
public:
    // The directory in use, without a trailing separator. Defaults to UserDefault().
    static const std::string& Path();
    // Sets the directory and creates it when missing. Returns false (and logs) on failure.
    static bool Set(const std::string& path);
    // $XDG_DATA_HOME/speedgame, else $HOME/.local/share/speedgame, else ./speedgame-data.
    static std::string UserDefault();
};

}  // namespace platform
