/*
 * Turns a JSON tree into an XML document and back. Writing walks the tree recursively, with an
 * element for each field or list item. Reading walks the elements beside a schema, the JSON of a
 * fresh record, which decides the kind of the fields it knows; within lists there is no schema, so
 * element names and "kind" attributes take its place. Both directions must agree on those kind
 * names, because the reader matches them as plain text.
 */
#include "game/Services/XML/XMLer.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <pugixml.hpp>

namespace {

using engine::SerialJson;

// The integer test must come before the general number test, which integers pass as well. Objects,
// arrays and null all end up as "item".
const char* KindOf(const SerialJson& j) {
    if (j.is_boolean()) return "boolean";
    if (j.is_number_integer()) return "int";
    if (j.is_number()) return "float";
    if (j.is_string()) return "string";
    return "item";
}

// Records inside a list have no fresh record to tell their fields' kinds on reading, so with `tagKinds`
// each of their values carries its kind as an attribute.
void WriteValue(const SerialJson& j, pugi::xml_node node, bool tagKinds) {
    if (j.is_object()) {
        // An element called "item" already shows its kind by its name, so the attribute is left
        // out there.
        if (tagKinds && node.name() != std::string_view("item")) node.append_attribute("kind") = "item";
        for (const auto& [key, value] : j.items())
            WriteValue(value, node.append_child(key.c_str()), tagKinds);
        return;
    }
    if (j.is_array()) {
        // Tagging is switched on here and stays on for everything below the list, however deep.
        for (const SerialJson& item : j) WriteValue(item, node.append_child(KindOf(item)), true);
        return;
    }
    // A null leaves an empty element without a kind.
    if (tagKinds && !j.is_null()) node.append_attribute("kind") = KindOf(j);
    if (j.is_string()) {
        node.text().set(j.get_ref<const std::string&>().c_str());
    } else if (j.is_boolean()) {
        node.text().set(j.get<bool>());
    } else if (!j.is_null()) {
        node.text().set(j.dump().c_str());
    }
}

// The text as the kind named, or as a string when it does not read as one (the record reader then
// keeps the field's value and notes why).
SerialJson ReadLeaf(const char* text, std::string_view kind) {
    std::string_view s(text);
    if (kind == "boolean") {
        if (s == "true") return true;
        if (s == "false") return false;
    } else if (kind == "int") {
        // The whole text must be used up, so "12abc" stays a string. A value too large for the
        // signed type, such as 18446744073709551615, fails here and is tried as unsigned next.
        long long v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return v;
        unsigned long long u = 0;
        auto [uend, uec] = std::from_chars(s.data(), s.data() + s.size(), u);
        if (uec == std::errc() && uend == s.data() + s.size() && !s.empty()) return u;
    } else if (kind == "float") {
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old value
        // would reject a good number. With it cleared, "1e999" overflows, sets it and stays a
        // string.
        errno = 0;
        double v = std::strtod(text, &end);
        if (!s.empty() && end == text + s.size() && errno == 0) return v;
    }
    return std::string(s);
}

// Declared ahead because lists and records read each other recursively.
SerialJson ReadValue(pugi::xml_node node, const SerialJson* schema);

SerialJson ReadList(pugi::xml_node node) {
    SerialJson list = SerialJson::array();
    for (pugi::xml_node item : node.children()) {
        // Text between the elements can be a node too and is not an item.
        if (item.type() != pugi::node_element) continue;
        std::string_view kind = item.name();
        list.push_back(kind == "item" ? ReadValue(item, nullptr) : ReadLeaf(item.text().get(), kind));
    }
    return list;
}

// `schema` is null for records inside a list. Past the two tests below it is either null or an
// object, so looking up a field by name is valid.
SerialJson ReadValue(pugi::xml_node node, const SerialJson* schema) {
    if (schema && schema->is_array()) return ReadList(node);
    if (schema && !schema->is_object()) return ReadLeaf(node.text().get(), KindOf(*schema));
    // A record, or an item of a list of records, whose fields are read by their own schema.
    SerialJson object = SerialJson::object();
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const SerialJson* sub = nullptr;
        if (schema && schema->contains(child.name())) sub = &(*schema)[child.name()];
        // The order sets the priority: the schema's kind wins, then the "kind" attribute, then
        // child elements mean a list, and what remains is a string.
        if (sub)
            object[child.name()] = ReadValue(child, sub);
        else if (pugi::xml_attribute kind = child.attribute("kind"))
            object[child.name()] = kind.value() == std::string_view("item")
                                       ? ReadValue(child, nullptr)
                                       : ReadLeaf(child.text().get(), kind.value());
        else if (child.first_child().type() == pugi::node_element)
            object[child.name()] = ReadList(child);
        else
            object[child.name()] = std::string(child.text().get());
    }
    return object;
}

}  // namespace

bool XMLer::WriteXml(const SerialJson& json, const std::string& rootName, const std::string& path,
                     std::string* error) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    // Top-level fields go untagged, since the reader learns their kinds from the schema.
    WriteValue(json, doc.append_child(rootName.c_str()), false);
    if (doc.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) return true;
    if (error) *error = "cannot write " + path;
    return false;
}

bool XMLer::ReadXml(const std::string& path, const SerialJson& schema, SerialJson& out, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        if (error) *error = path + ": " + result.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        if (error) *error = path + ": no root element";
        return false;
    }
    // `out` is assigned only here, so a failed read leaves the caller's value as it was. The
    // root's name is not compared with the record's type.
    out = ReadValue(root, &schema);
    return true;
}
