/*
 * Turns a parsed JSON document into scene objects and components. SceneLoader::Build holds back
 * lifecycle hooks, lets a Builder create everything, then either destroys what was made or
 * activates the new roots. BuildAll builds object by object, recursing into children, and runs the
 * deferred reference fixes last. A template entry is built by an inner Builder from a document
 * that Templates reads once and caches. Errors travel up through BuildError, and the first one
 * ends the build.
 */
#include "engine/core/SceneLoader.h"

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// `where` names the object or entry being built and `what` the problem; Build joins them into a
// single log line.
struct BuildError {
    std::string where;
    std::string what;
};

bool ReadVec3(const nlohmann::json& o, const char* key, Vector3& out, std::string& err) {
    auto it = o.find(key);
    // A missing key succeeds and leaves `out` alone, so callers preload it with the value to keep.
    if (it == o.end()) return true;
    FieldContext dummy;
    return FieldCodec<Vector3>::Read(*it, out, dummy, err);
}

// Serves fresh objects and template instances alike: absent keys keep the present value, so an
// instance overrides only what its entry lists.
bool ApplyObjectHeader(SceneObject& obj, const nlohmann::json& j, BuildError& e) {
    std::string err;
    if (auto it = j.find("name"); it != j.end()) {
        // The comma expression stores the message and then yields false as the return value; the
        // same form recurs below.
        if (!it->is_string()) return e.what = "name must be a string", false;
        obj.name = it->get<std::string>();
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) return e.what = "tag must be a string", false;
        obj.tag = it->get<std::string>();
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31)
            return e.what = "layer must be an integer from 0 to 31", false;
        obj.layer = it->get<int>();
    }
    Vector3 p = obj.transform.LocalPosition(), r = obj.transform.LocalEulerAngles(),
            s = obj.transform.LocalScale();
    // Rotation is written back only when the entry has one, which spares an untouched rotation the
    // trip through Euler angles and back.
    bool hasRot = j.contains("rotation");
    if (!ReadVec3(j, "position", p, err) || !ReadVec3(j, "rotation", r, err) ||
        !ReadVec3(j, "scale", s, err)) {
        e.what = "transform: " + err;
        return false;
    }
    // The setters run only after all three vectors were read, so a bad scale does not leave a
    // half-changed transform.
    obj.transform.SetLocalPosition(p);
    if (hasRot) obj.transform.SetLocalEulerAngles(r);
    obj.transform.SetLocalScale(s);
    return true;
}

// Far deeper than any authored scene; a deeper file would only run the builder's stack out.
constexpr int kMaxObjectDepth = 48;

// Builds one file. Ids and deferred references live in ctx_, so an id has to be unique only within
// its own file, and two instances of a template do not clash. Objects are recorded in created_ as
// they appear, for clean-up after a failure.
class Builder {
public:
    Builder(World& w, const std::string& file, int scene) : world_(w), scene_(scene) { ctx_.file = file; }

