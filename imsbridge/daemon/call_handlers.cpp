// Handlers of the call-control, conference and video requests (codes 201 to 229).
#include <list>
#include <map>
#include <memory>
#include <string>

#include "handler_support.h"
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "platform/imsstack/call_requests.h"
#include "platform/imsstack/interface_data.h"
#include "platform/imsstack/orq_ims.h"
#include "request_handlers.h"
#include "startup.h"

namespace telbridged {
namespace {

using imsCommonStruc::Request;

// Pairs in order; a repeated key keeps its first value.
ExtraHeaderMap extraHeaderMap(const imsCommonStruc::ExtraHeader& headers) {
  // emplace leaves an existing key alone, so the pairs A=1, B=2, A=3 give A=1 and B=2. Assigning
  // through operator[] instead would let the last value win. With no pairs the map comes back
  // empty.
  ExtraHeaderMap map;
  for (const imsCommonStruc::ExtraHeader::Pair& pair : headers.pair()) map.emplace(pair.key(), pair.value());
  return map;
}

// The stack's contents object when the message carries one; the raw bytes stay with the client.
std::unique_ptr<AdditionalContents> additionalContents(bool present, const imsCommonStruc::AdditionalContents& contents) {
  // The caller passes the has_ flag separately because a protobuf getter returns a default
  // instance for an unset sub-message; the reference alone cannot tell absent contents from empty
  // ones. Absent becomes a null pointer, present but empty becomes an object with empty fields.
  if (!present) return nullptr;
  return std::make_unique<AdditionalContents>(contents.mime_type(), contents.contents());
}

// Common tail of the hold and resume requests, for calls and for video, which differ only in their
// code. The caller hands in its own __func__ as `name`, since __func__ evaluated here would log
// this helper instead.
void submitSessionId(uint32_t token, int code, const char* name, uint32_t session) {
  submit(token, new CallSessionId(code, asInt(session)));
  // Logs from the `session` argument rather than from the object, which has already been handed to
  // submit as a raw pointer.
  IMS_LOGI("%s() session: %d", name, asInt(session));
}

// Builds the same setup object for a new conference and for extending a call into one; `code` is
// the only thing that tells the two apart. The session ids and participant texts are copied into
// lists of their own, so the message itself stays unchanged.
void submitConference(uint32_t token, int code, const Request::RequestMakeConfCall& fields) {
  std::list<int> sessions;
  for (int32_t session : fields.session_id()) {
    // One line per session id, so the level is checked first to keep large conferences out of the
    // log at lower levels.
    if (logLevel > 1) IMS_LOGD("participants %d", session);
    sessions.push_back(session);
  }
  std::list<std::string> participants(fields.participants().begin(), fields.participants().end());
  // The arguments are matched by position, and several neighbours come from similar fields, so
  // check any reordering against the constructor. Both lists are locals with no later use, which
  // is why they can be moved in.
  submit(token, new ConfCallSetupData(code, asInt(fields.handle()), fields.confuri(), fields.call_type(),
                                      fields.conf_type(), fields.event_subscribe(), fields.dialog_type(),
                                      fields.orig_uri(), fields.referuri_type(), fields.referuri_asserted(),
                                      fields.use_anonymous_update(), std::move(sessions),
                                      std::move(participants), extraHeaderMap(fields.extra_headers())));
}

}  // namespace

void DispatchMakeCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // A reference into `request`, not a copy; whatever the stack object needs is taken from it
  // before this handler returns.
  const Request::RequestMakeCall& f = request.request_make_call();
  // Optional texts the client left out reach the stack as empty strings.
  auto optional = [](bool present, const std::string& value) { return present ? value : std::string(); };
  // The seventh argument, between the dialed number and the call type, is a fixed empty string
  // that no request field fills. With so many strings side by side, two swapped arguments would
  // still compile.
  auto* data = new CallSetupData(
      201, asInt(f.handle()), f.peeruri(), optional(f.has_orig_uri(), f.orig_uri()),
      optional(f.has_disp_name(), f.disp_name()), optional(f.has_dialed_number(), f.dialed_number()),
      std::string(), f.call_type(), f.codec(), f.mode(), f.direction(),
      additionalContents(f.has_additional_contents(), f.additional_contents()),
      optional(f.has_cli(), f.cli()), optional(f.has_softphone_e911_pani(), f.softphone_e911_pani()),
      extraHeaderMap(f.additional_sip_headers()), optional(f.has_alert_info(), f.alert_info()),
      optional(f.has_photo_ring(), f.photo_ring()));
  // The constructor takes neither the server list nor the port, so both are set on the object
  // afterwards, and before submit. The servers keep the order of the message.
  for (const std::string& ecscf : f.ecscf_list()) data->ecscfList.push_back(ecscf);
  // Zero counts as "not given" and leaves the port as the constructor set it; a value such as 5060
  // replaces it.
  if (f.ecscf_port() != 0) data->ecscfPort = f.ecscf_port();
  submit(token, data);
}

void DispatchEndCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestEndCall& f = request.request_end_call();
  // The pattern of most handlers below: create the object with its request code, fill in its
  // fields, then submit it. Filling has to come first, because the raw pointer is handed over
  // there and the handlers neither touch nor delete the object afterwards.
  auto* data = new CallEndData(202);
  data->session = asInt(f.session());
  if (f.has_end_reason()) {
    const Request::RequestEndCall::EndReason& r = f.end_reason();
    // The reason object has to exist before the assignments below write through the pointer.
    // Without an end reason in the message this block is skipped and `reason` stays as the
    // constructor left it.
    data->reason = std::make_unique<CallEndData::Reason>();
    data->reason->protocol = r.protocol();
    data->reason->cause = asInt(r.cause());
    data->reason->text = r.text();
    data->reason->extensions.assign(r.extension().begin(), r.extension().end());
    data->reason->localRelease = r.is_local_release();
  }
  submit(token, data);
}

void DispatchHoldCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  submitSessionId(token, 203, __func__, request.request_hold_call().session());
}

void DispatchResumeCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  submitSessionId(token, 204, __func__, request.request_resume_call().session());
}

void DispatchHoldVideo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  submitSessionId(token, 219, __func__, request.request_hold_video().session());
}

void DispatchResumeVideo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  submitSessionId(token, 220, __func__, request.request_resume_video().session());
}

void DispatchStartCamera(uint32_t token, Request& request, RequestInfo* /*info*/) {
  const Request::RequestStartCamera& f = request.request_start_camera();
  submit(token, new StartCamera(223, asInt(f.session()), asInt(f.camera())));
  IMS_LOGI("%s() cameraId: %d", __func__, asInt(f.camera()));
}

// The request is ignored: unlike starting a camera, stopping one passes on no session or camera
// id, just the code.
void DispatchStopCamera(uint32_t token, Request& /*request*/, RequestInfo* /*info*/) {
  submit(token, new StopCamera(226));
  IMS_LOGI("%s()", __func__);
}

void DispatchAcceptCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestAcceptCall& f = request.request_accept_call();
  submit(token, new CallAcceptData(205, asInt(f.session()), f.call_type()));
}

void DispatchRejectCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestRejectCall& f = request.request_reject_call();
  auto* data = new CallRejectData(214);
  data->session = asInt(f.session());
  data->statusCode = asInt(f.status_code());
  data->reasonPhrase = f.reason_phrase();
  submit(token, data);
}

void DispatchProgressIncomingCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestProgressIncomingCall& f = request.request_progress_incoming_call();
  auto* data = new CallSessionId(218, asInt(f.session()));
  // The setter is called only when the client sent the field. Making a call differs: it passes a
  // header map each time, empty if there are no pairs.
  if (f.has_extra_header()) data->setExtraHeader(extraHeaderMap(f.extra_header()));
  submit(token, data);
}

void DispatchUpdateCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdateCall& f = request.request_update_call();
  auto* data = new CallUpdateData(206);
  data->session = asInt(f.session());
  data->action = f.action();
  data->codecType = f.codec_type();
  data->cause = asInt(f.cause());
  data->reasonText = f.reason_text();
  submit(token, data);
}

void DispatchSendDtmf(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSendDtmf& f = request.request_send_dtmf();
  auto* data = new CallSendDtmf(207);
  data->handle = asInt(f.handle());
  data->session = asInt(f.session());
  data->code = asInt(f.code());
  submit(token, data);
}

// These three handlers accept a request and do nothing: no log line, no submit, so the token is
// not used here. They keep the common handler signature.
void DispatchNoOp208(uint32_t, Request&, RequestInfo*) {}
void DispatchNoOp210(uint32_t, Request&, RequestInfo*) {}
void DispatchNoOp211(uint32_t, Request&, RequestInfo*) {}

void DispatchMakeConfCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitConference(token, 209, request.request_make_conf_call());
}

