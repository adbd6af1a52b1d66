// Handlers of the image-share and video-share requests (codes 1001 to 1103), raw SIP messages and
// SIP dialogs (1200, 1201), the stack's alarm wake-up (901) and the certificate verification result
// (902). Most build the small generic value objects.
#include <string>
#include <tuple>

#include "handler_support.h"
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "platform/imsstack/interface_data.h"
#include "platform/imsstack/orq_ims.h"
#include "platform/imsstack/stack_requests.h"
#include "request_handlers.h"
#include "startup.h"

namespace telbridged {
namespace {

using imsCommonStruc::Request;

// Turns decoded client requests into the value objects the stack takes. Each handler reads its own
// sub-message of the Request, puts the fields into a newly allocated object tagged with a numeric
// request code, and passes it to submit with the token, either directly or through a helper.
// Nothing here deletes an object or touches it after submit. A protobuf getter returns a default
// instance for an absent sub-message, so handlers need no null checks and would then pass on
// default values.
void submitInt(uint32_t token, int code, uint32_t value) {
  auto* data = new PrimitiveData<int>(code);
  data->value = asInt(value);
  submit(token, data);
}

void submitTuple(uint32_t token, int code, uint32_t session, const std::string& text) {
  auto* data = new TupleData<int, std::string>(code);
  // The order is fixed: session id first, text second. make_tuple copies the string, so the object
  // does not depend on the request or on a temporary argument.
  data->value = std::make_tuple(asInt(session), text);
  submit(token, data);
}

}  // namespace

void DispatchIshStartSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestIshStartSession& f = request.request_ish_start_session();
  // The code given to the constructor tells the stack which request this is, so it has to match
  // the object type.
  auto* data = new StartIshSession(1001);
  data->registrationHandle = asInt(f.registration_handle());
  data->remoteUri = f.remote_uri();
  data->filePath = f.file_path();
  data->size = asInt(f.size());
  data->contentType = f.content_type();
  submit(token, data);
}

void DispatchIshAcceptSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestIshAcceptSession& f = request.request_ish_accept_session();
  // Accepting an image share needs a file path besides the session, hence the tuple; accepting a
  // video share sends the session id alone.
  submitTuple(token, 1002, f.session_id(), f.file_path());
}

void DispatchIshStopSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // The stack takes no reason for stopping a share.
  submitTuple(token, 1003, request.request_ish_stop_session().session_id(), std::string());
}

void DispatchVshStartSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestVshStartSession& f = request.request_vsh_start_session();
  // A video share has no file, so path, size and content type are absent.
  auto* data = new StartVshSession(1101);
  data->registrationHandle = asInt(f.registration_handle());
  data->remoteUri = f.remote_uri();
  submit(token, data);
}

void DispatchVshAcceptSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitInt(token, 1102, request.request_vsh_accept_session().session_id());
}

void DispatchVshStopSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitInt(token, 1103, request.request_vsh_stop_session().session_id());
}

void DispatchSipDialogSendSip(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSendSip& f = request.request_send_sip();
  // The SIP message is passed on as received, without being parsed here.
  submit(token, new SendSipData(1200, asInt(f.handle()), f.sip_message()));
}

void DispatchOpenSipDialog(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitBool(token, 1201, request.request_open_sip_dialog().is_required());
}

void DispatchAlarmWakeUp(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // The id is the client's, sent to the stack unchecked against any list of pending alarms.
  submitInt(token, 901, request.request_alarm_wake_up().id());
}

void DispatchX509CertVerifyResult(uint32_t token, Request& request, RequestInfo* /*info*/) {
  // Read before the log line so that the same value is both logged and submitted.
  const bool result = request.request_x509_cert_verify_result().result();
  IMS_LOGI("%s() result %d", __func__, result ? 1 : 0);
  submitBool(token, 902, result);  // the reason stays with the client
}

}  // namespace telbridged
