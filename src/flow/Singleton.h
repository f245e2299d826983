// One shared instance of a plain class, made with its parameterless constructor on first use.
#pragma once
#include <memory>

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance_) instance_ = std::make_unique<T>();
        return *instance_;
    }

private:
    static inline std::unique_ptr<T> instance_;
};
