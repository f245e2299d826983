#include "platform/physics/ContactBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace platform {
namespace {

const btCollisionObject& ObjectOf(const btBroadphaseProxy& proxy) {
    return *static_cast<const btCollisionObject*>(proxy.m_clientObject);
}

struct ContactPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!ContactBroadphase::LayersMeet(*p0, *p1)) return false;
        const btCollisionObject& a = ObjectOf(*p0);
        const btCollisionObject& b = ObjectOf(*p1);
        return a.hasContactResponse() && b.hasContactResponse() &&
               !(a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject());
    }
};

// The list of the proxies that moved in one stage, as the tree broadphase keeps it.
void Unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        list = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

void Link(btDbvtProxy* proxy, btDbvtProxy*& list) {
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
}

}  // namespace

ContactBroadphase::ContactBroadphase() : filter_(std::make_unique<ContactPairs>()) {
    getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

ContactBroadphase::~ContactBroadphase() = default;

btBroadphaseProxy* ContactBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy =
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                      collisionFilterMask, dispatcher);
    if (!ObjectOf(*proxy).isStaticOrKinematicObject()) dynamic_.insert(proxy);
    return proxy;
}

void ContactBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    dynamic_.erase(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void ContactBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* dispatcher) {
    if (!dynamic_.empty()) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's own update of the trees, step for step, so that they keep the same shape; only
    // the search for pairs after a leaf moved is left out, and with it the count of pairs it
    // saw, which Bullet reads only to clean up pairs and there are none.
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = false;
    if (proxy->stage == STAGECOUNT) {  // from the fixed set to the moving one
        m_sets[FIXED_SET].remove(proxy->leaf);
        proxy->leaf = m_sets[DYNAMIC_SET].insert(aabb, proxy);
        moved = true;
    } else {
        ++m_updates_call;
        if (Intersect(proxy->leaf->volume, aabb)) {
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            for (int i = 0; i < 3; ++i)
                if (delta[i] < 0) velocity[i] = -velocity[i];
            moved = m_sets[DYNAMIC_SET].update(proxy->leaf, aabb, velocity, gDbvtMargin);
        } else {  // out of its old bounds altogether
            m_sets[DYNAMIC_SET].update(proxy->leaf, aabb);
            moved = true;
        }
        if (moved) ++m_updates_done;
    }
    Unlink(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    Link(proxy, m_stageRoots[m_stageCurrent]);
    if (moved) m_needcleanup = true;
}

}  // namespace platform
