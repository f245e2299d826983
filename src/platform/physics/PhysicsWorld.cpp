#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/content/ContentCheck.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactBroadphase.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/ShapeRay.h"

namespace platform {
namespace {
// Solver passes over each joint a step; Bullet gives every constraint 10 by default.
constexpr int kJointSolverIterations = 100;

// Bullet cannot cast an endless ray; this is far beyond any level.
constexpr float kLongestRay = 1e6f;
constexpr int kStandalone = 0;  // user index of a collider's own collision object
constexpr int kBody = 1;        // user index of a rigid body

// Layer n becomes bit n, so layer 3 gives group 8. The shift is unsigned so that layer 31 can use
// the top bit; a layer must lie in 0 to 31.
int GroupOf(const SceneObject& object) {
    return static_cast<int>(1u << static_cast<unsigned>(object.Layer()));
}

// Kept placements are Bullet's values, held exactly in our floats.
static_assert(std::is_same_v<btScalar, float>);

// Equal to the bit: a sign of zero counts, as it does in what Bullet computes from the value.
template <class T>
bool SameBits(const T& a, const T& b) {
    // 0.0 and -0.0 are equal under == but differ here, while a NaN matches itself when its bits
    // are the same.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Shapes and anchors take the scale without its sign: an object mirrored with scale (-2, 1, 1) is
// sized like one with (2, 1, 1).
Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Where the shape sits relative to its object, before the object's rotation: centre (1, 0, 0) at
// scale 2 gives an offset of (2, 0, 0).
btTransform Offset(const Collider& collider, const Vec3& scale) {
    return btTransform(btQuaternion::getIdentity(), ToBt(Vec3::Scale(collider.center, scale)));
}

// Counts the ancestors, so a root has depth 0 and its child 1. WriteBack sorts by this to move
// parents before their children.
int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// Records which parts of the two objects penetrate; a compound's part is its child index.
struct PenetrationTest : btCollisionWorld::ContactResultCallback {
    // Bullet may hand over the two objects in either order; this tells which of them owns the
    // first index of a stored pair.
    const btCollisionObject* first = nullptr;
    std::vector<std::pair<int, int>> parts;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper*, int, int i1) override {
        // Bullet also reports points that are merely close, with a distance of zero or more. A
        // negative distance is a real penetration.
        if (cp.getDistance() >= 0) return 0;
        // If the second object arrives as w0 with i0 = 2 and i1 = 0, the pair is stored as (0, 2),
        // so the first object's part comes first either way.
        std::pair<int, int> part =
            w0->getCollisionObject() == first ? std::pair{i0, i1} : std::pair{i1, i0};
        // Two parts can touch at several points, and one entry for them is enough.
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
        return 0;
    }
};

// Calls visit(shape, place, index) for each shape of the object where it stands: a compound's
// children by child index, else its one shape with index -1.
template <class Visit>
void ForEachLeaf(const btCollisionObject& object, Visit&& visit) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& place = object.getWorldTransform();
    if (!shape->isCompound()) {
        visit(*shape, place, -1);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // A child's place in the world is the object's place times the child's own transform. A child
    // that is itself a compound would be visited as one shape, not opened.
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        visit(*compound->getChildShape(i), place * compound->getChildTransform(i), i);
}

// The parts of a and b that penetrate, by exact tests; false when some pair of shapes has none.
bool ExactOverlaps(const btCollisionObject& a, const btCollisionObject& b,
                   std::vector<std::pair<int, int>>& parts) {
    // Once this turns false, parts may be half filled and the caller must not use it. A compound
    // without children leaves it true with no parts, which means no overlap.
    bool exact = true;
    ForEachLeaf(a, [&](const btCollisionShape& x, const btTransform& xPlace, int xIndex) {
        ForEachLeaf(b, [&](const btCollisionShape& y, const btTransform& yPlace, int yIndex) {
            // The visits cannot be broken off from inside the lambda, so the remaining pairs just
            // return.
            if (!exact) return;
            std::optional<bool> overlap = ShapesOverlap(x, xPlace, y, yPlace);
            if (!overlap)
                exact = false;
            else if (*overlap)
                parts.emplace_back(xIndex, yIndex);
        });
    });
    return exact;
}

// The nearest hit along a ray, walking the broadphase trees front to back and skipping every
// box farther than the nearest hit so far. Boxes, spheres and capsules are tested exactly;
// other shapes (meshes, hulls) by Bullet's own test.
struct RayWalk {
    btVector3 from;
    // The unit length makes every ray parameter below a distance in world units, comparable with
    // best.
    btVector3 dir;  // unit length
    float best;     // the reach, then the distance of the nearest hit
    int layerMask;
    const btCollisionObject* object = nullptr;
    int part = -1;  // the child of a compound that was hit
    btVector3 normal{0, 0, 0};

