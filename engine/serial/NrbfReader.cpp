/*
 * Turns a byte stream of the record serialisation format into an NrbfDocument, or refuses it as a
 * whole with a reason. Parser walks the bytes once through a shared position: Parse takes the
 * top-level records, and ReadRecordBody, ReadClass, ReadArray, Elements and ReadValue call each
 * other for nested ones, one depth step per level. Class names pass the caller's filter before
 * member values are read. Objects are gathered under the stream's own identifiers, and Parse swaps
 * these for indexes once the end record is reached. A rule broken on the way throws Refused, which
 * Read turns into an empty result.
 */
#include "engine/serial/NrbfReader.h"

#include "engine/serial/NrbfRecordType.h"

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

using namespace nrbf_detail;

// PrimitiveSize knows this type, but the places that read a type number refuse it, since strings
// arrive as records of their own.
constexpr uint8_t kPrimitiveString = 18;
// Bounds one array (1,048,576 elements) and also the count of one run of nulls.
constexpr size_t kMaxArrayLength = 1u << 20;
// Bounds all arrays of a stream together (4,194,304 elements): a run of nulls fills a long array
// from a few bytes, so the stream's size alone would not limit the memory used.
constexpr size_t kMaxElements = 4u << 20;

// Thrown from any depth of the parser and caught in NrbfReader::Read, which hands its text to the
// caller.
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

// The shape of a class, kept under the identifier of the record that spelled it out, so that later
// ClassWithId records can reuse it without repeating the names and types.
struct ClassLayout {
    std::string className;
    std::string library;
    std::vector<std::string> memberNames;
    // Either empty or as long as memberNames; ReadClass reads an untyped member as a full record.
    std::vector<NrbfMemberType> memberTypes;
};

class Parser {
public:
    // Keeps a view of the bytes and a reference to the filter, so both must outlive the parser.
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
            // The returned reference is dropped because the object already stands in doc_.objects
            // under its identifier.
            NrbfValue v = ReadRecordBody(r, 0, nullptr);
            if (v.kind != NrbfValue::Kind::Object) throw Refused("a value outside any object");
        }
        // References become indexes; one naming no object refuses the stream.
        auto index = [&](int32_t id) {
            auto it = ids_.find(id);
            if (it == ids_.end()) throw Refused("a reference to an object the stream does not hold");
            return it->second;
        };
        // Until this pass `object` holds a stream identifier, not an index, which lets a reference
        // come before the object it names. With a class 1 holding a string 2, the string is stored
        // first: the member's 2 becomes index 0 and root 1 becomes index 1.
        for (NrbfObject& o : doc_.objects)
            for (NrbfValue& v : o.values)
                if (v.kind == NrbfValue::Kind::Object) v.object = index(v.object);
        doc_.root = index(rootId);
        // Moves the document out, so a Parser is good for one Parse.
        return std::move(doc_);
    }

