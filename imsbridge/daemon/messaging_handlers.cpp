// Handlers of the chat (codes 501 to 508), participant (510), standalone message and file (520,
// 521), file-transfer (522, 550 to 553) and group-list (560, 561) requests. Most read their
// sub-messages through the mutable accessors, so an absent one (and an absent nested one) is created
// empty and reads as all defaults.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "data_translation.h"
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
using protobuf_data_translation::translateFwImdnData;
using protobuf_data_translation::translateParticipant;

// An absent header is (-1, "", "") for the stack.
WarningHdr warningHeader(bool present, const imsCommonStruc::WarningHdr& header) {
  // The caller passes presence separately because protobuf returns a default header for an absent
  // field; without this test the stack would get that header's default code and not the -1 that
  // marks absence.
  if (!present) return WarningHdr{};
  return WarningHdr{header.code(), header.host(), header.text()};
}

// The members every standalone-message session record takes from the client; the rest stay empty.
FtSessionParam slmSession(const imsCommonStruc::BaseSessionData& s) {
  // A member not assigned here, such as receivers or sessionHandle, keeps its initial value.
  // DispatchSlmSendFile adds two more members to the result; DispatchIMSendSlmMessage uses it as
  // it is.
  FtSessionParam session;
  session.userAlias = s.user_alias();
  session.contributionId = s.contribution_id();
  session.conversationId = s.conversation_id();
  session.inReplyToContributionId = s.in_reply_to_contribution_id();
  session.preferredLineUri = s.preferred_line_uri();
  return session;
}

// The template parameter lets both standalone handlers pass their repeated field directly. Order
// and duplicates are kept, and an empty list gives an empty vector.
template <typename Participants>
std::vector<ImParticipant> participants(const Participants& list) {
  std::vector<ImParticipant> out;
  for (const imsCommonStruc::Participant& p : list) out.push_back(translateParticipant(p));
  return out;
}

// The initialiser is positional: it must follow the member order of FileAttributes, and two
// swapped strings or numbers could still compile. The client's start and end go through unchanged,
// whereas DispatchSlmSendFile sets a range of its own.
FileAttributes fileAttributes(const imsCommonStruc::ImFileAttr& a) {
  return FileAttributes{a.name(), a.path(), a.content_type(), a.size(), a.start(), a.end(), a.time_duration()};
}

}  // namespace

// Code 501. The session is filled in a local record and handed over by address, the message is a
// heap object handed over by ownership, and both go into the one request object given to submit.
void DispatchIMStartSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestStartImSession* f = request.mutable_request_start_im_session();
  imsCommonStruc::ImSessionParam* s = f->mutable_session();
  const imsCommonStruc::BaseSessionData& base = *s->mutable_base_session_data();
  auto message = std::make_unique<ImMessage>();
  // The message object exists whether or not the client sent one, so the request is not built with
  // a null message. Without message_param, the copy and the IMDN translation are skipped and it
  // keeps its initial values.
  if (f->has_message_param()) {
    const imsCommonStruc::ImMessageParam& m = f->message_param();
    message->body = m.body();
    message->contentType = m.content_type();
    message->xmsMessage = m.xms_message();
    message->extraFt = m.extra_ft();
    message->imdn = translateFwImdnData(m.imdn());
  }
  ImSessionParam session;
  // Handles are unsigned for the client and int for the stack. asInt keeps the bits, so 4294967295
  // becomes -1 and values up to 2147483647 are unchanged.
  session.sessionHandle = asInt(base.session_handle());
  session.id = base.id();
  session.conference = base.is_conference();
  session.sessionUri = base.session_uri();
  session.userAlias = base.user_alias();
  session.receivers.assign(base.receivers().begin(), base.receivers().end());
  session.contributionId = base.contribution_id();
  session.conversationId = base.conversation_id();
  session.inReplyToContributionId = base.in_reply_to_contribution_id();
  session.preferredLineUri = base.preferred_line_uri();
  session.sdpContentType = base.sdp_content_type();
  session.serviceId = base.service_id();
  session.sender = s->sender();
  session.subject = s->subject();
  session.rejoin = s->is_rejoin();
  session.closed = s->is_closed();
  session.inviteForBye = s->is_inviteforbye();
  session.extension = s->is_extension();
  session.acceptTypes.assign(s->accept_types().begin(), s->accept_types().end());
  session.acceptWrappedTypes.assign(s->accept_wrapped_types().begin(), s->accept_wrapped_types().end());
  // The address of session is good only until this handler returns, so the request must not hold
  // on to it. After the move, message is null and must not be followed here again.
  submit(token, new ImStartSessionData(501, asInt(f->registration_handle()), &session, std::move(message)));
}

