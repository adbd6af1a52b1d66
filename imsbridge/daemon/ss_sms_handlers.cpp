// Handlers of the supplementary-service requests (codes 301 to 316) and of SMS over IMS (401 to
// 403). The media and forwarding-target values go to the stack as the client sent them.
#include <list>
#include <string>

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

// Serves codes 307 and 308, which read the same sub-message, so the code passed in is what tells
// the stack which barring set to change. A field added here reaches both. The object is handed to
// submit as a raw pointer and nothing here deletes it.
void submitBarring(uint32_t token, int code, const Request::RequestSetSSBarrInfo& f) {
  // delete_rule has no place in the stack's barring request.
  submit(token, new SSSetBarrInfo(code, f.service_activation(), f.rule_id(), asInt(f.cb_type()),
                                  SS_Media(f.media_type()), f.allow(), f.impu(), f.sib_target()));
}

}  // namespace

// A request that lacks the sub-message is not refused: protobuf then returns its default instance,
// and the stack gets an object holding default values. The same goes for the other handlers that
// read a sub-message this way.
void DispatchSSGetDivInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestGetSSInfo& f = request.request_get_ss_divinfo();
  submit(token, new SSGetDivInfo(301, asInt(f.ss_type()), SS_Media(f.media_type()), f.impu()));
}

// Builds the same class as code 303, so 302 is what tells the two queries apart in the stack.
void DispatchSSGetICBInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestGetSSInfo& f = request.request_get_ss_icbinfo();
  submit(token, new SSGetBarrInfo(302, asInt(f.ss_type()), SS_Media(f.media_type()), f.impu()));
}

// Reads its own sub-message, not the one of code 302, although both have the same type. A client
// that fills the wrong one gets a query made from defaults.
void DispatchSSGetOCBInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestGetSSInfo& f = request.request_get_ss_ocbinfo();
  submit(token, new SSGetBarrInfo(303, asInt(f.ss_type()), SS_Media(f.media_type()), f.impu()));
}

// Codes 304, 305, 310 and 314 share SSInfo, which carries just the code and the impu. The code
// alone names the service being asked about.
void DispatchSSGetOIPInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submit(token, new SSInfo(304, request.request_get_ss_oipinfo().impu()));
}

void DispatchSSGetOIRInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submit(token, new SSInfo(305, request.request_get_ss_oirinfo().impu()));
}

void DispatchSSGetCommWaitInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submit(token, new SSInfo(310, request.request_get_ss_cwinfo().impu()));
}

void DispatchSSGetSDInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submit(token, new SSInfo(314, request.request_get_ss_sdinfo().impu()));
}

// Unlike the barring requests, this one passes delete_rule on, as the last argument.
void DispatchSSSetDivInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSetSSDivInfo& f = request.request_set_ss_divinfo();
  std::list<SS_FORWARD_TO> forwardTo;
  // Protobuf hands out repeated enum values as int, hence the cast of each element. Order and
  // repeats are kept: 1, 3, 1 gives three entries, and an empty field gives an empty list.
  for (int element : f.fwd_elm()) forwardTo.push_back(SS_FORWARD_TO(element));
  submit(token, new SSSetDivInfo(306, f.service_activation(), asInt(f.no_reply_timer()), f.rule_id(),
                                 asInt(f.cf_type()), std::move(forwardTo), f.target(),
                                 SS_Media(f.media_type()), f.impu(), f.delete_rule()));
}

// Differs from the 308 handler in the code alone; both take request_set_ss_barrinfo.
void DispatchSSSetICBInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitBarring(token, 307, request.request_set_ss_barrinfo());
}

void DispatchSSSetOCBInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitBarring(token, 308, request.request_set_ss_barrinfo());
}

void DispatchSSSetOIRInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSetSSRestrictionIdInfo& f = request.request_set_ss_oirinfo();
  submit(token, new SSSetOIRInfo(309, f.service_activation(), f.impu()));
}

void DispatchSSSetCommWaitInfo(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSetSSCommWaitInfo& f = request.request_set_ss_cwinfo();
  submit(token, new SSSetCommWaitInfo(311, f.service_activation(), f.impu()));
}

void DispatchSSUpdateGbaKey(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // A reference into request, not a copy, so it must not be used once request is gone.
  const std::string& key = request.request_ss_update_gba_key().gba_key();
  // The key is a secret: its length is all that a log may show.
  if (logLevel > 1) IMS_LOGD("%s() key of %zu bytes", __func__, key.size());
  submit(token, new SSGbaKeyData(312, key));
}

// The address list may be empty; it is submitted all the same.
void DispatchSSUpdateDns(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSSUpdateDns& f = request.request_ss_update_dns();
  if (logLevel > 1) IMS_LOGD("%s() %s", __func__, f.iface().c_str());
  // The range constructor turns the repeated field into the std::list the stack's object takes, in
  // the client's order, so the first server stays first.
  submit(token, new SSGetDns(313, std::list<std::string>(f.dns_list().begin(), f.dns_list().end()), f.iface()));
}

// Carries a single flag, as code 316 does, so both go through submitBool and differ in code and
// source field.
void DispatchSSUpdateRouteResult(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitBool(token, 315, request.request_ss_update_route_result().result());
}

void DispatchSSResetConfigure(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submitBool(token, 316, request.request_ss_reset_configure().reset());
}

void DispatchSendMessage(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSendMsg& f = request.request_send_msg();
  // An answer to an earlier message, even with an empty reference, takes the stack's reply form.
  if (f.has_in_reply_to()) {
    // This call and the one below differ in the final argument alone, which picks the constructor.
    // A change to the other arguments belongs in both.
    submit(token, new SendMessageData(401, asInt(f.handle()), f.smsc(), f.local_uri(), f.content_type(),
                                      f.content_sub_type(), f.content_len(), f.content_body(),
                                      f.in_reply_to()));
  } else {
    submit(token, new SendMessageData(401, asInt(f.handle()), f.smsc(), f.local_uri(), f.content_type(),
                                      f.content_sub_type(), f.content_len(), f.content_body()));
  }
}

// The call_id is passed on unchanged beside the handle.
void DispatchSendRpAckResp(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSendRpAckResp& f = request.request_send_rp_ack_resp();
  submit(token, new RpAckResponse(402, asInt(f.handle()), f.call_id()));
}

// Like code 402 but with a status, which goes to the stack as a plain number.
void DispatchReceiveSmsResp(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestReceiveSmsResp& f = request.request_receive_sms_resp();
  submit(token, new SmsReceiveResponse(403, asInt(f.handle()), f.call_id(), asInt(f.status())));
}

}  // namespace telbridged
