// Decoding of control-socket payloads into schema messages, as the daemon needs it: a record
// decodes into a Request with its request code and sub-message whatever faults it has, and what a
// decode left in the message is what the daemon acts on, also after a fault.
#ifndef IMSBRIDGE_SCHEMA_MESSAGE_DECODER_H
#define IMSBRIDGE_SCHEMA_MESSAGE_DECODER_H

#include <cstddef>

namespace google::protobuf {
class MessageLite;
}
namespace imsCommonStruc {
class Request;
}

namespace imsbridge::schema {

// Clears *message and decodes data[0, size) into it. Missing required fields are no fault: the
// client decides what it sends, and the handler reads defaults for what is absent. Returns false
// when the bytes are malformed; *message then keeps everything decoded before the fault (nothing
// is rolled back) and a varint field whose bytes were cut off stays as it was. A zero or end-group tag at the top level ends the decode early with true, the
// rest of the input being ignored.
bool DecodeMessage(const void* data, size_t size, google::protobuf::MessageLite* message);

// DecodeMessage for one request record's payload. Afterwards reqid() is the last valid request code
// met before the decode stopped, or 0 (ID_NONE) when there was none; undeclared codes are kept
// among the unknown-field bytes, never in reqid.
bool DecodeRequest(const void* data, size_t size, imsCommonStruc::Request* request);

}  // namespace imsbridge::schema

#endif  // IMSBRIDGE_SCHEMA_MESSAGE_DECODER_H