    // `entry` names the entry until its object has a name: "objects[2]", "child 0 of object 'Rock'".
    SceneObject* BuildObject(const nlohmann::json& j, Transform* parent, const std::string& entry, int depth,
                             BuildError& e) {
        e.where = entry;
        // Roots are at depth 0, so an object at depth 48 is built and one at 49 is refused. The
        // objects in a template's file count from 0 again.
        if (depth > kMaxObjectDepth) {
            e.what = "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels";
            return nullptr;
        }
        if (!j.is_object()) {
            e.what = "an object entry must be a JSON object";
            return nullptr;
        }
        SceneObject* obj = nullptr;
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                e.what = "template must be a name";
                return nullptr;
            }
            e.where = entry + ", template instance '" + t->get<std::string>() + "'";
            // The whole template is built and its own references resolved before this entry's
            // name, transform and other overrides are applied.
            obj = BuildTemplate(t->get<std::string>(), parent, e);
            if (!obj) return nullptr;
            // An instance may change only header values; components or children beside "template"
            // are refused as unknown keys.
            for (auto it = j.begin(); it != j.end(); ++it) {
                static const char* allowed[] = {"template", "id",       "name",     "tag",  "layer",
                                                "active",   "position", "rotation", "scale"};
                bool ok = false;
                for (auto* a : allowed) ok |= it.key() == a;
                if (!ok) {
                    e.where = "template instance '" + t->get<std::string>() + "'";
                    e.what = "unknown key '" + it.key() + "'";
                    return nullptr;
                }
            }
        } else {
            // A name of the wrong kind is reported by ApplyObjectHeader; value() would throw on it.
            auto n = j.find("name");
            obj = world_.CreateObject(n != j.end() && n->is_string() ? n->get<std::string>() : "GameObject",
                                      parent, scene_);
            // Recorded before anything else can fail, so Build can find and destroy the object.
            created_.push_back(obj);
        }
        // Taken before the header is applied, so errors on a template instance show the name its
        // template gave it, even if this entry renames it.
        const std::string where = "object '" + obj->name + "'";
        e.where = where;
        if (!ApplyObjectHeader(*obj, j, e)) return nullptr;
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) return e.what = "active must be true or false", nullptr;
            obj->SetActive(it->get<bool>());
        }
        if (auto it = j.find("id"); it != j.end()) {
            if (!it->is_number_integer()) return e.what = "id must be an integer", nullptr;
            // emplace leaves an existing entry in place and reports false, which is how a repeated
            // id is noticed.
            if (!ctx_.objectsById.emplace(it->get<long long>(), obj).second)
                return e.what = "duplicate id " + std::to_string(it->get<long long>()), nullptr;
        }
        if (j.contains("template")) return obj;
        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) return e.what = "components must be a list", nullptr;
            for (const auto& cj : *comps)
                if (!BuildComponent(*obj, cj, e)) return nullptr;
        }
        if (auto kids = j.find("children"); kids != j.end()) {
            if (!kids->is_array()) return e.what = "children must be a list", nullptr;
            for (size_t k = 0; k < kids->size(); ++k)
                if (!BuildObject((*kids)[k], &obj->transform, "child " + std::to_string(k) + " of " + where,
                                 depth + 1, e))
                    return nullptr;
            e.where = where;  // the children named themselves
        }
        // Checked last, so errors in components or children are reported first. A misspelt key
        // such as "postion" fails the build instead of being silently ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            static const char* allowed[] = {"id",       "name",     "tag",   "layer",      "active",
                                            "position", "rotation", "scale", "components", "children"};
            bool ok = false;
            for (auto* a : allowed) ok |= it.key() == a;
            if (!ok) return e.what = "unknown key '" + it.key() + "'", nullptr;
        }
        return obj;
    }

    bool BuildComponent(SceneObject& obj, const nlohmann::json& cj, BuildError& e) {
        // The component's name is under "type", or under "component" for a component with a field
        // called "type" of its own.
        const char* typeKey = cj.is_object() && cj.contains("component") ? "component" : "type";
        if (!cj.is_object() || !cj.contains(typeKey) || !cj[typeKey].is_string()) {
            e.what = "a component needs a \"type\" name";
            return false;
        }
        std::string typeName = cj[typeKey].get<std::string>();
        const ComponentType* type = TypeRegistry::Find(typeName);
        if (!type) {
            e.what = "unknown component '" + typeName + "'";
            return false;
        }
        Component* c = obj.AddComponent(*type);
        if (!c) {
            e.what = "component '" + typeName + "' cannot be created";
            return false;
        }
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            // Only the key that named the component is skipped: in {"component": "Door", "type":
            // "iron"}, "type" goes on to the field lookup.
            if (key == typeKey) continue;
            if (key == "enabled") {
                if (!it->is_boolean()) return e.what = typeName + ".enabled must be true or false", false;
                c->SetEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = type->FindField(key);
            if (!f) {
                e.what = "component '" + typeName + "' has no field '" + key + "'";
                return false;
            }
            std::string err;
            // Remembers where this field's fixes begin: if 3 are queued and the read adds one,
            // only index 3 is wrapped below.
            size_t pending = ctx_.deferred.size();
            if (!f->read(*c, *it, ctx_, err)) {
                e.what = "component '" + typeName + "', field '" + key + "': " + err;
                return false;
            }
            // References resolve once the whole file is built; their errors still name this field.
            for (size_t k = pending; k < ctx_.deferred.size(); ++k) {
                // The old function is moved into the new one before the slot is overwritten. The
                // location is copied as text because e.where changes with later objects, long
                // before the fix runs.
                ctx_.deferred[k] = [fix = std::move(ctx_.deferred[k]),
                                    where = e.where + ": component '" + typeName + "', field '" + key + "'"] {
                    std::string err = fix();
                    return err.empty() ? err : where + ": " + err;
                };
            }
        }
        return true;
    }

    SceneObject* BuildTemplate(const std::string& name, Transform* parent, BuildError& e) {
        // Counts nesting along one chain, not the total: the inner builder inherits the value and
        // it drops again after each instance. A template that contains itself is refused at its
        // 33rd level.
        if (++depth_ > 32) {
            e.what = "templates nest too deeply (a template that contains itself?)";
            return nullptr;
        }
        const nlohmann::json* doc = Templates::Get(name);
        if (!doc) {
            e.what = "unknown template '" + name + "'";
            return nullptr;
        }
        // The inner builder gets the same world and scene, and BuildAll below gets the instance's
        // parent, so the template's root hangs directly under it.
        Builder inner(world_, "templates/" + name + ".json", scene_);
        inner.depth_ = depth_;
        std::vector<SceneObject*> roots;
        BuildError ie;
        bool ok = inner.BuildAll(*doc, parent, roots, ie);
        // Taken over even when the inner build failed, since the outermost Build destroys partial
        // objects from its own builder's list.
        for (SceneObject* o : inner.created_) created_.push_back(o);
        --depth_;
        // An instance stands for a single object, so a template with no root or with several is an
        // error.
        if (!ok || roots.size() != 1) {
            e.what = "template '" + name +
                     "': " + (ok ? "must have exactly one root object" : ie.where + ": " + ie.what);
            return nullptr;
        }
        return roots.front();
    }

    bool BuildAll(const nlohmann::json& doc, Transform* parent, std::vector<SceneObject*>& roots,
                  BuildError& e) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            e.what = "the file must be an object with an \"objects\" list";
            return false;
        }
        const auto& objects = doc["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            SceneObject* o = BuildObject(objects[i], parent, "objects[" + std::to_string(i) + "]", 0, e);
            if (!o) return false;
            roots.push_back(o);
        }
        // Run once all the file's objects exist, so a field may refer to an object that comes
        // later in the list.
        for (auto& fix : ctx_.deferred) {
            std::string err = fix();
            if (!err.empty()) {
                e.where.clear();  // the error names its own object and field
                e.what = err;
                return false;
            }
        }
        return true;
    }

    const std::string& file() const { return ctx_.file; }
    std::vector<SceneObject*> created_;

