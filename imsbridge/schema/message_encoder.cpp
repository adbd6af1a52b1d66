// Encoding of control-socket messages with the runtime's partial (unchecked) serializers.
#include "imsbridge/schema/message_encoder.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message_lite.h>

#include <climits>

namespace imsbridge::schema {

size_t MeasureMessage(const google::protobuf::MessageLite& message) {
  return message.ByteSizeLong();
}

size_t EncodeMeasured(const google::protobuf::MessageLite& message, size_t measured, uint8_t* out,
                      size_t capacity) {
  // The runtime keeps cached sizes as int; beyond that the encoding cannot be written.
  if (measured > static_cast<size_t>(INT_MAX) || measured > capacity) return kEncodeFailed;
  if (static_cast<size_t>(message.GetCachedSize()) != measured) return kEncodeFailed;
  // A sub-message changed after measuring leaves stale lengths that the top-level size cannot show,
  // and writing straight into the array would then run past its end; a bounded stream stops at the
  // buffer's end instead and the byte count gives the change away.
  google::protobuf::io::ArrayOutputStream array(
      out, static_cast<int>(capacity > INT_MAX ? INT_MAX : capacity));
  size_t written;
  bool failed;
  {
    google::protobuf::io::CodedOutputStream stream(&array);
    message.SerializeWithCachedSizes(&stream);
    stream.Trim();
    failed = stream.HadError();
    written = static_cast<size_t>(stream.ByteCount());
  }
  if (failed || written != measured) return kEncodeFailed;
  return written;
}

bool EncodeToString(const google::protobuf::MessageLite& message, std::string* out) {
  out->clear();
  if (message.SerializePartialToString(out)) return true;
  out->clear();
  return false;
}

}  // namespace imsbridge::schema
