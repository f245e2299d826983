#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/io/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Joint::Joint() = default;

Joint::~Joint() {
    if (physics_) physics_->Remove(*this);
}

void Joint::Bind(FieldBinder& b) {
    b.Field("connectedBody", connectedBody);
    b.Field("anchor", anchor);
    b.Field("axis", axis);
    b.Field("enableCollision", enableCollision);
}

void Joint::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->Add(*this);
}

void Joint::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

void Joint::LogBadField(const char* type, const char* field, const char* message) const {
    Log::Error(std::string(type) + " on '" + Name() + "': field '" + field + "' " + message);
}

}  // namespace platform
