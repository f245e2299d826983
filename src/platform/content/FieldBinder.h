// The one place where a component type lists its content fields and named operations:
//   void Bind(FieldBinder& b) override {
//       b.Field("movingSpeed", movingSpeed);
//       b.Field("destinationTransf", destinationTransf);
//       b.Op("Continue", [this] { Continue(); });
//   }
// The same listing loads and validates content and finds operations by name.
#pragma once
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/content/AssetRef.h"
#include "platform/content/AssetStore.h"
#include "platform/content/BoundOperation.h"
#include "platform/content/LazyAssetRef.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace platform {

class AssetStore;

// A reference field with its target type erased: one virtual entry serves every Ref<T>.
struct RefSlot {
    bool wantsObject = false;  // a scene object rather than a component
    const std::type_info* type = nullptr;
    // Writes through to the bound field, so the component must still be at the same address when
    // this is called.
    std::function<bool(Object*)> assign;  // false when the target is not of the type
};

// load both looks the asset up and stores it in the field, so a binder needs only the store and
// the name.
struct AssetSlot {
    const std::type_info* type = nullptr;
    std::function<void(AssetStore&, const std::string&)> load;  // throws ContentError
};

// A component's Bind calls Field once for each field, and the binder it is given decides what
// happens to them. Every entry does nothing by default, so a derived binder overrides just the
// kinds it handles. Member templates cannot be virtual, so the templates wrap a typed field into
// slots and callbacks and pass those to the protected virtual entries. A derived class that
// overrides some Field overloads hides the others when called through its own type, but not
// through FieldBinder&.
class FieldBinder {
public:
    virtual ~FieldBinder() = default;

    virtual void Field(const char*, bool&) {}
    virtual void Field(const char*, int&) {}
    virtual void Field(const char*, float&) {}
    virtual void Field(const char*, std::string&) {}
    virtual void Field(const char*, Vec2&) {}
    virtual void Field(const char*, Vec3&) {}
    virtual void Field(const char*, Color&) {}
    virtual void Field(const char*, Quat&) {}  // written as Euler angles
    virtual void Field(const char*, std::vector<float>&) {}
    virtual void Field(const char*, std::vector<int>&) {}
    virtual void Field(const char*, std::vector<std::string>&) {}
    virtual void Field(const char*, std::vector<Vec3>&) {}
    virtual void Field(const char*, std::vector<Color>&) {}
    virtual void Field(const char*, std::vector<BoundOperation>&) {}
    // The function is often a temporary made from a lambda, as in a call with [this] { ... }, so a
    // binder that wants to call it after Op returns must copy it.
    virtual void Op(const char*, const std::function<void()>&) {}

    template <class T>
    void Field(const char* name, Ref<T>& ref) {
        RefSlot slot = MakeSlot(ref);
        RefField(name, slot);
    }
    template <class T>
    void Field(const char* name, std::vector<Ref<T>>& refs) {
        // The binder has to call resize before at: three references need resize(3), then at(0) to
        // at(2). Each slot refers to its element directly, so a further resize that reallocates
        // the vector leaves earlier slots dangling.
        RefListField(
            name, MakeSlot<T>(), [&refs](std::size_t n) { refs.resize(n); },
            [&refs](std::size_t i) { return MakeSlot(refs[i]); });
    }
    template <class T>
    void Field(const char* name, AssetRef<T>& asset) {
        // The name is stored before Get runs, so when loading throws, the field already holds the
        // new name but still the old asset.
        AssetField(name, {&typeid(T), [&asset](AssetStore& store, const std::string& n) {
                              asset.name = n;
                              asset.asset = store.template Get<T>(n);
                          }});
    }
    template <class T>
    void Field(const char* name, std::vector<AssetRef<T>>& assets) {
        AssetListField(
            name, [&assets](std::size_t n) { assets.resize(n); },
            [&assets](std::size_t i) -> AssetSlot {
                // Captures the vector and the index rather than the element, so the slot outlives
                // a reallocation as long as i stays in range.
                return {&typeid(T), [&assets, i](AssetStore& store, const std::string& n) {
                            assets[i].name = n;
                            assets[i].asset = store.template Get<T>(n);
                        }};
            });
    }

    // A list of records, each a JSON object of the fields its own Bind lists (a table of
    // values inside one component's content).
    template <class T>
    requires requires(T& record, FieldBinder& b) { record.Bind(b); }
    // Chosen for element types that have a Bind of their own; a std::vector<float> goes to the
    // plain virtual overload, which wins over a template on an equal match. Records can hold lists
    // of records, since each Bind comes back through these same entries.
    void Field(const char* name, std::vector<T>& records) {
        RecordListField(
            name, [&records](std::size_t n) { records.resize(n); },
            [&records](std::size_t i, FieldBinder& b) { records[i].Bind(b); });
    }

    template <class T>
    void Field(const char* name, std::vector<LazyAssetRef<T>>& assets) {
        AssetListField(
            name, [&assets](std::size_t n) { assets.resize(n); },
            [&assets](std::size_t i) -> AssetSlot {
                return {&typeid(T), [&assets, i](AssetStore& store, const std::string& n) {
                            // Comes first because it throws for a missing or oversized file, which
                            // leaves the element unchanged. The asset itself is not read here, so
                            // a bad path is reported at load but bad contents are not.
                            store.CheckReadable(n, T::kFileExtension);
                            assets[i].name = n;
                            // Keeps the store's address, so the store must outlive the reference.
                            assets[i].store = &store;
                            // In the content check the asset is loaded at once, so that faults
                            // inside it surface too.
                            if (store.LoadsEverythingAtOnce()) assets[i].Load();
                        }};
            });
    }

protected:
    virtual void RefField(const char*, RefSlot&) {}
    // The prototype carries the target type and wantsObject but an empty assign, so the kind of
    // target is known even for an empty list; assigning needs a slot from at.
    virtual void RefListField(const char*, const RefSlot& /*prototype*/,
                              const std::function<void(std::size_t)>& /*resize*/,
                              const std::function<RefSlot(std::size_t)>& /*at*/) {}
    virtual void AssetField(const char*, const AssetSlot&) {}
    virtual void AssetListField(const char*, const std::function<void(std::size_t)>&,
                                const std::function<AssetSlot(std::size_t)>&) {}
    // bind takes the binder to use for record i, so it can be a different one from the binder that
    // received the list.
    virtual void RecordListField(const char*, const std::function<void(std::size_t)>& /*resize*/,
                                 const std::function<void(std::size_t, FieldBinder&)>& /*bind*/) {}

private:
    template <class T>
    static RefSlot MakeSlot(Ref<T>& ref) {
        RefSlot slot = MakeSlot<T>();
        slot.assign = [&ref](Object* target) {
            // The cast gives null both for a null target and for one of the wrong type. Testing
            // target as well tells them apart: a null target is passed on to Reset, while a wrong
            // type returns false and leaves the reference as it was.
            T* typed = dynamic_cast<T*>(target);
            if (target && !typed) return false;
            ref.Reset(typed);
            return true;
        };
        return slot;
    }
    template <class T>
    static RefSlot MakeSlot() {
        RefSlot slot;
        // True for Ref<SceneObject> exactly; any other T counts as a component.
        slot.wantsObject = std::is_same_v<T, SceneObject>;
        slot.type = &typeid(T);
        return slot;
    }
};

}  // namespace platform
