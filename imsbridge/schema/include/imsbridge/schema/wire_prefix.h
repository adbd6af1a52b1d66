// Finding where an encoded message stops being readable because of a varint that is cut off.
//
// The protobuf runtime reads a varint ahead of its bounds checks: when a varint ends at the end of
// the input or of an enclosing sub-message before its last byte, it completes the value from the
// bytes that follow (the zeros of its read-ahead buffer, or the next field's bytes), stores it and
// marks the field present, and only then reports the fault. A handler would then act on a value the
// client never sent. Handing the runtime only the well-formed prefix before such a varint, with the
// lengths of the enclosing sub-messages shortened to it, gives what a failed read must leave: the
// cut field absent and everything decoded before it kept.
#ifndef IMSBRIDGE_SCHEMA_WIRE_PREFIX_H
#define IMSBRIDGE_SCHEMA_WIRE_PREFIX_H

#include <cstddef>
#include <string>
#include <string_view>

namespace imsbridge::schema {

// Walks data[0, size) as an encoded message of the schema type typeName (full name, such as
// "imsCommonStruc.Request"), into its sub-messages, packed runs and skipped groups. When a tag,
// value, length or packed element varint there is cut off by the end of the input or of its
// enclosing sub-message or run, or is longer than ten bytes (a tag: five), returns true with
// *prefix set to the bytes before that varint's field (or run element), the length of every
// enclosing sub-message and run rewritten, in the same number of bytes, to end there. Returns false
// when there is no such varint before the input ends or stops being decodable for another reason
// (a zero or end-group tag, wire type 6 or 7, a string or fixed-width value cut off), and for a type
// the schema does not hold; the input is then decoded as it is.
bool CutVarintPrefix(const void* data, size_t size, std::string_view typeName, std::string* prefix);

}  // namespace imsbridge::schema

#endif  // IMSBRIDGE_SCHEMA_WIRE_PREFIX_H
