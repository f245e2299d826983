// Holds every popup of the interface and finds one by class.
#pragma once
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/SingletonMono.h"
#include "platform/io/Log.h"
#include "ui/Popup.h"

class PopupManager : public SingletonMono<PopupManager> {
public:
    void Bind(platform::FieldBinder& b) override { b.Field("popups", popups); }

    // The first popup, in list order, of class T or derived from it; logs and returns nullptr
    // when there is none.
    template <class T>
    T* GetPopup() const {
        for (const auto& entry : popups)
            if (auto* popup = dynamic_cast<T*>(entry.Get())) return popup;
        platform::Log::Error("Cannot Find Popup" +
                             platform::ComponentRegistry::Global().NameOf(typeid(T)));
        return nullptr;
    }
    // Closes every popup that is showing.
    void HideAllPopup();

private:
    std::vector<platform::Ref<Popup>> popups;
};
