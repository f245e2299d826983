/*
 * Finds an operation by running a component's Bind with a binder that leaves the fields alone and
 * only compares the names of the listed operations.
 */
#include "platform/content/BoundOperation.h"

#include "platform/content/FieldBinder.h"

namespace platform {
namespace {
// Walks a component's binding looking for one operation; calls it when asked to.
class OperationFinder : public FieldBinder {
public:
    OperationFinder(const std::string& name, bool call) : name_(name), call_(call) {}
    void Op(const char* name, const std::function<void()>& fn) override {
        // After the first match later ones are skipped, so an operation listed twice runs once.
        if (found_ || name_ != name) return;
        found_ = true;
        if (call_) fn();
    }
    bool Found() const { return found_; }

private:
    // Held by reference: the finder must not outlive the caller's string.
    const std::string& name_;
    bool call_;
    bool found_ = false;
};
}  // namespace

bool BoundOperation::Invoke() const {
    Component* component = target.Get();
    if (!component) return false;
    OperationFinder finder(op, true);
    component->Bind(finder);
    return finder.Found();
}

bool BoundOperation::Exists(Component& component, const std::string& op) {
    OperationFinder finder(op, false);
    component.Bind(finder);
    return finder.Found();
}

}  // namespace platform
