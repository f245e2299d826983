// A panel's line about how the level ended: each time it is shown it reads the current level's
// own line for its outcome, and keeps the text it was made with where the level has none.
#pragma once
#include <string>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

class OutcomeLine : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    // The text needs its label.
    void Validate(const platform::ContentCheck& check) const override;
    void Awake() override;
    void OnEnable() override;

private:
    bool victory = true;  // the victory panel's line, else the loss panel's
    std::string authored_;
};
