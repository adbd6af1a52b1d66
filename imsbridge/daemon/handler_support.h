// What every request handler does alike: reading the client's unsigned numbers as the stack's ints
// (the same 32 bits), and handing the built object to the stack, which owns it from then on.
#ifndef IMSBRIDGE_DAEMON_HANDLER_SUPPORT_H
#define IMSBRIDGE_DAEMON_HANDLER_SUPPORT_H

#include <cstdint>

#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/interface_data.h"
#include "platform/imsstack/orq_ims.h"
#include "startup.h"

namespace telbridged {

inline int asInt(uint32_t value) { return static_cast<int>(value); }

inline void submit(uint32_t token, ImsData* request) { ImsStack()->OnRequest(token, request); }

// The stack's generic one-value requests.
inline void submitBool(uint32_t token, int code, bool value) {
  auto* data = new PrimitiveData<bool>(code);
  data->value = value;
  submit(token, data);
}

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_HANDLER_SUPPORT_H
