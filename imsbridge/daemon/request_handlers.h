// The request handlers: each takes its sub-message of the Request (an absent one reads as all
// defaults), builds one stack request object and hands it with the token to the stack, which owns
// it from then on.
#ifndef IMSBRIDGE_DAEMON_REQUEST_HANDLERS_H
#define IMSBRIDGE_DAEMON_REQUEST_HANDLERS_H

#include <cstdint>

#include "request_dispatch.h"

namespace telbridged {

// Registration and configuration.
void DispatchUADeletion(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_REQUEST_HANDLERS_H
