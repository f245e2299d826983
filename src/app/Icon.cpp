/*
 * Draws the icon from the ui/icon prefab and can write it as a PNG. DrawIcon builds the prefab in
 * a world of its own, renders it into an offscreen target and returns the pixels, four bytes each,
 * top row first. It needs registered component types and a current GL context, which WriteIconFile
 * provides through a hidden window before calling it.
 */
#include "app/Icon.h"

#include <algorithm>
#include <memory>

#include "app/ComponentTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/Prefab.h"
#include "platform/core/RunContext.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/PngFile.h"
#include "platform/render/GL.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIRenderer.h"

// An empty result means failure: the target could not be bound, or the content was bad, which is
// also logged.
std::vector<std::uint8_t> DrawIcon(const std::vector<std::string>& contentDirs, int size) {
    std::string dirs;
    // Joined with colons into the one string the store takes: "a" and "b" give "a:b".
    for (const std::string& dir : contentDirs) dirs += (dirs.empty() ? "" : ":") + dir;
    try {
        // A run context and world of the icon's own: the game's screen size and objects stay.
        platform::RunContext context;
        // Declared after the context, so the world is destroyed while its context still exists.
        platform::World world;
        world.MakeActive();
        platform::Screen::SetSize(size, size);
        platform::AssetStore store(dirs);
        store.Get<platform::Prefab>("ui/icon")->Instantiate(world);
        platform::RenderTarget target;
        if (!target.Bind(size, size)) return {};
        platform::gl::ClearColor(0, 0, 0, 0);
        platform::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform::UIRenderer(platform::Font::Find(store.ContentDirs())).Draw(world, size, size);
        std::vector<std::uint8_t> pixels = target.ReadPixels();
        // GL's rows run bottom to top.
        const long row = long(size) * 4;
        // Swaps rows from both ends inwards. For size 4 a row is 16 bytes: offsets 0 and 48 are
        // swapped, then 16 and 32, then the loop stops. With an odd size the middle row stays.
        for (long top = 0, bottom = (size - 1) * row; top < bottom; top += row, bottom -= row)
            std::swap_ranges(pixels.begin() + top, pixels.begin() + top + row,
                             pixels.begin() + bottom);
        return pixels;
    } catch (const platform::ContentError& e) {
        platform::Log::Error(std::string("The icon cannot be drawn: ") + e.what());
        return {};
    }
}

// Returns 0 when written, 1 without a window, 3 when nothing could be drawn and 2 when the file
// cannot be written.
int WriteIconFile(const std::vector<std::string>& contentDirs, int size, const std::string& path) {
    RegisterComponentTypes();
    platform::Window::Config config;
    config.width = config.height = size;
    config.visible = false;
    // Held until the function returns, because DrawIcon's GL calls need its context.
    const std::unique_ptr<platform::Window> window = platform::Window::Open(config);
    if (!window) return 1;
    const std::vector<std::uint8_t> pixels = DrawIcon(contentDirs, size);
    if (pixels.empty()) return 3;
    std::string error;
    if (platform::PngFile::Write(path, pixels, size, size, false, error)) return 0;
    platform::Log::Error("Cannot write the icon " + path + ": " + error);
    return 2;
}
