// Where an object lies on the screen: the rectangle, in screen pixels (origin bottom left), that
// its bounds cover through a camera. A box partly behind the camera is cut at the near plane, so
// the part in front still counts; a box wholly behind it covers nothing.
#pragma once
#include <optional>
#include <vector>

#include "flow/SpeedAgent.h"
#include "platform/math/Mat4.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

class ScreenBounds {
public:
    // The box from `min` to `max` in the space that `toWorld` places in the world.
    static std::optional<platform::ScreenRect> OfBox(const platform::Camera& cam,
                                                     const platform::Mat4& toWorld,
                                                     const platform::Vec3& min,
                                                     const platform::Vec3& max);
    // Every mesh drawn under `root` (itself included): the figure a player sees.
    static std::optional<platform::ScreenRect> OfFigure(const platform::Camera& cam,
                                                        const platform::SceneObject& root);
    // The world box around every mesh drawn under `root`, or none when nothing is drawn.
    struct Box {
        platform::Vec3 min, max;
        platform::Vec3 Centre() const { return (min + max) * 0.5f; }
    };
    static std::optional<Box> WorldBoxOfFigure(const platform::SceneObject& root);
    // The world centre of every mesh drawn under `root`, in hierarchy order.
    static std::vector<platform::Vec3> PartCentresOfFigure(const platform::SceneObject& root);
    // The agent's enabled aim colliders (on its own object): what the aim can catch.
    static std::optional<platform::ScreenRect> OfAimVolume(const platform::Camera& cam,
                                                           const SpeedAgent& agent);

    // How far `p` lies outside `rect`, in pixels (0 inside).
    static float Distance(const platform::ScreenRect& rect, platform::Vec2 p);
    static float Height(const platform::ScreenRect& rect) { return rect.max.y - rect.min.y; }
    static platform::ScreenRect Union(const platform::ScreenRect& a, const platform::ScreenRect& b);
};
