// Sends reward icons between interface rectangles: cash from the cash buttons to the cash
// counter, emblems from their panels to their slider icons. Icons come from a pool and are
// placed under this object.
#pragma once
#include <functional>
#include <optional>

#include "fx/Pool.h"
#include "platform/content/AssetRef.h"
#include "platform/content/FieldBinder.h"
#include "platform/content/Prefab.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "ui/FlyingResource.h"

class FlyingResourceGenerator : public platform::Behaviour {
public:
    using Callback = std::function<void()>;

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    // The pool the icons come from, made on first use.
    Pool& GetPool();

    // Each sends one icon and returns it; nullptr (logged) without a template or a rectangle.
    FlyingResource* Generate(const platform::Prefab* flyingResource,
                             const platform::RectTransform* rect0,
                             const platform::RectTransform* rect1, Callback onArrival);
    FlyingResource* GenerateCash(Callback onArrival);
    FlyingResource* GenerateCashX3(Callback onArrival);
    FlyingResource* GenerateCash(const platform::RectTransform* rect0,
                                 const platform::RectTransform* rect1, Callback onArrival);
    FlyingResource* GenerateGoodEmblem(Callback onArrival);
    FlyingResource* GenerateEvilEmblem(Callback onArrival);

private:
    platform::AssetRef<platform::Prefab> cash;
    platform::AssetRef<platform::Prefab> goodEmblem;
    platform::AssetRef<platform::Prefab> evilEmblem;
    platform::Ref<platform::RectTransform> cashBtnRect;
    platform::Ref<platform::RectTransform> cashX3BtnRect;
    platform::Ref<platform::RectTransform> cashUIRect;
    platform::Ref<platform::RectTransform> goodUIRect;
    platform::Ref<platform::RectTransform> evilUIRect;
    platform::Ref<platform::RectTransform> goodSliderIconRect;
    platform::Ref<platform::RectTransform> evilSliderIconRect;
    std::optional<Pool> pool;
};
