// The response builders of response_builders.h. Each reads the answer's members in the stack's
// declaration order, after making sure the answer is of the class its request code promises.
#include "response_builders.h"

#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "imsstack/answers.h"

namespace telbridged {
namespace {

using imsCommonStruc::Response;

// The answer as the class its id promises, or null (with a log line) when it is null or of another
// class: a stack answer of the wrong class must not be read through a bad cast.
template <typename Answer>
const Answer* answerAs(ImsData* answer, const char* builder, const char* nullLine = "invalid response: NULL") {
  if (answer == nullptr) {
    IMS_LOGE("%s", nullLine);
    return nullptr;
  }
  const auto* typed = dynamic_cast<const Answer*>(answer);
  if (typed == nullptr) IMS_LOGE("%s() answer of id %d has an unexpected class", builder, answer->GetId());
  return typed;
}

imsCommonStruc::Id idOf(const ImsData* answer) { return static_cast<imsCommonStruc::Id>(answer->GetId()); }

}  // namespace

int ResponseGeneralResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  IMS_LOGI("%s()", __func__);
  const auto* data = answerAs<GeneralResponseData>(answer, __func__);
  if (data == nullptr) return -1;
  response.set_resid(idOf(answer));
  Response::GeneralResponse* out = response.mutable_general_response();
  IMS_LOGI("%s() handle:%0x", __func__, data->handle);
  out->set_handle(static_cast<uint32_t>(data->handle));
  out->set_result(static_cast<imsCommonStruc::Result>(data->result));
  out->set_reason(static_cast<imsCommonStruc::GeneralReason>(data->reason));
  if (!data->errorText.empty()) out->set_error_str(data->errorText);
  if (data->sipError > 0) out->set_sip_error(static_cast<uint32_t>(data->sipError));
  return 0;
}

int ResponseCallResponse(uint32_t /*token*/, Response& response, ImsData* answer) {
  IMS_LOGI("%s()", __func__);
  const auto* data = answerAs<CallResponseData>(answer, __func__);
  if (data == nullptr) return -1;
  response.set_resid(idOf(answer));
  Response::CallResponse* out = response.mutable_call_response();
  IMS_LOGI("%s() handle:%0x session:%d", __func__, data->handle, data->session);
  out->set_handle(data->handle);
  out->set_session(data->session);
  out->set_result(static_cast<imsCommonStruc::Result>(data->result));
  out->set_reason(static_cast<imsCommonStruc::CallReason>(data->reason));
  if (!data->sipCallId.empty()) out->set_sip_call_id(data->sipCallId);
  return 0;
}

}  // namespace telbridged
