/*
 * Builds the byte stream for one PlayerData in a single forward pass over an output buffer. Write
 * emits the record first, with its lists as references, then the list objects, then the element
 * arrays queued in arrays_ while the lists were written. Object ids come from one counter, so the
 * order of the NewId calls is part of the output: moving a call renumbers the objects after it.
 */
#include "progress/RecordStreamWriter.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "progress/RecordStreamFormat.h"

using namespace recordstream;

namespace {

// Good for one Write: the call moves the buffer out and leaves the id counter and the known texts
// as they ended.
class StreamWriter {
public:
    explicit StreamWriter(const PlayerData& data) : data_(data) {}

    std::vector<std::uint8_t> Write() {
        out_.reserve(1024);  // a file with empty lists is 701 bytes
        Byte(kHeader);
        Int32(kRootId);
        Int32(kHeaderId);
        Int32(kMajorVersion);
        Int32(kMinorVersion);
        const std::int32_t rootId = NewId();
        const std::int32_t libraryId = NewId();
        Byte(kLibrary);
        Int32(libraryId);
        Text(kLibraryName);

        const std::array<const TextList*, 2> lists{
            data_.firebaseEventNames ? &*data_.firebaseEventNames : nullptr,
            data_.firebaseEventValues ? &*data_.firebaseEventValues : nullptr};
        std::array<std::int32_t, 2> listIds{};
        // List ids are taken before the record is written because its members refer forward to
        // them. With both lists present they are 3 and 4; a null list takes no id, so a lone list
        // gets 3.
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (lists[i]) listIds[i] = NewId();

        Byte(kClassWithMembersAndTypes);
        Int32(rootId);
        Text(kRecordClassName);
        Layout(kRecordMembers);
        Int32(libraryId);
        // From here to the diamonds, the values carry no names or tags of their own for the
        // primitives, so their order has to match the member order in kRecordMembers.
        Int32(data_.version);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (lists[i])
                Reference(listIds[i]);
            else
                Byte(kObjectNull);
        }
        Byte(data_.introComplete ? 1 : 0);
        Int32(data_.level);
        Int32(data_.Cash());
        Int32(data_.Diamond());

        // 0 means that no list has written the layout yet; it cannot clash with a real id, since
        // ids start at 1.
        std::int32_t layoutId = 0;
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (lists[i]) List(listIds[i], *lists[i], layoutId);
        // Array adds nothing to arrays_, so the loop may walk it directly. New texts take their
        // ids here, after those of the lists and arrays.
        for (const PendingArray& array : arrays_) Array(array);
        Byte(kMessageEnd);
        return std::move(out_);
    }

private:
    struct PendingArray {
        std::int32_t id;
        const TextList* list;
    };

    static std::int32_t Capacity(const TextList& list) {
        return std::max(list.capacity, static_cast<std::int32_t>(list.items.size()));
    }

    std::int32_t NewId() { return nextId_++; }

    void Byte(std::uint8_t value) { out_.push_back(value); }

    void Int32(std::int32_t value) {
        // Shifting the unsigned form puts the low byte first, for negative values too: 701 becomes
        // BD 02 00 00 and -1 becomes four FF bytes.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<std::uint8_t>(bits >> shift));
    }

    // UTF-8 byte count as a 7-bit encoded integer, then the bytes.
    void Text(std::string_view text) {
        std::size_t count = text.size();
        // The cast keeps the low seven bits plus the continuation bit. A count of 300 gives AC,
        // then 02 from the line after the loop.
        for (; count >= 0x80; count >>= 7) Byte(static_cast<std::uint8_t>(count | 0x80));
        Byte(static_cast<std::uint8_t>(count));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void Reference(std::int32_t id) {
        Byte(kMemberReference);
        Int32(id);
    }

    void Layout(std::span<const Member> members) {
        Int32(static_cast<std::int32_t>(members.size()));
        for (const Member& member : members) Text(member.name);
        for (const Member& member : members) Byte(member.kind);
        // Extra type information comes in a pass of its own, after the kinds; a member of any
        // other kind adds no bytes here.
        for (const Member& member : members) {
            if (member.kind == kPrimitive) Byte(member.primitive);
            if (member.kind == kSystemClass) Text(member.className);
        }
    }

    // The first list carries the layout; the second refers to it by the first one's id.
    void List(std::int32_t id, const TextList& list, std::int32_t& layoutId) {
        if (layoutId == 0) {
            layoutId = id;
            Byte(kSystemClassWithMembersAndTypes);
            Int32(id);
            Text(kListClassName);
            Layout(kListMembers);
        } else {
            Byte(kClassWithId);
            Int32(id);
            Int32(layoutId);
        }
        Reference(ArrayId(list));
        // This is the number of items in use; the capacity shows only as the length of the array.
        Int32(static_cast<std::int32_t>(list.items.size()));
        Int32(list.changeCount);
    }

    // Takes the array's id and queues its contents for later. Two lists with room get 5 and 6, two
    // of capacity 0 both get 5, and the array behind a shared id is queued once.
    std::int32_t ArrayId(const TextList& list) {
        if (Capacity(list) > 0) {
            arrays_.push_back({NewId(), &list});
            return arrays_.back().id;
        }
        if (!sharedEmptyArrayId_) {
            sharedEmptyArrayId_ = NewId();
            arrays_.push_back({*sharedEmptyArrayId_, &list});
        }
        return *sharedEmptyArrayId_;
    }

    void Array(const PendingArray& array) {
        const TextList& list = *array.list;
        Byte(kArraySingleString);
        Int32(array.id);
        Int32(Capacity(list));
        // Empty entries are counted up and written as one run when a text or the end of the array
        // is reached.
        std::int64_t nulls = 0;
        for (const std::optional<std::string>& item : list.items) {
            if (!item) {
                ++nulls;
                continue;
            }
            NullRun(std::exchange(nulls, 0));
            // The id is only pencilled in here; NewId below takes the same number if the text is
            // new, so no other id may be taken in between. The keys are views into the record's
            // own strings, which must stay unchanged while writing.
            auto [known, added] = textIds_.try_emplace(*item, nextId_);
            if (!added) {
                Reference(known->second);
                continue;
            }
            Byte(kObjectString);
            Int32(NewId());
            Text(*item);
        }
        // Unused capacity is written as empty entries joined to any trailing ones: a text and a
        // null in a capacity of 4 end with a run of 1 + 4 - 2 = 3.
        NullRun(nulls + Capacity(list) - static_cast<std::int64_t>(list.items.size()));
    }

    // Picks the form by length: nothing for 0, a lone null for 1, a one-byte count for 2 to 255
    // and a four-byte count from 256 on.
    void NullRun(std::int64_t count) {
        if (count == 0) return;
        if (count == 1) return Byte(kObjectNull);
        if (count <= 0xFF) {
            Byte(kObjectNullMultiple256);
            return Byte(static_cast<std::uint8_t>(count));
        }
        Byte(kObjectNullMultiple);
        Int32(static_cast<std::int32_t>(count));
    }

    // Held by reference, as are the queued lists, so the record must outlive the writer.
    const PlayerData& data_;
    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    std::optional<std::int32_t> sharedEmptyArrayId_;
    std::vector<PendingArray> arrays_;
    std::unordered_map<std::string_view, std::int32_t> textIds_;
};

}  // namespace

std::vector<std::uint8_t> WritePlayerData(const PlayerData& data) {
    return StreamWriter(data).Write();
}
