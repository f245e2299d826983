/*
 * Turns content JSON into objects in a world, in two stages. Expander replaces template references
 * by copies of their trees, merges overrides into them and stamps objects and components with the
 * file that later errors name. TreeBuilder then creates the objects and components and binds their
 * fields in a second pass, so that a reference can point to an object created later. Build runs
 * this second stage between the world's begin and end, and removes what it made if a step throws.
 * Validation is the same build in a throwaway world.
 */
#include "platform/content/SceneBuilder.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

#include "platform/content/AssetStore.h"
#include "platform/content/BuildScope.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/content/Prefab.h"

namespace platform {
namespace {
using nlohmann::json;

// The keys an object may have, checked on raw files and on expanded trees alike; "__file" is among
// them because Expander writes it. A new object key must be added here, or CheckObjectKeys refuses
// it.
const char* const kObjectKeys[] = {"name",     "tag",      "layer",     "active",
                                   "position", "rotation", "scale",     "components",
                                   "children", "prefab",   "overrides", "__file"};

// find on a value that is not an object gives end(), so this can be called before the node's kind
// is checked, as AddComponent does.
std::string FileOf(const json& node, const std::string& fallback) {
    auto it = node.find("__file");
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// An object held in a list or a map of its parent's, named by the parent and its place there.
void RequireObject(const json& node, const std::string& file, const std::string& parent,
                   const std::string& field) {
    if (!node.is_object()) throw ContentError(file, parent, field, "expected an object");
}

// Secures what later code relies on: the node is an object, its keys are known, and the three text
// keys can be read as strings without a JSON type error. The kinds of the other keys are checked
// where they are used.
void CheckObjectKeys(const json& node, const std::string& file, const std::string& path) {
    if (!node.is_object()) throw ContentError(file, path, "", "an object must be a JSON object");
    for (const auto& [key, unused] : node.items()) {
        bool known = false;
        for (const char* k : kObjectKeys) known = known || key == k;
        if (!known) throw ContentError(file, path, key, "unknown object key");
    }
    for (const char* key : {"name", "tag", "prefab"})
        if (node.contains(key) && !node[key].is_string())
            throw ContentError(file, path, key, "expected a text");
}

// An object's name for messages, or its place among its siblings when it has none.
std::string NodeName(const json& node, std::size_t index) {
    if (node.is_object() && node.contains("name") && node["name"].is_string())
        return node["name"].get<std::string>();
    // The index counts from 0, so a nameless third child of "Game" is reported as "Game/#2".
    return std::string("#").append(std::to_string(index));
}

std::string ChildPath(const std::string& parent, const json& child, std::size_t index) {
    return parent + "/" + NodeName(child, index);
}

// Expands the objects of one content file (a template or a scene's roots), counting what it
// makes: a tree deeper or larger than the limits is refused before it is built, so that neither
// the stack nor the memory a load takes grows beyond them, however templates nest.
class Expander {
public:
    explicit Expander(AssetStore& store) : store_(store) {}

    // node sits `depth` objects below its tree's root.
    json Expand(const json& node, const std::string& file, const std::string& path, int depth) {
        CheckObjectKeys(node, file, path);
        // The root has depth 0, and a depth equal to the limit still passes.
        if (depth > SceneBuilder::kMaxObjectDepth)
            throw ContentError(file, path, "children",
                               "objects nest more than " +
                                   std::to_string(SceneBuilder::kMaxObjectDepth) + " deep");
        if (node.contains("prefab")) return ExpandInstance(node, file, path, depth);
        if (node.contains("overrides"))
            throw ContentError(file, path, "overrides",
                               "only a {\"prefab\": ...} object takes overrides");
        // Counts this object alone: its children add themselves when they are expanded, and an
        // instance is counted in ExpandInstance.
        Count(1, file, path);
        json out = json::object();
        // Children are left out of the copy because they are put in below in expanded form.
        for (const auto& [key, value] : node.items())
            if (key != "children") out[key] = value;
        out["__file"] = file;
        // Components carry a file of their own, as a later merge can bring components from two
        // files together on one object. An entry that is not an object is left as it is, for
        // AddComponent to report.
        if (out.contains("components") && out["components"].is_array())
            for (auto& component : out["components"])
                if (component.is_object()) component["__file"] = file;
        if (node.contains("children")) {
            if (!node["children"].is_array())
                throw ContentError(file, path, "children", "expected an array");
            json& children = out["children"] = json::array();
            AppendChildren(children, node["children"], file, path, depth + 1);
        }
        return out;
    }

private:
    // The order matters: the limits are tested before the tree is copied, then the node's own keys
    // go over the copied root, and "overrides" come last, so they can also reach children that the
    // node itself added.
    json ExpandInstance(const json& node, const std::string& file, const std::string& path,
                        int depth) {
        if (!node["prefab"].is_string())
            throw ContentError(file, path, "prefab", "expected a template name");
        const std::string name = node["prefab"].get<std::string>();
        std::shared_ptr<const Prefab> prefab;
        try {
            prefab = store_.Get<Prefab>(name);
            prefab->Check();  // kept unchecked when a level read it for its own instance
        } catch (const ContentError& e) {
            // Wrapped with the place of the instance, so the message leads from the file that uses
            // the template to the fault within it.
            throw ContentError(file, path, "prefab",
                               std::string("template '") + name + "': " + e.what());
        }
        // The template's root takes this node's place, so a template that nests 2 deep, used at
        // depth 3, reaches depth 5.
        if (depth + prefab->Depth() > SceneBuilder::kMaxObjectDepth)
            throw ContentError(file, path, "prefab",
                               "template '" + name + "' nests objects more than " +
                                   std::to_string(SceneBuilder::kMaxObjectDepth) + " deep here");
        // The whole template is added at once: twenty instances of a 50-object template count as
        // 1000 objects, not as 20 nodes.
        Count(prefab->Objects(), file, path);
        // This must be a copy, as the template is shared and its next instance has to start from
        // the unchanged tree.
        json out = prefab->Tree();
        ApplyOverride(out, node, file, path, depth);
        if (node.contains("overrides")) {
            const json& overrides = node["overrides"];
            if (!overrides.is_object())
                throw ContentError(file, path, "overrides", "expected an object of paths");
            // Paths are looked up in the tree as changed so far. Keys come in sorted order, so
            // "Body" is applied before "Body/Wheel"; if the first renames its object, the second
            // is searched for under the new name.
            for (const auto& [childPath, partial] : overrides.items()) {
                RequireObject(partial, file, path, "overrides." + childPath);
                // Goes in as the root's depth and comes out as the target's, so that children
                // added by the override are held to the depth limit from the place where they
                // hang.
                int targetDepth = depth;
                json* target = FindDescendant(out, childPath, targetDepth);
                if (!target)
                    throw ContentError(file, path, "overrides",
                                       "template '" + name + "' has no object '" + childPath + "'");
                ApplyOverride(*target, partial, file, path + "/" + childPath, targetDepth);
            }
        }
        return out;
    }

    // Applies a node's own keys over an expanded template tree whose root is `depth` deep.
    void ApplyOverride(json& target, const json& over, const std::string& file,
                       const std::string& path, int depth) {
        CheckObjectKeys(over, file, path);
        for (const auto& [key, value] : over.items()) {
            // For an instance node the first two are handled by ExpandInstance; the target keeps
            // the "__file" it had.
            if (key == "prefab" || key == "overrides" || key == "__file") continue;
            if (key == "components") {
                if (!value.is_array())
                    throw ContentError(file, path, "components", "expected an array");
                // operator[] puts a null under a missing key, which the next line turns into an
                // empty array.
                json& list = target["components"];
                if (!list.is_array()) list = json::array();
                MergeComponents(list, value, file, path);
            } else if (key == "children") {
                if (!value.is_array())
                    throw ContentError(file, path, "children", "expected an array");
                json& children = target["children"];
                if (!children.is_array()) children = json::array();
                // The new children follow the template's own, which stay; this key cannot replace
                // or remove one.
                AppendChildren(children, value, file, path, depth + 1);
            } else {
                // Other keys are replaced whole: a "position" of [0, 1, 0] sets all three numbers,
                // not just the second.
                target[key] = value;
            }
        }
    }

    // Each component of `added` merges into the first component of the template's list of its
    // type that no earlier one took, or is appended; those appended are the instance's own and
    // take no merge.
    static void MergeComponents(json& list, const json& added, const std::string& file,
                                const std::string& path) {
        // Holds, by type, the indices of template components not yet merged into, in list order.
        // With Light, Collider, Light in the list and three Lights added, the first merges into
        // index 0, the second into index 2, and the third is appended at index 3. Indices are kept
        // because push_back may move the elements, which would leave pointers dangling.
        std::map<std::string, std::deque<std::size_t>> unmatched;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].is_object() && list[i].contains("type") && list[i]["type"].is_string())
                unmatched[list[i]["type"].get<std::string>()].push_back(i);
        for (std::size_t n = 0; n < added.size(); ++n) {
            const json& component = added[n];
            if (!component.is_object() || !component.contains("type") ||
                !component["type"].is_string())
                throw ContentError(file, path, "components[" + std::to_string(n) + "].type",
                                   "each component needs a \"type\" naming its type");
            auto free = unmatched.find(component["type"].get<std::string>());
            if (free == unmatched.end() || free->second.empty()) {
                json own = component;
                own["__file"] = file;
                list.push_back(std::move(own));
                continue;
            }
            json& merged = list[free->second.front()];
            free->second.pop_front();
            // The merge is shallow: a key given here replaces the template's value, arrays and
            // nested objects included, while keys not given stay.
            for (const auto& [k, v] : component.items()) merged[k] = v;
            // From here on, errors in the merged component name the instance's file.
            merged["__file"] = file;
        }
    }

