// The sun's shadows: a depth picture of the scene as the directional light sees it, fitted each
// frame round the part of the camera's view nearer than a distance the level sets. The toon
// shader compares a surface's depth from the light against it in a few filtered taps, so that
// shadow edges come out soft. The fit is a square round the view's slice, of a size that turning
// the camera does not change, moved in whole texels: shadow edges stay still as the view moves.
#pragma once
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class Camera;

class ShadowMap {
public:
    static constexpr int kSize = 1024;  // texels a side

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Valid() const { return framebuffer_ != 0; }
    // Fits the map round what `camera` sees up to `distance` ahead, for a light shining along
    // the forward axis of `lightRotation`. Casters up to `reach` towards the light count too.
    void Fit(const Camera& camera, const Quat& lightRotation, float distance, float reach = 60);
    // Whether a sphere may cast a shadow into the fitted part.
    bool Covers(const Vec3& centre, float radius) const;
    // World to the map's clip space (to draw into it), and to its texture coordinates and depth
    // (to look it up).
    const Mat4& ViewProj() const { return viewProj_; }
    const Mat4& Lookup() const { return lookup_; }
    // How many texels a unit covers, and how far the fit reaches ahead of the camera.
    float PixelsPerUnit() const { return float(kSize) / (2 * radius_); }
    float Distance() const { return distance_; }
    // Draws into the map from now on, cleared; the caller binds its own framebuffer again after.
    void Begin();
    unsigned Texture() const { return texture_; }

private:
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    Mat4 viewProj_ = Mat4::Identity();
    Mat4 lookup_ = Mat4::Identity();
    Quat toLight_;                // world to the light's axes
    Vec3 centre_;                 // of the fitted box, in the light's axes
    float radius_ = 1;            // half the box's side
    float nearZ_ = 0, farZ_ = 1;  // along the light
    float distance_ = 0;
};

}  // namespace platform
