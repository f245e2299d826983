// A pooled reward icon that flies from one interface rectangle to another, straight or after a
// burst around its start, calls back once on arrival and returns to its pool.
#pragma once
#include <functional>

#include "fx/PoolObject.h"
#include "platform/content/FieldBinder.h"
#include "platform/math/Vec3.h"
#include "platform/ui/RectTransform.h"

class FlyingResource : public PoolObject {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    // Flies from rect0 to rect1 as they stand now; onArival (may be empty) runs on arrival,
    // not when the icon is deactivated on the way.
    void SetupPosition(const platform::RectTransform& rect0, const platform::RectTransform& rect1,
                       std::function<void()> onArival);

private:
    platform::Routine IMove(platform::Vec3 p0, platform::Vec3 p1, std::function<void()> onArival);
    platform::Routine IDisperseMove(platform::Vec3 p0, platform::Vec3 p1,
                                    std::function<void()> onArival);
    // A point at a random distance up to radius in a random direction of the screen plane.
    platform::Vec3 Scatter(platform::Vec3 around) const;
    void Place(platform::Vec3 p0, platform::Vec3 p1, float eased);
    void Arrive(const std::function<void()>& onArival);
    float Dt() const;

    float radius = 0;
    platform::Ref<platform::RectTransform> rect;
    bool disperseAtStart = false;
    float finalScale = 1;
};
