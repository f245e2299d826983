// The save file layer: the progress record in the file SavePath(). Loading always gives a
// record and saving reports a failure instead of stopping the game.
#pragma once
#include <string>

#include "progress/PlayerData.h"

class SaveSystem {
public:
    // The data directory followed by "/player.kvel".
    static std::string SavePath();

    // The saved record, or a new one when there is no file or it cannot be read (a record of a
    // level below 1 or of cash below 0 is damaged too). An unreadable file is first copied to
    // SavePath() + ".unreadable" (".unreadable.2", ".3", ... when that name is taken) so that the
    // next save cannot destroy it; a regular file that cannot be copied (a full disk) is not
    // replaced by any save until a copy is made. Never throws.
    static PlayerData LoadPlayer();

    // Replaces the file in one step, synced to the device. On failure logs an error, leaves the
    // previous file as it was and returns false. Emits the trace event "save" either way.
    static bool SavePlayer(const PlayerData& data);

    // Saves a new record; the record the game holds is not changed.
    static void ClearData();
};
