// Sample control-socket messages, from every area of the schema, that the Python peer test builds
// independently with the same contents (wire_peer_test.py): each side must decode exactly what the
// other encodes.
#ifndef IMSBRIDGE_SCHEMA_TESTS_PEER_SAMPLES_H
#define IMSBRIDGE_SCHEMA_TESTS_PEER_SAMPLES_H

#include <google/protobuf/message_lite.h>

#include <memory>
#include <string>
#include <vector>

namespace imsbridge::schema::testing {

struct PeerSample {
  std::string name;
  std::unique_ptr<google::protobuf::MessageLite> message;
};

std::vector<PeerSample> PeerSamples();

}  // namespace imsbridge::schema::testing

#endif  // IMSBRIDGE_SCHEMA_TESTS_PEER_SAMPLES_H
