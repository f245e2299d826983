/*
 * Parses a save file's bytes into a PlayerData, accepting only the fixed layout in
 * RecordStreamFormat.h. Cursor reads single fields with bounds checks; StreamReader builds records
 * from them in file order and notes each object under its id. Lists and arrays are first
 * collected, and only after the end record does MakeList follow the references and copy the texts
 * out. Failed format checks throw StreamError with a byte offset, which ReadPlayerData turns into
 * an empty result and a message.
 */
#include "progress/RecordStreamReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "progress/RecordStreamFormat.h"

using namespace recordstream;

namespace {

// Carries the byte offset inside the message, since ReadPlayerData passes on nothing but the text.
class StreamError : public std::runtime_error {
public:
    StreamError(std::size_t offset, const std::string& what)
        : std::runtime_error("at byte " + std::to_string(offset) + ": " + what) {}
};

std::string Hex(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Reads one field after another; every read checks the bytes left before it reads.
class Cursor {
public:
    // Keeps a view, not a copy: the bytes must outlive the cursor.
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return pos_; }

    // In this and the other reads, what names the field for the error message only.
    std::uint8_t Byte(std::string_view what) {
        Need(1, what);
        return bytes_[pos_++];
    }

    std::int32_t Int32(std::string_view what) {
        Need(4, what);
        std::uint32_t bits = 0;
        // Lowest byte first: 1E 00 00 00 is 30. The bits gather in an unsigned value so that the
        // top byte can be shifted into the sign position; FF FF FF FF becomes -1.
        for (int i = 0; i < 4; ++i) bits |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(bits);
    }

    // A UTF-8 byte count as a 7-bit encoded integer (at most 2^31 - 1), then the bytes.
    std::string Text(std::string_view what) {
        const std::size_t start = pos_;
        std::uint32_t count = 0;
        // Each byte gives seven bits, lowest first, and its top bit says that another follows: AC
        // 02 is 44 + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t group = Byte(what);
            // The fifth byte has room for three more bits below 2^31. Refusing anything above 7
            // also refuses a continuation bit, so the loop ends after five bytes at the latest.
            if (shift == 28 && group > 0x07)
                throw StreamError(start, "the length of " + std::string(what) + " is too large");
            count |= std::uint32_t{group & 0x7Fu} << shift;
            if ((group & 0x80) == 0) break;
        }
        // Checked before the string is built, so a false length cannot cause a large allocation.
        if (count > bytes_.size() - pos_)
            throw StreamError(start, std::string(what) + " of " + std::to_string(count) +
                                         " bytes runs past the end of the file");
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
        pos_ += count;
        return text;
    }

private:
    void Need(std::size_t count, std::string_view what) const {
        // pos_ never passes the size, so this subtraction cannot wrap, whereas pos_ + count might.
        if (bytes_.size() - pos_ < count)
            throw StreamError(pos_, "the file ends inside " + std::string(what));
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Good for one Read: the cursor, the id table and the collected records all belong to a single
// file.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    PlayerData Read() {
        Header();
        const std::int32_t libraryId = Library();
        std::array<std::optional<Ref>, 2> listRefs;
        PlayerData data = Record(libraryId, listRefs);
        // The lists and arrays follow the record that refers to them: collect every object
        // first, resolve the references once the end is reached.
        for (;;) {
            // Taken before the type byte, so that errors point at the start of the record.
            const std::size_t at = in_.Offset();
            const std::uint8_t type = in_.Byte("a record type");
            // Reading stops here; bytes after the end record are not looked at.
            if (type == kMessageEnd) break;
            if (type == kSystemClassWithMembersAndTypes)
                ListWithLayout(at);
            else if (type == kClassWithId)
                ListWithId(at);
            else if (type == kArraySingleString)
                Array(at);
            else
                throw StreamError(at, "unexpected record type " + Hex(type));
        }
        // Both calls add to textBytes_, so the text limit covers the two lists together.
        data.firebaseEventNames = MakeList(listRefs[0]);
        data.firebaseEventValues = MakeList(listRefs[1]);
        // MakeList marks what it reaches. Anything left unmarked would be lost without notice when
        // the data is saved again, so the file is refused.
        for (const ListRecord& list : lists_)
            if (!list.used) throw StreamError(list.offset, "a list that the record does not hold");
        for (const ArrayRecord& array : arrays_)
            if (!array.used) throw StreamError(array.offset, "an array that no list holds");
        return data;
    }

private:
    enum class Kind { Library, Record, List, Array, Text };