// Code 502. The const accessor does not create an absent sub-message: the fields then come from
// protobuf's default instance, and the request still goes to the stack.
void DispatchAcceptImSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestAcceptImSession& f = request.request_accept_im_session();
  submit(token, new RequestAcceptImSession(502, asInt(f.session_id()), f.user_alias()));
}

// Code 508. The stack owns the object once submit is called, so the members are set before that
// and data is not touched afterwards.
void DispatchRejectImSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestRejectImSession& f = request.request_reject_im_session();
  auto* data = new RequestRejectImSession(508);
  data->sessionHandle = asInt(f.session_handle());
  data->sipCode = asInt(f.sip_code());
  data->warning = warningHeader(f.has_warning_hdr(), f.warning_hdr());
  submit(token, data);
}

// Code 503. The reason is read without a presence test: an absent reason_hdr gives the defaults of
// its code and text, not the -1 that warningHeader supplies for an absent warning.
void DispatchImCloseSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestCloseImSession& f = request.request_close_im_session();
  auto* data = new CloseImSessionData(503);
  data->sessionId = asInt(f.session_id());
  data->reasonCode = asInt(f.reason_hdr().code());
  data->reasonText = f.reason_hdr().text();
  submit(token, data);
}

void DispatchIMSendMessage(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestSendImMessage* f = request.mutable_request_send_im_message();
  const imsCommonStruc::ImMessageParam& m = *f->mutable_message_param();
  auto* data = new RequestSendImMessage(504);
  data->sessionHandle = asInt(f->mutable_session_data()->session_handle());
  // The message member is a pointer, so it needs an object before the assignments below write
  // through it.
  data->message = std::make_unique<ImMessage>();
  data->message->body = m.body();
  data->message->contentType = m.content_type();
  data->message->imdn = translateFwImdnData(m.imdn());
  data->message->deviceName = m.device_name();
  data->message->reliableMessage = m.reliable_message();
  data->message->xmsMessage = m.xms_message();
  data->message->extraFt = m.extra_ft();
  submit(token, data);
}

void DispatchIMSendComposingStatus(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestSendImComposingStatus* f = request.mutable_request_send_im_composing_status();
  const imsCommonStruc::ImComposingStatus& status = *f->mutable_status();
  auto* data = new RequestSendImComposingStatus(505);
  data->sessionId = asInt(f->session_id());
  data->contentType = status.content_type();
  data->interval = asInt(status.interval());
  data->active = status.is_active();
  submit(token, data);
}

// Code 506. The request object is created only after status and service have both passed their
// checks, so a refused request leaves nothing to free and nothing reaches the stack.
void DispatchIMSendNotiStatus(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestSendImNotificationStatus* f = request.mutable_request_send_im_notification_status();
  const imsCommonStruc::ImNotificationParam& status = *f->mutable_status();
  std::vector<ImdnRecRoute> routes;
  for (const imsCommonStruc::ImdnRecRoute& route : status.imdn_rec_route())
    routes.push_back(ImdnRecRoute{route.name(), route.uri()});
  // The name in the two error lines is derived from this literal signature and not from __func__,
  // so the text has to be changed by hand if the handler is renamed.
  const std::string method =
      methodName("void DispatchIMSendNotiStatus(uint32_t, imsCommonStruc::Request&, RequestInfo*)");
  // Just 0 and 1 are accepted. A status of 2 is logged and dropped, and as the handler returns
  // nothing, its caller is not told.
  if (status.status() != 0 && status.status() != 1) {
    IMS_LOGE("%s: Unsupported status!", method.c_str());
    return;
  }
  if (f->service() != 0 && f->service() != 1 && f->service() != 2) {
    IMS_LOGE("%s: Unsupported service type!", method.c_str());
    return;
  }
  auto* data = new RequestSendImNotiStatus(506);
  data->sessionId = asInt(f->session_id());
  data->messageId = status.imdn_message_id();
  data->dateTime = status.imdn_date_time();
  data->status = status.status();
  data->recordRoutes = std::move(routes);
  data->registrationHandle = asInt(f->registration_handle());
  data->uri = f->uri();
  data->conversationId = f->conversation_id();
  data->contributionId = f->contribution_id();
  data->service = f->service();
  data->preferredLineUri = f->preferred_line_uri();
  data->originalRecipientUri = f->original_recipient_uri();
  submit(token, data);
}