    // The index in a path is the place in nodes, as written in the file, not in children, which
    // may already hold the template's. Since Expand is called for each node, a child can itself be
    // an instance.
    void AppendChildren(json& children, const json& nodes, const std::string& file,
                        const std::string& path, int depth) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            RequireObject(nodes[i], file, path, "children[" + std::to_string(i) + "]");
            children.push_back(Expand(nodes[i], file, ChildPath(path, nodes[i], i), depth));
        }
    }

    // The object at a path of child names below node, and its depth (node's depth in, the
    // found object's out).
    static json* FindDescendant(json& node, std::string_view path, int& depth) {
        // For "Body/Wheel" the first round looks for "Body" and leaves "Wheel", and the second
        // looks for "Wheel" and leaves nothing, so depth rises by 2. An empty path gives node
        // itself.
        json* current = &node;
        while (!path.empty()) {
            auto slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            json* next = nullptr;
            // Siblings may share a name; the path then leads to the first of them.
            if (current->contains("children"))
                for (auto& child : (*current)["children"])
                    if (child.value("name", "") == part) {
                        next = &child;
                        break;
                    }
            if (!next) return nullptr;
            current = next;
            ++depth;
        }
        return current;
    }

    // The sum runs over the life of the Expander, which is one template's tree or a whole scene
    // with its roots. Callers count before they copy, so a file that is too large stops here
    // first.
    void Count(std::size_t objects, const std::string& file, const std::string& path) {
        objects_ += objects;
        if (objects_ > SceneBuilder::kMaxObjects)
            throw ContentError(file, path, "children",
                               "the file makes more than " +
                                   std::to_string(SceneBuilder::kMaxObjects) + " objects");
    }

    AssetStore& store_;
    std::size_t objects_ = 0;
};

