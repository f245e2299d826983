// What the save file's reader and writer share: the record types of the stream and the fixed
// layout of its two classes. A file holds, in this order: the header, the library, the
// PlayerData object, its two lists, their element arrays (with the texts inside), the end.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace recordstream {

enum RecordType : std::uint8_t {
    kHeader = 0x00,
    kClassWithId = 0x01,                     // an object that reuses an earlier class layout
    kSystemClassWithMembersAndTypes = 0x04,  // a list object with its layout
    kClassWithMembersAndTypes = 0x05,        // the PlayerData object with its layout
    kObjectString = 0x06,
    kMemberReference = 0x09,
    kObjectNull = 0x0A,
    kMessageEnd = 0x0B,
    kLibrary = 0x0C,
    kObjectNullMultiple256 = 0x0D,  // a run of 2..255 nulls, count as one byte
    kObjectNullMultiple = 0x0E,     // a run of nulls, count as int32
    kArraySingleString = 0x11,
};

enum MemberKind : std::uint8_t { kPrimitive = 0x00, kSystemClass = 0x03, kStringArray = 0x06 };
enum PrimitiveKind : std::uint8_t { kBoolean = 0x01, kInt32 = 0x08 };

inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kHeaderId = -1;
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;

inline constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kRecordClassName = "PlayerData";
inline constexpr std::string_view kListClassName =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// One member of a class layout: its name, its kind and the kind's additional information (a
// primitive's type byte, or a system class's name; a string array has none).
struct Member {
    std::string_view name;
    MemberKind kind;
    PrimitiveKind primitive = kInt32;
    std::string_view className = {};
};

inline constexpr std::array<Member, 7> kRecordMembers{{
    {"version", kPrimitive, kInt32},
    {"firebaseEventNames", kSystemClass, kInt32, kListClassName},
    {"firebaseEventValues", kSystemClass, kInt32, kListClassName},
    {"introComplete", kPrimitive, kBoolean},
    {"level", kPrimitive, kInt32},
    {"cash", kPrimitive, kInt32},
    {"diamond", kPrimitive, kInt32},
}};

inline constexpr std::array<Member, 3> kListMembers{{
    {"_items", kStringArray},
    {"_size", kPrimitive, kInt32},
    {"_version", kPrimitive, kInt32},
}};

}  // namespace recordstream
