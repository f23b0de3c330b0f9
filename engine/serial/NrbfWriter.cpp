/*
 * Turns a document's object graph into a byte string of records, walking it breadth first from the
 * root. Emitter keeps a queue of objects still to write and a set of indices already written or
 * queued, so shared objects and cycles come out as references and the walk ends. Object writes one
 * record and hands its values to Primitive or Value, and Value may queue further objects. Asking
 * for a library id can itself write a record, so libraries have to be asked for before the record
 * that uses them is begun.
 */
#include "engine/serial/NrbfWriter.h"

#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "engine/serial/NrbfRecordType.h"

namespace engine {

namespace {

using namespace nrbf_detail;

// Good for one stream: Emit moves the buffer out, and the ids handed out mean nothing elsewhere.
// The document is held by reference and must outlive it.
class Emitter {
public:
    explicit Emitter(const NrbfDocument& d) : d_(d) {}

    std::string Emit() {
        // A root index outside the objects gives an empty string, not a stream without content.
        if (d_.root < 0 || static_cast<size_t>(d_.root) >= d_.objects.size()) return {};
        U8(SerializedStreamHeader);
        I32(Id(d_.root));
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(d_.root);
        // Marked before the loop, so a member pointing back at the root becomes a reference and
        // does not queue it again.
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
    // Ids start at 1: index 0 is written as id 1.
    static int32_t Id(int32_t index) { return index + 1; }
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // The type argument fixes how many bytes are written, so callers cast to the exact width of
    // the field. The bytes go out in memory order.
    template <typename T>
    void Raw(T v) {
        char buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        out_.append(buf, sizeof(T));
    }
    void I32(int32_t v) { Raw(v); }
    // The byte length comes first, seven bits at a time from the low end, with the high bit set
    // while more follow: 300 becomes 0xAC 0x02. An empty text still writes one zero byte, because
    // the loop body runs before its test.
    void Text(const std::string& s) {
        uint32_t len = static_cast<uint32_t>(s.size());
        do {
            uint8_t byte = len & 0x7f;
            len >>= 7;
            U8(byte | (len ? 0x80 : 0));
        } while (len);
        out_ += s;
    }
    // Library ids follow the object ids: with 5 objects the first library gets 6 and the next 7.
    // The first request for a name also writes its record at the current position, so it must not
    // happen halfway through another record.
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
    // The declared type, not v.kind, picks the field read (i, d or text) and its width, so a value
    // must be held in the field its type uses.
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
                // This text carries no length prefix; an empty one becomes a single zero byte so
                // that the field still takes up room.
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
                // Libraries has already registered this name, so the call is a plain lookup here.
                // A first request would place a library record inside the layout.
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
            // The slot has no declared primitive type, so the type code travels with the value.
            U8(MemberPrimitiveTyped);
            U8(type);
            return Primitive(type, v);
        }
        const NrbfObject& o = d_.objects[v.object];
        // The index must be valid in d_.objects. The insert runs for strings alone and succeeds
        // once, so a string's later uses fall through to the reference below.
        if (o.kind == NrbfObject::Kind::String && written_.insert(v.object).second) {
            U8(BinaryObjectString);
            I32(Id(v.object));
            return Text(o.text);
        }
        // Inserting at queueing time, not at writing time, keeps an object met twice before its
        // turn from being queued twice.
        if (written_.insert(v.object).second) queue_.push_back(v.object);
        U8(MemberReference);
        I32(Id(v.object));
    }
    // Two or more nulls in a row shrink to one record with a count: 3 nulls take the one-byte
    // count, 256 need the 32-bit one. A lone null goes through Value. Only array elements are
    // packed this way; class members are written one by one.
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
            // Done before the array record starts, since it may write a library record.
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
        // The class's own library must also precede the class record, though its id is written
        // last in the layout.
        const int32_t library = o.library.empty() ? 0 : LibraryId(o.library);
        // Objects with the same library and class name share the layout of the first one written,
        // so their member names and types must agree.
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
            // The type bytes of the members all come first, then the extra details in the same
            // order; members whose type has none add nothing.
            for (const NrbfMemberType& t : o.memberTypes) TypeInfo(t);
            if (!o.library.empty()) I32(library);
        }
        for (size_t i = 0; i < o.values.size(); ++i) {
            // A primitive member is written bare because the layout already gives its type; other
            // members need a record of their own.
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
    // Counts the bare texts. With 5 objects the first gets id 5 + 65536 + 0 = 65541, clear of the
    // library ids while there are at most 65535 of those.
    int32_t looseStrings_ = 0;
};

}  // namespace

std::string NrbfWriter::Write(const NrbfDocument& document) {
    return Emitter(document).Emit();
}

}  // namespace engine