private:
    // Compares with what is left rather than adding n to pos_, so a huge n cannot wrap around;
    // this relies on pos_ never passing the end.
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
        // Copied because pos_ may be unaligned for T; the bytes are taken in the machine's own
        // order.
        std::memcpy(&v, b_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    int32_t I32() { return Raw<int32_t>(); }
    // A negative count is refused before the cast, which would turn it into a huge size.
    size_t Count(int32_t n, const char* what, size_t max) {
        if (n < 0 || static_cast<size_t>(n) > max) throw Refused(std::string("an impossible ") + what);
        return static_cast<size_t>(n);
    }
    // The length comes seven bits a byte, lowest first, with the high bit set while more follow:
    // 0xAC 0x02 is 44 + (2 << 7) = 300. At most five bytes are read for it.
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
    // An empty filter refuses each class it is asked about. TypeInfo asks too, so a class named
    // merely as a member's or an element's declared type can refuse the stream, even if the value
    // there is null.
    void Accept(const std::string& library, const std::string& className) {
        if (!accept_ || !accept_(library, className))
            throw Refused("the class \"" + className + "\" is not accepted");
    }

    // Reads a bare value whose type is already known, with no record byte in front. Narrow
    // integers are widened into `i`, signed ones keeping their sign: the byte 0xFF gives -1 as
    // type 10 and 255 as type 2.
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
                // Keeps the bits, so values from 2^63 up look negative in `i`: the largest one is
                // stored as -1, and the kind UInt tells a user to cast it back.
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
                // The lead byte's top bits tell how many bytes follow: 0xC3 >> 5 is 6, so one
                // more. The 4 marks a byte that cannot start a character.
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
        // Checked before the cast, so that `binary` holds one of the enum's named values, 0 to 7.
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
                // System classes carry no library in the stream, so the filter sees an empty one.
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

    // Files the object under its stream identifier and returns that identifier, not the index.
    // Callers do so after reading the contents, so nested objects get lower indexes than the one
    // that holds them. Identifier 0 is refused like a repeated one.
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
            // This second identifier names the earlier record whose layout applies; that layout
            // passed the filter when it was first read.
            auto it = layouts_.find(I32());
            if (it == layouts_.end()) throw Refused("a class record naming an unknown layout");
            layout = it->second;
        } else {
            layout.className = Text();
            const size_t n = Count(I32(), "member count", NrbfReader::kMaxMembers);
            for (size_t i = 0; i < n; ++i) layout.memberNames.push_back(Text());
            if (r == SystemClassWithMembersAndTypes || r == ClassWithMembersAndTypes) {
                // All the type bytes come first and their details follow in the same order, hence
                // two loops; reading both in one would lose the place in the stream.
                std::vector<uint8_t> binaries;
                for (size_t i = 0; i < n; ++i) binaries.push_back(U8());
                for (uint8_t bt : binaries) layout.memberTypes.push_back(TypeInfo(bt));
            }
            if (r == ClassWithMembers || r == ClassWithMembersAndTypes) layout.library = Library(I32());
            Accept(layout.library, layout.className);
            // Stored before the values are read, so that a nested object of the same class can
            // already name this layout.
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
            // Members declared primitive are written bare; others, and those without a declared
            // type, are records starting with their own type byte.
            if (typed && layout.memberTypes[i].binary == NrbfMemberType::Binary::Primitive) {
                o.values.push_back(Primitive(layout.memberTypes[i].primitive));
            } else {
                // Passing no `nulls` makes a run of nulls in a member's place an error, as one
                // member takes one value.
                o.values.push_back(ReadValue(depth + 1, nullptr));
            }
        }
        return NrbfValue::Ref(NewObject(id, std::move(o)));
    }

    void Elements(NrbfObject& o, size_t length, int depth) {
        // Counted before the elements are read, so nested arrays add to the same total.
        if ((elements_ += length) > kMaxElements) throw Refused("too many array elements");
        if (o.elementType.binary == NrbfMemberType::Binary::Primitive) {
            // Refuses a length the remaining bytes cannot hold before any value is stored: 1000
            // elements of type 8 need 4000 bytes. The product stays small, as lengths are capped
            // and sizes are at most 8.
            Need(length * PrimitiveSize(o.elementType.primitive));
            for (size_t i = 0; i < length; ++i) o.values.push_back(Primitive(o.elementType.primitive));
            return;
        }
        // Counts stored values rather than records, since one record may stand for many nulls: in
        // an array of 10, two strings and a run of 8 fill it.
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
            // Read to keep the place in the stream and then dropped, so elements are numbered from
            // 0 whatever the bound. Shapes 0, 1, 3 and 4 get past the next check.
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
        // Library records may stand in front of a value; they are taken in here and do not count
        // as the value.
        while (r == BinaryLibrary) {
            ReadLibrary();
            r = U8();
        }
        return ReadRecordBody(r, depth, nulls);
    }

    // Takes over after the type byte `r` has been read. The depth check here covers classes and
    // arrays alike, since both read their contents through ReadValue with depth + 1.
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
                // Not looked up yet: the identifier may belong to an object still to come or still
                // being read, as in a cycle. Parse checks it at the end.
                v.object = I32();
                return v;
            }
            case ObjectNull:
                return NrbfValue::Null();
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (!nulls) throw Refused("a run of nulls outside an array");
                *nulls = r == ObjectNullMultiple256 ? U8() : Count(I32(), "null count", kMaxArrayLength);
                // Elements takes a zero count to mean one ordinary value, so an empty run let
                // through would be stored as one null.
                if (!*nulls) throw Refused("an empty run of nulls");
                return NrbfValue::Null();
            }
            default:
                throw Refused("an unknown or unsupported record");
        }
    }

    std::string_view b_;
    size_t pos_ = 0;
    // Total declared array length so far, over the whole stream.
    size_t elements_ = 0;
    const NrbfReader::ClassFilter& accept_;
    NrbfDocument doc_;
    // Stream identifier to index in doc_.objects.
    std::unordered_map<int32_t, int32_t> ids_;
    std::map<int32_t, std::string> libraries_;
    std::unordered_map<int32_t, ClassLayout> layouts_;
};

}  // namespace

// Checks the size before parsing and returns nothing on a refusal or when memory runs out, so a
// caller never gets a partial document. `error` may be null and is left alone on success.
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

}  // namespace engine
