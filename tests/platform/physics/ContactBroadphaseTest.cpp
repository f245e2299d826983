/*
 * Checks a broadphase that keeps only pairs with a dynamic object against Bullet's own
 * btDbvtBroadphase. The first test plays one fixed script of moves on both and flattens their
 * trees and lists into numbers; equal numbers mean that the pair rule has left the tree updates as
 * they were. The second puts objects of different kinds and layers on one spot and follows the
 * pair count as they are added, moved and destroyed. Proxies are destroyed while their broadphase,
 * dispatcher and collision objects still exist.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ContactBroadphase.h"

using namespace platform;

namespace {

// Everything of a broadphase's trees that decides where the next object goes and what a query
// meets first: each node's bounds in walk order, the leaves' objects, the moving objects' lists.
std::vector<float> Shape(const btDbvtBroadphase& bp) {
    std::vector<float> out;
    std::vector<const btDbvtNode*> stack;
    for (const btDbvt& set : bp.m_sets) {
        // Markers keep the trees apart, and -2 does the same for the lists below, so a node that
        // changes sides cannot leave the same sequence.
        out.push_back(-1);
        if (set.m_root) stack.push_back(set.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            for (int i = 0; i < 3; ++i) {
                out.push_back(node->volume.Mins()[i]);
                out.push_back(node->volume.Maxs()[i]);
            }
            // A leaf stores its proxy in the same union as the child pointers, so the children may
            // be read on inner nodes only.
            if (node->isleaf()) {
                // Ids rather than pointers, since the two runs hold different objects. They are
                // small enough for a float to hold exactly.
                out.push_back(static_cast<float>(
                    static_cast<const btBroadphaseProxy*>(node->data)->m_uniqueId));
                continue;
            }
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        }
    }
    for (const btDbvtProxy* list : bp.m_stageRoots) {
        out.push_back(-2);
        for (const btDbvtProxy* p = list; p; p = p->links[1])
            out.push_back(static_cast<float>(p->m_uniqueId));
    }
    out.push_back(static_cast<float>(bp.m_updates_call));
    out.push_back(static_cast<float>(bp.m_updates_done));
    return out;
}

struct Mover {
    btCollisionObject object;
    // Belongs to the broadphase and is valid until destroyProxy.
    btBroadphaseProxy* proxy = nullptr;
    btVector3 at;
};

btVector3 Half() { return {0.25f, 0.9f, 0.25f}; }

// Objects that follow code: a grid that walks, some standing still for a while (they go to the
// fixed tree and come back), some jumping far. Returns the trees' shape after the last step.
std::vector<float> Play(btDbvtBroadphase& bp, btDispatcher& dispatcher, int mask) {
    // The proxies keep the address of each object, so the movers live on the heap, where a growing
    // vector does not move them.
    std::vector<std::unique_ptr<Mover>> movers;
    for (int i = 0; i < 60; ++i) {
        auto m = std::make_unique<Mover>();
        m->object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        // Ten to a row, 1.5 apart, in six rows 1 apart: number 37 starts at x 10.5 and z 3. The
        // height of 0.9 is half a box, so they stand on y = 0.
        m->at = btVector3(static_cast<float>(i % 10) * 1.5f, 0.9f, static_cast<float>(i / 10));
        m->proxy = bp.createProxy(m->at - Half(), m->at + Half(), BOX_SHAPE_PROXYTYPE, &m->object,
                                  1, mask, &dispatcher);
        movers.push_back(std::move(m));
    }
    // A fixed seed and wrapping 32-bit arithmetic give both broadphases the same jumps. The draw
    // comes before the standing-still check, so it advances for each mover in each step.
    std::uint32_t draw = 12345;
    for (int step = 0; step < 120; ++step) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Mover& m = *movers[i];
            draw = draw * 1664525u + 1013904223u;
            // Movers 3, 10, 17 and so on rest for ten steps and walk for ten. No setAabb call in
            // between is what lets them settle into the fixed tree.
            if (i % 7 == 3 && (step / 10) % 2 == 0) continue;  // stands still
            if (draw % 97 == 0)
                m.at += btVector3(5, 0, -3);  // jumps
            else
                m.at += btVector3(0, 0, 0.05f + static_cast<float>(i % 3) * 0.01f);
            bp.setAabb(m.proxy, m.at - Half(), m.at + Half(), &dispatcher);
        }
        bp.calculateOverlappingPairs(&dispatcher);
    }
    // Read before the proxies go, since destroying them takes their leaves out of the trees.
    std::vector<float> shape = Shape(bp);
    for (auto& m : movers) bp.destroyProxy(m->proxy, &dispatcher);
    return shape;
}

// The configuration is declared first because the dispatcher is built from its address.
struct Dispatch {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
};

}  // namespace

TEST(ContactBroadphase, WithoutDynamicObjectsItsTreesChangeExactlyAsBulletsOwn) {
    Dispatch d;
    ContactBroadphase ours;
    btDbvtBroadphase bullets;  // its own pairs are kept out by the layers
    // The comparison is exact, not within a tolerance: both runs do the same arithmetic in the
    // same order, so any difference means that a tree was changed differently.
    EXPECT_EQ(Play(ours, d.dispatcher, -1), Play(bullets, d.dispatcher, 0));
}

TEST(ContactBroadphase, KeepsOnlyPairsWithADynamicObjectAndFindsThemWhenSomethingMovesOntoOne) {
    Dispatch d;
    btCollisionObject kinematic, other, trigger, dynamic, apart;
    for (btCollisionObject* o : {&kinematic, &other, &apart})
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    trigger.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet creates collision objects as static; clearing the flags leaves one that is neither
    // static nor kinematic, which counts as dynamic here.
    dynamic.setCollisionFlags(0);
    ContactBroadphase bp;
    std::vector<btBroadphaseProxy*> proxies;
    const btVector3 far(10, 0, 0), one(0.5f, 0.5f, 0.5f);
    auto add = [&](btCollisionObject& o, const btVector3& at, int group, int mask) {
        proxies.push_back(bp.createProxy(at - one, at + one, BOX_SHAPE_PROXYTYPE, &o, group, mask,
                                         &d.dispatcher));
        return proxies.back();
    };
    auto pairs = [&] { return bp.getOverlappingPairCache()->getNumOverlappingPairs(); };
    btBroadphaseProxy* moving = add(kinematic, far, 1, -1);
    add(other, {0, 0, 0}, 1, -1);
    add(trigger, {0, 0, 0}, 1, -1);
    EXPECT_EQ(pairs(), 0);  // kinematic with kinematic, and a trigger

    btBroadphaseProxy* body = add(dynamic, {0, 0, 0}, 1, -1);
    EXPECT_EQ(pairs(), 1);  // with `other` only
    // The kinematic object now covers `other`, the trigger and the body, yet only the pair with
    // the body is added. It appears within setAabb itself, with no call to
    // calculateOverlappingPairs.
    bp.setAabb(moving, -one, one, &d.dispatcher);
    EXPECT_EQ(pairs(), 2);
    EXPECT_NE(bp.getOverlappingPairCache()->findPair(moving, body), nullptr);

    // Layers that do not meet make no pair.
    btBroadphaseProxy* elsewhere = add(apart, far, 2, 2);
    // Both directions of the layer test must pass: the body's mask of -1 accepts group 2, but mask
    // 2 does not accept the body's group 1.
    bp.setAabb(elsewhere, -one, one, &d.dispatcher);
    EXPECT_EQ(bp.getOverlappingPairCache()->findPair(elsewhere, body), nullptr);

    for (btBroadphaseProxy* p : proxies) bp.destroyProxy(p, &d.dispatcher);
    // Destroying a proxy must also remove its pairs, or the cache would keep pointers to proxies
    // that are gone.
    EXPECT_EQ(pairs(), 0);
}