// Keeps a created component together with its JSON until Bind runs. fields points into the tree
// given to Create, so that tree must neither move nor change before Bind is done.
struct ComponentRecord {
    Component* component;
    const json* fields;
    SceneObject* holder;
    std::string path;
};

// Makes objects from expanded trees; "prefab" and "overrides" are not acted on here. The caller
// runs Create for each root and then Bind once, or DiscardAll if either throws. created_ holds
// parents before their children.
class TreeBuilder {
public:
    TreeBuilder(World& world, AssetStore& store) : world_(world), store_(store) {}

    // Creates one object and, by recursion, those below it. Components are attached, but apart
    // from their type their fields are not read yet. An error can leave the tree half made, which
    // the caller clears with DiscardAll.
    SceneObject& Create(const json& node, SceneObject* parent, const std::string& path) {
        const std::string file = FileOf(node, "?");
        auto fail = [&](const char* field, const std::string& message) {
            throw ContentError(file, path, field, message);
        };
        // Has to come before the name is read as a string, and before an object is created that a
        // refused node would leave behind.
        CheckObjectKeys(node, file, path);
        std::string name = node.contains("name") ? node["name"].get<std::string>() : "Object";
        SceneObject& object = world_.CreateObject(name, parent);
        // Recorded at once, so that DiscardAll finds the object if a later step throws.
        created_.push_back(&object);
        try {
            if (node.contains("tag")) {
                if (!node["tag"].is_string()) fail("tag", "expected a text");
                object.SetTag(node["tag"].get<std::string>());
            }
            if (node.contains("layer")) {
                const json& layer = node["layer"];
                // Compared before narrowing to int, so a huge number cannot wrap into the range
                // (one beyond 64 bits reads as negative).
                if (!layer.is_number_integer() || layer.get<long long>() < 0 ||
                    layer.get<long long>() > 31)
                    fail("layer", "expected a whole number from 0 to 31");
                object.SetLayer(layer.get<int>());
            }
            Transform& t = object.GetTransform();
            if (node.contains("position"))
                t.SetLocalPosition(JsonFieldReader::ParseVec3(node["position"]));
            if (node.contains("rotation"))
                t.SetLocalRotation(Quat::Euler(JsonFieldReader::ParseVec3(node["rotation"])));
            if (node.contains("scale")) {
                const json& scale = node["scale"];
                // A single number scales the three axes alike: 2 becomes {2, 2, 2}. The 0 only
                // fills the variable when scale is not a number, and is not used then.
                const float uniform = scale.is_number() ? JsonFieldReader::ParseFloat(scale) : 0;
                t.SetLocalScale(scale.is_number() ? Vec3{uniform, uniform, uniform}
                                                  : JsonFieldReader::ParseVec3(scale));
            }
        } catch (const std::invalid_argument& e) {
            // The parsers throw without knowing which key they were given, so the error names the
            // three keys that use them.
            fail("position/rotation/scale", e.what());
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) fail("active", "expected true or false");
            object.SetActive(node["active"].get<bool>());
        }
        if (node.contains("components")) {
            if (!node["components"].is_array()) fail("components", "expected an array");
            const json& components = node["components"];
            for (std::size_t i = 0; i < components.size(); ++i)
                AddComponent(object, components[i], i, file, path);
        }
        if (node.contains("children")) {
            if (!node["children"].is_array()) fail("children", "expected an array");
            const json& children = node["children"];
            for (std::size_t i = 0; i < children.size(); ++i)
                Create(children[i], &object, ChildPath(path, children[i], i));
        }
        return object;
    }

    // Makes three passes, each over the whole set of components: fields are bound, then validated,
    // then OnContentLoaded is called. Validate can therefore look at other components whose fields
    // are already set, and OnContentLoaded does not run until the whole build has passed. The
    // roots must have been created first, since the scope resolves references among them.
    void Bind(const BuildScope& scope) {
        for (auto& record : components_) {
            const std::string type = record.fields->value("type", "");
            JsonFieldReader reader(*record.fields, {FileOf(*record.fields, "?"), record.path, type,
                                                    record.holder, &scope, &store_});
            InFile(record, [&] { record.component->Bind(reader); });
            // Stands outside InFile because the reader's errors already carry the file.
            reader.Finish();
            // The reader passes over "enabled", so it is read here. On a component that is not a
            // Behaviour the key is an error, even with the value true.
            if (auto it = record.fields->find("enabled"); it != record.fields->end()) {
                auto* behaviour = dynamic_cast<Behaviour*>(record.component);
                if (!behaviour || !it->is_boolean())
                    throw ContentError(
                        FileOf(*record.fields, "?"), record.path, type + ".enabled",
                        behaviour ? "expected true or false" : "only behaviours can be disabled");
                behaviour->SetEnabled(it->get<bool>());
            }
        }
        for (auto& record : components_) {
            // Carries the place for errors raised in Validate, which is why that call is not
            // wrapped in InFile.
            const ContentCheck check(FileOf(*record.fields, "?"), record.path,
                                     record.fields->value("type", ""));
            record.component->Validate(check);
        }
        for (auto& record : components_)
            InFile(record, [&] { record.component->OnContentLoaded(); });
    }

    // The first loop destroys objects without a parent, newest first. The second is for a build
    // under an existing parent, where the new root has a parent and so is passed over by the
    // first; it runs in creation order, outermost first. IsAlive skips what has already gone.
    void DiscardAll() {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if ((*it)->IsAlive() && !(*it)->GetTransform().Parent()) world_.DestroyImmediate(**it);
        for (SceneObject* object : created_)
            if (object->IsAlive()) world_.DestroyImmediate(*object);
    }