    // What an id stands for. The index means nothing for the library and the record, which are
    // registered with 0.
    struct Object {
        Kind kind;
        std::size_t index;  // into lists_, arrays_ or texts_
    };
    // A reference with the place it was read, so that a failure found after the end record can
    // still name the right byte.
    struct Ref {
        std::int32_t id;
        std::size_t offset;
    };
    // A list as read, with its array still unresolved because the array comes later in the file.
    // sizeOffset lets MakeList report a bad _size where it stands.
    struct ListRecord {
        std::size_t offset;
        bool hasLayout;
        Ref items{};
        std::int32_t size = 0;
        std::size_t sizeOffset = 0;
        std::int32_t changeCount = 0;
        bool used = false;
    };
    // length is the number of entries, nulls included, while elements stores them as runs and can
    // be far shorter.
    struct ArrayRecord {
        std::size_t offset;
        std::int32_t length;
        ArrayElements elements;
        bool used = false;
    };

    static const char* KindName(Kind kind) {
        switch (kind) {
            case Kind::Library:
                return "the library";
            case Kind::Record:
                return "the record";
            case Kind::List:
                return "a list";
            case Kind::Array:
                return "an element array";
            case Kind::Text:
                return "a text";
        }
        return "an object";
    }

    void ExpectType(std::uint8_t type, std::string_view what) {
        const std::size_t at = in_.Offset();
        const std::uint8_t found = in_.Byte(what);
        if (found != type)
            throw StreamError(at, "expected " + std::string(what) + " (record type " + Hex(type) +
                                      "), found record type " + Hex(found));
    }

    void ExpectByte(std::uint8_t expected, std::string_view what) {
        const std::size_t at = in_.Offset();
        const std::uint8_t found = in_.Byte(what);
        if (found != expected)
            throw StreamError(
                at, std::string(what) + " is " + Hex(found) + ", expected " + Hex(expected));
    }

    // The offset is taken before the read, as in the other Expect methods, so the error names the
    // field's first byte.
    void ExpectInt32(std::int32_t expected, std::string_view what) {
        const std::size_t at = in_.Offset();
        const std::int32_t found = in_.Int32(what);
        if (found != expected)
            throw StreamError(at, std::string(what) + " is " + std::to_string(found) +
                                      ", expected " + std::to_string(expected));
    }

    void ExpectText(std::string_view expected, std::string_view what) {
        const std::size_t at = in_.Offset();
        if (in_.Text(what) != expected)
            throw StreamError(at, std::string(what) + " is not \"" + std::string(expected) + '"');
    }

    // Ids form one space across all kinds, texts included. The index is where the caller will
    // append the object, so nothing else may be appended to that vector in between.
    void Register(std::int32_t id, std::size_t at, Kind kind, std::size_t index) {
        if (id <= 0) throw StreamError(at, "object id " + std::to_string(id) + " is not positive");
        if (!objects_.emplace(id, Object{kind, index}).second)
            throw StreamError(at, "object id " + std::to_string(id) + " is used twice");
    }

    const Object& Resolve(const Ref& ref, Kind kind, std::string_view expected) const {
        const auto found = objects_.find(ref.id);
        const std::string head = "reference to object " + std::to_string(ref.id) + ", which ";
        if (found == objects_.end())
            throw StreamError(ref.offset,
                              head + "does not exist (expected " + std::string(expected) + ")");
        // The kind check is what makes the index valid for the vector that the caller looks into.
        if (found->second.kind != kind)
            throw StreamError(ref.offset, head + "is " + KindName(found->second.kind) + ", not " +
                                              std::string(expected));
        return found->second;
    }

    void Header() {
        ExpectType(kHeader, "the stream header");
        ExpectInt32(kRootId, "the root id");
        ExpectInt32(kHeaderId, "the header id");
        ExpectInt32(kMajorVersion, "the major version");
        ExpectInt32(kMinorVersion, "the minor version");
    }

    // Returns the id because the record must name the same library after its layout.
    std::int32_t Library() {
        ExpectType(kLibrary, "the library record");
        const std::size_t at = in_.Offset();
        const std::int32_t id = in_.Int32("the library id");
        Register(id, at, Kind::Library, 0);
        ExpectText(kLibraryName, "the library name");
        return id;
    }

    // A layout is stored in columns: the count, all names, all kind bytes, then the extra
    // information of those kinds that have any. For the list that is 3, three names, 06 00 00,
    // then 08 08 for the two integers.
    void Layout(std::span<const Member> members, const std::string& owner) {
        ExpectInt32(static_cast<std::int32_t>(members.size()), "the member count of " + owner);
        for (const Member& member : members) ExpectText(member.name, "a member name of " + owner);
        for (const Member& member : members)
            ExpectByte(member.kind, "the type of " + owner + "'s " + std::string(member.name));
        for (const Member& member : members) {
            const std::string what = "the type information of " + std::string(member.name);
            if (member.kind == kPrimitive) ExpectByte(member.primitive, what);
            if (member.kind == kSystemClass) ExpectText(member.className, what);
        }
    }

