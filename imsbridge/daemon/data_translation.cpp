// The conversions of data_translation.h. Out-of-range enum values are mapped, never rejected: the
// stack and the client each sort out what they do not know.
#include "data_translation.h"

#include "ims_log.h"
#include "platform/imsstack/orq_ims.h"

namespace protobuf_data_translation {
namespace {

// The prefix is built on the first call and reused; C++ makes that initialisation run once even if
// several threads arrive together. The returned reference stays valid afterwards, so callers may
// use its c_str() directly. The signature is plain text: renaming the function or changing its
// parameters does not update the log.
const std::string& stackNotiPrefix() {
  static const std::string prefix = methodName(
      "imsCommonStruc::NotificationStatus protobuf_data_translation::translateStackImdnNoti("
      "cpmim::ImNotificationStatus)");
  return prefix;
}

const std::string& fwNotiPrefix() {
  static const std::string prefix = methodName(
      "std::__1::set<cpmim::ImNotificationStatus> protobuf_data_translation::translateFwImdnNoti("
      "const google::protobuf::RepeatedField<int>&)");
  return prefix;
}

}  // namespace

int translateXdmDocType(imsCommonStruc::XdmDocType type) {
  // Indexed by the client's enum value. A new document type needs an entry here and a higher bound
  // in the test below.
  static const int kStackCodes[] = {0, 2, 3};
  // Going through unsigned lets one comparison cover both ends: -1 becomes 4294967295, fails the
  // test and yields 4, just as 3 does.
  const unsigned index = static_cast<unsigned>(type);
  return index < 3 ? kStackCodes[index] : 4;
}

int translateImErrorType(ImError::Type type) {
  // The same unsigned conversion sends negative values to the fallback: 8 stays 8, while 9 and -1
  // both become UNKNOWN_IM_ERROR.
  const unsigned value = static_cast<unsigned>(type);
  return value <= 8 ? static_cast<int>(value) : imsCommonStruc::ImError::UNKNOWN_IM_ERROR;
}

ImParticipant translateParticipant(const imsCommonStruc::Participant& participant) {
  ImParticipant out;
  out.uri = participant.uri();
  // The default branch also takes enum values this code does not know, so copyControl is set to 1,
  // 2 or 3 on every path.
  switch (participant.copy_control()) {
    case imsCommonStruc::Participant::CC: out.copyControl = 2; break;
    case imsCommonStruc::Participant::BCC: out.copyControl = 3; break;
    default: out.copyControl = 1; break;
  }
  return out;
}

// A single value has to come back for each call, so an unknown status is replaced here, whereas
// translateFwImdnNoti can simply leave it out of its set.
imsCommonStruc::NotificationStatus translateStackImdnNoti(cpmim::ImNotificationStatus status) {
  if (logLevel > 1) IMS_LOGD("%s: status = %d", stackNotiPrefix().c_str(), static_cast<int>(status));
  if (status == 0 || status == 1) return static_cast<imsCommonStruc::NotificationStatus>(status);
  IMS_LOGE("%s: unknown status! Use DELIVERED instead!", stackNotiPrefix().c_str());
  return static_cast<imsCommonStruc::NotificationStatus>(0);
}

std::set<cpmim::ImNotificationStatus> translateFwImdnNoti(const google::protobuf::RepeatedField<int>& noti) {
  if (logLevel > 1) IMS_LOGD("%s: size = %d", fwNotiPrefix().c_str(), noti.size());
  std::set<cpmim::ImNotificationStatus> statuses;
  // The list holds plain ints, so each one is checked before the cast. For example, 1, 0, 7, 1
  // gives {0, 1}: the 7 is logged and the second 1 is absorbed by the set.
  for (int value : noti) {
    if (logLevel > 1) IMS_LOGD("%s: status = %d", fwNotiPrefix().c_str(), value);
    if (value == 0 || value == 1)
      statuses.insert(static_cast<cpmim::ImNotificationStatus>(value));
    else
      IMS_LOGE("%s: unknown status!", fwNotiPrefix().c_str());
  }
  return statuses;
}

// The plain fields overwrite what out held, but noti and rec_route are appended to. Filling the
// same message twice would therefore repeat those entries.
void translateStackImdnData(imsCommonStruc::ImdnParams& out, const ImdnData& imdn) {
  out.set_message_id(imdn.messageId);
  out.set_datetime(imdn.dateTime);
  out.set_device_id(imdn.deviceId);
  out.set_original_to_hdr(imdn.originalToHdr);
  // Each status adds exactly one entry. Since unknown ones turn into 0, statuses 0 and 5 produce
  // two entries of 0.
  for (cpmim::ImNotificationStatus status : imdn.notificationRequests)
    out.add_noti(translateStackImdnNoti(status));
  for (const ImdnRecRoute& route : imdn.recordRoutes) {
    // The new entry belongs to out, so it is filled in place and never freed here.
    imsCommonStruc::ImdnRecRoute* entry = out.add_rec_route();
    entry->set_uri(route.uri);
    entry->set_name(route.name);
  }
}

ImdnData translateFwImdnData(const imsCommonStruc::ImdnParams& imdn) {
  ImdnData out;
  out.messageId = imdn.message_id();
  out.dateTime = imdn.datetime();
  out.deviceId = imdn.device_id();
  out.originalToHdr = imdn.original_to_hdr();
  out.notificationRequests = translateFwImdnNoti(imdn.noti());
  // The initialiser follows the member order, name before uri. Both come from strings, so swapping
  // them would compile and exchange the two values.
  for (const imsCommonStruc::ImdnRecRoute& route : imdn.rec_route())
    out.recordRoutes.push_back(ImdnRecRoute{route.name(), route.uri()});
  return out;
}

void translateCpimNamespace(imsCommonStruc::CpimNamespace& out, const CpimNamespace& ns) {
  out.set_name(ns.name);
  out.set_uri(ns.uri);
  for (const auto& [key, value] : ns.headers) {
    imsCommonStruc::CpimNamespace::Pair* pair = out.add_headers();
    pair->set_key(key);
    pair->set_value(value);
  }
}

void translateStackImMessage(imsCommonStruc::ImMessageParam& out, const ImMessage& message) {
  out.set_sender(message.sender);
  out.set_user_alias(message.userAlias);
  out.set_content_type(message.contentType);
  out.set_body(message.body);
  out.set_is_burn_msg(message.burnMessage);
  out.set_is_public_account_msg(message.publicAccountMessage);
  out.set_device_name(message.deviceName);
  out.set_reliable_message(message.reliableMessage);
  out.set_extra_ft(message.extraFt);
  out.set_xms_message(message.xmsMessage);
  // mutable_imdn creates the submessage if it is absent, so the client sees imdn as present even
  // when its fields are empty.
  translateStackImdnData(*out.mutable_imdn(), message.imdn);
  for (const CpimNamespace& ns : message.cpimNamespaces) translateCpimNamespace(*out.add_cpim_namespaces(), ns);
  out.set_receiver(message.receiver);
  out.set_silence_supported(message.silenceSupported);
}

}  // namespace protobuf_data_translation

// The type passes through translateImErrorType before the cast, so the message receives only 0 to
// 8 or UNKNOWN_IM_ERROR. The code is handed on unmapped.
void SetImError(imsCommonStruc::ImError* out, ImError error) {
  out->set_error_type(
      static_cast<imsCommonStruc::ImError::Type>(protobuf_data_translation::translateImErrorType(error.type)));
  out->set_error_code(error.code);
}

void SetRetryHdr(imsCommonStruc::RetryHdr* out, RetryHdr header) {
  out->set_retry_timer(header.retryTimer);
  out->set_contact_value(header.contactValue);
}

void SetWarningHdr(imsCommonStruc::WarningHdr* out, WarningHdr header) {
  out->set_code(header.code);
  out->set_host(header.host);
  out->set_text(header.text);
}

void SetReasonHdr(imsCommonStruc::ReasonHdr* out, ReasonHdr header) {
  // The conversion is unchecked: a code of -1 would reach the client as 4294967295.
  out->set_code(static_cast<uint32_t>(header.code));
  out->set_text(header.text);
}
