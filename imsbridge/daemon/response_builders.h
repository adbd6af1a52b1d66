// The response builders: each fills an empty Response from the stack's answer to one request code
// and returns 0, or returns -1 (no frame) for a null answer or one of another class than its id
// names.
#ifndef IMSBRIDGE_DAEMON_RESPONSE_BUILDERS_H
#define IMSBRIDGE_DAEMON_RESPONSE_BUILDERS_H

#include <cstdint>

class ImsData;
namespace imsCommonStruc {
class Response;
}  // namespace imsCommonStruc

namespace telbridged {

using imsCommonStruc::Response;

int ResponseGeneralResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseCallResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSSDivInfoResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSSICBInfoResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSSOCBInfoResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSSOIPInfoResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSSOIRInfoResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSSCWInfoResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSendSmsResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseStartSession(uint32_t token, Response& response, ImsData* answer);
int ResponseCloseSession(uint32_t token, Response& response, ImsData* answer);
int PrepareResponseIMSendMessage(uint32_t token, Response& response, ImsData* answer);
int ResponseUpdateParticipants(uint32_t token, Response& response, ImsData* answer);
int ResponseSendImSlmMessage(uint32_t token, Response& response, ImsData* answer);
int PrepareResponseSlmSendFile(uint32_t token, Response& response, ImsData* answer);
int ResponseXdmGeneralResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseCshGeneralResponse(uint32_t token, Response& response, ImsData* answer);
int ResponseSendSipResponse(uint32_t token, Response& response, ImsData* answer);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_RESPONSE_BUILDERS_H