    PlayerData Record(std::int32_t libraryId, std::array<std::optional<Ref>, 2>& listRefs) {
        ExpectType(kClassWithMembersAndTypes, "the PlayerData object");
        const std::size_t at = in_.Offset();
        ExpectInt32(kRootId, "the PlayerData object's id");
        // A library that already took the root id makes this fail as a duplicate.
        Register(kRootId, at, Kind::Record, 0);
        ExpectText(kRecordClassName, "the root object's class name");
        Layout(kRecordMembers, "PlayerData");
        ExpectInt32(libraryId, "the PlayerData object's library id");

        // The values have no tags of their own, so they must be read in the order of
        // kRecordMembers.
        PlayerData data;
        data.version = in_.Int32("version");
        listRefs[0] = ListReference("firebaseEventNames");
        listRefs[1] = ListReference("firebaseEventValues");
        const std::size_t boolAt = in_.Offset();
        const std::uint8_t introComplete = in_.Byte("introComplete");
        // A bool could not keep another value, and saving would then change the byte.
        if (introComplete > 1)
            throw StreamError(boolAt, "introComplete is " + Hex(introComplete) + ", not 0 or 1");
        data.introComplete = introComplete == 1;
        data.level = in_.Int32("level");
        data.SetCash(in_.Int32("cash"));
        data.SetDiamond(in_.Int32("diamond"));
        return data;
    }

    // A null means that the list is absent, which stays distinct from a list that is present and
    // empty.
    std::optional<Ref> ListReference(std::string_view member) {
        const std::size_t at = in_.Offset();
        const std::uint8_t type = in_.Byte(member);
        if (type == kObjectNull) return std::nullopt;
        if (type != kMemberReference)
            throw StreamError(at, std::string(member) + " is record type " + Hex(type) +
                                      ", not a reference or a null");
        return Ref{in_.Int32(member), at};
    }

    void ListWithLayout(std::size_t at) {
        const std::size_t idAt = in_.Offset();
        const std::int32_t id = in_.Int32("a list's id");
        ExpectText(kListClassName, "the list's class name");
        Layout(kListMembers, "the list");
        AddList(id, idAt, ListRecord{at, true});
    }

    void ListWithId(std::size_t at) {
        const std::size_t idAt = in_.Offset();
        const std::int32_t id = in_.Int32("a list's id");
        const std::size_t layoutAt = in_.Offset();
        const std::int32_t layoutId = in_.Int32("the list's metadata id");
        const auto layout = objects_.find(layoutId);
        // The id must belong to an earlier list that spelled out its layout. If list 3 did and
        // list 4 borrows from it, a further list may name 3 but not 4. A list cannot name itself
        // either, as its own id is registered only afterwards.
        if (layout == objects_.end() || layout->second.kind != Kind::List ||
            !lists_[layout->second.index].hasLayout)
            throw StreamError(layoutAt, "metadata id " + std::to_string(layoutId) +
                                            " is not a list layout written before");
        AddList(id, idAt, ListRecord{at, false});
    }

    // Reads the values that follow either form of list header. The array reference is only stored;
    // MakeList resolves it.
    void AddList(std::int32_t id, std::size_t idAt, ListRecord list) {
        Register(id, idAt, Kind::List, lists_.size());
        const std::size_t itemsAt = in_.Offset();
        if (in_.Byte("the list's _items") != kMemberReference)
            throw StreamError(itemsAt, "the list's _items is not a reference to an array");
        list.items = Ref{in_.Int32("the list's _items"), itemsAt};
        list.sizeOffset = in_.Offset();
        list.size = in_.Int32("the list's _size");
        list.changeCount = in_.Int32("the list's _version");
        lists_.push_back(list);
    }

