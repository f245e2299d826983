// Draws the mesh of the object's MeshFilter once with each of its materials. The materials come
// from content ("materials": [{"asset": "materials/toon"}]) or are replaced by code; asking for
// GetMaterial() gives this renderer its own copy, so changing it leaves other objects alone.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace platform {

class MeshRenderer : public Behaviour {
public:
    bool castShadows = true;  // into the sun's shadow map, when it is opaque

    void Bind(FieldBinder& b) override;

    // The materials drawn, in slot order (private copies where one was made).
    std::vector<const Material*> DrawnMaterials() const;
    // The one of a slot below MaterialCount().
    const Material* DrawnMaterial(std::size_t slot) const {
        return slot < own_.size() && own_[slot] ? own_[slot].get() : shared_[slot].get();
    }

    const std::shared_ptr<const Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    // Replaces the whole list; private copies of the old list are dropped.
    void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials);
    std::size_t MaterialCount() const { return shared_.size(); }

    // This renderer's own copy of slot 0 (made on first use); nullptr with no material.
    Material* GetMaterial() { return GetMaterial(0); }
    Material* GetMaterial(std::size_t slot);

    // Counts the changes of which materials any renderer draws (not of what they hold): a reader
    // that saw the same count may keep the lists it read.
    static std::uint64_t Changes() { return changes_; }

private:
    static inline std::uint64_t changes_ = 0;

    std::vector<AssetRef<Material>> materials_;             // as content gives them
    std::vector<std::shared_ptr<const Material>> applied_;  // the content list last taken
    std::vector<std::shared_ptr<const Material>> shared_;
    std::vector<std::shared_ptr<Material>> own_;  // per slot, empty until asked for
};

}  // namespace platform
