/*
 * Colours a figure once, on waking: each mesh filter named "Shape" takes the colour that its
 * parent bone's name selects. A shape whose bone matches no group keeps the colour it had.
 */
#include "fx/FigureColors.h"

#include <string_view>

#include "platform/render/MeshFilter.h"

void FigureColors::Bind(platform::FieldBinder& b) {
    b.Field("skin", skin);
    b.Field("top", top);
    b.Field("bottom", bottom);
    b.Field("shoes", shoes);
}

void FigureColors::Awake() {
    // A shape's colour follows the bone it hangs on.
    auto partColor = [this](std::string_view bone) -> const platform::Color* {
        // Matches the start of the name only: "HandLeft" counts as a hand, "LeftHand" does not.
        auto is = [&](std::string_view part) { return bone.starts_with(part); };
        if (is("Head") || is("Neck") || is("Hand")) return &skin;
        if (is("Chest") || is("Spine") || is("UpperArm") || is("LowerArm")) return &top;
        if (is("Hips") || is("UpperLeg") || is("LowerLeg")) return &bottom;
        if (is("Foot")) return &shoes;
        return nullptr;
    };
    // The true argument takes in inactive children too, such as a ragdoll not yet shown.
    for (auto* filter : Owner().GetComponentsInChildren<platform::MeshFilter>(true)) {
        platform::Transform* bone = filter->GetTransform().Parent();
        if (!bone || filter->Name() != "Shape") continue;
        if (const platform::Color* c = partColor(bone->Owner().Name())) filter->color = *c;
    }
}
