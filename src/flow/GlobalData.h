// Keeps one object per name for the whole run: a later object of a name already seen is
// destroyed as soon as it is created.
#pragma once
#include <map>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GlobalData : public platform::Behaviour {
public:
    // The names seen in this run.
    static std::map<std::string, platform::Ref<platform::SceneObject>>& Cache();

    void Awake() override;
};
