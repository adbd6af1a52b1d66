// The response builders: each fills an empty Response from the stack's answer to one request code
// and returns 0, or returns -1 (no frame) for a null answer or one of another class than its id
// names.
#ifndef IMSBRIDGE_DAEMON_RESPONSE_BUILDERS_H
#define IMSBRIDGE_DAEMON_RESPONSE_BUILDERS_H

#include <cstdint>

class ImsData;
namespace imsCommonStruc {
class Response;
}

namespace telbridged {

int ResponseGeneralResponse(uint32_t token, imsCommonStruc::Response& response, ImsData* answer);
int ResponseCallResponse(uint32_t token, imsCommonStruc::Response& response, ImsData* answer);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_RESPONSE_BUILDERS_H
