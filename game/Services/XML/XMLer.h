#pragma once
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldSerializer.h"

// XML files of records that declare their stored fields for the field serialiser. The root element is
// named after the record's type, each field is an element named after it, and a list holds one element
// per item, named after the item's kind ("int", "float", "string", "boolean", or "item" for a record).
// Reading follows the field serialiser's rules: what is missing or of the wrong kind keeps the record's
// value, and a file that is not XML at all gives nothing.
class XMLer {
public:
    // Writes `item` to a new file at `path`, replacing any file there. False, with `error` set, when the
    // file cannot be written.
    template <engine::SerialRecord T>
    static bool Serialize(const T& item, const std::string& path, std::string* error = nullptr) {
        return WriteXml(engine::FieldSerializer::ToJson(item), engine::detail::ShortTypeName(typeid(T)), path,
                        error);
    }

    // The record read from the file at `path`; nothing, with `error` set, when it cannot be read.
    template <engine::SerialRecord T>
    static std::optional<T> Deserialize(const std::string& path, std::string* error = nullptr) {
        T item{};
        engine::SerialJson json;
        // The fields of a fresh record tell which kind each field's text is to be read as.
        if (!ReadXml(path, engine::FieldSerializer::ToJson(item), json, error)) return std::nullopt;
        engine::FieldSerializer::FromJson(json, item);
        return item;
    }

private:
    static bool WriteXml(const engine::SerialJson& json, const std::string& rootName, const std::string& path,
                         std::string* error);
    static bool ReadXml(const std::string& path, const engine::SerialJson& schema, engine::SerialJson& out,
                        std::string* error);
};
