// What a level needs of its content to be able to end, for the Validate of the level's own
// types: each type says what its code relies on (the states it plays, the colliders and tags its
// contacts test, how long its part takes when nobody presses anything), and a refusal names the
// field through which the need is reached, or the key of the object that lacks it.
#pragma once
#include <functional>
#include <span>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/Prefab.h"
#include "platform/core/SceneObject.h"

namespace LevelNeeds {

// The animator, when there is one, has every state of `states`, the states the type plays.
void States(const platform::ContentCheck& check, const std::string& field,
            const platform::Animator* anim, std::span<const char* const> states);

// The checked component's own object has an enabled collider (a trigger when `trigger`; one the
// type's code enables itself when `enabledByCode`) and is tagged `tag` (any tag when empty): a
// contact reaches the behaviours of the collider's object, and the other side tells the object
// by its tag.
void OwnCollider(const platform::ContentCheck& check, const platform::SceneObject& own,
                 bool trigger, const std::string& tag = "", bool enabledByCode = false);

// The object a field names, or an object below it, has an enabled collider (a trigger when
// `trigger`) on an object tagged `tag` (any tag when empty).
void Collider(const platform::ContentCheck& check, const std::string& field,
              const platform::SceneObject& object, bool trigger, const std::string& tag);

// `seconds`, how long `what` takes when nobody presses anything, is within `bound`, the
// level's DecisionBound() (a time without end is left to the checks of the speeds it comes of).
void Within(const platform::ContentCheck& check, const std::string& field, float seconds,
            float bound, const std::string& what);

// The template a field names is set and its root carries a T: what a pool hands out of it.
template <class T>
void Pooled(const platform::ContentCheck& check, const std::string& field,
            const platform::Prefab* templ, const std::string& part);
bool RootCarries(const platform::Prefab& templ,
                 const std::function<bool(const platform::Component&)>& is);

template <class T>
void Pooled(const platform::ContentCheck& check, const std::string& field,
            const platform::Prefab* templ, const std::string& part) {
    check.Require(templ != nullptr, field, "the pool needs its template");
    check.Require(RootCarries(*templ,
                              [](const platform::Component& c) {
                                  return dynamic_cast<const T*>(&c) != nullptr;
                              }),
                  field, "template '" + templ->Name() + "' has no " + part + " on its root");
}

}  // namespace LevelNeeds
