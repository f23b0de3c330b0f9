#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An object graph in the record serialisation format published as [MS-NRBF]: the reader's result and
// the writer's input. Objects refer to each other by index into `objects`, so a graph may share objects
// and even hold cycles; code that walks it must bound its depth.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Bool, Int, UInt, Double, Text, Object };
    Kind kind = Kind::Null;
    int64_t i = 0;     // Bool (0 or 1), Int, and the bits of UInt
    double d = 0.0;    // Double (and Single)
    std::string text;  // Text: strings, chars and decimals
    int32_t object = -1;

    static NrbfValue Null() { return {}; }
    static NrbfValue Int32(int64_t v) {
        NrbfValue x;
        x.kind = Kind::Int;
        x.i = v;
        return x;
    }
    static NrbfValue Boolean(bool v) {
        NrbfValue x;
        x.kind = Kind::Bool;
        x.i = v;
        return x;
    }
    static NrbfValue Ref(int32_t index) {
        NrbfValue x;
        x.kind = Kind::Object;
        x.object = index;
        return x;
    }
};

// How a member is declared (the format's binary types).
struct NrbfMemberType {
    enum class Binary : uint8_t {
        Primitive = 0,
        String = 1,
        Object = 2,
        SystemClass = 3,
        Class = 4,
        ObjectArray = 5,
        StringArray = 6,
        PrimitiveArray = 7
    };
    Binary binary = Binary::Object;
    uint8_t primitive = 0;  // the format's primitive type number, for Primitive and PrimitiveArray
    std::string className;  // SystemClass and Class
    std::string library;    // Class
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    // Class: its name and library (empty for a system class), members in order.
    std::string className;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;  // empty when the record carried no types
    std::vector<NrbfValue> values;
    // String: its text.
    std::string text;
    // Array: one-dimensional; elements in `values`, declared element type below.
    NrbfMemberType elementType;
};

struct NrbfDocument {
    std::vector<NrbfObject> objects;
    int32_t root = -1;

    const NrbfObject* Get(const NrbfValue& v) const {
        return v.kind == NrbfValue::Kind::Object && v.object >= 0 &&
                       static_cast<size_t>(v.object) < objects.size()
                   ? &objects[v.object]
                   : nullptr;
    }
};

}  // namespace engine
