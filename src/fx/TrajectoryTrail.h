// A ribbon behind a moving object (a flying bullet). Whenever the object has moved far
// enough it records a cross-section, the world positions of two marker objects; every frame
// it rebuilds a strip of quads in world space whose colour and width follow how far each
// cross-section lies behind the object, and drops those farther than `distance`. The ribbon
// has a fixed length in space: a trail whose object stands still does not fade.
#pragma once
#include <memory>
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class TrajectoryTrail : public platform::Behaviour {
public:
    struct Point {
        platform::Vec3 position0;
        platform::Vec3 position1;
    };

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void SetEmit(bool value) { emit = value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::vector<Point>& Points() const { return points; }
    platform::Mesh* TrailMesh() const { return trailMesh.get(); }
    platform::SceneObject* TrailObject() const { return trailObject.Get(); }

    bool emit = true;
    platform::AssetRef<platform::Material> material;
    float distance = 1;                   // positive
    std::vector<platform::Color> colors;  // from the object to the far end; may be empty
    std::vector<float> sizes;             // the same for the width; may be empty
    float minVertexDistance = 0.1f;
    bool autoDestruct = false;
    platform::Ref<platform::SceneObject> endPoint0;
    platform::Ref<platform::SceneObject> endPoint1;

private:
    float DistanceBehind(const Point& p, const platform::Vec3& from) const;
    void BuildMesh(const platform::Vec3& from);

    float minVertexDistanceSqr = 0;
    std::vector<Point> points;
    platform::Transform* transf = nullptr;
    platform::Ref<platform::SceneObject> trailObject;
    std::shared_ptr<platform::Mesh> trailMesh;
    platform::Vec3 lastPosition;
};