    // Where the ray enters the box, if it does before the nearest hit.
    std::optional<float> Enter(const btDbvtVolume& box) const {
        // Narrows the stretch of ray inside the box axis by axis. From x = 0 along +x, a box from
        // 2 to 5 is entered at 2 and left at 5; with best already 1.5 the exit is 1.5, below the
        // entry, and the box is skipped. Starting at 0 makes a ray that begins inside the box
        // enter at 0.
        float enter = 0, exit = best;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these two faces is between them for its whole length or not at
            // all. Dividing instead would give 0 / 0 for a start exactly on a face.
            if (dir[i] == 0) {
                if (from[i] < box.Mins()[i] || from[i] > box.Maxs()[i]) return std::nullopt;
                continue;
            }
            float t1 = (box.Mins()[i] - from[i]) / dir[i];
            float t2 = (box.Maxs()[i] - from[i]) / dir[i];
            // Along a negative direction the upper face is met first, so the two are put in order.
            if (t1 > t2) std::swap(t1, t2);
            enter = std::max(enter, t1);
            exit = std::min(exit, t2);
            if (enter > exit) return std::nullopt;
        }
        return enter;
    }

    // Runs once for each broadphase tree. The nearest hit is kept between the calls, so what the
    // first tree finds already prunes the second.
    void Walk(const btDbvtNode* root) {
        if (!root) return;
        std::vector<std::pair<const btDbvtNode*, float>> stack;
        if (auto t = Enter(root->volume)) stack.emplace_back(root, *t);
        while (!stack.empty()) {
            auto [node, enter] = stack.back();
            stack.pop_back();
            // A hit found after this node was pushed may be nearer than its box: pushed with entry
            // 7, it is dropped once best has become 4.
            if (enter > best) continue;
            if (node->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                // In the broadphase trees a leaf's data is the proxy, which leads to the collision
                // object and carries its layer bit as the filter group.
                Test(*static_cast<const btCollisionObject*>(proxy->m_clientObject),
                     proxy->m_collisionFilterGroup);
                continue;
            }
            auto near = Enter(node->childs[0]->volume);
            auto far = Enter(node->childs[1]->volume);
            const btDbvtNode* nearNode = node->childs[0];
            const btDbvtNode* farNode = node->childs[1];
            // Puts the child entered first into near. When the second child alone is met it
            // becomes near as well.
            if (far && (!near || *far < *near)) {
                std::swap(near, far);
                std::swap(nearNode, farNode);
            }
            // The stack gives back the last entry first, so the farther child is pushed first and
            // the nearer one is searched before it. A hit there can then spare the farther one.
            if (far) stack.emplace_back(farNode, *far);
            if (near) stack.emplace_back(nearNode, *near);
        }
    }

    // Only the object's layer bit is held against the caller's mask. Its own collision mask plays
    // no part, so layers set to ignore each other can still be hit, and so can triggers.
    void Test(const btCollisionObject& candidate, int group) {
        if ((group & layerMask) == 0) return;
        ForEachLeaf(candidate, [&](const btCollisionShape& shape, const btTransform& place,
                                   int index) {
            if (HasExactRay(shape)) {
                // The reach passed in is the nearest hit so far, and the comparison is strict: of
                // two hits at the same distance the one found first stays.
                if (auto hit = ShapeRay(shape, place, from, dir, best); hit && hit->distance < best)
                    Take(candidate, index, hit->distance, hit->normal);
                return;
            }
            // Bullet wants a start and an end point, so the ray is cut off at the nearest hit so
            // far. The result comes back as a fraction of that length: with best 8, a fraction of
            // 0.25 is a distance of 2.
            btTransform start(btQuaternion::getIdentity(), from);
            btTransform end(btQuaternion::getIdentity(), from + dir * best);
            btCollisionWorld::ClosestRayResultCallback result(start.getOrigin(), end.getOrigin());
            btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&candidate),
                                            &shape, place, result);
            // A fraction of 1 lies at the present best and is no nearer.
            if (result.hasHit() && result.m_closestHitFraction < 1)
                Take(candidate, index, result.m_closestHitFraction * best,
                     result.m_hitNormalWorld.normalized());
        });
    }

    // Lowering best is what prunes the rest of the walk, so distance must not exceed it. The four
    // values describe one hit and change together.
    void Take(const btCollisionObject& hitObject, int index, float distance, const btVector3& n) {
        best = distance;
        object = &hitObject;
        part = index;
        normal = n;
    }
};

