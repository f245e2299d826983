// The game's icon, drawn from its own interface art (content/ui/icon: the speed buttons' two
// colours under the aim) by the interface renderer: the window's icon, and the icon files of the
// page and of an install (speedgame --draw-icon FILE --size N).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// size x size RGBA pixels, rows top to bottom, transparent around the rounded square; empty
// (with a log line saying why) when it cannot be drawn. Needs a current GL context.
std::vector<std::uint8_t> DrawIcon(const std::vector<std::string>& contentDirs, int size);

// Draws the icon in a context of its own and writes it as a PNG file; the exit status: 0, 1
// when no GL context can be made, 2 when the file cannot be written, 3 when the icon cannot be
// drawn (bad content).
int WriteIconFile(const std::vector<std::string>& contentDirs, int size, const std::string& path);
