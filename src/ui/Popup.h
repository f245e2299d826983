// Base of the interface panels shown over the game: shown by activating the object, hidden by
// deactivating it.
#pragma once
#include "platform/core/Behaviour.h"

class Popup : public platform::Behaviour {
public:
    ~Popup() override = 0;  // only the derived panels exist

    virtual void Open();
    virtual void Close();
    virtual void Init() {}
    // The popup's own active flag, whatever its parents'.
    bool IsShowing() const { return Owner().ActiveSelf(); }

protected:
    // What a panel's button does: closes the panel, plays the tap and starts a level (the game
    // manager's level number says which).
    void CloseAndStartLevel();
    virtual void OnOpen() {}
    virtual void OnClose() {}
};
