// The IMS control-socket messages on any bytes. The first two bytes choose the message type (every
// message of the schema, nested ones included), the rest is its encoding:
//   - decoded as that type, then merged into a second message of the type, re-encoded and decoded
//     again; a second encoding must equal the first (what was read is what is written back);
//   - also decoded as a Request, the record a client sends to the daemon.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "imsCommonStruc.pb.h"
#include "imsbridge/schema/message_decoder.h"

namespace {

const std::vector<const google::protobuf::MessageLite*>& messageTypes() {
  static const std::vector<const google::protobuf::MessageLite*> types = {
#define IMS_MESSAGE(name) &imsCommonStruc::name::default_instance(),
#include "ims_message_types.inc"
#undef IMS_MESSAGE
  };
  return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto& types = messageTypes();
  const google::protobuf::MessageLite& prototype = *types[(data[0] | data[1] << 8) % types.size()];
  const uint8_t* body = data + 2;
  const size_t bodySize = size - 2;

  std::unique_ptr<google::protobuf::MessageLite> decoded(prototype.New());
  if (imsbridge::schema::DecodeMessage(body, bodySize, decoded.get())) {
    std::unique_ptr<google::protobuf::MessageLite> merged(prototype.New());
    merged->CheckTypeAndMergeFrom(*decoded);
    merged->CheckTypeAndMergeFrom(*decoded);  // a second merge appends repeated fields again
    const std::string first = merged->SerializePartialAsString();
    std::unique_ptr<google::protobuf::MessageLite> again(prototype.New());
    if (!imsbridge::schema::DecodeMessage(first.data(), first.size(), again.get())) std::abort();
    if (again->SerializePartialAsString() != first) std::abort();
  }
  imsCommonStruc::Request request;
  imsbridge::schema::DecodeRequest(body, bodySize, &request);
  return 0;
}