private:
    // A component's own checks know its object and field, not the file it came from.
    template <class Fn>
    static void InFile(const ComponentRecord& record, Fn&& fn) {
        // An error that names a file passes unchanged. One without is thrown again with this
        // component's file, keeping its object path, field and message.
        try {
            fn();
        } catch (const ContentError& e) {
            if (!e.File().empty()) throw;
            throw ContentError(FileOf(*record.fields, "?"), e.ObjectPath(), e.Field(), e.Message());
        }
    }

    void AddComponent(SceneObject& object, const json& fields, std::size_t index,
                      const std::string& file, const std::string& path) {
        // A merged or appended component may come from another file than its object; the object's
        // file is the fallback.
        const std::string componentFile = FileOf(fields, file);
        const std::string place = "components[" + std::to_string(index) + "]";
        if (!fields.is_object())
            throw ContentError(componentFile, path, place, "expected an object");
        if (!fields.contains("type") || !fields["type"].is_string() ||
            fields["type"].get_ref<const std::string&>().empty())
            throw ContentError(componentFile, path, place + ".type",
                               "each component needs a \"type\" naming its type");
        const std::string type = fields["type"].get<std::string>();
        auto& registry = ComponentRegistry::Global();
        if (!registry.Has(type))
            throw ContentError(componentFile, path, type, "unknown component type");
        auto component = registry.Create(type);
        if (!component)
            throw ContentError(componentFile, path, type,
                               "is an abstract type and cannot be created");
        // The object takes over the component, and the pointer is kept for Bind. The fields wait
        // until then because they may refer to objects not created yet.
        Component* added = object.Attach(std::move(component));
        components_.push_back({added, &fields, &object, path});
    }

    World& world_;
    AssetStore& store_;
    std::vector<SceneObject*> created_;
    std::vector<ComponentRecord> components_;
};
}  // namespace

