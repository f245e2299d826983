// A field that names another content file (a template, a material, a sound, a clip).
#pragma once
#include <memory>
#include <string>

namespace platform {

template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<const T> asset;

    const T* Get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

}  // namespace platform
