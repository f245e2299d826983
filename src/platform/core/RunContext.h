// Everything a run keeps beyond its objects: the state that engine and game classes share
// class-wide (input, screen size, random engine, data directory, sound backend, the active world,
// singletons, the progress record, the run's settings). A Game owns one context and makes it
// current for its lifetime; each kind of state is made on its first use in a context and dies with
// it, so a new run, or a new test, starts from the defaults with nothing to reset by hand.
// The log's sinks and the trace's output are not here: their owners scope them (ScopedLogSink,
// the run session).
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class RunContext {
public:
    // The new context is current until it is destroyed (contexts nest).
    RunContext();
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // The current context's state of kind T, default-made on first use. Outside every context a
    // process-wide one serves (tools, and tests that make no context of their own).
    template <class T>
    static T& Get() {
        return Current().Slot<T>();
    }

private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct HolderOf final : Holder {
        T value{};
    };

    static RunContext& Current();
    static std::size_t NewKind();
    template <class T>
    static std::size_t KindOf() {
        static const std::size_t kind = NewKind();
        return kind;
    }

    template <class T>
    T& Slot() {
        const std::size_t kind = KindOf<T>();
        if (kind >= slots_.size()) slots_.resize(kind + 1);
        if (!slots_[kind]) slots_[kind] = std::make_unique<HolderOf<T>>();
        return static_cast<HolderOf<T>&>(*slots_[kind]).value;
    }

    std::vector<std::unique_ptr<Holder>> slots_;
    RunContext* outer_ = nullptr;
};

}  // namespace platform
