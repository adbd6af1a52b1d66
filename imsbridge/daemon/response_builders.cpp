// The response builders of response_builders.h. Each reads the answer's members in the stack's
// declaration order, after making sure the answer is of the class its request code promises.
#include "response_builders.h"

#include "data_translation.h"
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "platform/imsstack/answers.h"
#include "platform/imsstack/orq_ims.h"

namespace telbridged {
namespace {

// Logged for a null answer unless the builder passes a text of its own, as
// ResponseUpdateParticipants() does.
constexpr const char kNullAnswer[] = "invalid response: NULL";

// The steps every builder shares: the entry line (at priority, or none when priority is 0), the
// null test, the class test, resid, then fill(answer) for the builder's own sub-message.
//
// The class test is ours: the stack names an answer's class only through its id, and reading an
// answer of another class through the class the id promises would read foreign memory.
template <typename Answer, typename Fill>
int build(const char* name, int priority, Response& response, ImsData* answer, Fill fill,
          const char* nullLine = kNullAnswer) {
  // A builder that passes 0 writes its own entry line before it calls build().
  if (priority != 0) platform_log::print(priority, kLogTag, "%s()", name);
  // This test has to come before the cast. A dynamic_cast of a null pointer also gives null, and
  // the branch below would then call GetId() through it.
  if (answer == nullptr) {
    IMS_LOGE("%s", nullLine);
    return -1;
  }
  // The cast also accepts classes derived from Answer. It can't tell apart two ids that share one
  // class, so the command table has to pair each code with its right builder.
  const auto* data = dynamic_cast<const Answer*>(answer);
  if (data == nullptr) {
    IMS_LOGE("%s() answer of id %d has an unexpected class", name, answer->GetId());
    return -1;
  }
  // The id is taken from the answer, because one class and even one builder may serve several ids.
  // It is set only after both tests, so a return of -1 leaves the response as it was.
  response.set_resid(static_cast<imsCommonStruc::Id>(answer->GetId()));
  // fill runs before build() returns, so the builders' lambdas may capture the response by
  // reference.
  fill(*data);
  return 0;
}

// The identity presentation, restriction and call-waiting answers share one layout and fill one
// message shape each.
template <typename Message>
void fillServiceInfo(Message* out, const SSServiceInfoData& data) {
  // This is a template because it needs only these three setters, whichever message type has them.
  // The error and its text are set in every case, even when they are 0 or empty.
  out->set_service_activation(data.serviceActivation);
  out->set_error(static_cast<uint32_t>(data.error));
  out->set_error_str(data.errorText);
}

// Incoming and outgoing barring answers come in the same class, so the data can't show which
// message is being filled. The caller says through withSibTarget whether sib_target is to be
// written.
void fillBarring(Response::ResponseSSbarrInfo* out, const SSBarrInfoData& data, bool withSibTarget) {
  out->set_service_activation(data.serviceActivation);
  out->set_rule_id(data.ruleId);
  out->set_cb_type(static_cast<uint32_t>(data.barringType));
  // The lists are copied one by one, each in its own order and at its own length. Nothing here
  // checks that they are equally long.
  for (bool status : data.ssStatus) out->add_ss_status(status);
  // The stack's media numbers are used directly as schema values, so both sides have to number the
  // media alike.
  for (int media : data.mediaTypes) out->add_media_type(static_cast<imsCommonStruc::Media>(media));
  for (bool allow : data.allow) out->add_allow(allow);
  if (withSibTarget) out->set_sib_target(data.sibTarget);
  out->set_error(static_cast<uint32_t>(data.error));
  out->set_error_str(data.errorText);
}

}  // namespace

int ResponseGeneralResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<GeneralResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::GeneralResponse* out = response.mutable_general_response();
    // The name is written out because __func__ inside a lambda names the lambda's call operator,
    // not the builder. build() gets the right name since its argument is evaluated outside the
    // lambda.
    IMS_LOGI("%s() handle:%0x", "ResponseGeneralResponse", data.handle);
    out->set_handle(static_cast<uint32_t>(data.handle));
    out->set_result(static_cast<imsCommonStruc::Result>(data.result));
    out->set_reason(static_cast<imsCommonStruc::GeneralReason>(data.reason));
    // An empty text leaves the field unset, so the client can tell that there is no error text.
    if (!data.errorText.empty()) out->set_error_str(data.errorText);
    // Only a positive code is sent: 486 is set, while 0 and -1 leave the field out. Without the
    // test, -1 would go out as 4294967295 after the cast.
    if (data.sipError > 0) out->set_sip_error(static_cast<uint32_t>(data.sipError));
  });
}

int ResponseCallResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<CallResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::CallResponse* out = response.mutable_call_response();
    IMS_LOGI("%s() handle:%0x session:%d", "ResponseCallResponse", data.handle, data.session);
    out->set_handle(data.handle);
    out->set_session(data.session);
    out->set_result(static_cast<imsCommonStruc::Result>(data.result));
    out->set_reason(static_cast<imsCommonStruc::CallReason>(data.reason));
    // The call id is left unset when the stack gave none; the other fields are set in every case.
    if (!data.sipCallId.empty()) out->set_sip_call_id(data.sipCallId);
  });
}

// Fills the call forwarding message in the same manner as fillBarring(), with its own timer,
// forwarding elements and targets added.
int ResponseSSDivInfoResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SSDivInfoData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::ResponseSSDivInfo* out = response.mutable_response_ss_divinfo();
    out->set_service_activation(data.serviceActivation);
    out->set_no_reply_timer(static_cast<uint32_t>(data.noReplyTimer));
    out->set_rule_id(data.ruleId);
    out->set_cf_type(static_cast<uint32_t>(data.forwardingType));
    for (bool status : data.ssStatus) out->add_ss_status(status);
    for (int element : data.forwardingElements) out->add_fwd_elm(static_cast<imsCommonStruc::SSForwardTo>(element));
    // Targets keep the stack's order, and an empty target is added like any other, so positions in
    // the list don't shift.
    for (const std::string& target : data.targets) out->add_target(target);
    for (int media : data.mediaTypes) out->add_media_type(static_cast<imsCommonStruc::Media>(media));
    out->set_error(static_cast<uint32_t>(data.error));
    out->set_error_str(data.errorText);
  });
}

int ResponseSSICBInfoResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SSBarrInfoData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    // The incoming variant is the one that carries sib_target.
    fillBarring(response.mutable_response_ss_icbinfo(), data, /*withSibTarget=*/true);
  });
}

// Expects the same answer class as ResponseSSICBInfoResponse(). Which of the two builders is
// called decides alone whether the answer goes out as incoming or outgoing barring.
int ResponseSSOCBInfoResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SSBarrInfoData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    // sib_target stays unset here, even if the answer holds a value for it.
    fillBarring(response.mutable_response_ss_ocbinfo(), data, /*withSibTarget=*/false);
  });
}

// This builder and the next two differ only in the sub-message they fill. The choice matters,
// because the shared answer class lets each of them accept the answers of the others.
int ResponseSSOIPInfoResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SSServiceInfoData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    fillServiceInfo(response.mutable_response_ss_get_oipinfo(), data);
  });
}

int ResponseSSOIRInfoResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SSServiceInfoData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    fillServiceInfo(response.mutable_response_ss_get_oirinfo(), data);
  });
}

int ResponseSSCWInfoResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SSServiceInfoData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    fillServiceInfo(response.mutable_response_ss_get_cwinfo(), data);
  });
}

int ResponseSendSmsResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SendSmsResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::SendSmsResponse* out = response.mutable_send_sms_resp();
    out->set_handle(static_cast<uint32_t>(data.handle));
    out->set_status_code(static_cast<uint32_t>(data.statusCode));
    out->set_call_id(data.callId);
    out->set_err_str(data.errorText);
    // Set without a test, so a value of 0 is written too. The retry header in
    // ResponseSendImSlmMessage() is handled differently and is left out when absent.
    out->set_retry_after(static_cast<uint32_t>(data.retryAfter));
  });
}

int ResponseStartSession(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<StartSessionResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::StartSessionResponse* out = response.mutable_start_session_resp();
    out->set_session_handle(static_cast<uint32_t>(data.sessionHandle));
    out->set_fw_session_id(data.fwSessionId);
    // mutable_im_error() creates the sub-message, so im_error is present in each of these
    // responses, also after a success. The client has to look at its contents, not at its
    // presence.
    SetImError(out->mutable_im_error(), data.error);
  });
}

// Takes the same answer class as ResponseUpdateParticipants() and copies the same two values, but
// into a message of its own.
int ResponseCloseSession(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SessionResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::CloseSessionResponse* out = response.mutable_close_session_resp();
    out->set_session_handle(static_cast<uint32_t>(data.sessionHandle));
    SetImError(out->mutable_im_error(), data.error);
  });
}