    void Array(std::size_t at) {
        const std::size_t idAt = in_.Offset();
        const std::int32_t id = in_.Int32("an array's id");
        const std::size_t lengthAt = in_.Offset();
        const std::int32_t length = in_.Int32("the array's length");
        if (length < 0)
            throw StreamError(lengthAt, "array length " + std::to_string(length) + " is negative");
        // Registered before the elements are read, so a text inside cannot take the array's id.
        // The index stays right because arrays do not nest.
        Register(id, idAt, Kind::Array, arrays_.size());
        // Grows with the texts read, never with the length the file claims or its null records.
        ArrayRecord array{at, length, {}};
        std::int32_t filled = 0;
        while (filled < length) {
            const std::size_t elementAt = in_.Offset();
            const std::uint8_t type = in_.Byte("an array element");
            std::int32_t nulls = 0;
            if (type == kObjectString) {
                const std::size_t textAt = in_.Offset();
                const std::int32_t textId = in_.Int32("a text's id");
                std::string text = in_.Text("a text");
                Register(textId, textAt, Kind::Text, texts_.size());
                // Stores the index the text is about to get, so this has to come before the
                // push_back.
                array.elements.AddText(texts_.size());
                texts_.push_back(std::move(text));
                ++filled;
                continue;
            }
            if (type == kMemberReference) {
                const Ref ref{in_.Int32("a text reference"), elementAt};
                // Resolved at once, unlike the list references: a repeated text must come after
                // its first appearance. The entry shares that text's index instead of copying it.
                array.elements.AddText(Resolve(ref, Kind::Text, "a text written before it").index);
                ++filled;
                continue;
            }
            if (type == kObjectNull)
                nulls = 1;
            else if (type == kObjectNullMultiple256)
                nulls = in_.Byte("a null run's count");
            else if (type == kObjectNullMultiple)
                nulls = in_.Int32("a null run's count");
            else
                throw StreamError(elementAt,
                                  "unexpected record type " + Hex(type) + " in an element array");
            // At least one null guarantees progress, and the upper bound keeps filled within
            // length. In an array of 4 with one entry filled, a run of 3 fits and a run of 4 is
            // refused.
            if (nulls < 1 || nulls > length - filled)
                throw StreamError(elementAt, "a run of " + std::to_string(nulls) + " nulls, with " +
                                                 std::to_string(length - filled) +
                                                 " entries of the array left");
            array.elements.AddNulls(nulls);
            filled += nulls;
        }
        arrays_.push_back(std::move(array));
    }

    // Runs only after the end record, when lists_ and arrays_ no longer grow and references into
    // them stay valid.
    std::optional<TextList> MakeList(const std::optional<Ref>& ref) {
        if (!ref) return std::nullopt;
        ListRecord& list = lists_[Resolve(*ref, Kind::List, "a list").index];
        list.used = true;
        ArrayRecord& array = arrays_[Resolve(list.items, Kind::Array, "an element array").index];
        array.used = true;
        // The array may be longer than the list: length 4 with _size 2 gives two items and a
        // capacity of 4, and the other entries are dropped.
        if (list.size < 0 || list.size > array.length)
            throw StreamError(list.sizeOffset,
                              "_size " + std::to_string(list.size) + " is outside 0.." +
                                  std::to_string(array.length) + ", the length of its array");
        // Must come before the reserve below, because runs of nulls let a tiny file claim a huge
        // list.
        if (list.size > kMaxSaveListEntries)
            throw StreamError(list.sizeOffset, "_size " + std::to_string(list.size) +
                                                   " is above the limit of " +
                                                   std::to_string(kMaxSaveListEntries));
        TextList result;
        result.capacity = array.length;
        result.changeCount = list.changeCount;
        const auto size = static_cast<std::size_t>(list.size);
        result.items.reserve(size);
        for (const ArrayElements::Run& run : array.elements.Runs()) {
            const std::size_t room = size - result.items.size();
            if (room == 0) break;
            if (run.nulls > 0) {
                // Cuts a null run at the list's size: size 3 with one text and then three nulls
                // gives the text and two empty entries.
                result.items.insert(result.items.end(),
                                    std::min(room, static_cast<std::size_t>(run.nulls)),
                                    std::nullopt);
                continue;
            }
            const std::string& text = texts_[run.text];
            // Counts every use, not every stored text, because a short reference to a long text
            // makes a full copy each time. The check precedes the copy.
            textBytes_ += text.size();
            if (textBytes_ > kMaxSaveTextBytes)
                throw StreamError(list.sizeOffset, "the lists hold more than " +
                                                       std::to_string(kMaxSaveTextBytes) +
                                                       " bytes of text");
            result.items.push_back(text);
        }
        return result;
    }

    Cursor in_;
    // Every object read so far by its id; the indexes in it refer to the three vectors below.
    std::unordered_map<std::int32_t, Object> objects_;
    std::vector<ListRecord> lists_;
    std::vector<ArrayRecord> arrays_;
    std::vector<std::string> texts_;
    std::size_t textBytes_ = 0;
};

}  // namespace

// Joins neighbouring nulls, so a thousand single null records take one run. The count must be
// positive: MakeList takes a run with zero nulls for a text. Sums stay within int32 because the
// reader limits them to the array's length.
void recordstream::ArrayElements::AddNulls(std::int32_t count) {
    if (!runs_.empty() && runs_.back().nulls > 0)
        runs_.back().nulls += count;
    else
        runs_.push_back({0, count});
}

// error may be null and is written only on failure. Only StreamError is turned into an empty
// result; other exceptions, such as a failed allocation, reach the caller.
std::optional<PlayerData> ReadPlayerData(std::span<const std::uint8_t> bytes, std::string* error) {
    try {
        return StreamReader(bytes).Read();
    } catch (const StreamError& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}
