// Encoding of control-socket messages into buffers the caller owns. A message is encoded even when
// it lacks a required field: the client on the other end decides what an incomplete message means,
// and the daemon must never drop an answer for it.
#ifndef IMSBRIDGE_SCHEMA_MESSAGE_ENCODER_H
#define IMSBRIDGE_SCHEMA_MESSAGE_ENCODER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace google::protobuf {
class MessageLite;
}

namespace imsbridge::schema {

// Returned by EncodeMeasured when it wrote nothing.
inline constexpr size_t kEncodeFailed = SIZE_MAX;

// The number of bytes that message encodes to. Also caches the size of every sub-message, which
// EncodeMeasured relies on, so the message must not change between the two calls.
size_t MeasureMessage(const google::protobuf::MessageLite& message);

// Writes message, as last measured by MeasureMessage (whose result is measured), into out[0,
// capacity). Returns the number of bytes written, which equals measured, or kEncodeFailed when the
// buffer is too small or the message is larger than the wire format allows (nothing is written
// then), or when the message turns out to have changed since it was measured (out holds garbage
// then). Never writes past out + capacity.
size_t EncodeMeasured(const google::protobuf::MessageLite& message, size_t measured, uint8_t* out,
                      size_t capacity);

// Measures and encodes message into *out, replacing its contents. False (and *out empty) only when
// the message is larger than the wire format allows.
bool EncodeToString(const google::protobuf::MessageLite& message, std::string* out);

}  // namespace imsbridge::schema

#endif  // IMSBRIDGE_SCHEMA_MESSAGE_ENCODER_H
