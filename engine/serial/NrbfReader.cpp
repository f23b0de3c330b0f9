#include "engine/serial/NrbfReader.h"

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

enum Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

constexpr uint8_t kPrimitiveString = 18;
constexpr size_t kMaxArrayLength = 1u << 20;
constexpr size_t kMaxElements = 4u << 20;

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The smallest number of bytes a primitive takes; 0 for a type the format does not define.
size_t PrimitiveSize(uint8_t type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 10:
            return 1;  // bool, byte, char (1 to 4), sbyte
        case 5:
        case 18:
            return 1;  // decimal and string: a length first
        case 7:
        case 14:
            return 2;
        case 8:
        case 11:
        case 15:
            return 4;
        case 6:
        case 9:
        case 12:
        case 13:
        case 16:
            return 8;
        default:
            return 0;
    }
}

struct ClassLayout {
    std::string className;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
};

class Parser {
public:
    Parser(std::string_view bytes, const NrbfReader::ClassFilter& accept) : b_(bytes), accept_(accept) {}

    NrbfDocument Parse() {
        if (U8() != SerializedStreamHeader) throw Refused("the stream does not start with a header");
        const int32_t rootId = I32();
        I32();  // header id
        if (I32() != 1 || I32() != 0) throw Refused("unknown format version");
        for (;;) {
            uint8_t r = U8();
            if (r == MessageEnd) break;
            if (r == BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            NrbfValue v = ReadRecordBody(r, 0, nullptr);
            if (v.kind != NrbfValue::Kind::Object) throw Refused("a value outside any object");
        }
        // References become indexes; one naming no object refuses the stream.
        auto index = [&](int32_t id) {
            auto it = ids_.find(id);
            if (it == ids_.end()) throw Refused("a reference to an object the stream does not hold");
            return it->second;
        };
        for (NrbfObject& o : doc_.objects)
            for (NrbfValue& v : o.values)
                if (v.kind == NrbfValue::Kind::Object) v.object = index(v.object);
        doc_.root = index(rootId);
        return std::move(doc_);
    }

private:
    void Need(size_t n) const {
        if (n > b_.size() - pos_) throw Refused("the stream ends early");
    }
    uint8_t U8() {
        Need(1);
        return static_cast<uint8_t>(b_[pos_++]);
    }
    template <typename T>
    T Raw() {
        Need(sizeof(T));
        T v;
        std::memcpy(&v, b_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    int32_t I32() { return Raw<int32_t>(); }
    size_t Count(int32_t n, const char* what, size_t max) {
        if (n < 0 || static_cast<size_t>(n) > max) throw Refused(std::string("an impossible ") + what);
        return static_cast<size_t>(n);
    }
    std::string Text() {
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw Refused("a text length that does not end");
            uint8_t byte = U8();
            len |= static_cast<uint32_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) break;
        }
        if (len > 0x7fffffffu) throw Refused("a text over the format's length");
        Need(len);
        std::string s(b_.substr(pos_, len));
        pos_ += len;
        return s;
    }

    void ReadLibrary() {
        int32_t id = I32();
        std::string name = Text();
        if (!libraries_.emplace(id, std::move(name)).second) throw Refused("a library defined twice");
    }
    const std::string& Library(int32_t id) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) throw Refused("a class of an undefined library");
        return it->second;
    }
    void Accept(const std::string& library, const std::string& className) {
        if (!accept_ || !accept_(library, className))
            throw Refused("the class \"" + className + "\" is not accepted");
    }

    NrbfValue Primitive(uint8_t type) {
        NrbfValue v;
        switch (type) {
            case 1:
                v.kind = NrbfValue::Kind::Bool;
                v.i = U8() != 0;
                break;
            case 2:
                v.kind = NrbfValue::Kind::UInt;
                v.i = U8();
                break;
            case 10:
                v.kind = NrbfValue::Kind::Int;
                v.i = static_cast<int8_t>(U8());
                break;
            case 7:
                v.kind = NrbfValue::Kind::Int;
                v.i = Raw<int16_t>();
                break;
            case 14:
                v.kind = NrbfValue::Kind::UInt;
                v.i = Raw<uint16_t>();
                break;
            case 8:
                v.kind = NrbfValue::Kind::Int;
                v.i = Raw<int32_t>();
                break;
            case 15:
                v.kind = NrbfValue::Kind::UInt;
                v.i = Raw<uint32_t>();
                break;
            case 9:
            case 12:
            case 13:
                v.kind = NrbfValue::Kind::Int;
                v.i = Raw<int64_t>();
                break;
            case 16:
                v.kind = NrbfValue::Kind::UInt;
                v.i = static_cast<int64_t>(Raw<uint64_t>());
                break;
            case 6:
                v.kind = NrbfValue::Kind::Double;
                v.d = Raw<double>();
                break;
            case 11:
                v.kind = NrbfValue::Kind::Double;
                v.d = Raw<float>();
                break;
            case 3: {  // one UTF-8 character
                uint8_t lead = U8();
                size_t more = lead < 0x80         ? 0
                              : (lead >> 5) == 6  ? 1
                              : (lead >> 4) == 14 ? 2
                              : (lead >> 3) == 30 ? 3
                                                  : 4;
                if (more > 3) throw Refused("a character that is not UTF-8");
                Need(more);
                v.kind = NrbfValue::Kind::Text;
                v.text = std::string(1, static_cast<char>(lead)) + std::string(b_.substr(pos_, more));
                pos_ += more;
                break;
            }
            case 5:
            case kPrimitiveString:
                v.kind = NrbfValue::Kind::Text;
                v.text = Text();
                break;
            default:
                throw Refused("an unknown primitive type");
        }
        return v;
    }

    NrbfMemberType TypeInfo(uint8_t binary) {
        NrbfMemberType t;
        if (binary > 7) throw Refused("an unknown member type");
        t.binary = static_cast<NrbfMemberType::Binary>(binary);
        switch (t.binary) {
            case NrbfMemberType::Binary::Primitive:
            case NrbfMemberType::Binary::PrimitiveArray:
                t.primitive = U8();
                if (!PrimitiveSize(t.primitive) || t.primitive == kPrimitiveString)
                    throw Refused("an unknown primitive type");
                break;
            case NrbfMemberType::Binary::SystemClass:
                t.className = Text();
                Accept("", t.className);
                break;
            case NrbfMemberType::Binary::Class:
                t.className = Text();
                t.library = Library(I32());
                Accept(t.library, t.className);
                break;
            default:
                break;
        }
        return t;
    }

    int32_t NewObject(int32_t id, NrbfObject object) {
        if (doc_.objects.size() >= NrbfReader::kMaxObjects) throw Refused("too many objects");
        if (id == 0 || !ids_.emplace(id, static_cast<int32_t>(doc_.objects.size())).second)
            throw Refused("an object identifier given twice");
        doc_.objects.push_back(std::move(object));
        return id;
    }

    // A class record: its layout (new or an earlier one's), then its member values.
    NrbfValue ReadClass(uint8_t r, int depth) {
        const int32_t id = I32();
        ClassLayout layout;
        if (r == ClassWithId) {
            auto it = layouts_.find(I32());
            if (it == layouts_.end()) throw Refused("a class record naming an unknown layout");
            layout = it->second;
        } else {
            layout.className = Text();
            const size_t n = Count(I32(), "member count", NrbfReader::kMaxMembers);
            for (size_t i = 0; i < n; ++i) layout.memberNames.push_back(Text());
            if (r == SystemClassWithMembersAndTypes || r == ClassWithMembersAndTypes) {
                std::vector<uint8_t> binaries;
                for (size_t i = 0; i < n; ++i) binaries.push_back(U8());
                for (uint8_t bt : binaries) layout.memberTypes.push_back(TypeInfo(bt));
            }
            if (r == ClassWithMembers || r == ClassWithMembersAndTypes) layout.library = Library(I32());
            Accept(layout.library, layout.className);
            layouts_[id] = layout;
        }
        NrbfObject o;
        o.kind = NrbfObject::Kind::Class;
        o.className = layout.className;
        o.library = layout.library;
        o.memberNames = layout.memberNames;
        o.memberTypes = layout.memberTypes;
        for (size_t i = 0; i < layout.memberNames.size(); ++i) {
            const bool typed = i < layout.memberTypes.size();
            if (typed && layout.memberTypes[i].binary == NrbfMemberType::Binary::Primitive) {
                o.values.push_back(Primitive(layout.memberTypes[i].primitive));
            } else {
                o.values.push_back(ReadValue(depth + 1, nullptr));
            }
        }
        return NrbfValue::Ref(NewObject(id, std::move(o)));
    }

    void Elements(NrbfObject& o, size_t length, int depth) {
        if ((elements_ += length) > kMaxElements) throw Refused("too many array elements");
        if (o.elementType.binary == NrbfMemberType::Binary::Primitive) {
            Need(length * PrimitiveSize(o.elementType.primitive));
            for (size_t i = 0; i < length; ++i) o.values.push_back(Primitive(o.elementType.primitive));
            return;
        }
        while (o.values.size() < length) {
            size_t nulls = 0;
            NrbfValue v = ReadValue(depth + 1, &nulls);
            if (nulls) {
                if (nulls > length - o.values.size()) throw Refused("more nulls than the array holds");
                o.values.insert(o.values.end(), nulls, NrbfValue::Null());
            } else {
                o.values.push_back(std::move(v));
            }
        }
    }

    NrbfValue ReadArray(uint8_t r, int depth) {
        const int32_t id = I32();
        NrbfObject o;
        o.kind = NrbfObject::Kind::Array;
        size_t length = 0;
        if (r == BinaryArray) {
            const uint8_t shape = U8();
            if (I32() != 1) throw Refused("an array of more than one dimension");
            length = Count(I32(), "array length", kMaxArrayLength);
            if (shape >= 3 && shape <= 5) I32();  // lower bound
            if (shape > 5 || shape == 2 || shape == 5) throw Refused("an array shape that is not read");
            o.elementType = TypeInfo(U8());
        } else {
            length = Count(I32(), "array length", kMaxArrayLength);
            if (r == ArraySinglePrimitive) {
                o.elementType.binary = NrbfMemberType::Binary::Primitive;
                o.elementType.primitive = U8();
                if (!PrimitiveSize(o.elementType.primitive) || o.elementType.primitive == kPrimitiveString)
                    throw Refused("an unknown primitive type");
            } else {
                o.elementType.binary =
                    r == ArraySingleString ? NrbfMemberType::Binary::String : NrbfMemberType::Binary::Object;
            }
        }
        Elements(o, length, depth);
        return NrbfValue::Ref(NewObject(id, std::move(o)));
    }

    // One record in a value's place. `nulls`, when given, receives the count of a run of nulls.
    NrbfValue ReadValue(int depth, size_t* nulls) {
        uint8_t r = U8();
        while (r == BinaryLibrary) {
            ReadLibrary();
            r = U8();
        }
        return ReadRecordBody(r, depth, nulls);
    }

    NrbfValue ReadRecordBody(uint8_t r, int depth, size_t* nulls) {
        if (depth > NrbfReader::kMaxDepth) throw Refused("objects nested too deep");
        switch (r) {
            case ClassWithId:
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
                return ReadClass(r, depth);
            case BinaryObjectString: {
                const int32_t id = I32();
                NrbfObject o;
                o.kind = NrbfObject::Kind::String;
                o.text = Text();
                return NrbfValue::Ref(NewObject(id, std::move(o)));
            }
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                return ReadArray(r, depth);
            case MemberPrimitiveTyped: {
                uint8_t type = U8();
                if (!PrimitiveSize(type) || type == kPrimitiveString)
                    throw Refused("an unknown primitive type");
                return Primitive(type);
            }
            case MemberReference: {
                NrbfValue v;
                v.kind = NrbfValue::Kind::Object;
                v.object = I32();
                return v;
            }
            case ObjectNull:
                return NrbfValue::Null();
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (!nulls) throw Refused("a run of nulls outside an array");
                *nulls = r == ObjectNullMultiple256 ? U8() : Count(I32(), "null count", kMaxArrayLength);
                if (!*nulls) throw Refused("an empty run of nulls");
                return NrbfValue::Null();
            }
            default:
                throw Refused("an unknown or unsupported record");
        }
    }

    std::string_view b_;
    size_t pos_ = 0;
    size_t elements_ = 0;
    const NrbfReader::ClassFilter& accept_;
    NrbfDocument doc_;
    std::unordered_map<int32_t, int32_t> ids_;
    std::map<int32_t, std::string> libraries_;
    std::unordered_map<int32_t, ClassLayout> layouts_;
};

