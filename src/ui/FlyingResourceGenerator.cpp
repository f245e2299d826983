/*
 * Turns a request for a reward into one flying icon. The named methods choose a template and two
 * rectangles and hand them to Generate, which checks them, takes an icon from the pool and starts
 * its flight. The callback travels along untouched and ends up with the icon, which calls it on
 * arrival.
 */
#include "ui/FlyingResourceGenerator.h"

#include <string>

#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace {
// Looks through the component list at the root of the template's JSON tree; a FlyingResource on a
// child does not count. An entry without a type reads as an empty string and does not match.
bool RootIsFlyingResource(const platform::Prefab& prefab) {
    const nlohmann::json& tree = prefab.Tree();
    // Indexing a const nlohmann::json with an absent key is undefined, so the key is tested first.
    if (!tree.contains("components")) return false;
    for (const auto& component : tree["components"])
        if (component.value("type", "") == "FlyingResource") return true;
    return false;
}
}  // namespace

void FlyingResourceGenerator::Bind(platform::FieldBinder& b) {
    b.Field("cash", cash);
    b.Field("goodEmblem", goodEmblem);
    b.Field("evilEmblem", evilEmblem);
    b.Field("cashBtnRect", cashBtnRect);
    b.Field("cashX3BtnRect", cashX3BtnRect);
    b.Field("cashUIRect", cashUIRect);
    b.Field("goodUIRect", goodUIRect);
    b.Field("evilUIRect", evilUIRect);
    b.Field("goodSliderIconRect", goodSliderIconRect);
    b.Field("evilSliderIconRect", evilSliderIconRect);
}

void FlyingResourceGenerator::Validate(const platform::ContentCheck& check) const {
    const std::pair<const char*, const platform::AssetRef<platform::Prefab>*> templates[] = {
        {"cash", &cash}, {"goodEmblem", &goodEmblem}, {"evilEmblem", &evilEmblem}};
    // An unset template passes here, since the check concerns what a set one contains; Generate
    // reports the missing one when an icon is requested.
    for (const auto& [field, templ] : templates)
        check.Require(!*templ || RootIsFlyingResource(*templ->Get()), field,
                      "an icon template has a FlyingResource on its root");
}

Pool& FlyingResourceGenerator::GetPool() {
    // Construction needs the world, so the pool waits in an empty optional until the first
    // request. Later calls return the same pool.
    if (!pool) pool.emplace(GetWorld());
    return *pool;
}

FlyingResource* FlyingResourceGenerator::Generate(const platform::Prefab* flyingResource,
                                                  const platform::RectTransform* rect0,
                                                  const platform::RectTransform* rect1,
                                                  Callback onArrival) {
    // On this path onArrival is dropped without being called, so a caller that waits for it must
    // look at the returned pointer. If several things are missing, the log names the template
    // first.
    if (!flyingResource || !rect0 || !rect1) {
        platform::Log::Error(std::string("FlyingResourceGenerator: no ") +
                             (!flyingResource ? "icon template" : "start or end rectangle") +
                             ", nothing flies");
        return nullptr;
    }
    FlyingResource* icon = GetPool().GetObj<FlyingResource>(flyingResource, GetTransform());
    // The pool may yield no icon; then the callback is dropped too and the caller gets nullptr,
    // with no message from here.
    if (icon) icon->SetupPosition(*rect0, *rect1, std::move(onArrival));
    return icon;
}

FlyingResource* FlyingResourceGenerator::GenerateCash(Callback onArrival) {
    return Generate(cash.Get(), cashBtnRect.Get(), cashUIRect.Get(), std::move(onArrival));
}

// Differs from GenerateCash in the starting button alone: it still sends a single icon, and any
// multiplying of the reward is up to the caller.
FlyingResource* FlyingResourceGenerator::GenerateCashX3(Callback onArrival) {
    return Generate(cash.Get(), cashX3BtnRect.Get(), cashUIRect.Get(), std::move(onArrival));
}

// For flights whose ends the caller picks; the cash template is still the configured one, and a
// null rectangle ends in Generate's error.
FlyingResource* FlyingResourceGenerator::GenerateCash(const platform::RectTransform* rect0,
                                                      const platform::RectTransform* rect1,
                                                      Callback onArrival) {
    return Generate(cash.Get(), rect0, rect1, std::move(onArrival));
}

FlyingResource* FlyingResourceGenerator::GenerateGoodEmblem(Callback onArrival) {
    return Generate(goodEmblem.Get(), goodUIRect.Get(), goodSliderIconRect.Get(),
                    std::move(onArrival));
}

FlyingResource* FlyingResourceGenerator::GenerateEvilEmblem(Callback onArrival) {
    return Generate(evilEmblem.Get(), evilUIRect.Get(), evilSliderIconRect.Get(),
                    std::move(onArrival));
}