// Bullet's default pools hold 4,096 contact manifolds and pair algorithms, written through when
// the world is made (4 MiB). A level needs far fewer at once; past
// the pools Bullet takes blocks from the heap.
// A collider's own collision object is moved only by PhysicsWorld's sync, which updates its
// bounds when it moves; Bullet's step would update every such object's bounds once more.
class SyncedBoundsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            // The bounds of these come from UpdateBounds or from being added to the world. Code
            // that moves such an object must refresh them itself, as nothing in the step will.
            if (object->getUserIndex() == kStandalone) continue;
            // Everything else follows Bullet's usual rule: a sleeping object keeps its bounds
            // unless all are forced.
            if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
        }
    }
};

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// The dynamics world works through plain pointers to the dispatcher, broadphase, solver and
// configuration, so these are made before it and have to outlive it.
PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      config_(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<ContactBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<SyncedBoundsWorld>(dispatcher_.get(), broadphase_.get(),
                                                    solver_.get(), config_.get())) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // All bits set: at first every layer collides with every layer, itself included.
    layerMasks_.fill(~std::uint32_t{0});
    assert(!world_.physics_);  // one physics world a world
    world_.physics_ = this;
}

// The order of the loops matters. Joints go first because their constraints refer to bodies;
// removing a body hands its colliders over to standalone_, so that list is emptied last. Each
// Remove takes its item off the list, which is what ends the loops.
PhysicsWorld::~PhysicsWorld() {
    world_.physics_ = nullptr;
    // Components outlive us when the world goes later: leave them holding nothing of Bullet.
    while (!joints_.empty()) Remove(*joints_.back());
    while (!bodies_.empty()) Remove(*bodies_.back());
    while (!standalone_.empty()) Remove(*standalone_.back());
}

PhysicsWorld* PhysicsWorld::Of(const World& world) { return world.physics_; }

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Bit b of layer a's mask. With a mask of binary 1011, layer 1 gives 1 and layer 2 gives 0.
    // For the shift to be defined, b must be 0 to 31.
    return (layerMasks_.at(static_cast<std::size_t>(a)) >> b & 1u) != 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Changes both directions so that the table stays symmetric. Ignoring layers 1 and 3 clears
    // the bit worth 8 in the mask of layer 1 and the bit worth 2 in that of layer 3.
    auto set = [ignore](std::uint32_t& mask, int layer) {
        std::uint32_t bit = std::uint32_t{1} << static_cast<unsigned>(layer);
        mask = ignore ? mask & ~bit : mask | bit;
    };
    set(layerMasks_.at(static_cast<std::size_t>(a)), b);
    set(layerMasks_.at(static_cast<std::size_t>(b)), a);
    // The broadphase proxies hold copies of the masks, so those already in the world must be
    // brought up to date.
    RefilterLayers();
}

int PhysicsWorld::MaskOf(const SceneObject& object) const {
    return static_cast<int>(layerMasks_[static_cast<std::size_t>(object.Layer())]);
}

// Writes the masks straight into the proxies, which spares removing and adding every object. Pairs
// that Bullet has already cached were accepted under the old masks, so they are filtered again
// afterwards.
void PhysicsWorld::RefilterLayers() {
    for (Collider* collider : standalone_)
        collider->object_->getBroadphaseHandle()->m_collisionFilterMask = MaskOf(collider->Owner());
    for (Rigidbody* body : bodies_)
        body->body_->getBroadphaseHandle()->m_collisionFilterMask = MaskOf(body->Owner());
    // A pair is dropped (with its contacts) where the callback says true.
    struct Unmet : btOverlapCallback {
        btOverlappingPairCache* cache = nullptr;
        bool processOverlap(btBroadphasePair& pair) override {
            return !cache->needsBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } unmet;
    unmet.cache = broadphase_->getOverlappingPairCache();
    unmet.cache->processAllOverlappingPairs(&unmet, dispatcher_.get());
}

Vec3 PhysicsWorld::Gravity() const { return FromBt(dynamics_->getGravity()); }
void PhysicsWorld::SetGravity(const Vec3& gravity) { dynamics_->setGravity(ToBt(gravity)); }

// --- Colliders -------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.physics_) return;
    Vec3 scale = Abs(collider.GetTransform().LossyScale());
    std::unique_ptr<btCollisionShape> shape = collider.MakeShape(scale);
    // No shape means no usable size. The collider is left out with physics_ still unset, so a
    // later Add can try again.
    if (!shape) return;
    collider.shape_ = std::move(shape);
    // Both ways below use this scale to place the shape's offset, so it has to be set before them.
    collider.syncedScale_ = scale;
    collider.physics_ = this;
    // A trigger does not join a body's compound, even on the same object: it stays an object of
    // its own without contact response.
    Rigidbody* body = collider.isTrigger ? nullptr : collider.Owner().GetComponent<Rigidbody>();
    // If the body on this object is not in this world yet, the collider stands alone until
    // Add(Rigidbody&) gathers it.
    if (body && body->physics_ == this) {
        body->colliders_.push_back(&collider);
        collider.body_ = body;
        RebuildBody(*body);
    } else {
        AddStandalone(collider);
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.physics_ != this) return;
    // touching_ holds plain pointers, so every pair with this collider must go before it can be
    // destroyed. If it is added again, an overlap counts as new.
    std::erase_if(touching_, [&collider](const auto& pair) {
        return pair.first == &collider || pair.second == &collider;
    });
    if (Rigidbody* body = collider.body_) {
        std::erase(body->colliders_, &collider);
        collider.body_ = nullptr;
        // The old compound still points at this collider's shape. The rebuild replaces it without
        // that child, and only then may the shape be freed below.
        RebuildBody(*body);
    } else {
        RemoveStandalone(collider);
    }
    collider.shape_.reset();
    collider.physics_ = nullptr;
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape_.get());
    // Kinematic: the object follows its transform and is not pushed by bodies, while bodies still
    // collide with it unless it is a trigger.
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setActivationState(DISABLE_DEACTIVATION);
    // Pointer and index belong together: kStandalone says the pointer is a Collider, kBody that it
    // is a Rigidbody. Queries choose their cast by it.
    object->setUserPointer(&collider);
    object->setUserIndex(kStandalone);
    const Transform& t = collider.GetTransform();
    collider.syncedMoves_ = world_.Moves();
    collider.object_ = std::move(object);
    // Needs object_ to be set, and must come before the object is added, since Bullet takes its
    // first bounds from the world transform at that moment.
    PlaceStandalone(collider, t.Position(), t.Rotation());
    dynamics_->addCollisionObject(collider.object_.get(), GroupOf(collider.Owner()),
                                  MaskOf(collider.Owner()));
    standalone_.push_back(&collider);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    // A collider that is part of a body has no object of its own, and there is nothing to take
    // out.
    if (!collider.object_) return;
    dynamics_->removeCollisionObject(collider.object_.get());
    collider.object_.reset();
    std::erase(standalone_, &collider);
}