// Code 510. The request type is passed on as the client sent it, without a range check like the
// ones in DispatchIMSendNotiStatus.
void DispatchUpdateParticipants(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestUpdateParticipants* f = request.mutable_request_update_participants();
  auto* data = new RequestUpdateParticipants(510);
  data->sessionHandle = asInt(f->session_handle());
  data->requestType = f->req_type();
  data->receivers.assign(f->receiver().begin(), f->receiver().end());
  data->subject = f->subject();
  data->userAlias = f->user_alias();
  submit(token, data);
}

// Code 520. The stack gets a registration handle and a participant list here; the client's session
// handle is not passed on.
void DispatchIMSendSlmMessage(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestSendImSlmMessage* f = request.mutable_request_send_im_slm_message();
  const imsCommonStruc::BaseSessionData& s = *f->mutable_session_data();
  const imsCommonStruc::ImMessageParam& m = *f->mutable_message_param();
  const imsCommonStruc::ReportMessageHdr& r = *f->mutable_report_data();
  auto* data = new RequestSendImSlmMessage(520);
  data->registrationHandle = asInt(f->registration_handle());
  data->session = slmSession(s);
  data->message.userAlias = s.user_alias();
  data->message.body = m.body();
  data->message.contentType = m.content_type();
  data->message.imdn = translateFwImdnData(m.imdn());
  data->message.deviceName = m.device_name();
  data->message.reliableMessage = m.reliable_message();
  data->message.xmsMessage = m.xms_message();
  data->message.extraFt = m.extra_ft();
  data->message.burnMessage = m.is_burn_msg();
  data->message.publicAccountMessage = m.is_public_account_msg();
  data->report = ReportData{r.spam_from(), r.spam_to(), r.spam_date()};
  data->participants = participants(f->participant());
  submit(token, data);
}

void DispatchSlmSendFile(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestSendSlmFile* f = request.mutable_request_send_slm_file();
  const imsCommonStruc::BaseSessionData& s = *f->mutable_session_data();
  const imsCommonStruc::FtPayloadParam& p = *f->mutable_payload_param();
  auto* data = new RequestSlmSendFile(521);
  data->registrationHandle = asInt(f->registration_handle());
  data->session = slmSession(s);
  // slmSession leaves these two members empty. They are set after its result is assigned, because
  // that assignment replaces the whole record.
  data->session.sessionUri = s.session_uri();
  data->session.sdpContentType = s.sdp_content_type();
  // Name, path, type and size come from the client; its start, end and duration are not read. A
  // file of 1000 bytes gets the range 0 to 999 and duration 0.
  const imsCommonStruc::ImFileAttr& file = p.file_attr();
  // The whole file: its last byte is size - 1, which for an empty file wraps to the largest value.
  data->payload.file = FileAttributes{file.name(), file.path(), file.content_type(), file.size(), 0,
                                      file.size() - 1, 0};
  data->payload.imdn = translateFwImdnData(p.imdn());
  data->payload.deviceName = p.device_name();
  data->payload.reliableMessage = p.reliable_message();
  data->payload.extraFt = p.extra_ft();
  data->payload.burnMessage = p.is_burn_msg();
  data->payload.publicAccountMessage = p.is_public_account_msg();
  data->participants = participants(f->participant());
  submit(token, data);
}

