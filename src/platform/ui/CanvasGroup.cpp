/*
 * Walks the parent chain up to the root, so 0.5 inside 0.5 gives 0.25.
 */
#include "platform/ui/CanvasGroup.h"

namespace platform {

float CanvasGroup::EffectiveAlpha() const {
    float a = alpha;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* group = t->Owner().GetComponent<CanvasGroup>()) a *= group->alpha;
    return a;
}

}  // namespace platform
