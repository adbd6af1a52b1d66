// The request handlers: each takes its sub-message of the Request (an absent one reads as all
// defaults), builds one stack request object and hands it with the token to the stack, which owns
// it from then on.
#ifndef IMSBRIDGE_DAEMON_REQUEST_HANDLERS_H
#define IMSBRIDGE_DAEMON_REQUEST_HANDLERS_H

#include <cstdint>

#include "request_dispatch.h"

namespace telbridged {

// Registration and configuration.
void DispatchUpdateCommonConfig(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Like every handler declared here, it has the signature of RequestHandler, so that its address
// can stand in a CommandInfo record. Changing the parameters of one handler means changing that
// type and all the others.
void DispatchUACreation(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits the handle alone, under id 103.
void DispatchUADeletion(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 104, the one code for which RequestToString() has a name. The lists are copied
// out of the request, and empty ones are passed on as empty.
void DispatchRegistration(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 105. The size of the response is logged only when the build is not a ship build
// and logLevel is above 1; otherwise just the entry line appears.
void DispatchUpdateAkaResp(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 106 one host name together with the list of servers to ask.
void DispatchDnsQuery(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 107. The impu is passed on as it came and is not compared with the list given
// at registration.
void DispatchSetPreferredImpu(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 108. The state goes through unchanged, so this one request serves for whatever
// states the client reports.
void DispatchNetworkSuspended(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 1300, outside the number range of its neighbours, and carries only the handle.
void DispatchDeleteTcpClientSocket(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 109, converting the tags in the same way as DispatchRegistration(). An empty
// list is submitted too, as an empty vector.
void DispatchUpdateFeatureTag(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 110. Presence of vce_config is not tested, so an absent setting is submitted as
// the field's default value.
void DispatchUpdateVceConfig(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 600 both the current and the last value. Neither is tested for presence, in
// contrast to the fields of DispatchUpdateGeolocation().
void DispatchUpdatePani(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Submits under id 601. Each location field that the client left out reaches the stack as an empty
// string, so a partial location is still submitted.
void DispatchUpdateGeolocation(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);

// Call control, conferences and video. 208, 210 and 211 are accepted and do nothing: the stack has
// no request for them, so no response frame follows.
void DispatchMakeCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Handlers run inside ImsProcessRequestRecord(), one record at a time on the dispatch thread. A
// handler that blocks therefore holds up every later request, which is why the work belongs in the
// stack request and not in the handler.
void DispatchEndCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchHoldCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchResumeCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchHoldVideo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchResumeVideo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchStartCamera(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchStopCamera(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// The info argument points into a ring of kPendingRequestSlots records, so a handler must not keep
// it. With 64 slots, the record of request n is overwritten by request n + 64.
void DispatchAcceptCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchRejectCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchProgressIncomingCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchUpdateCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSendDtmf(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// A handler that does nothing is not the same as a null one. With a null handler the dispatcher
// would log the code as unsupported, while this one is called and takes a slot in the ring of
// remembered requests like any other.
void DispatchNoOp208(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchMakeConfCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchNoOp210(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchNoOp211(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Handlers return nothing and ImsProcessRequestRecord() returns 0 in any case, so a failure inside
// a handler can't be reported to its caller. A result reaches the client only as a response frame
// built from the stack's answer.
void DispatchUpdateConfCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchTransferCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchPullingCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchAcceptTransferCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchModifyCallType(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchReplyModifyCallType(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchRejectModifyCallType(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchExtendToConference(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchUpdateAudioInterface(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchCancelTransferCall(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchPublishDialog(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSendInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);

// Chat, file transfer, standalone messages and group lists. 522 and 552 share one handler.
void DispatchIMStartSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Where two codes lead to one handler, it can still tell them apart: info->command points to the
// map record found for the decoded code, and request.reqid() holds the same number.
void DispatchAcceptImSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchRejectImSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchImCloseSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Strings and lists read from the request live only until the next record is decoded, because the
// same Request object may be cleared and used again. Whatever the stack request needs later has to
// be copied into it.
void DispatchIMSendMessage(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchIMSendComposingStatus(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchIMSendNotiStatus(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchIMSendSlmMessage(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSlmSendFile(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchFTCancelSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchUpdateParticipants(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchFTStartSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchFTAcceptSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchGroupListSubscribe(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchGroupInfoSubscribe(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);

// Presence, capability exchange and XML document management.
void DispatchPresencePublish(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// A record that was cut short or lacks required fields is dispatched all the same. A handler
// therefore has to cope with default values in any field, such as a handle of 0 or an empty list.
void DispatchPresenceUnpublish(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchPresenceSubscribe(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchPresenceUnsubscribe(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchOptionsCapExchange(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmUpdateGbaData(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmUpdateAkaResp(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmUpdateGbaKey(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmFetchDocument(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmUploadPresRules(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmUploadContacts(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmModifyContact(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchXdmDeleteContact(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);

// Supplementary services and SMS.
void DispatchSSGetDivInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Handlers are reached through FindCommand(), which looks the decoded code up in the command map.
// They can rely on the code having a record, but not on the sub-message that belongs to it being
// present.
void DispatchSSGetICBInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSGetOCBInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSGetOIPInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSGetOIRInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSGetCommWaitInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSSetDivInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSSetICBInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSSetOCBInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSSetOIRInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSSetCommWaitInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSUpdateGbaKey(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSUpdateDns(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSUpdateRouteResult(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSResetConfigure(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSSGetSDInfo(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSendMessage(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSendRpAckResp(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchReceiveSmsResp(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);

// Image and video share, SIP messages and dialogs, alarms and certificates.
void DispatchIshStartSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// The token is read from bytes 4 to 7 of the record, lowest byte first, so the bytes 01 02 00 00
// give 513. Handlers pass it on unchanged, since it ties the stack's answer to the client's
// request.
void DispatchIshAcceptSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchIshStopSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchVshStartSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchVshAcceptSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchVshStopSession(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchSipDialogSendSip(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchOpenSipDialog(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
void DispatchAlarmWakeUp(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Declaring a handler here does not make it reachable. It also needs a record in ImsCommandTable,
// from which BuildCommandMap() fills the map. If two records there have the same code, the later
// one replaces the earlier.
void DispatchX509CertVerifyResult(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_REQUEST_HANDLERS_H