// --- writing ---

class Emitter {
public:
    explicit Emitter(const NrbfDocument& d) : d_(d) {}

    std::string Emit() {
        if (d_.root < 0 || static_cast<size_t>(d_.root) >= d_.objects.size()) return {};
        U8(SerializedStreamHeader);
        I32(Id(d_.root));
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(d_.root);
        written_.insert(d_.root);
        while (!queue_.empty()) {
            int32_t i = queue_.front();
            queue_.pop_front();
            Object(i);
        }
        U8(MessageEnd);
        return std::move(out_);
    }

private:
    static int32_t Id(int32_t index) { return index + 1; }
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    template <typename T>
    void Raw(T v) {
        char buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        out_.append(buf, sizeof(T));
    }
    void I32(int32_t v) { Raw(v); }
    void Text(const std::string& s) {
        uint32_t len = static_cast<uint32_t>(s.size());
        do {
            uint8_t byte = len & 0x7f;
            len >>= 7;
            U8(byte | (len ? 0x80 : 0));
        } while (len);
        out_ += s;
    }
    int32_t LibraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        int32_t id = static_cast<int32_t>(d_.objects.size() + 1 + libraries_.size());
        libraries_.emplace(name, id);
        U8(BinaryLibrary);
        I32(id);
        Text(name);
        return id;
    }
    void Primitive(uint8_t type, const NrbfValue& v) {
        switch (type) {
            case 1:
                U8(v.i != 0);
                break;
            case 2:
            case 10:
                U8(static_cast<uint8_t>(v.i));
                break;
            case 7:
            case 14:
                Raw(static_cast<int16_t>(v.i));
                break;
            case 8:
            case 15:
                Raw(static_cast<int32_t>(v.i));
                break;
            case 9:
            case 12:
            case 13:
            case 16:
                Raw(static_cast<int64_t>(v.i));
                break;
            case 6:
                Raw(v.d);
                break;
            case 11:
                Raw(static_cast<float>(v.d));
                break;
            case 3:
                out_ += v.text.empty() ? std::string(1, '\0') : v.text;
                break;
            default:
                Text(v.text);
                break;
        }
    }
    // The libraries a layout names must be written before it.
    void Libraries(const NrbfMemberType& t) {
        if (t.binary == NrbfMemberType::Binary::Class) LibraryId(t.library);
    }
    void TypeInfo(const NrbfMemberType& t) {
        switch (t.binary) {
            case NrbfMemberType::Binary::Primitive:
            case NrbfMemberType::Binary::PrimitiveArray:
                U8(t.primitive);
                break;
            case NrbfMemberType::Binary::SystemClass:
                Text(t.className);
                break;
            case NrbfMemberType::Binary::Class:
                Text(t.className);
                I32(LibraryId(t.library));
                break;
            default:
                break;
        }
    }
    // A value in a record's place: strings written where first met, other objects referred to and
    // written after the current one.
    void Value(const NrbfValue& v) {
        if (v.kind == NrbfValue::Kind::Null) return U8(ObjectNull);
        if (v.kind == NrbfValue::Kind::Text) {
            // A bare text is a string object of its own.
            U8(BinaryObjectString);
            I32(static_cast<int32_t>(d_.objects.size()) + kLooseStringIds + looseStrings_++);
            return Text(v.text);
        }
        if (v.kind != NrbfValue::Kind::Object) {
            const uint8_t type = v.kind == NrbfValue::Kind::Bool     ? 1
                                 : v.kind == NrbfValue::Kind::Double ? 6
                                                                     : 9;
            U8(MemberPrimitiveTyped);
            U8(type);
            return Primitive(type, v);
        }
        const NrbfObject& o = d_.objects[v.object];
        if (o.kind == NrbfObject::Kind::String && written_.insert(v.object).second) {
            U8(BinaryObjectString);
            I32(Id(v.object));
            return Text(o.text);
        }
        if (written_.insert(v.object).second) queue_.push_back(v.object);
        U8(MemberReference);
        I32(Id(v.object));
    }
    void Values(const std::vector<NrbfValue>& values) {
        for (size_t i = 0; i < values.size();) {
            size_t run = 0;
            while (i + run < values.size() && values[i + run].kind == NrbfValue::Kind::Null) ++run;
            if (run > 1) {
                if (run < 256) {
                    U8(ObjectNullMultiple256);
                    U8(static_cast<uint8_t>(run));
                } else {
                    U8(ObjectNullMultiple);
                    I32(static_cast<int32_t>(run));
                }
                i += run;
                continue;
            }
            Value(values[i++]);
        }
    }
    void Object(int32_t index) {
        const NrbfObject& o = d_.objects[index];
        if (o.kind == NrbfObject::Kind::String) {
            U8(BinaryObjectString);
            I32(Id(index));
            return Text(o.text);
        }
        if (o.kind == NrbfObject::Kind::Array) {
            Libraries(o.elementType);
            const auto b = o.elementType.binary;
            if (b == NrbfMemberType::Binary::Primitive) {
                U8(ArraySinglePrimitive);
                I32(Id(index));
                I32(static_cast<int32_t>(o.values.size()));
                U8(o.elementType.primitive);
                for (const NrbfValue& v : o.values) Primitive(o.elementType.primitive, v);
                return;
            }
            if (b == NrbfMemberType::Binary::String || b == NrbfMemberType::Binary::Object) {
                U8(b == NrbfMemberType::Binary::String ? ArraySingleString : ArraySingleObject);
                I32(Id(index));
                I32(static_cast<int32_t>(o.values.size()));
            } else {
                U8(BinaryArray);
                I32(Id(index));
                U8(0);
                I32(1);
                I32(static_cast<int32_t>(o.values.size()));
                U8(static_cast<uint8_t>(b));
                TypeInfo(o.elementType);
            }
            return Values(o.values);
        }
        for (const NrbfMemberType& t : o.memberTypes) Libraries(t);
        const int32_t library = o.library.empty() ? 0 : LibraryId(o.library);
        const std::string key = o.library + '\n' + o.className;
        auto layout = layouts_.find(key);
        if (layout != layouts_.end()) {
            U8(ClassWithId);
            I32(Id(index));
            I32(layout->second);
        } else {
            layouts_.emplace(key, Id(index));
            U8(o.library.empty() ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes);
            I32(Id(index));
            Text(o.className);
            I32(static_cast<int32_t>(o.memberNames.size()));
            for (const std::string& n : o.memberNames) Text(n);
            for (const NrbfMemberType& t : o.memberTypes) U8(static_cast<uint8_t>(t.binary));
            for (const NrbfMemberType& t : o.memberTypes) TypeInfo(t);
            if (!o.library.empty()) I32(library);
        }
        for (size_t i = 0; i < o.values.size(); ++i) {
            if (i < o.memberTypes.size() && o.memberTypes[i].binary == NrbfMemberType::Binary::Primitive) {
                Primitive(o.memberTypes[i].primitive, o.values[i]);
            } else {
                Value(o.values[i]);
            }
        }
    }

    const NrbfDocument& d_;
    std::string out_;
    std::deque<int32_t> queue_;
    std::set<int32_t> written_;
    std::map<std::string, int32_t> libraries_;
    std::map<std::string, int32_t> layouts_;
    // Ids after the objects' and the libraries' own.
    static constexpr int32_t kLooseStringIds = 1 << 16;
    int32_t looseStrings_ = 0;
};

}  // namespace

std::optional<NrbfDocument> NrbfReader::Read(std::string_view bytes, const ClassFilter& acceptClass,
                                             std::string* error) {
    if (bytes.size() > kMaxBytes) {
        if (error) *error = "the record is larger than any saved game";
        return std::nullopt;
    }
    try {
        return Parser(bytes, acceptClass).Parse();
    } catch (const Refused& e) {
        if (error) *error = e.what();
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    }
    return std::nullopt;
}

std::string NrbfWriter::Write(const NrbfDocument& document) {
    return Emitter(document).Emit();
}

}  // namespace engine