private:
    World& world_;
    int scene_;
    FieldContext ctx_;
    int depth_ = 0;
};

}  // namespace

bool SceneLoader::Build(World& world, const nlohmann::json& doc, const std::string& file, int scene,
                        Transform* parent, std::vector<SceneObject*>& roots, bool activate) {
    // Saved and restored, because this build may run inside another one that must stay suspended
    // after it.
    bool wasSuspended = world.buildSuspended();
    world.RunLifecycleWhenBuilt(true);
    Builder b(world, file, scene);
    BuildError e;
    std::vector<SceneObject*> built;
    bool ok = b.BuildAll(doc, parent, built, e);
    world.RunLifecycleWhenBuilt(wasSuspended);
    if (!ok) {
        Log::Error("SceneLoader: " + file + ": " + (e.where.empty() ? "" : e.where + ": ") + e.what);
        // Nothing was awoken yet, so the partial objects go without any hook being called.
        std::vector<Ref<SceneObject>> refs;
        // Collects only the objects at the top of what was built, either without a parent or
        // directly under the caller's.
        for (SceneObject* o : b.created_)
            if (!o->transform.Parent() || o->transform.Parent() == parent) refs.emplace_back(o);
        // A Ref reads as empty once its target is gone, so an object already destroyed along with
        // an earlier one is skipped.
        for (auto& r : refs)
            if (r) world.DestroyImmediate(r.Get());
        return false;
    }
    // The caller's list is appended to only on success; a failed build leaves it as it was.
    roots.insert(roots.end(), built.begin(), built.end());
    // Inside a suspended outer build, activation is left out here even when the caller asked for
    // it.
    if (activate && !wasSuspended) {
        for (SceneObject* r : built) {
            Transform* p = r->transform.Parent();
            // A root that is inactive, or sits under an inactive parent, is built but not
            // activated.
            if (r->activeSelf() && (!p || p->gameObject().activeInHierarchy())) world.ActivateHierarchy(*r);
        }
    }
    return true;
}

namespace {
struct TemplateCache {
    // Each document has its own allocation, so pointers from Get stay valid as the map grows,
    // until ClearCache.
    std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> parsed;
};
std::unordered_map<std::string, std::unique_ptr<nlohmann::json>>& Cache() {
    return EngineContext::Get<TemplateCache>().parsed;
}
bool ValidTemplateName(std::string_view n) {
    if (n.empty() || n.size() > 128) return false;
    // "props/rock 2" passes, while a dot, backslash or colon is refused. The cast matters because
    // isalnum is undefined for negative char values.
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == ' '))
            return false;
    return n.find("..") == std::string_view::npos && n.front() != '/';
}
}  // namespace

const nlohmann::json* Templates::Get(std::string_view name) {
    auto& c = Cache();
    std::string key(name);
    // Needs no name check, since only names that passed the one below are ever stored.
    if (auto it = c.find(key); it != c.end()) return it->second.get();
    if (!ValidTemplateName(name)) return nullptr;
    auto doc = std::make_unique<nlohmann::json>();
    std::string err;
    if (!Resources::ReadJson("templates/" + key + ".json", *doc, &err)) {
        // A missing file returns null without a log entry; only a file that exists but cannot be
        // read or parsed is logged. Failures are not cached, so the next call tries again.
        if (Resources::Exists("templates/" + key + ".json")) Log::Error("Templates: " + err);
        return nullptr;
    }
    return c.emplace(key, std::move(doc)).first->second.get();
}

// True means cached or present as a file; Get can still return null if the JSON does not parse.
bool Templates::Exists(std::string_view name) {
    return ValidTemplateName(name) && (Cache().count(std::string(name)) ||
                                       Resources::Exists("templates/" + std::string(name) + ".json"));
}

// Frees the documents that Get handed out, so it must not run while a template is being built from
// one.
void Templates::ClearCache() {
    Cache().clear();
}

}  // namespace engine
