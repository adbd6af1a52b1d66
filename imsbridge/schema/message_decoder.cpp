// Decoding through a coded input stream with the runtime's partial parser: unlike the flat-array
// parser, it reports a top-level decode that stops at a zero or end-group tag as successful, and
// unlike the full parser it never rejects a message for a missing required field. A cut-off varint
// is kept from the parser (wire_prefix.h), which would otherwise make up its value.
#include "imsbridge/schema/message_decoder.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message_lite.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "imsCommonStruc.pb.h"
#include "imsbridge/schema/wire_prefix.h"

namespace imsbridge::schema {

namespace {

bool decodeAs(const void* data, size_t size, google::protobuf::MessageLite* message, std::string_view typeName) {
  if (size > static_cast<size_t>(INT_MAX)) {
    // Beyond what the wire format can frame; records are far smaller.
    message->Clear();
    return false;
  }
  std::string prefix;
  const bool cut = CutVarintPrefix(data, size, typeName, &prefix);
  if (cut) {
    data = prefix.data();
    size = prefix.size();
  }
  google::protobuf::io::CodedInputStream input(static_cast<const uint8_t*>(data),
                                               static_cast<int>(size));
  return message->ParsePartialFromCodedStream(&input) && !cut;
}

}  // namespace

bool DecodeMessage(const void* data, size_t size, google::protobuf::MessageLite* message) {
  return decodeAs(data, size, message, message->GetTypeName());
}

bool DecodeRequest(const void* data, size_t size, imsCommonStruc::Request* request) {
  // The name is known here; asking the message builds it in a new string for every record.
  return decodeAs(data, size, request, "imsCommonStruc.Request");
}

}  // namespace imsbridge::schema
