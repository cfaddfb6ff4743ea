// A journal description longer than its 30-byte field keeps the rest in the
// entry record's unused field, in a form that marks itself. A reader that
// knows only the plain format still sees the first 30 bytes where it expects
// them; bytes there that are not in this form are passed over.
//
// Layout, at offset 152 of the entry record (52 bytes; the 48 after it stay blank):
//   0..3   "MVD1"
//   4..5   how many bytes of the description field belong to the text ("29" or "30")
//   6..7   how many bytes follow them ("01" to "40")
//   8..47  those bytes, padded with blanks
//   48..51 CRC-16/CCITT-FALSE as four upper-case hex digits, over the whole
//          description field (30 bytes), bytes 0..7 and the continuation.
// The check ties the continuation to the field it continues: a program that
// rewrites the description field but not this one leaves a continuation that
// no longer matches, and the record reads as the plain format would read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morivane {

inline constexpr std::size_t kDescriptionOffset = 111;
inline constexpr std::size_t kDescriptionWidth = 30;
inline constexpr std::size_t kContinuationOffset = 152;
inline constexpr std::size_t kContinuationWidth = 52;
inline constexpr std::size_t kMaxContinuedBytes = 40;

// The most a record keeps of a description: its field and the continuation.
inline constexpr std::size_t kMaxDescriptionBytes = kDescriptionWidth + kMaxContinuedBytes;

// How many leading bytes of a description (code page 932) a record keeps: all
// of them up to 30; beyond, the field's cut and at most 40 more, never
// splitting a character (so 69 when the field's cut falls at 29).
std::size_t keptDescriptionLength(std::string_view cp932);

// The description (UTF-8) as a record keeps it: whole when it fits, else cut
// at a character. Text that code page 932 cannot hold comes back as it is.
std::string keptDescription(std::string_view utf8);

// The description's code page 932 bytes as a whole, when the record carries a
// continuation of ours; nullopt otherwise (the plain field is the description).
std::optional<std::string> continuedDescription(std::string_view record);

// Writes the continuation of a description into a record whose description
// field already holds the first bytes, cut as the writer cuts them. Nothing
// when the description fits its field; what the record cannot keep is left out.
void putContinuation(char* record, std::string_view cp932);

}  // namespace morivane
