// The notification builders: each fills an empty Notify from one kind of stack notification record
// and returns 0, or -1 (no frame) for a null record, one of another class than its id names, or one
// that lacks a part the client's message requires.
#ifndef IMSBRIDGE_DAEMON_NOTIFY_BUILDERS_H
#define IMSBRIDGE_DAEMON_NOTIFY_BUILDERS_H

// Turns stack notification records into client messages through a set of free functions that share
// one signature, so any of them fits the same function pointer type. A caller creates an empty
// Notify, passes it by reference with the event, and sends it only if the result is 0. The event
// comes as a pointer to the base class because each builder finds out for itself whether it has
// the class it needs. ImsData and Notify are only declared here, which keeps the generated
// protobuf header out of files that just name the builders.
class ImsData;
namespace imsCommonStruc {
// Enough for references in the declarations below. Code that creates or reads a Notify must
// include imsCommonStruc.pb.h itself.
class Notify;
}

namespace telbridged {

// Shares its sub-message with NotifyStackUpdatePaniNoti, so the notifyid, not the part that is
// filled, says which of the two events took place.
int NotifyRegiStatus(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyStackUpdatePaniNoti(imsCommonStruc::Notify& notify, ImsData* event);
// The frame carries the full nonce of a running authentication; whoever logs a finished Notify
// would print it.
int NotifyRegiAuth(imsCommonStruc::Notify& notify, ImsData* event);
int NotifySipMessage(imsCommonStruc::Notify& notify, ImsData* event);
// An empty contact list is a valid result and still returns 0.
int NotifyRegInfoChanged(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyUpdateRouteTable(imsCommonStruc::Notify& notify, ImsData* event);
int NotifySubscribeStatus(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyXCapMessage(imsCommonStruc::Notify& notify, ImsData* event);
// The filled message holds key material, so its contents do not belong in a log.
int NotifySsRequestGenKey(imsCommonStruc::Notify& notify, ImsData* event);
// Additional contents are optional here: without them the rest of the call status is still built
// and 0 is returned.
int NotifyCallStatus(imsCommonStruc::Notify& notify, ImsData* event);
// Optional texts such as the referrer or the alert info are left unset when the record has them
// empty; the peer, display name and replaces fields are always set.
int NotifyIncomingCall(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyConfCallChanged(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyReferReceived(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyReferStatus(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyModifyCallCnfm(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyCdpnInfo(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyModifyVideo(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyVideoEvent(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyDedicatedBearerEvent(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyRrcConnectionEvent(imsCommonStruc::Notify& notify, ImsData* event);
// 10020: the client only needs to know that the publication status changed; the Notify stays empty.
int NotifyCallPublishStatus(imsCommonStruc::Notify& notify, ImsData* event);
// Volume, duration and end bit are passed on as the stack's numbers, with negative values
// appearing as large unsigned ones.
int NotifyDtmfEvent(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyRtpLossRateNoti(imsCommonStruc::Notify& notify, ImsData* event);
int NotifySessionStarted(imsCommonStruc::Notify& notify, ImsData* event);
int NotifySessionClosed(imsCommonStruc::Notify& notify, ImsData* event);
int NotifySessionEstablished(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyIncomingImChat(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyMessageReceived(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyImdnReceived(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyComposingStatusReceived(imsCommonStruc::Notify& notify, ImsData* event);
// The different prefix changes nothing for the caller: parameters and result type are those of the
// other builders.
int PrepareNotifyImMessageReportReceived(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyGroupChatSubscribeStatus(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyGroupListUpdate(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyGroupInfoUpdate(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyImConferenceInfoUpdate(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyFtProgress(imsCommonStruc::Notify& notify, ImsData* event);
int PrepareNotifyFtIncomingSession(imsCommonStruc::Notify& notify, ImsData* event);
int PrepareNotifySlmIncoming(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyPresenceSubscribe(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyPresencePublishStatus(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyPresenceSubscribeStatus(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyXdmGbaKey(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyXdmAuth(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyXdmStoreGbaAndGenKey(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyXdmContactDownload(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyOptionsReceived(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyIshIncomingSession(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyIshSessionEstablished(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyIshSessionTerminated(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyIshTransferProgress(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyVshIncomingSession(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyVshSessionEstablished(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyVshSessionTerminated(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyAlarmWakeUp(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyCancelAlarm(imsCommonStruc::Notify& notify, ImsData* event);
int NotifySmsRpAck(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyReceiveSms(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyDialogEvent(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyX509CertVerifyRequest(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyDnsResponse(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyDialogSubscribeStatus(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyEcholocateMsg(imsCommonStruc::Notify& notify, ImsData* event);
int NotifyDumpMessage(imsCommonStruc::Notify& notify, ImsData* event);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_NOTIFY_BUILDERS_H