// Uses a new Expander for each call, so the object count starts again at zero.
json SceneBuilder::Expand(AssetStore& store, const json& node, const std::string& file,
                          const std::string& path) {
    return Expander(store).Expand(node, file, path, 0);
}

// Counts the objects of an expanded tree and finds its deepest level. A lone root gives depth 0
// and 1 object; a root with two children, one of which has a child, gives depth 2 and 4 objects.
SceneBuilder::Shape SceneBuilder::ShapeOf(const json& tree) {
    Shape shape;
    // Depth-first without recursion: (node, its depth).
    std::vector<std::pair<const json*, int>> pending{{&tree, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        ++shape.objects;
        shape.depth = std::max(shape.depth, depth);
        if (auto it = node->find("children"); it != node->end() && it->is_array())
            for (const auto& child : *it) pending.push_back({&child, depth + 1});
    }
    return shape;
}

// Returns the roots in the order of trees, whose JSON must stay alive during the call. If a step
// throws, the objects made so far are destroyed, the build is ended with no roots, and the
// exception goes on to the caller, so the world is not left with a build open.
std::vector<SceneObject*> SceneBuilder::Build(World& world, AssetStore& store,
                                              const std::vector<const json*>& trees,
                                              SceneObject* parent, bool isScene,
                                              std::optional<Pose> worldPose) {
    TreeBuilder builder(world, store);
    BuildScope scope;
    scope.isScene = isScene;
    world.BeginBuild();
    try {
        for (const json* tree : trees) {
            std::string path = tree->value("name", "Object");
            scope.roots.push_back(&builder.Create(*tree, parent, path));
        }
        // Comes after the loop, so that a reference in the first tree can reach an object of the
        // last.
        builder.Bind(scope);
    } catch (...) {
        builder.DiscardAll();
        world.EndBuild({});
        throw;
    }
    // Replaces the placement given in the tree, for the first root alone. It must stay before
    // EndBuild, after which the hooks may run.
    if (worldPose && !scope.roots.empty())
        scope.roots.front()->GetTransform().SetPositionAndRotation(worldPose->position,
                                                                   worldPose->rotation);
    world.EndBuild(scope.roots);
    return scope.roots;
}

void SceneBuilder::Validate(AssetStore& store, const std::vector<const json*>& trees,
                            bool isScene) {
    // The result is dropped with the scratch world; what counts is whether Build throws.
    // Components still go through Bind, Validate and OnContentLoaded here, so those methods must
    // cope with a world that is not the game's.
    World scratch;
    scratch.BeginBuild();  // never ended: no hook of the scratch objects runs
    Build(scratch, store, trees, nullptr, isScene);
}

// Reads and expands a scene without building it. "objects" has to be the file's one key, so a
// misspelt extra key is refused too.
std::vector<json> SceneBuilder::ReadScene(AssetStore& store, const std::string& name) {
    std::string file = store.PathOf(name, ".json");
    json raw = store.ReadJson(name);
    if (!raw.is_object() || !raw.contains("objects") || !raw["objects"].is_array() ||
        raw.size() != 1)
        throw ContentError(file, name, "objects", "a scene file is {\"objects\": [ ... ]}");
    std::vector<json> roots;
    // Shared by the roots, so that the object limit holds for the scene as a whole.
    Expander expander(store);
    for (std::size_t i = 0; i < raw["objects"].size(); ++i) {
        const json& node = raw["objects"][i];
        RequireObject(node, file, name, "objects[" + std::to_string(i) + "]");
        // Error paths start at the root's own name, or at "#0" for a nameless first root, and do
        // not include the scene's name.
        roots.push_back(expander.Expand(node, file, NodeName(node, i), 0));
    }
    return roots;
}

std::vector<SceneObject*> SceneBuilder::LoadScene(World& world, AssetStore& store,
                                                  const std::string& name) {
    std::vector<json> roots = ReadScene(store, name);
    std::vector<const json*> trees;
    // The pointers are taken once roots has its final size, as growing it could move the elements.
    // roots must also outlive Build, which keeps pointers into these trees while it works.
    for (const auto& r : roots) trees.push_back(&r);
    return Build(world, store, trees, nullptr, true);
}

}  // namespace platform
