// A hinge for elbows and knees: the joined bone turns about the main axis between two angles,
// in degrees.
#pragma once
#include "platform/physics/Joint.h"

namespace platform {

class HingeJoint : public Joint {
public:
    float lowLimit = -90;  // from -180 up to highLimit
    float highLimit = 0;   // up to 180

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace platform