// Serves two request codes with one sub-message. The object takes its code from the request and
// not from a constant, so the stack can tell 522 from 552.
void DispatchFTCancelSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestCancelFtSession& f = request.request_cancel_ft_session();
  auto* data = new CancelFtSessionData(request.reqid());  // 522 or 552
  data->sessionHandle = asInt(f.session_handle());
  data->sipCode = f.sip_code();
  data->warning = warningHeader(f.has_warning_hdr(), f.warning_hdr());
  submit(token, data);
}

// Code 550. As in DispatchIMStartSession, a local session goes by address and a heap object, here
// the payload, by ownership. The report data travels outside the payload.
void DispatchFTStartSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  Request::RequestStartFtSession* f = request.mutable_request_start_ft_session();
  const imsCommonStruc::BaseSessionData& s = *f->mutable_session_data();
  const imsCommonStruc::FtPayloadParam& p = *f->mutable_payload();
  const imsCommonStruc::ReportMessageHdr& r = *f->mutable_report_data();
  FtSessionParam session;
  session.sessionHandle = asInt(s.session_handle());
  session.id = s.id();
  session.conference = s.is_conference();
  session.sessionUri = s.session_uri();
  session.userAlias = s.user_alias();
  // A conference transfer goes to the conference, not to listed receivers.
  if (!s.is_conference()) session.receivers.assign(s.receivers().begin(), s.receivers().end());
  session.contributionId = s.contribution_id();
  session.conversationId = s.conversation_id();
  session.inReplyToContributionId = s.in_reply_to_contribution_id();
  session.preferredLineUri = s.preferred_line_uri();
  auto payload = std::make_unique<FtPayload>();
  // Both attribute records are filled whether or not the client sent them: an absent icon_attr
  // becomes a record of defaults, with an empty path.
  payload->file = fileAttributes(p.file_attr());
  payload->icon = fileAttributes(p.icon_attr());
  payload->imdn = translateFwImdnData(p.imdn());
  payload->deviceName = p.device_name();
  payload->reliableMessage = p.reliable_message();
  payload->extraFt = p.extra_ft();
  payload->burnMessage = p.is_burn_msg();
  payload->publicAccountMessage = p.is_public_account_msg();
  payload->push = p.is_push();
  const ReportData report{r.spam_from(), r.spam_to(), r.spam_date()};
  submit(token, new FtStartSessionData(550, asInt(f->registration_handle()), &session, std::move(payload), report));
}

void DispatchFTAcceptSession(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestAcceptFtSession& f = request.request_accept_ft_session();
  auto* data = new RequestAcceptFtSession(553);
  data->sessionHandle = asInt(f.session_handle());
  // The stack's record holds 32-bit positions: the low 32 bits are what it gets.
  data->start = static_cast<int>(static_cast<uint32_t>(f.start()));
  // Going through uint32_t drops the high bits first: 4294967301 arrives as 5, and 3000000000 as
  // -1294967296. Positions up to 2147483647 are unchanged.
  data->end = static_cast<int>(static_cast<uint32_t>(f.end()));
  data->filePath = f.file_path();
  data->userAlias = f.user_alias();
  submit(token, data);
}

// Code 560. The version and the increase flag are passed on uninterpreted; the handler keeps no
// state, so it compares the version with no earlier one.
void DispatchGroupListSubscribe(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestGroupListSubscribe& f = request.request_group_list_subscribe();
  auto* data = new GroupListSubscribeData(560);
  data->handle = asInt(f.handle());
  data->subscriptionId = f.subscription_id();
  data->version = asInt(f.version());
  data->increase = f.is_increase();
  submit(token, data);
}

// Code 561 names one group by its uri and carries no version or increase flag, unlike the list
// request. An empty uri is not refused here.
void DispatchGroupInfoSubscribe(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestGroupInfoSubscribe& f = request.request_group_info_subscribe();
  auto* data = new GroupInfoSubscribeData(561);
  data->handle = asInt(f.handle());
  data->subscriptionId = f.subscription_id();
  data->uri = f.uri();
  submit(token, data);
}

}  // namespace telbridged
