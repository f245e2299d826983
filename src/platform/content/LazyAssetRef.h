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

    // The asset, loaded once by the store; throws ContentError.
    std::shared_ptr<const T> Load() const { return store->template Get<T>(name); }
    // Whether the asset was loaded with the content that names it (see AssetStore).
    bool LoadedAtOnce() const { return store && store->LoadsEverythingAtOnce(); }
};

}  // namespace platform
