// Conversions between our math types and Bullet's. Both use the same algebra (Hamilton
// quaternions, the usual cross product), so values map component by component.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

}  // namespace platform
