/*
 * Converts save records between C++ structs and .NET binary (NRBF) byte streams, in a legacy shape
 * and a version 1.2.0 shape. Reading runs the bytes through the NRBF reader with a class filter
 * backed by a binder, checks the root's class, then looks members up by name and copies them out.
 * Writing goes the other way: a Builder collects objects into one document, children before the
 * parents that refer to them, and serialises it in Finish. A read fails as a whole when there is
 * no document or the root has the wrong class, while a missing or mistyped member falls back to a
 * default.
 */
#include "game/Services/GameSaving/GPGSGameSavingBinaryFormatter.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/Services/GameSaving/DebuggingOutgoingBinderForVersionsBefore120.h"
#include "game/Services/GameSaving/NamespaceRemapBinderForVersion120.h"
#include "game/Services/GameSaving/NamespaceRemapBinderForVersionsBefore120.h"

namespace Deeplume::Services::GameSaving {

using engine::NrbfDocument;
using engine::NrbfMemberType;
using engine::NrbfObject;
using engine::NrbfValue;

namespace {

// Upper bound on the elements taken from one array or list. Elements past it are dropped without
// an error, so a stream cannot make a record grow without limit.
constexpr size_t kMaxEntries = 10000;
// Primitive type codes of the NRBF format. They are written into the stream as the declared member
// type, so they must match the width of the value stored beside them.
constexpr uint8_t kBool = 1, kInt32 = 8, kInt64 = 9;

// The binder's answers, asked once per name so that each appears once in the log.
class Binding {
public:
    // Keeps a reference, so the binder has to outlive this object. Both read methods declare the
    // binder first for that reason.
    explicit Binding(SerializationBinder& binder) : binder_(binder) {}
    std::optional<RecordClass> Of(std::string_view library, std::string_view name) {
        auto key = std::make_pair(std::string(library), std::string(name));
        auto it = cache_.find(key);
        // A refusal is cached too, as an empty optional, so an unknown name is also put to the
        // binder just once.
        if (it == cache_.end()) it = cache_.emplace(key, binder_.BindToType(library, name)).first;
        return it->second;
    }
    // Accepts a null object and answers "no class", which lets callers pass on the result of a
    // lookup unchecked.
    std::optional<RecordClass> Of(const NrbfObject* o) {
        return o ? Of(o->library, o->className) : std::nullopt;
    }
    // The returned function captures this object and fills its cache during the read, so it must
    // not be used after the Binding is gone. A name is accepted exactly when the binder maps it to
    // a RecordClass.
    engine::NrbfReader::ClassFilter Filter() {
        return
            [this](std::string_view library, std::string_view name) { return Of(library, name).has_value(); };
    }

private:
    SerializationBinder& binder_;
    std::map<std::pair<std::string, std::string>, std::optional<RecordClass>> cache_;
};

// Linear search in which the first match wins. The loop is bounded by both vectors, so a class
// with fewer values than names is not read past its end. Null means the member is absent, and
// Number, Text and Elements all accept that.
const NrbfValue* Member(const NrbfObject& o, std::string_view name) {
    for (size_t i = 0; i < o.memberNames.size() && i < o.values.size(); ++i)
        if (o.memberNames[i] == name) return &o.values[i];
    return nullptr;
}

// Reads an integer or boolean value and saturates it to T rather than wrapping. A stored
// 3000000000 read as int32_t gives 2147483647. Null or another kind gives the fallback.
template <typename T>
T Number(const NrbfValue* v, T fallback = 0) {
    if (!v || !(v->kind == NrbfValue::Kind::Int || v->kind == NrbfValue::Kind::UInt ||
                v->kind == NrbfValue::Kind::Bool))
        return fallback;
    // Unsigned values share the signed field i, so one above the int64 maximum shows up as
    // negative. Without this test the clamp below would turn a huge number into T's minimum.
    if (v->kind == NrbfValue::Kind::UInt && v->i < 0) return std::numeric_limits<T>::max();
    return static_cast<T>(
        std::clamp<int64_t>(v->i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// A string may sit inline in the value or be a separate string object that the value refers to.
// Both are handled, and anything else reads as empty text.
std::string Text(const NrbfDocument& d, const NrbfValue* v) {
    if (!v) return {};
    if (v->kind == NrbfValue::Kind::Text) return v->text;
    const NrbfObject* o = d.Get(*v);
    return o && o->kind == NrbfObject::Kind::String ? o->text : std::string();
}

// The elements of an array, or of a generic list's backing array up to its size.
std::vector<const NrbfValue*> Elements(const NrbfDocument& d, const NrbfValue* v, Binding& binding) {
    // The pointers collected here point into the document's own objects, so they hold only while
    // the document lives unchanged.
    std::vector<const NrbfValue*> out;
    const NrbfObject* o = v ? d.Get(*v) : nullptr;
    if (!o) return out;
    size_t limit = kMaxEntries;
    if (o->kind == NrbfObject::Kind::Class) {
        std::optional<RecordClass> c = binding.Of(o);
        // Of all class objects, just these three list types are unwrapped. Any other class, or one
        // the binder does not know, yields no elements.
        if (c != RecordClass::ListOfString && c != RecordClass::ListOfSavedAbility &&
            c != RecordClass::ListOfSavedKohatora)
            return out;
        // The backing array is usually longer than the list, so _size decides where to stop: _size
        // 3 over 4 slots yields 3 elements. A negative or missing _size counts as 0 and gives an
        // empty list.
        limit = std::min<size_t>(limit, std::max(0, Number<int32_t>(Member(*o, "_size"))));
        const NrbfValue* items = Member(*o, "_items");
        o = items ? d.Get(*items) : nullptr;
        if (!o) return out;
    }
    // Reached with either a plain array or the backing array taken from a list, so callers need
    // not know which of the two a member holds.
    if (o->kind != NrbfObject::Kind::Array) return out;
    for (size_t i = 0; i < o->values.size() && out.size() < limit; ++i) out.push_back(&o->values[i]);
    return out;
}

// Null elements are skipped, which shifts later texts down. A non-null element that is not a
// string still takes a place, as empty text.
std::vector<std::string> Texts(const NrbfDocument& d, const NrbfValue* v, Binding& binding) {
    std::vector<std::string> out;
    for (const NrbfValue* e : Elements(d, v, binding))
        if (e->kind != NrbfValue::Kind::Null) out.push_back(Text(d, e));
    return out;
}

// The class objects of an array or list that are of the expected class.
std::vector<const NrbfObject*> Objects(const NrbfDocument& d, const NrbfValue* v, Binding& binding,
                                       RecordClass c) {
    std::vector<const NrbfObject*> out;
    for (const NrbfValue* e : Elements(d, v, binding)) {
        const NrbfObject* o = d.Get(*e);
        // Elements of another class are left out one by one; they do not fail the record.
        if (o && o->kind == NrbfObject::Kind::Class && binding.Of(o) == c) out.push_back(o);
    }
    return out;
}

const NrbfObject* Root(const std::optional<NrbfDocument>& d, Binding& binding, RecordClass expected,
                       std::string* error) {
    // No message is set here, so whatever the reader put into the error text stays as it is.
    if (!d) return nullptr;
    // The returned pointer leads into the caller's document, which must stay alive while the root
    // is in use.
    const NrbfObject* root = &d->objects[d->root];
    if (root->kind != NrbfObject::Kind::Class || binding.Of(root) != expected) {
        if (error) *error = "the record's root is not the expected class";
        return nullptr;
    }
    return root;
}

// --- writing ---

class Builder {
public:
    // With formerNamespace set, class names go out under the older namespace; see Names.
    explicit Builder(SerializationBinder& binder, bool formerNamespace = false)
        : binder_(binder), former_(formerNamespace) {}

    // Each call adds a new string object, even for a text already in the document, so equal
    // strings are not shared.
    NrbfValue String(const std::string& s) {
        NrbfObject o;
        o.kind = NrbfObject::Kind::String;
        o.text = s;
        return Add(std::move(o));
    }
    NrbfValue StringArray(const std::vector<std::string>& texts, size_t capacity = 0) {
        NrbfObject o;
        o.kind = NrbfObject::Kind::Array;
        o.elementType.binary = NrbfMemberType::Binary::String;
        for (const std::string& s : texts) o.values.push_back(String(s));
        // Extends the array with default values up to the capacity. Taking the larger of the two
        // numbers means texts are never cut off.
        o.values.resize(std::max(capacity, texts.size()));
        return Add(std::move(o));
    }
    NrbfMemberType Type(RecordClass c, bool array = false) {
        auto [library, name] = Names(c);
        NrbfMemberType t;
        // A class without a library is declared as a system class; one with a library carries that
        // library's name in its type.
        t.binary = library.empty() ? NrbfMemberType::Binary::SystemClass : NrbfMemberType::Binary::Class;
        t.className = name + (array ? "[]" : "");
        t.library = library;
        return t;
    }
    static NrbfMemberType Primitive(uint8_t type) {
        NrbfMemberType t;
        t.binary = NrbfMemberType::Binary::Primitive;
        t.primitive = type;
        return t;
    }
    static NrbfMemberType Of(NrbfMemberType::Binary b) {
        NrbfMemberType t;
        t.binary = b;
        return t;
    }
    NrbfObject Class(RecordClass c) {
        NrbfObject o;
        auto [library, name] = Names(c);
        o.className = name;
        o.library = library;
        return o;
    }
    // Name, type and value are appended together because the three vectors are matched by index.
    // Call order is therefore the member order of the object.
    static void Set(NrbfObject& o, const char* name, NrbfMemberType type, NrbfValue value) {
        o.memberNames.push_back(name);
        o.memberTypes.push_back(std::move(type));
        o.values.push_back(std::move(value));
    }
    // Moves the object in and returns a reference by index, which stays valid as the vector grows.
    // The object must be complete by then, since the caller's copy has been moved from.
    NrbfValue Add(NrbfObject o) {
        doc_.objects.push_back(std::move(o));
        return NrbfValue::Ref(static_cast<int32_t>(doc_.objects.size() - 1));
    }
    // A generic list as the runtime stores it: a backing array with room to spare, its size, a version.
    NrbfValue List(RecordClass listClass, NrbfMemberType itemsType, NrbfObject items, size_t size) {
        // The size has to be passed separately because the items may already be padded, and
        // readers use _size to tell real elements from spare slots.
        NrbfObject list = Class(listClass);
        Set(list, "_items", std::move(itemsType), Add(std::move(items)));
        Set(list, "_size", Primitive(kInt32), NrbfValue::Int32(static_cast<int64_t>(size)));
        Set(list, "_version", Primitive(kInt32), NrbfValue::Int32(static_cast<int64_t>(size)));
        return Add(std::move(list));
    }
    NrbfValue StringList(const std::vector<std::string>& texts) {
        NrbfObject items;
        items.kind = NrbfObject::Kind::Array;
        items.elementType.binary = NrbfMemberType::Binary::String;
        for (const std::string& s : texts) items.values.push_back(String(s));
        // At least 4 slots: one text gives 4 slots with _size 1, six texts give 6 slots with _size
        // 6.
        items.values.resize(std::max<size_t>(4, texts.size()));
        return List(RecordClass::ListOfString, Of(NrbfMemberType::Binary::StringArray), std::move(items),
                    texts.size());
    }
    std::string Finish(NrbfValue root) {
        // Takes the root's index explicitly, because the root is added last, after everything it
        // refers to.
        doc_.root = root.object;
        return engine::NrbfWriter::Write(doc_);
    }

private:
    std::pair<std::string, std::string> Names(RecordClass c) {
        auto names = binder_.BindToName(c);
        if (former_) {
            const std::string from = "Deeplume.Services.GameSaving", to = "Deeplume.GameSaving";
            // Replaces each occurrence in the class name, turning "Deeplume.Services.GameSaving.X"
            // into "Deeplume.GameSaving.X". The search resumes after the inserted text, and the
            // library name is left alone.
            for (size_t at = names.second.find(from); at != std::string::npos;
                 at = names.second.find(from, at + to.size()))
                names.second.replace(at, from.size(), to);
        }
        return names;
    }

    SerializationBinder& binder_;
    bool former_;
    NrbfDocument doc_;
};

}  // namespace

std::optional<LegacyGPGSSavedGame> GPGSGameSavingBinaryFormatter::ReadLegacySavedGame(std::string_view bytes,
                                                                                      std::string* error) {
    // Legacy streams need their own binder, as it decides which class names pass the filter and
    // what the root check accepts.
    NamespaceRemapBinderForVersionsBefore120 binder;
    Binding binding(binder);
    std::optional<NrbfDocument> doc = engine::NrbfReader::Read(bytes, binding.Filter(), error);
    const NrbfObject* root = Root(doc, binding, RecordClass::LegacySavedGame, error);
    if (!root) return std::nullopt;
    LegacyGPGSSavedGame g;
    g.survivalHighscore = Number<int32_t>(Member(*root, "survivalHighscore"));
    g.unlockedJellyfishes = Texts(*doc, Member(*root, "unlockedJellyfishes"), binding);
    g.unlockedAbilities = Texts(*doc, Member(*root, "unlockedAbilities"), binding);
    // Goes through Number, so a boolean or any non-zero integer counts as unlocked, and a missing
    // member means locked.
    g.thirdAbilitySlotUnlocked = Number<int32_t>(Member(*root, "thirdAbilitySlotUnlocked")) != 0;
    g.discoveredFauna = Texts(*doc, Member(*root, "discoveredFauna"), binding);
    g.discoveredFlora = Texts(*doc, Member(*root, "discoveredFlora"), binding);
    if (const NrbfValue* dict = Member(*root, "discoveredKohatora")) {
        const NrbfObject* d = doc->Get(*dict);
        // The dictionary is stored as an array of pair objects under "KeyValuePairs". When that
        // member is absent the map stays empty, and if a key occurs twice the later pair wins.
        if (d && binding.Of(d) == RecordClass::DictionaryOfStringInt32)
            for (const NrbfObject* pair :
                 Objects(*doc, Member(*d, "KeyValuePairs"), binding, RecordClass::KeyValuePairOfStringInt32))
                g.discoveredKohatora[Text(*doc, Member(*pair, "key"))] =
                    Number<int32_t>(Member(*pair, "value"));
    }
    return g;
}

std::optional<SavedGame> GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(std::string_view bytes,
                                                                                std::string* error) {
    NamespaceRemapBinderForVersion120 binder;
    Binding binding(binder);
    std::optional<NrbfDocument> doc = engine::NrbfReader::Read(bytes, binding.Filter(), error);
    const NrbfObject* root = Root(doc, binding, RecordClass::SavedGame, error);
    if (!root) return std::nullopt;
    SavedGame g;
    g.Version = Number<int32_t>(Member(*root, "Version"));
    g.Highscore = Number<int32_t>(Member(*root, "Highscore"));
    // Falls back to 1 slot, not 0, when the member is missing or not a number. A stored 0 is
    // passed on as read.
    g.UsableAbilitySlots = Number<int32_t>(Member(*root, "UsableAbilitySlots"), 1);
    g.UnlockedJellyfishes = Texts(*doc, Member(*root, "UnlockedJellyfishes"), binding);
    g.DiscoveredLifeforms = Texts(*doc, Member(*root, "DiscoveredLifeforms"), binding);
    g.Alterations = Texts(*doc, Member(*root, "Alterations"), binding);
    g.Tutorials = Texts(*doc, Member(*root, "Tutorials"), binding);
    g.Other = Texts(*doc, Member(*root, "Other"), binding);
    for (const NrbfObject* a : Objects(*doc, Member(*root, "Abilities"), binding, RecordClass::SavedAbility))
        g.Abilities.emplace_back(Text(*doc, Member(*a, "Name")), Number<int32_t>(Member(*a, "Level")),
                                 Number<int32_t>(Member(*a, "Symbionts")));
    for (const NrbfObject* k : Objects(*doc, Member(*root, "Kohatoras"), binding, RecordClass::SavedKohatora))
        g.Kohatoras.emplace_back(Text(*doc, Member(*k, "UID")), Text(*doc, Member(*k, "Type")),
                                 Number<int32_t>(Member(*k, "UsageType")),
                                 Number<int64_t>(Member(*k, "UseDate")), Text(*doc, Member(*k, "UsedBy")));
    // Runs last so that it sees the complete record, with all lists and numbers filled in from the
    // stream.
    g.Sanitize();
    return g;
}

std::string GPGSGameSavingBinaryFormatter::WriteLegacySavedGame(const LegacyGPGSSavedGame& legacy) {
    // For a record to be readable again, the names this binder gives out must be ones that the
    // binder in ReadLegacySavedGame maps back to the same classes.
    DebuggingOutgoingBinderForVersionsBefore120 binder;
    Builder b(binder);
    NrbfObject root = b.Class(RecordClass::LegacySavedGame);
    // The legacy shape keeps its texts in plain string arrays, whereas the 1.2.0 shape wraps them
    // in generic lists.
    const NrbfMemberType strings = Builder::Of(NrbfMemberType::Binary::StringArray);
    Builder::Set(root, "survivalHighscore", Builder::Primitive(kInt32),
                 NrbfValue::Int32(legacy.survivalHighscore));
    Builder::Set(root, "unlockedJellyfishes", strings, b.StringArray(legacy.unlockedJellyfishes));
    Builder::Set(root, "unlockedAbilities", strings, b.StringArray(legacy.unlockedAbilities));
    Builder::Set(root, "thirdAbilitySlotUnlocked", Builder::Primitive(kBool),
                 NrbfValue::Boolean(legacy.thirdAbilitySlotUnlocked));
    Builder::Set(root, "discoveredFauna", strings, b.StringArray(legacy.discoveredFauna));
    Builder::Set(root, "discoveredFlora", strings, b.StringArray(legacy.discoveredFlora));

    NrbfObject dict = b.Class(RecordClass::DictionaryOfStringInt32);
    Builder::Set(dict, "Version", Builder::Primitive(kInt32),
                 NrbfValue::Int32(static_cast<int64_t>(legacy.discoveredKohatora.size())));
    Builder::Set(dict, "Comparer", b.Type(RecordClass::StringEqualityComparer),
                 b.Add(b.Class(RecordClass::StringEqualityComparer)));
    // A HashSize of 0 goes together with leaving out "KeyValuePairs" below; a dictionary with
    // entries has both.
    Builder::Set(dict, "HashSize", Builder::Primitive(kInt32),
                 NrbfValue::Int32(legacy.discoveredKohatora.empty() ? 0 : 7));
    if (!legacy.discoveredKohatora.empty()) {
        NrbfObject pairs;
        pairs.kind = NrbfObject::Kind::Array;
        pairs.elementType = b.Type(RecordClass::KeyValuePairOfStringInt32);
        for (const auto& [key, value] : legacy.discoveredKohatora) {
            NrbfObject pair = b.Class(RecordClass::KeyValuePairOfStringInt32);
            Builder::Set(pair, "key", Builder::Of(NrbfMemberType::Binary::String), b.String(key));
            Builder::Set(pair, "value", Builder::Primitive(kInt32), NrbfValue::Int32(value));
            pairs.values.push_back(b.Add(std::move(pair)));
        }
        Builder::Set(dict, "KeyValuePairs", b.Type(RecordClass::KeyValuePairOfStringInt32Array),
                     b.Add(std::move(pairs)));
    }
    Builder::Set(root, "discoveredKohatora", b.Type(RecordClass::DictionaryOfStringInt32),
                 b.Add(std::move(dict)));
    return b.Finish(b.Add(std::move(root)));
}

std::string GPGSGameSavingBinaryFormatter::WriteSavedGameVersion120(const SavedGame& record) {
    NamespaceRemapBinderForVersion120 binder;
    // The true argument selects the older namespace for the class names, the one difference
    // between these names and what the binder itself returns.
    Builder b(binder, true);
    const NrbfMemberType int32 = Builder::Primitive(kInt32);
    const NrbfMemberType text = Builder::Of(NrbfMemberType::Binary::String);
    NrbfObject root = b.Class(RecordClass::SavedGame);
    Builder::Set(root, "Version", int32, NrbfValue::Int32(record.Version));
    Builder::Set(root, "Highscore", int32, NrbfValue::Int32(record.Highscore));
    Builder::Set(root, "UnlockedJellyfishes", b.Type(RecordClass::ListOfString),
                 b.StringList(record.UnlockedJellyfishes));

    NrbfObject abilities;
    abilities.kind = NrbfObject::Kind::Array;
    abilities.elementType = b.Type(RecordClass::SavedAbility);
    for (const SavedAbility& a : record.Abilities) {
        NrbfObject o = b.Class(RecordClass::SavedAbility);
        Builder::Set(o, "Name", text, b.String(a.Name));
        Builder::Set(o, "Level", int32, NrbfValue::Int32(a.Level));
        Builder::Set(o, "Symbionts", int32, NrbfValue::Int32(a.Symbionts));
        abilities.values.push_back(b.Add(std::move(o)));
    }
    // Pads the backing array like StringList does. The count passed to List below comes from the
    // record, not from this array, so the spare slots are not taken for abilities.
    abilities.values.resize(std::max<size_t>(4, record.Abilities.size()));
    Builder::Set(root, "Abilities", b.Type(RecordClass::ListOfSavedAbility),
                 b.List(RecordClass::ListOfSavedAbility, b.Type(RecordClass::SavedAbility, true),
                        std::move(abilities), record.Abilities.size()));
    Builder::Set(root, "UsableAbilitySlots", int32, NrbfValue::Int32(record.UsableAbilitySlots));

    NrbfObject pieces;
    pieces.kind = NrbfObject::Kind::Array;
    pieces.elementType = b.Type(RecordClass::SavedKohatora);
    for (const SavedKohatora& k : record.Kohatoras) {
        NrbfObject o = b.Class(RecordClass::SavedKohatora);
        Builder::Set(o, "UID", text, b.String(k.UID));
        Builder::Set(o, "Type", text, b.String(k.Type));
        Builder::Set(o, "UsageType", int32, NrbfValue::Int32(k.UsageType));
        // Built by hand to hold the full 64-bit date, matching the kInt64 type declared below.
        // ReadSavedGameVersion120 reads it back as int64_t, so nothing is clamped.
        NrbfValue date;
        date.kind = NrbfValue::Kind::Int;
        date.i = k.UseDate;
        Builder::Set(o, "UseDate", Builder::Primitive(kInt64), date);
        Builder::Set(o, "UsedBy", text, b.String(k.UsedBy));
        pieces.values.push_back(b.Add(std::move(o)));
    }
    pieces.values.resize(std::max<size_t>(4, record.Kohatoras.size()));
    Builder::Set(root, "Kohatoras", b.Type(RecordClass::ListOfSavedKohatora),
                 b.List(RecordClass::ListOfSavedKohatora, b.Type(RecordClass::SavedKohatora, true),
                        std::move(pieces), record.Kohatoras.size()));
    // The remaining string lists share one shape, so they are written in a loop, through pointers
    // that avoid copying them. The names must match those ReadSavedGameVersion120 looks up, or the
    // lists would read back empty.
    for (auto [name, list] : {std::pair{"DiscoveredLifeforms", &record.DiscoveredLifeforms},
                              std::pair{"Alterations", &record.Alterations},
                              std::pair{"Tutorials", &record.Tutorials}, std::pair{"Other", &record.Other}})
        Builder::Set(root, name, b.Type(RecordClass::ListOfString), b.StringList(*list));
    return b.Finish(b.Add(std::move(root)));
}

}  // namespace Deeplume::Services::GameSaving
