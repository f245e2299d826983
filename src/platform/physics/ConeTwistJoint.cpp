/*
 * Makes a Bullet cone-twist constraint from three limits in degrees. Validate reports limits out
 * of range in content, and MakeConstraint refuses them again before it builds anything.
 */
#include "platform/physics/ConeTwistJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/ContentCheck.h"
#include "platform/math/Mathf.h"

namespace platform {

void ConeTwistJoint::Bind(FieldBinder& b) {
    Joint::Bind(b);
    b.Field("swingLimit1", swingLimit1);
    b.Field("swingLimit2", swingLimit2);
    b.Field("twistLimit", twistLimit);
}

void ConeTwistJoint::Validate(const ContentCheck& check) const {
    Joint::Validate(check);
    check.InRange("swingLimit1", swingLimit1, 0.0f, 180.0f);
    check.InRange("swingLimit2", swingLimit2, 0.0f, 180.0f);
    check.InRange("twistLimit", twistLimit, 0.0f, 180.0f);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                                  const btTransform& frameA,
                                                                  const btTransform& frameB) const {
    // Stops at the first bad limit and names that field alone. The negated test also refuses NaN,
    // for which both comparisons are false.
    for (auto [field, value] :
         {std::pair{"swingLimit1", swingLimit1}, std::pair{"swingLimit2", swingLimit2},
          std::pair{"twistLimit", twistLimit}})
        if (!(value >= 0 && value <= 180)) {
            LogContentFault(*this, field, "must be from 0 to 180 degrees");
            return nullptr;
        }
    // Without b the one-body constructor ties a to the world, and frameB goes unused.
    auto joint = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                   : std::make_unique<btConeTwistConstraint>(a, frameA);
    // Bullet takes radians, in the order swing 1, swing 2, twist: 45 degrees becomes about 0.785.
    joint->setLimit(swingLimit1 * Mathf::Deg2Rad, swingLimit2 * Mathf::Deg2Rad,
                    twistLimit * Mathf::Deg2Rad);
    return joint;
}

}  // namespace platform
