/*
 * Keeps a depth texture drawn from the sun and the matrices that go with it. Fit lays a box along
 * the light's axes round the near part of the camera's view and derives from it the matrix to draw
 * with and the one to look up with. Covers tests spheres against that same box, so both it and the
 * matrices hold only for the latest Fit. Begin then readies the depth target for the casters.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/GL.h"

namespace platform {

ShadowMap::ShadowMap() {
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    // Compared in the lookup, each tap filtered over four texels.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With no colour attachment, drawing and reading of colour are turned off; desktop GL can
    // otherwise count the framebuffer incomplete.
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl::DeleteFramebuffers(1, &framebuffer_);
        // Zero marks the failure, and the destructor then has only the texture to delete.
        framebuffer_ = 0;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    gl::DeleteTextures(1, &texture_);
}

void ShadowMap::Fit(const Camera& camera, const Quat& lightRotation, float distance, float reach) {
    // Keeps the slice at least 0.01 deep: with a near plane of 0.1, a distance of 0 becomes 0.11.
    // std::clamp needs the far plane to be no nearer than that.
    distance_ = std::clamp(distance, camera.nearClipPlane + 0.01f, camera.farClipPlane);
    toLight_ = lightRotation.Inverse();
    // The sphere round the view's slice from the near plane to the distance.
    Vec3 corners[8];
    int n = 0;
    for (float z : {camera.nearClipPlane, distance_})
        for (float x : {0.0f, 1.0f})
            for (float y : {0.0f, 1.0f}) corners[n++] = camera.ViewportToWorldPoint({x, y, z});
    Vec3 centre;
    for (const Vec3& c : corners) centre += c / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, Vec3::Distance(centre, c));
    // Rounded up, so that small changes of the slice keep the same size of texel.
    radius_ = std::ceil(radius);
    const float texel = 2 * radius_ / float(kSize);
    centre_ = toLight_ * centre;
    // Moving the box in whole texels keeps shadow edges from shimmering as the camera moves.
    centre_.x = std::floor(centre_.x / texel) * texel;
    centre_.y = std::floor(centre_.y / texel) * texel;
    // Only the near side grows by reach, to take in casters between the sun and the slice.
    nearZ_ = centre_.z - radius_ - reach;
    farZ_ = centre_.z + radius_;
    // Rows of the rotation into the light's axes, then scaled into the box.
    const Mat4 rotate = Mat4::Rotation(toLight_);
    Mat4 box = Mat4::Identity();
    box.At(0, 0) = 1 / radius_;
    box.At(0, 3) = -centre_.x / radius_;
    box.At(1, 1) = 1 / radius_;
    box.At(1, 3) = -centre_.y / radius_;
    // Maps nearZ_ to -1 and farZ_ to 1: for 10 and 110 the scale is 0.02 and the offset -1.2.
    box.At(2, 2) = 2 / (farZ_ - nearZ_);
    box.At(2, 3) = -2 * nearZ_ / (farZ_ - nearZ_) - 1;
    viewProj_ = box * rotate;
    // Clip space runs from -1 to 1, texture coordinates and stored depth from 0 to 1.
    Mat4 toTexture = Mat4::Identity();
    for (int i = 0; i < 3; ++i) {
        toTexture.At(i, i) = 0.5f;
        toTexture.At(i, 3) = 0.5f;
    }
    lookup_ = toTexture * viewProj_;
}

// Errs towards true: a sphere just off the box's corner can pass, but one that touches the box is
// not refused.
bool ShadowMap::Covers(const Vec3& centre, float radius) const {
    const Vec3 p = toLight_ * centre;
    return std::abs(p.x - centre_.x) <= radius_ + radius &&
           std::abs(p.y - centre_.y) <= radius_ + radius && p.z + radius >= nearZ_ &&
           p.z - radius <= farZ_;
}

void ShadowMap::Begin() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, kSize, kSize);
    // The depth mask also governs clearing, so it must be on before the clear.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace platform
