// Builds a schema message for a table row of a test: the row names the class and fills the fields,
// and gets the message back through its base interface.
#ifndef IMSBRIDGE_SCHEMA_TESTS_MAKE_MESSAGE_H
#define IMSBRIDGE_SCHEMA_TESTS_MAKE_MESSAGE_H

#include <functional>
#include <memory>

#include <google/protobuf/message_lite.h>

namespace imsbridge::schema::testing {

template <typename M>
std::unique_ptr<google::protobuf::MessageLite> Make(const std::function<void(M&)>& fill) {
  auto message = std::make_unique<M>();
  fill(*message);
  return message;
}

}  // namespace imsbridge::schema::testing

#endif  // IMSBRIDGE_SCHEMA_TESTS_MAKE_MESSAGE_H
