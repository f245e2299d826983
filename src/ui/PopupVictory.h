// The victory panel; its button calls Continue, which starts the next level. When that level
// begins a new lap through the levels, a line of the panel says so.
#pragma once
#include <string>

#include "platform/content/FieldBinder.h"
#include "platform/ui/Text.h"
#include "ui/Popup.h"

class PopupVictory : public Popup {
public:
    void Bind(platform::FieldBinder& b) override;
    void Continue();

    // The lap line for the level that Continue starts: empty unless it begins a lap.
    std::string LapLine(int nextLevel) const;

protected:
    void OnOpen() override;

private:
    platform::Ref<platform::Text> lapLine;
    // "{lap}" stands for the new lap's number; lapHarder follows when that lap asks more.
    std::string lapBegins = "LAP {lap} BEGINS";
    std::string lapHarder;
};
