// A ball joint for shoulders, hips and the neck: the joined bone swings within a cone around
// the main axis and twists about it within a limit. Angles in degrees.
#pragma once
#include "platform/physics/Joint.h"

namespace platform {

class ConeTwistJoint : public Joint {
public:
    float swingLimit1 = 45;  // about the frame's Z axis, 0 to 180
    float swingLimit2 = 45;  // about the frame's Y axis, 0 to 180
    float twistLimit = 20;   // about the main axis, 0 to 180

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace platform