// --- Bodies ----------------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.physics_) return;
    // Written as a negated condition so that a NaN mass is refused along with zero, negative and
    // infinite ones. A kinematic body passes with any mass, because RebuildBody uses 0 for it.
    if (!body.isKinematic && !(body.mass > 0 && std::isfinite(body.mass))) {
        LogContentFault(body, "mass", "must be positive");
        return;
    }
    body.physics_ = this;
    for (const auto& component : body.Owner().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        // Takes the solid colliders of this very object that already stand in this world. Those
        // added later join through Add(Collider&).
        if (!collider || collider->physics_ != this || collider->isTrigger || collider->body_)
            continue;
        // This drops only the collision object. The collider keeps its shape, which becomes a
        // child of the compound.
        RemoveStandalone(*collider);
        body.colliders_.push_back(collider);
        collider->body_ = &body;
    }
    const Transform& t = body.GetTransform();
    // RebuildBody starts the new Bullet body at this kept placement, so it has to be filled in
    // first.
    body.syncedPosition_ = t.Position();
    body.syncedRotation_ = t.Rotation();
    body.syncedMoves_ = world_.Moves();
    body.depth_ = DepthOf(t);
    RebuildBody(body);
    bodies_.push_back(&body);
    bodiesSorted_ = false;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.physics_ != this) return;
    // A constraint refers to the Bullet bodies it links, so it must go before they do. The joint
    // itself stays in the list, and ConnectJoints may connect it again later.
    for (Joint* joint : joints_)
        if (joint->bodyA_ == &body || joint->bodyB_ == &body) Disconnect(*joint);
    dynamics_->removeRigidBody(body.body_.get());
    body.body_.reset();
    body.shape_.reset();
    std::erase(bodies_, &body);
    body.physics_ = nullptr;
    body.moveTarget_.reset();
    // Its colliders stay in the world, following their transform.
    std::vector<Collider*> colliders = std::move(body.colliders_);
    body.colliders_.clear();
    for (Collider* collider : colliders) {
        collider->body_ = nullptr;
        AddStandalone(*collider);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    // The body is taken out while its shape and mass change and is added again at the end, where
    // Bullet reads its layer filter anew.
    if (body.body_) dynamics_->removeRigidBody(body.body_.get());
    // Children are added in the order of colliders_, so a child index is also an index into that
    // list. Raycast and CollectOverlaps rely on this to get from a hit part to its collider.
    auto shape = std::make_unique<btCompoundShape>(false, static_cast<int>(body.colliders_.size()));
    for (Collider* collider : body.colliders_)
        shape->addChildShape(Offset(*collider, collider->syncedScale_), collider->shape_.get());
    float mass = body.isKinematic ? 0.0f : body.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (shape->getNumChildShapes() > 0)
            shape->calculateLocalInertia(mass, inertia);
        else  // no shape yet: a ball of half a unit
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    if (!body.body_) {
        // The null is the motion state. Without one, poses are set and read on the body itself, as
        // SyncBody and WriteBack do.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_linearDamping = std::clamp(body.drag, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(body.angularDrag, 0.0f, 1.0f);
        info.m_startWorldTransform = ToBt(body.syncedPosition_, body.syncedRotation_);
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setUserPointer(&body);
        body.body_->setUserIndex(kBody);
        if (body.isKinematic) {
            body.body_->setCollisionFlags(body.body_->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
            body.body_->setActivationState(DISABLE_DEACTIVATION);
        }
        // The flag must be set before the body is added, as Bullet otherwise gives it the world's
        // gravity at that point.
        if (!body.useGravity) {
            body.body_->setFlags(body.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.body_->setGravity(btVector3(0, 0, 0));
        }
    } else {
        // The Bullet body lives on with its pose and velocity, and just the shape and mass change.
        // Drag and useGravity are read in the branch above alone, when the body is first made.
        body.body_->setCollisionShape(shape.get());
        body.body_->setMassProps(mass, inertia);
        // New mass properties set the inertia in the body's own axes; the tensor in world axes has
        // to be computed from it again.
        body.body_->updateInertiaTensor();
    }
    body.shape_ = std::move(shape);  // the old compound goes only now that nothing uses it
    dynamics_->addRigidBody(body.body_.get(), GroupOf(body.Owner()), MaskOf(body.Owner()));
}

// --- Joints ----------------------------------------------------------------------------------

void PhysicsWorld::Add(Joint& joint) {
    if (joint.physics_) return;
    joint.physics_ = this;
    // Adding a joint again gives one that was turned down another try. The constraint itself is
    // made in the next step, by ConnectJoints.
    joint.rejected_ = false;
    joints_.push_back(&joint);
}

void PhysicsWorld::Remove(Joint& joint) {
    if (joint.physics_ != this) return;
    Disconnect(joint);
    std::erase(joints_, &joint);
    joint.physics_ = nullptr;
}

// Works for a joint that was never connected too. The constraint leaves the Bullet world before it
// is freed.
void PhysicsWorld::Disconnect(Joint& joint) {
    if (joint.constraint_) dynamics_->removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    joint.bodyA_ = joint.bodyB_ = nullptr;
}

void PhysicsWorld::ConnectJoints() {
    for (Joint* joint : joints_) {
        if (joint->constraint_ || joint->rejected_) continue;
        Rigidbody* a = joint->Owner().GetComponent<Rigidbody>();
        Rigidbody* b = joint->connectedBody.Get();
        if (!a || a->physics_ != this || (b && b->physics_ != this) || a == b) continue;
        Vec3 axis = joint->axis.Normalized();
        if (axis.SqrLength() == 0) {
            LogContentFault(*joint, "axis", "must not be zero");
            joint->rejected_ = true;
            continue;
        }
        Vec3 scale = Abs(joint->GetTransform().LossyScale());
        btTransform frameA(ToBt(Quat::FromToRotation(Vec3::Right(), axis)),
                           ToBt(Vec3::Scale(joint->anchor, scale)));
        btTransform world = a->body_->getWorldTransform() * frameA;
        btTransform frameB = b ? b->body_->getWorldTransform().inverse() * world : world;
        auto constraint =
            joint->MakeConstraint(*a->body_, b ? b->body_.get() : nullptr, frameA, frameB);
        if (!constraint) {
            joint->rejected_ = true;
            continue;
        }
        // A limb landing hard pulls on its joint more than Bullet's usual solving holds within a
        // step: more passes keep it at the joint instead of coming off for a moment.
        constraint->setOverrideNumSolverIterations(kJointSolverIterations);
        dynamics_->addConstraint(constraint.get(), !joint->enableCollision);
        joint->constraint_ = std::move(constraint);
        joint->bodyA_ = a;
        joint->bodyB_ = b;
    }
}

// --- Stepping --------------------------------------------------------------------------------

void PhysicsWorld::SyncStandalone(Collider& collider) {
    const SceneObject& owner = collider.Owner();
    const Transform& t = owner.GetTransform();
    btCollisionObject& object = *collider.object_;
    int group = GroupOf(owner);
    int mask = MaskOf(owner);
    btBroadphaseProxy& handle = *object.getBroadphaseHandle();
    // A layer can change without any move, so the filter is compared before the early return
    // below.
    if (handle.m_collisionFilterGroup != group || handle.m_collisionFilterMask != mask) {
        handle.m_collisionFilterGroup = group;
        handle.m_collisionFilterMask = mask;
    }
    if (!t.MovedSince(collider.syncedMoves_)) return;
    collider.syncedMoves_ = world_.Moves();
    Vec3 scale = Abs(t.LossyScale());
    bool rescaled = false;
    if (scale != collider.syncedScale_) {
        if (auto shape = collider.MakeShape(scale)) {
            // Bullet may keep contacts made with the old shape, so the object leaves the world for
            // the exchange. The old shape is freed only after the object points to the new one.
            dynamics_->removeCollisionObject(&object);
            object.setCollisionShape(shape.get());
            collider.shape_ = std::move(shape);
            dynamics_->addCollisionObject(&object, group, mask);
        }
        collider.syncedScale_ = scale;  // an impossible size is reported once
        // The offset depends on the scale, so the full placement is needed even if position and
        // rotation are unchanged.
        rescaled = true;
    }
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    if (!rescaled && position == collider.syncedPosition_ && rotation == collider.syncedRotation_)
        return;
    // The short way must give the very bits of the full placement, hence SameBits and not ==. The
    // offset is compared as well because center may have been changed.
    if (!rescaled && SameBits(rotation, collider.syncedRotation_) &&
        SameBits(Vec3::Scale(collider.center, collider.syncedScale_), collider.syncedOffset_)) {
        // Only moved: the basis stays, and so does the offset turned by it, which the full
        // placement adds to the position in the same way.
        btTransform pose = object.getWorldTransform();
        // The lever is the offset already turned by the rotation. A centre of (1, 0, 0) turned 90
        // degrees about z gives (0, 1, 0), so moving the object to (5, 0, 0) puts the shape at (5,
        // 1, 0).
        pose.setOrigin(ToBt(collider.syncedLever_) + ToBt(position));
        object.setWorldTransform(pose);
        collider.syncedPosition_ = position;
    } else {
        PlaceStandalone(collider, position, rotation);
    }
    UpdateBounds(object);
}

void PhysicsWorld::UpdateBounds(btCollisionObject& object) {
    // As btCollisionWorld::updateSingleAabb does for an object that is no rigid body, with the
    // same arithmetic; here the bounds stay in registers on their way to the broadphase.
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                           gContactBreakingThreshold);
    // Bullet keeps a contact until the surfaces part by this threshold, so the box must reach that
    // far or the pair would be lost too early.
    lo -= margin;
    hi += margin;
    const btVector3 size = hi - lo;
    // Compares the squared diagonal, so the limit is a diagonal of a million units. The negated
    // form also sends NaN bounds to Bullet.
    if (!((size.x() * size.x() + size.y() * size.y()) + size.z() * size.z() < btScalar(1e12))) {
        dynamics_->updateSingleAabb(&object);  // Bullet's own handling of an absurd size
        return;
    }
    broadphase_->setAabb(object.getBroadphaseHandle(), lo, hi, dispatcher_.get());
}

void PhysicsWorld::PlaceStandalone(Collider& collider, const Vec3& position, const Quat& rotation) {
    // The same as ToBt(position, rotation) * Offset(collider, scale), with the offset turned
    // by the rotation kept for later moves.
    const btTransform pose = ToBt(position, rotation);
    const btTransform offset = Offset(collider, collider.syncedScale_);
    const btMatrix3x3& basis = pose.getBasis();
    // Each component is the offset's dot product with one row of the basis, which is the basis
    // times the offset.
    const btVector3 lever = offset.getOrigin().dot3(basis[0], basis[1], basis[2]);
    collider.object_->setWorldTransform(
        btTransform(basis * offset.getBasis(), lever + pose.getOrigin()));
    collider.syncedPosition_ = position;
    collider.syncedRotation_ = rotation;
    collider.syncedOffset_ = FromBt(offset.getOrigin());
    collider.syncedLever_ = FromBt(lever);
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    btRigidBody& rb = *body.body_;
    // A requested move wins over the transform. It sets the position alone; the body's rotation
    // stays as Bullet has it.
    if (body.moveTarget_) {
        btTransform pose = rb.getWorldTransform();
        pose.setOrigin(ToBt(*body.moveTarget_));
        rb.setWorldTransform(pose);
        // A kinematic body keeps its last pose as the start of the move: Bullet derives the
        // velocity from the two. A dynamic one is put there.
        if (!body.isKinematic) {
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
            // A kinematic body's target stays set, so that WriteBack can hand it to the transform
            // after the step.
            body.moveTarget_.reset();
        }
        dynamics_->updateSingleAabb(&rb);
        return;
    }
    const Transform& t = body.GetTransform();
    if (!t.MovedSince(body.syncedMoves_)) return;
    body.syncedMoves_ = world_.Moves();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    // The object may have counted as moved and still stand where it was. Going on would wake a
    // sleeping body for nothing.
    if (position == body.syncedPosition_ && rotation == body.syncedRotation_) return;
    body.syncedPosition_ = position;
    body.syncedRotation_ = rotation;
    btTransform pose = ToBt(position, rotation);
    rb.setWorldTransform(pose);
    // Setting both poses alike makes this a jump: Bullet sees no distance covered and derives no
    // velocity for a kinematic body.
    rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
    dynamics_->updateSingleAabb(&rb);
}

void PhysicsWorld::SyncTransforms() {
    for (Collider* collider : standalone_) SyncStandalone(*collider);
    for (Rigidbody* body : bodies_) SyncBody(*body);
}

void PhysicsWorld::WriteBack() {
    if (!bodiesSorted_) {
        // Setting a parent's transform carries its children along, so a child body must be written
        // after its parent or its pose would be shifted again. Bodies of equal depth keep their
        // order.
        std::stable_sort(
            bodies_.begin(), bodies_.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
        bodiesSorted_ = true;
    }
    for (Rigidbody* body : bodies_) {
        Transform& t = body->GetTransform();
        if (body->isKinematic) {
            // Without a requested move a kinematic body follows its transform, so there is nothing
            // to write.
            if (!body->moveTarget_) continue;
            t.SetPosition(*body->moveTarget_);
            body->moveTarget_.reset();
        } else {
            const btTransform& pose = body->body_->getWorldTransform();
            t.SetPosition(FromBt(pose.getOrigin()));
            t.SetRotation(FromBt(pose.getRotation()));
        }
        // Read back, so that the next sync sees no move unless code moves the object.
        body->syncedPosition_ = t.Position();
        body->syncedRotation_ = t.Rotation();
        body->syncedMoves_ = world_.Moves();
    }
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    // Comes after the sync because the joint frames are taken from the bodies' current Bullet
    // poses.
    ConnectJoints();
    // With zero substeps Bullet advances once by exactly dt and does not split or save up time, so
    // the length of each step is the caller's choice.
    dynamics_->stepSimulation(dt, 0);
    const std::uint64_t moves = world_.Moves();
    WriteBack();
    // Colliders carried by the bodies that just moved follow them before contacts are read.
    if (world_.Moves() != moves)
        for (Collider* collider : standalone_) SyncStandalone(*collider);
    // Runs last, when transforms and Bullet agree, because the handlers it calls may change the
    // scene.
    DispatchTriggers();
}

// --- Triggers --------------------------------------------------------------------------------

void PhysicsWorld::CollectOverlaps(btCollisionObject* a, btCollisionObject* b,
                                   std::vector<std::pair<Collider*, Collider*>>& out) {
    auto standalone = [](const btCollisionObject* o) {
        return o->getUserIndex() == kStandalone ? static_cast<Collider*>(o->getUserPointer())
                                                : nullptr;
    };
    Collider* ca = standalone(a);
    Collider* cb = standalone(b);
    // Goes on only if at least one side is a trigger; a body never counts as one here.
    if (!(ca && ca->isTrigger) && !(cb && cb->isTrigger)) return;
    std::vector<std::pair<int, int>> parts;
    // When some pair of shapes has no exact test, Bullet's contact test decides for the whole pair
    // of objects, and its parts replace whatever was gathered.
    if (!ExactOverlaps(*a, *b, parts)) {
        PenetrationTest test;
        test.first = a;
        dynamics_->contactPairTest(a, b, test);
        parts = std::move(test.parts);
    }
    // Turns a part into its collider: a standalone object is its own collider whatever the index,
    // while a body looks the child index up in colliders_.
    auto part = [](const btCollisionObject* o, Collider* alone, int index) -> Collider* {
        if (alone) return alone;
        const auto& children = static_cast<const Rigidbody*>(o->getUserPointer())->colliders_;
        return index >= 0 && static_cast<std::size_t>(index) < children.size()
                   ? children[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    for (auto [ia, ib] : parts) {
        Collider* x = part(a, ca, ia);
        Collider* y = part(b, cb, ib);
        // Colliders of one object do not trigger each other, such as a trigger beside the solid
        // colliders of its own body.
        if (x && y && &x->Owner() != &y->Owner()) out.emplace_back(x, y);
    }
}

void PhysicsWorld::DispatchTriggers() {
    // Each trigger asks the broadphase what its bounds meet now: a second pass of the pair
    // cache after the step would move every proxy updated in the step to the other tree.
    struct Candidates : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(const_cast<btBroadphaseProxy*>(proxy));
            return true;
        }
    } candidates;
    std::vector<std::pair<Collider*, Collider*>> overlaps;
    for (Collider* trigger : standalone_) {
        if (!trigger->isTrigger) continue;
        btBroadphaseProxy* own = trigger->object_->getBroadphaseHandle();
        candidates.found.clear();
        broadphase_->aabbTest(own->m_aabbMin, own->m_aabbMax, candidates);
        for (btBroadphaseProxy* other : candidates.found) {
            // The search also finds the trigger's own box. The tree looks at bounds alone, so the
            // layer test has to be made here.
            if (other == own || !ContactBroadphase::LayersMeet(*own, *other)) continue;
            auto* object = static_cast<btCollisionObject*>(other->m_clientObject);
            // Two triggers: the one created first asks.
            if (object->getUserIndex() == kStandalone) {
                auto* collider = static_cast<Collider*>(object->getUserPointer());
                // Both triggers find each other, and this drops one of the two: with ids 4 and 9,
                // the search from 9 skips 4 and the search from 4 keeps 9.
                if (collider->isTrigger && collider->GetInstanceID() < trigger->GetInstanceID())
                    continue;
            }
            CollectOverlaps(trigger->object_.get(), object, overlaps);
        }
    }
    // A pair begins at its first overlap in this step unless it overlapped in the last one.
    std::vector<std::pair<Collider*, Collider*>> now;
    std::vector<std::pair<Collider*, Collider*>> beganKeys;
    // Holds Refs, not plain pointers, because a handler told about one pair may destroy a collider
    // of a later one.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> began;
    for (auto [x, y] : overlaps) {
        // Ordering the two pointers gives (x, y) and (y, x) the same key, so a pair is recognised
        // whichever side found it.
        std::pair<Collider*, Collider*> key = std::minmax(x, y);
        now.push_back(key);
        // The binary search needs touching_ sorted, which the end of the last dispatch saw to. The
        // keys of this step are in order of discovery and are searched one by one.
        if (std::binary_search(touching_.begin(), touching_.end(), key) ||
            std::find(beganKeys.begin(), beganKeys.end(), key) != beganKeys.end())
            continue;
        beganKeys.push_back(key);
        began.emplace_back(x, y);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    // Stored before any handler runs: a handler may remove a collider, and Remove then erases its
    // pairs from this list. Storing it later would bring those pointers back. A pair that parts
    // just drops out, so meeting again counts as a new beginning.
    touching_ = std::move(now);
    // Handlers may disable or destroy colliders: each side is checked before it is told.
    auto tell = [this](const Ref<Collider>& self, const Ref<Collider>& other) {
        Collider* s = self.Get();
        Collider* o = other.Get();
        if (!s || !o || !s->IsActiveAndEnabled() || !o->IsActiveAndEnabled()) return;
        // One owner may have several behaviours, and an earlier one can destroy or disable the
        // other collider, so it is looked up again before each call.
        world_.ForEachEnabledBehaviour(s->Owner(), [&](Behaviour& b) {
            if (Collider* still = other.Get(); still && still->IsActiveAndEnabled())
                b.OnTriggerEnter(*still);
        });
    };
    for (const auto& [x, y] : began) {
        tell(x, y);
        tell(y, x);
    }
}

// --- Queries ---------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, int layerMask) {
    float length = direction.Length();
    // Both tests are written so that a NaN is refused like zero.
    if (!(maxDistance > 0) || !(length > 0)) return std::nullopt;
    // Every cast sees what moved before it, also earlier in the same frame.
    if (world_.Moves() != raySyncMoves_) {
        // Skipped when nothing has moved since the last cast, so many casts in a row share one
        // sync.
        SyncTransforms();
        raySyncMoves_ = world_.Moves();
    }
    // The default reach is infinite, and Bullet's test needs a finite end point.
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / length);
    RayWalk walk{from, dir, reach, layerMask};
    const btDbvtBroadphase& tree = *broadphase_;
    // The broadphase keeps its proxies in two trees, one for those updated lately and one for
    // those at rest, so both must be searched. The second walk starts with the best distance of
    // the first.
    walk.Walk(tree.m_sets[0].m_root);
    walk.Walk(tree.m_sets[1].m_root);
    if (!walk.object) return std::nullopt;
    Collider* collider = nullptr;
    if (walk.object->getUserIndex() == kStandalone) {
        collider = static_cast<Collider*>(walk.object->getUserPointer());
    } else {
        const auto& children =
            static_cast<const Rigidbody*>(walk.object->getUserPointer())->colliders_;
        // The child index of the compound is the collider's place in colliders_, as RebuildBody
        // adds them in that order.
        std::size_t index = walk.part >= 0 ? static_cast<std::size_t>(walk.part) : 0;
        if (index < children.size()) collider = children[index];
    }
    if (!collider) return std::nullopt;
    // The direction has unit length, so best is the distance and also leads to the point: from the
    // origin along (0, 0, 1) with best 4, the hit is at (0, 0, 4).
    return RaycastHit{FromBt(from + dir * walk.best), FromBt(walk.normal), walk.best, collider};
}

}  // namespace platform
