// A flat strip through a list of points (two for a beam), turned to face the camera, drawn with
// its material: texture u runs along the line from 0 to 1, v across it.
#pragma once
#include <memory>
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace platform {

class LineRenderer : public Behaviour {
public:
    bool useWorldSpace = true;  // else the points are in the object's local space
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) { positions_.resize(count > 0 ? std::size_t(count) : 0); }
    // Out-of-range indices are ignored (set) or read as zero (get).
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;

    const std::shared_ptr<const Material>& SharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    // This line's own copy of its material (made on first use); nullptr with none.
    Material* GetMaterial();
    const Material* DrawnMaterial() const { return own_ ? own_.get() : shared_.get(); }

private:
    std::vector<Vec3> positions_;
    AssetRef<Material> material_;
    std::shared_ptr<const Material> applied_;
    std::shared_ptr<const Material> shared_;
    std::shared_ptr<Material> own_;
};

}  // namespace platform
