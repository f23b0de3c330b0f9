/*
 * Holds the layer names and a 32 by 32 collision matrix, one bit row per layer, and fills both
 * from a JSON document. Parse works on a scratch object: names come first because the collision
 * rows refer to layers by name, then the rows are read, and finally they are merged into a
 * symmetric matrix. The caller's object is replaced only after the whole document has passed.
 * Default serves the instance held by the engine context, which keeps the constructor's values
 * when the content cannot be used.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    matrix_.fill(0xFFFFFFFFu);
}

// An index outside 0 to 31 yields a shared static empty string, so the returned reference stays
// valid.
const std::string& PhysicsLayers::Name(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : empty;
}

int PhysicsLayers::Find(std::string_view name) const {
    // Unnamed layers are stored as empty strings, so without this test an empty name would match
    // the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// Writes the bit in both rows to keep the matrix symmetric: clearing 2 against 5 drops bit 5 of
// row 2 and bit 2 of row 5. Out-of-range layers are ignored, which also keeps the shifts below 32.
void PhysicsLayers::SetCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    auto& ra = matrix_[static_cast<size_t>(a)];
    auto& rb = matrix_[static_cast<size_t>(b)];
    if (collide) {
        ra |= 1u << b;
        rb |= 1u << a;
    } else {
        ra &= ~(1u << b);
        rb &= ~(1u << a);
    }
}

bool PhysicsLayers::Parse(const nlohmann::json& doc, PhysicsLayers& out, std::string& error) {
    PhysicsLayers p;
    if (!doc.is_object()) return error = "expected an object", false;
    auto names = doc.find("layers");
    if (names == doc.end() || !names->is_array() || names->size() != kCount)
        return error = "\"layers\" must list exactly 32 names", false;
    for (int i = 0; i < kCount; ++i) {
        const auto& n = (*names)[static_cast<size_t>(i)];
        if (!n.is_string()) return error = "layer " + std::to_string(i) + ": name must be a string", false;
        std::string s = n.get<std::string>();
        // The constructor has already put "Default" in slot 0, so a first entry of that name finds
        // itself; the test against i lets it through. Empty names may repeat.
        if (!s.empty() && p.Find(s) >= 0 && p.Find(s) != i)
            return error = "layer name '" + s + "' is used twice", false;
        p.names_[static_cast<size_t>(i)] = std::move(s);
    }
    // Accepts a layer as an index or as a name; an empty name fails because Find returns -1 for
    // it.
    auto resolve = [&](const nlohmann::json& j, int& layer) -> bool {
        if (j.is_number_integer()) {
            layer = j.get<int>();
            return layer >= 0 && layer < kCount;
        }
        if (j.is_string()) {
            layer = p.Find(j.get<std::string>());
            return layer >= 0;
        }
        return false;
    };
    std::array<uint32_t, kCount> rows;
    rows.fill(0xFFFFFFFFu);
    if (auto c = doc.find("collisions"); c != doc.end()) {
        if (!c->is_object()) return error = "\"collisions\" must be an object", false;
        for (auto it = c->begin(); it != c->end(); ++it) {
            int layer = p.Find(it.key());
            if (layer < 0) return error = "collisions: unknown layer '" + it.key() + "'", false;
            uint32_t row = 0;
            const auto& v = it.value();
            if (v == "all") {
                row = 0xFFFFFFFFu;
            } else if (v == "none") {
                row = 0;
            } else if (v.is_array()) {
                for (const auto& e : v) {
                    int other;
                    if (!resolve(e, other))
                        return error = "collisions of '" + it.key() + "': unknown layer " + e.dump(), false;
                    row |= 1u << other;
                }
            } else {
                return error = "collisions of '" + it.key() + "': expected \"all\", \"none\" or a list",
                       false;
            }
            rows[static_cast<size_t>(layer)] = row;
        }
    }
    for (int a = 0; a < kCount; ++a)
        for (int b = 0; b < kCount; ++b) {
            // One refusal is enough: if row 3 omits 7 while row 7 is "all", the pair 3 and 7 is
            // cleared both ways.
            bool both = (rows[static_cast<size_t>(a)] >> b & 1u) && (rows[static_cast<size_t>(b)] >> a & 1u);
            p.SetCollides(a, b, both);
        }
    out = std::move(p);
    return true;
}

namespace {
// Read once per engine context from the content folder.
struct DefaultLayers {
    PhysicsLayers layers;
    DefaultLayers() {
        nlohmann::json doc;
        std::string err;
        if (!Resources::ReadJson("physics/layers.json", doc, &err)) {
            Log::Error("Physics layers: " + err + "; every layer collides with every other");
        } else if (!PhysicsLayers::Parse(doc, layers, err)) {
            Log::Error("Physics layers: content/physics/layers.json refused: " + err);
            layers = PhysicsLayers();
        }
    }
};
}  // namespace

const PhysicsLayers& PhysicsLayers::Default() {
    return EngineContext::Get<DefaultLayers>().layers;
}

}  // namespace engine
