/*
 * Makes a Bullet hinge that turns between two angles, after checking their range and order. The
 * incoming frames have the main axis along X, so both are turned before Bullet gets them.
 */
#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/ContentCheck.h"
#include "platform/math/Mathf.h"

namespace platform {

void HingeJoint::Bind(FieldBinder& b) {
    Joint::Bind(b);
    b.Field("lowLimit", lowLimit);
    b.Field("highLimit", highLimit);
}

void HingeJoint::Validate(const ContentCheck& check) const {
    Joint::Validate(check);
    check.Require(lowLimit >= -180 && lowLimit <= highLimit && highLimit <= 180, "lowLimit",
                  "and highLimit must satisfy -180 <= low <= high <= 180");
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const {
    // Equal limits pass and leave a single angle; NaN in either limit fails.
    if (!(lowLimit >= -180 && lowLimit <= highLimit && highLimit <= 180)) {
        LogContentFault(*this, "lowLimit", "and highLimit must satisfy -180 <= low <= high <= 180");
        return nullptr;
    }
    // Bullet hinges about the frame's Z axis: turn our X axis onto it.
    btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // Multiplying on the right turns within the frame's own space: a quarter turn about Y carries
    // (0, 0, 1) to (1, 0, 0), so the new Z lies along the old X. Both frames need the same turn to
    // stay matched.
    btTransform hingeA = frameA * toZ;
    btTransform hingeB = frameB * toZ;
    auto joint = b ? std::make_unique<btHingeConstraint>(a, *b, hingeA, hingeB)
                   : std::make_unique<btHingeConstraint>(a, hingeA);
    joint->setLimit(lowLimit * Mathf::Deg2Rad, highLimit * Mathf::Deg2Rad);
    return joint;
}

}  // namespace platform
