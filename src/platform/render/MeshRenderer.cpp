/*
 * Keeps a list of shared materials and beside it a list of private copies, where a copy hides the
 * shared material of its slot. Content, through Bind, and code both fill the shared list through
 * the setters, which drop the copies they replace. Whatever changes the material drawn in a slot
 * also raises a counter common to all renderers, so lists read earlier can be told to be out of
 * date.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

void MeshRenderer::Bind(FieldBinder& b) {
    b.Field("castShadows", castShadows);
    b.Field("materials", materials_);
    // Newly loaded content replaces the list; binders that only look (validation, finding an
    // operation) leave it, and any private copies, as they were.
    std::vector<std::shared_ptr<const Material>> loaded;
    for (const auto& m : materials_)
        if (m.asset) loaded.push_back(m.asset);
    // Compared with the content list last taken, not with shared_, so materials set by code
    // survive a Bind that brings nothing new.
    if (loaded == applied_) return;
    applied_ = loaded;
    SetSharedMaterials(std::move(loaded));
}

std::vector<const Material*> MeshRenderer::DrawnMaterials() const {
    std::vector<const Material*> out;
    for (std::size_t i = 0; i < shared_.size(); ++i) out.push_back(DrawnMaterial(i));
    return out;
}

const std::shared_ptr<const Material>& MeshRenderer::SharedMaterial() const {
    static const std::shared_ptr<const Material> none;
    return shared_.empty() ? none : shared_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    if (shared_.empty()) {
        SetSharedMaterials({std::move(material)});
        return;
    }
    // The same material still counts as a change while a private copy hides it.
    if (shared_[0] == material && (own_.empty() || !own_[0])) return;
    shared_[0] = std::move(material);
    if (!own_.empty()) own_[0].reset();
    ++changes_;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    shared_ = std::move(materials);
    own_.clear();
    ++changes_;
}

Material* MeshRenderer::GetMaterial(std::size_t slot) {
    if (slot >= shared_.size() || !shared_[slot]) return nullptr;
    if (own_.size() < shared_.size()) own_.resize(shared_.size());
    if (!own_[slot]) {
        own_[slot] = std::make_shared<Material>(*shared_[slot]);
        own_[slot]->name += " (Instance)";
        // The slot now draws the copy instead of the shared material, so lists read before hold
        // the wrong pointer.
        ++changes_;
    }
    return own_[slot].get();
}

}  // namespace platform
