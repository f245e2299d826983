#include "platform/core/RunContext.h"

#include <cassert>

namespace platform {
namespace {
RunContext* current = nullptr;
}  // namespace

RunContext::RunContext() : outer_(current) { current = this; }

RunContext::~RunContext() {
    assert(current == this && "run contexts end in the reverse order of their start");
    // State is destroyed while this context is still current, so that a destructor that reaches
    // for other state of its run finds it here.
    for (std::size_t i = slots_.size(); i-- > 0;) slots_[i].reset();
    current = outer_;
}

RunContext& RunContext::Current() {
    if (current) return *current;
    static RunContext* process = new RunContext;  // outlives every static that might use it
    return *process;
}

std::size_t RunContext::NewKind() {
    static std::size_t count = 0;
    return count++;
}

}  // namespace platform
