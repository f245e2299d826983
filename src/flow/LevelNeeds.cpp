/*
 * Tests objects and templates for what a level's code relies on and hands each result, with its
 * message, to the content check. The collider tests take their answer from HasCollider and their
 * wording from Wanted, given the same flags, so that a message describes what was really looked
 * for. RootCarries works on a template's tree instead of on live objects.
 */
#include "flow/LevelNeeds.h"

#include <cmath>
#include <sstream>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace LevelNeeds {
namespace {
// One collider must meet all the conditions by itself. Without trigger either kind will do,
// trigger colliders included; enabledByCode drops the demand that it is enabled now.
bool HasCollider(const platform::SceneObject& object, bool trigger, bool enabledByCode = false) {
    for (const auto& c : object.Components())
        if (auto* collider = dynamic_cast<const platform::Collider*>(c.get());
            collider && (enabledByCode || collider->Enabled()) && (!trigger || collider->isTrigger))
            return true;
    return false;
}

std::string Wanted(bool trigger, const std::string& tag, bool enabledByCode = false) {
    std::string wanted = std::string(enabledByCode ? "a " : "an enabled ") +
                         (trigger ? "trigger collider" : "collider");
    return tag.empty() ? wanted : wanted + " on an object tagged \"" + tag + "\"";
}
}  // namespace

void States(const platform::ContentCheck& check, const std::string& field,
            const platform::Animator* anim, std::span<const char* const> states) {
    if (!anim) return;
    for (const char* state : states)
        check.Require(anim->HasState(state), field,
                      "the animator has no state '" + std::string(state) + "', which is played");
}

void OwnCollider(const platform::ContentCheck& check, const platform::SceneObject& own,
                 bool trigger, const std::string& tag, bool enabledByCode) {
    const std::string why = ": the level's contacts rely on it";
    // The tag is left out of this wording because it is a requirement of its own below, reported
    // under the object's "tag" key.
    check.RequireOfObject(HasCollider(own, trigger, enabledByCode), "components",
                          "needs " + Wanted(trigger, "", enabledByCode) + why);
    check.RequireOfObject(tag.empty() || own.Tag() == tag, "tag", "must be \"" + tag + "\"" + why);
}

void Collider(const platform::ContentCheck& check, const std::string& field,
              const platform::SceneObject& object, bool trigger, const std::string& tag) {
    bool found = false;
    // Tag and collider must be found on the same object: a tagged object without a fitting
    // collider does not count, even if another object below has one.
    for (const platform::Collider* c : object.GetComponentsInChildren<platform::Collider>(true))
        found =
            found || ((tag.empty() || c->Owner().Tag() == tag) && HasCollider(c->Owner(), trigger));
    check.Require(found, field,
                  "'" + object.Name() + "' or an object below it needs " + Wanted(trigger, tag) +
                      ": the level's contacts rely on it");
}

void Within(const platform::ContentCheck& check, const std::string& field, float seconds,
            float bound, const std::string& what) {
    // The precision holds for both numbers: 12.345 is written with three significant digits, and
    // 1234 comes out as 1.23e+03.
    std::ostringstream text;
    text.precision(3);
    text << what << " takes " << seconds << " s when nobody presses anything, beyond the " << bound
         << " s within which the level must decide (its playLimit, else 120 s)";
    // A time without end comes of a speed of 0 or less, which the agent's own check refuses.
    check.Require(!std::isfinite(seconds) || seconds <= bound, field, text.str());
}

bool RootCarries(const platform::Prefab& templ,
                 const std::function<bool(const platform::Component&)>& is) {
    // A component of each type named on the root is created only to be asked its class, so that
    // types derived from the wanted one match too. Its fields are not bound from the tree, so the
    // predicate may judge by type but not by values. A type the registry makes nothing for is
    // skipped.
    const auto& registry = platform::ComponentRegistry::Global();
    if (const auto it = templ.Tree().find("components"); it != templ.Tree().end())
        for (const auto& component : *it)
            if (auto made = registry.Create(component.value("type", "")); made && is(*made))
                return true;
    return false;
}

}  // namespace LevelNeeds
