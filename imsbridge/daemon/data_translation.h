// Conversions between the IMS stack's values and the control-socket messages, both ways: "Stack"
// functions read a stack value and fill a message for the client, "Fw" functions read what the
// client (the framework) sent and make a stack value. Message-filling functions set fields on top of
// a message the caller created and never clear it.
#ifndef IMSBRIDGE_DAEMON_DATA_TRANSLATION_H
#define IMSBRIDGE_DAEMON_DATA_TRANSLATION_H

#include <set>

#include <google/protobuf/repeated_field.h>

#include "imsCommonStruc.pb.h"
#include "platform/imsstack/value_types.h"

namespace protobuf_data_translation {

// The stack's document-type code: 0 -> 0, 1 -> 2, 2 -> 3, anything else -> 4.
int translateXdmDocType(imsCommonStruc::XdmDocType type);
// 0 to 8 unchanged, anything else UNKNOWN_IM_ERROR.
int translateImErrorType(ImError::Type type);
// Copy control CC -> 2, BCC -> 3, anything else (TO included) -> 1.
ImParticipant translateParticipant(const imsCommonStruc::Participant& participant);
// 0 and 1 unchanged; anything else is logged and becomes 0 (delivered).
imsCommonStruc::NotificationStatus translateStackImdnNoti(cpmim::ImNotificationStatus status);
// The valid statuses (0, 1) of a client's list, each once; others are logged and left out.
std::set<cpmim::ImNotificationStatus> translateFwImdnNoti(const google::protobuf::RepeatedField<int>& noti);
void translateStackImdnData(imsCommonStruc::ImdnParams& out, const ImdnData& imdn);
ImdnData translateFwImdnData(const imsCommonStruc::ImdnParams& imdn);
void translateCpimNamespace(imsCommonStruc::CpimNamespace& out, const CpimNamespace& ns);
void translateStackImMessage(imsCommonStruc::ImMessageParam& out, const ImMessage& message);

}  // namespace protobuf_data_translation

void SetImError(imsCommonStruc::ImError* out, ImError error);
void SetRetryHdr(imsCommonStruc::RetryHdr* out, RetryHdr header);
void SetWarningHdr(imsCommonStruc::WarningHdr* out, WarningHdr header);
void SetReasonHdr(imsCommonStruc::ReasonHdr* out, ReasonHdr header);

#endif  // IMSBRIDGE_DAEMON_DATA_TRANSLATION_H
