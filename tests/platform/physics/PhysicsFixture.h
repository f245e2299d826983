// A world with physics stepped by its frame loop, and small builders for test scenes. Objects
// are made inactive so that fields can be set before the components enter the physics world.
#pragma once
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

// Writes "<own object>+<other object>" for every trigger enter it hears.
class TriggerJournal : public platform::Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(platform::Collider&)> onEnter;
    void OnTriggerEnter(platform::Collider& other) override {
        if (journal) journal->push_back(Name() + "+" + other.Name());
        if (onEnter) onEnter(other);
    }
};

struct PhysicsFixture {
    TestWorld w;
    platform::PhysicsWorld physics{w.world};
    std::vector<std::string> journal;

    PhysicsFixture() {
        w.loop.fixedStep.push_back([this](float dt) { physics.Step(dt); });
    }

    // An inactive object at a world position; call SetActive(true) when it is set up.
    platform::SceneObject& Make(const std::string& name, platform::Vec3 position,
                                platform::SceneObject* parent = nullptr) {
        auto& o = w.Create(name, parent);
        o.SetActive(false);
        o.GetTransform().SetPosition(position);
        return o;
    }
    platform::BoxCollider& Box(platform::SceneObject& o, platform::Vec3 size,
                               bool trigger = false) {
        auto* box = o.AddComponent<platform::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return *box;
    }
    TriggerJournal& Listen(platform::SceneObject& o) {
        auto* j = o.AddComponent<TriggerJournal>();
        j->journal = &journal;
        return *j;
    }
    // An active box with a journal, trigger or solid, following its transform.
    platform::SceneObject& ListeningBox(const std::string& name, platform::Vec3 position,
                                        bool trigger, platform::Vec3 size = {1, 1, 1}) {
        auto& o = Make(name, position);
        Box(o, size, trigger);
        Listen(o);
        o.SetActive(true);
        return o;
    }
    // Exactly one fixed step per frame.
    void Steps(int n = 1) { w.Step(n, 0.02f); }
};
