/*
 * Stores a line's points, widths, colours and material. The material comes from content through
 * Bind or from code through SetSharedMaterial, and GetMaterial makes a private copy that is drawn
 * in its place from then on. Because applied_ follows content alone, a material set by code
 * survives a later Bind that brings the same asset.
 */
#include "platform/render/LineRenderer.h"

#include "platform/content/ContentCheck.h"
#include "platform/core/SceneObject.h"

namespace platform {

void LineRenderer::Bind(FieldBinder& b) {
    b.Field("useWorldSpace", useWorldSpace);
    b.Field("startWidth", startWidth);
    b.Field("endWidth", endWidth);
    b.Field("startColor", startColor);
    b.Field("endColor", endColor);
    b.Field("positions", positions_);
    b.Field("material", material_);
    // Only a newly loaded material replaces the current one (see MeshRenderer::Bind).
    if (material_.asset != applied_) {
        applied_ = material_.asset;
        SetSharedMaterial(material_.asset);
    }
}

void LineRenderer::Validate(const ContentCheck& check) const {
    check.NonNegative("startWidth", startWidth);
    check.NonNegative("endWidth", endWidth);
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index >= 0 && index < PositionCount()) positions_[std::size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions_[std::size_t(index)] : Vec3{};
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vec3> out;
    for (const Vec3& p : positions_) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    shared_ = std::move(material);
    // Without this the old private copy would go on hiding the new material. Pointers GetMaterial
    // gave out earlier end here.
    own_.reset();
}

Material* LineRenderer::GetMaterial() {
    if (!shared_) return nullptr;
    if (!own_) {
        own_ = std::make_shared<Material>(*shared_);
        own_->name += " (Instance)";
    }
    return own_.get();
}

}  // namespace platform
