// Bullet's tree broadphase holding only the pairs whose contacts push something: two objects
// whose layers meet, both with contact response and at least one of them dynamic. Objects that
// follow code touch without effect, and triggers are tested after the step by their own query.
// While no dynamic object is in it, no pair can exist: a moved object's bounds are then updated
// in the trees exactly as Bullet updates them (the trees stay the same), without the search for
// new pairs that would find none.
#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <memory>
#include <unordered_set>

namespace platform {

class ContactBroadphase final : public btDbvtBroadphase {
public:
    ContactBroadphase();
    ~ContactBroadphase() override;

    // Layers: each side's group is in the other's mask.
    static bool LayersMeet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
        return (a.m_collisionFilterGroup & b.m_collisionFilterMask) != 0 &&
               (b.m_collisionFilterGroup & a.m_collisionFilterMask) != 0;
    }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the pair cache's use of it
    std::unordered_set<const btBroadphaseProxy*> dynamic_;
};

}  // namespace platform