// Logs its entry at verbose level, lower than the info level that most builders here use.
int PrepareResponseIMSendMessage(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<ImSendMessageResponseData>(__func__, ANDROID_LOG_VERBOSE, response, answer, [&](const auto& data) {
    Response::SendImMessageResponse* out = response.mutable_send_im_message_resp();
    out->set_session_id(static_cast<uint32_t>(data.sessionId));
    out->set_imdn_message_id(data.imdnMessageId);
    SetImError(out->mutable_im_error(), data.error);
  });
}

int ResponseUpdateParticipants(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SessionResponseData>(
      __func__, ANDROID_LOG_INFO, response, answer,
      [&](const auto& data) {
        Response::UpdateParticipantsResponse* out = response.mutable_update_participants_resp();
        out->set_session_handle(static_cast<uint32_t>(data.sessionHandle));
        SetImError(out->mutable_im_error(), data.error);
      },
      "invalid stackResponse: NULL");
}

int ResponseSendImSlmMessage(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SlmMessageResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::SendImSlmMessageResponse* out = response.mutable_send_im_slm_message_resp();
    out->set_imdn_message_id(data.imdnMessageId);
    SetImError(out->mutable_im_error(), data.error);
    // -1 is how the stack says that the header is absent.
    if (data.retry.retryTimer != -1) SetRetryHdr(out->mutable_retry_hdr(), data.retry);
    // mutable_warning_hdr() would create the header merely by being called, so the test has to
    // come first. Only -1 counts as absent; a code of 0 is still sent.
    if (data.warning.code != -1) SetWarningHdr(out->mutable_warning_hdr(), data.warning);
  });
}

int PrepareResponseSlmSendFile(uint32_t /*token*/, Response& response, ImsData* answer) {
  // This debug line takes the place of the entry line in build(), which is why 0 is passed as
  // priority below. The name is derived from a signature given as text, so a rename of the
  // function has to be repeated there.
  if (logLevel >= 2)
    IMS_LOGD("%s: ", methodName("int PrepareResponseSlmSendFile(uint32_t, imsCommonStruc::Response&, ImsData*)").c_str());
  return build<SlmSendFileResponseData>(__func__, 0, response, answer, [&](const auto& data) {
    Response::SendSlmFileResponse* out = response.mutable_send_slm_file_resp();
    out->set_imdn_message_id(data.imdnMessageId);
    SetImError(out->mutable_im_error(), data.error);
    out->set_session_handle(static_cast<uint32_t>(data.sessionHandle));
  });
}

int ResponseXdmGeneralResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<XdmResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::XdmGeneralResponse* out = response.mutable_xdm_general_response();
    out->set_rid(static_cast<uint32_t>(data.requestId));
    out->set_success(data.success);
    // The reason, etag and retry_after are strings here and stay unset when empty, while the
    // request id, success flag and status code are written in every case.
    if (!data.reason.empty()) out->set_reason(data.reason);
    out->set_status_code(data.statusCode);
    if (!data.etag.empty()) out->set_etag(data.etag);
    if (!data.retryAfter.empty()) out->set_retry_after(data.retryAfter);
    // Each entry becomes a Pair of its own, in the order of iteration. Nothing is merged or
    // dropped here, and an empty result gives no pairs.
    for (const auto& [key, value] : data.result) {
      Response::XdmGeneralResponse::Pair* pair = out->add_result();
      pair->set_key(key);
      pair->set_value(value);
    }
  });
}

int ResponseCshGeneralResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<CshResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::CshGeneralResponse* out = response.mutable_csh_general_response();
    out->set_session_id(static_cast<uint32_t>(data.sessionId));
    // The error is sent in each response, so a success is also expressed by a CshError value and
    // not by a missing field.
    out->set_error(static_cast<imsCommonStruc::CshError>(data.error));
  });
}

int ResponseSendSipResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  return build<SipDialogResponseData>(__func__, ANDROID_LOG_INFO, response, answer, [&](const auto& data) {
    Response::SipdialogGeneralResponse* out = response.mutable_sipdialog_general_response();
    out->set_handle(static_cast<uint32_t>(data.handle));
    out->set_success(data.success);
    // An answer without a SIP message still gives a response, with only the handle and the success
    // flag.
    if (!data.sipMessage.empty()) out->set_sipmessage(data.sipMessage);
  });
}

}  // namespace telbridged