void DispatchExtendToConference(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // Reads the same message type as making a conference, so the client has to fill
  // request_make_conf_call for this request too. Code 222 instead of 209 marks the extension.
  submitConference(token, 222, request.request_make_conf_call());
}

void DispatchUpdateConfCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdateConfCall& f = request.request_update_conf_call();
  // The participant's id and text are both passed on without a presence check; `cmd` goes through
  // unexamined as well.
  submit(token, new ConfCallUpdateSession(215, asInt(f.session()), asInt(f.cmd()), asInt(f.participant_id()),
                                          f.participant()));
}

void DispatchTransferCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestTransferCall& f = request.request_transfer_call();
  auto* data = new CallTransferData(212);
  data->handle = asInt(f.handle());
  data->session = asInt(f.session());
  data->targetUri = f.target_uri();
  submit(token, data);
}

void DispatchPullingCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestPullingCall& f = request.request_pulling_call();
  auto* data = new CallPullingData(224);
  data->handle = asInt(f.handle());
  data->pullingUri = f.pulling_uri();
  data->targetUri = f.target_uri();
  data->origUri = f.orig_uri();
  data->callType = f.call_type();
  data->codec = f.codec();
  // Fixed value with no request field behind it.
  data->reserved = 0;
  data->audioDirection = asInt(f.audio_direction());
  data->videoDirection = asInt(f.video_direction());
  data->videoPortZero = f.is_video_port_zero();
  data->callId = f.call_id();
  data->localTag = f.local_tag();
  data->remoteTag = f.remote_tag();
  data->mdmnExtNumber = f.mdmn_ext_number();
  submit(token, data);
}

void DispatchAcceptTransferCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestAcceptTransferCall& f = request.request_accept_transfer_call();
  auto* data = new AcceptTransferData(213);
  data->session = asInt(f.session());
  // The status code and reason phrase below are copied whichever way `accept` is set, so a
  // refusal's details are not filtered out for an acceptance.
  data->accept = f.accept();
  data->statusCode = asInt(f.status_code());
  data->reasonPhrase = f.reason_phrase();
  submit(token, data);
}

void DispatchModifyCallType(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestModifyCallType& f = request.request_modify_call_type();
  // Old type first, new type second; the order carries the meaning of the change.
  submit(token, new ModifyCallTypeData(216, asInt(f.session()), f.old_type(), f.new_type()));
}

void DispatchReplyModifyCallType(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestReplyModifyCallType& f = request.request_reply_modify_call_type();
  auto* data = new ReplyModifyCallType(217);
  data->session = asInt(f.session());
  // Three separate call types travel together: the one asked for, the one in use and the one given
  // in reply. The field names are shortened in the message, so keep req, cur and rep matched to
  // their members.
  data->requestedType = f.req_type();
  data->currentType = f.cur_type();
  data->replyType = f.rep_type();
  submit(token, data);
}

void DispatchRejectModifyCallType(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestRejectModifyCallType& f = request.request_reject_modify_call_type();
  auto* data = new RejectModifyCallType(221);
  data->session = asInt(f.session());
  data->reason = f.reason();
  submit(token, data);
}

void DispatchUpdateAudioInterface(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdateAudioInterface& f = request.request_update_audio_interface();
  auto* data = new AudioInterfaceData(225);
  // Identified by handle alone; no session is passed, unlike the DTMF or transfer requests.
  data->handle = asInt(f.handle());
  data->mode = f.mode();
  submit(token, data);
}

void DispatchCancelTransferCall(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestCancelTransferCall& f = request.request_cancel_transfer_call();
  auto* data = new CancelCallTransferData(227);
  // Carries both the handle and the session, but no target, unlike the transfer request itself.
  data->handle = asInt(f.handle());
  data->session = asInt(f.session());
  submit(token, data);
}

void DispatchPublishDialog(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestPublishDialog& f = request.request_publish_dialog();
  auto* data = new CallPublishData(228);
  data->handle = asInt(f.handle());
  data->origUri = f.orig_uri();
  data->displayName = f.disp_name();
  data->xmlBody = f.xml_body();
  // Passed on as received, with no range check or substitute for zero.
  data->expiry = f.expire_time();
  submit(token, data);
}

void DispatchSendInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSendInfo& f = request.request_send_info();
  // The contents argument is null when the client attached none, so an info request without a body
  // is still submitted.
  submit(token, new CallSendInfo(229, asInt(f.handle()), asInt(f.session()), f.call_type(),
                                 additionalContents(f.has_additional_contents(), f.additional_contents())));
}

}  // namespace telbridged
