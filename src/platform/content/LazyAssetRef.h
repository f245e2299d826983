// A field that names a content file which is loaded only when first used (a level's template:
// a run plays one level, and loading every level would make the game slow to start). The name
// and the file's presence are checked when the content loads; what the file holds is checked
// when it is loaded.
#pragma once
#include <memory>
#include <string>

#include "platform/content/AssetStore.h"

namespace platform {

template <class T>
struct LazyAssetRef {
    std::string name;
    AssetStore* store = nullptr;

    // The asset, loaded once by the store; throws ContentError. Loaded at once it is checked
    // whole; loaded when first used, T may leave the check to that use (T::LoadUnchecked).
    std::shared_ptr<const T> Load() const {
        if (LoadedAtOnce()) return store->template Get<T>(name);
        return store->template Get<T, &T::LoadUnchecked>(name);
    }
    // Whether the asset was loaded with the content that names it (see AssetStore).
    bool LoadedAtOnce() const { return store && store->LoadsEverythingAtOnce(); }
};

}  // namespace platform
