// The stack's notification records: what it passes to its client, with the notify id as id, when
// something happens that no request asked for. Members are in the stack's declaration order; a
// record owns everything it points to, and the stack frees it after the callback returns.
#ifndef PLATFORM_IMSSTACK_NOTIFICATIONS_H
#define PLATFORM_IMSSTACK_NOTIFICATIONS_H

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/imsstack/call_requests.h"
#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/value_types.h"

// Registration and SIP events.

struct RegistrationStatusFields {
  // These members live in a struct without an ImsData base, so that two notification classes can
  // inherit them and each still has exactly one id and one ImsData to convert to.
  int handle = 0;
  std::vector<std::string> services;
  int registrationType = 0;
  std::vector<std::string> impus;
  int responseCode = 0;
  std::string responseReason;
  int retryAfter = 0;
  int ecmpMode = 0;
};

// ImsData supplies the id and the virtual destructor, the second base the data. The two bases are
// unrelated, so cast an ImsData pointer to this class first and reach the fields from there;
// treating it directly as a RegistrationStatusFields pointer would read from the wrong address. Do
// not delete through the fields struct, whose destructor is not virtual.
class RegiStatusNotification : public ImsData, public RegistrationStatusFields {
 public:
  explicit RegiStatusNotification(int id) : ImsData(id) {}
};

// The registration outcome that follows a change of the access network information.
class PaniUpdateNotification : public ImsData, public RegistrationStatusFields {
 public:
  // Has the same members as RegiStatusNotification but is a distinct type, so a cast has to match
  // the notify id even though the fields read alike.
  explicit PaniUpdateNotification(int id) : ImsData(id) {}
};

class RegiAuthNotification : public ImsData {
 public:
  explicit RegiAuthNotification(int id) : ImsData(id) {}
  int receiver = 0;
  int handle = 0;
  // The record brings the nonce together with the receiver and handle, so a client that works on
  // it after the callback has to copy all three.
  std::string nonce;
};

class SipMessageNotification : public ImsData {
 public:
  explicit SipMessageNotification(int id) : ImsData(id) {}
  int handle = 0;
  int direction = 0;
  int origin = 0;
  std::string sipMessage;
};

struct RegContact {
  std::string contactId;
  std::string uri;
  std::string displayName;
  int state = 0;
  int event = 0;
};

class RegInfoChangedNotification : public ImsData {
 public:
  explicit RegInfoChangedNotification(int id) : ImsData(id) {}
  int handle = 0;
  // An ordinary vector of values that may be empty; copying it gives the client contacts that
  // outlive the notification.
  std::vector<RegContact> contacts;
};

class RouteTableNotification : public ImsData {
 public:
  explicit RouteTableNotification(int id) : ImsData(id) {}
  int handle = 0;
  int operation = 0;
  std::string address;
};

class SubscribeStatusNotification : public ImsData {
 public:
  explicit SubscribeStatusNotification(int id) : ImsData(id) {}
  int handle = 0;
  int responseCode = 0;
  std::string responseReason;
};

class XCapMessageNotification : public ImsData {
 public:
  explicit XCapMessageNotification(int id) : ImsData(id) {}
  int handle = 0;
  int direction = 0;
  std::string xcapMessage;
};

// The single int here is the id; everything else is text, including lifetime, which has to be
// parsed before any arithmetic. There is no handle to tie the event to a registration.
class SsGenKeyNotification : public ImsData {
 public:
  explicit SsGenKeyNotification(int id) : ImsData(id) {}
  std::string gbaType;
  std::string ck;
  std::string ik;
  std::string nonce;
  std::string lifetime;
  std::string btid;
};

// Calls and media.

class CallStatusNotification : public ImsData {
 public:
  explicit CallStatusNotification(int id) : ImsData(id) {}
  int handle = 0;
  int session = 0;
  int callType = 0;
  int state = 0;
  int statusCode = 0;
  std::string reasonPhrase;
  bool remoteVideoCapability = false;
  bool remoteMmtelCapability = false;
  std::string audioCodecName;
  // Width and height start at 0, so for a call without video they may hold no usable size; check
  // both before computing an aspect ratio or allocating a surface.
  int width = 0;
  int height = 0;
  std::string conferenceSupport;
  bool focus = false;
  // The ports run local RTP, local RTCP, remote RTP, remote RTCP. All four are ints defaulting to
  // 0, so mixing up local and remote is not caught by the compiler.
  int localVideoRtpPort = 0;
  int localVideoRtcpPort = 0;
  int remoteVideoRtpPort = 0;
  int remoteVideoRtcpPort = 0;
  std::string serviceUrn;
  int retryAfter = 0;
  bool localHoldTone = false;
  std::string historyInfo;
  bool cvoEnabled = false;
  std::unique_ptr<AdditionalContents> additionalContents;  // may be null
};

class IncomingCallNotification : public ImsData {
 public:
  explicit IncomingCallNotification(int id) : ImsData(id) {}
  int handle = 0;
  // The stack's number for the new call, an int, whereas sipCallId below is text; the two are
  // separate identifiers and cannot stand in for each other.
  int session = 0;
  int callType = 0;
  std::string peerUri;
  std::string displayName;
  std::string referredBy;
  std::string sipCallId;
  std::string terminatingId;
  std::string numberPlus;
  std::string rawSipMessage;
  std::string replaces;
  std::string alertInfo;
  std::string photoRing;
  std::string historyInfo;
};

struct ConfParticipant {
  int participantId = 0;
  std::string uri;
  int status = 0;
  // Each participant carries a session of its own besides the session in the notification that
  // contains it, so do not assume that the two are equal.
  int sessionId = 0;
  std::string aor;
};

class ConfCallChangedNotification : public ImsData {
 public:
  explicit ConfCallChangedNotification(int id) : ImsData(id) {}
  int session = 0;
  int event = 0;
  // Says who is affected, while event says what happened; a reader needs both, and should handle
  // an empty list.
  std::vector<ConfParticipant> participants;
};

class ReferReceivedNotification : public ImsData {
 public:
  explicit ReferReceivedNotification(int id) : ImsData(id) {}
  int handle = 0;
  int session = 0;
  std::string referrerUri;
  std::string targetUri;
};

class ReferStatusNotification : public ImsData {
 public:
  explicit ReferStatusNotification(int id) : ImsData(id) {}
  int session = 0;
  int statusCode = 0;
};

class ModifyCallNotification : public ImsData {
 public:
  explicit ModifyCallNotification(int id) : ImsData(id) {}
  int session = 0;
  // Lies between session and oldType; it is named here so that the following members keep their
  // place in the declaration order.
  int reserved = 0;
  int oldType = 0;
  int newType = 0;
};

// Holds the number alone, with no handle or session, so the record by itself does not say which
// call it belongs to.
class CdpnInfoNotification : public ImsData {
 public:
  explicit CdpnInfoNotification(int id) : ImsData(id) {}
  std::string calledPartyNumber;
};

class ModifyVideoNotification : public ImsData {
 public:
  explicit ModifyVideoNotification(int id) : ImsData(id) {}
  int session = 0;
  int direction = 0;
  // False by default, so a record that leaves it out is read as concerning a call that is not
  // held.
  bool heldCall = false;
};

class VideoEventNotification : public ImsData {
 public:
  explicit VideoEventNotification(int id) : ImsData(id) {}
  int session = 0;
  int event = 0;
};

// Identifies its call by handle and session together, whereas VideoEventNotification carries a
// session only.
class BearerEventNotification : public ImsData {
 public:
  explicit BearerEventNotification(int id) : ImsData(id) {}
  int handle = 0;
  int session = 0;
  int qci = 0;
  int bearerState = 0;
};

class RrcEventNotification : public ImsData {
 public:
  explicit RrcEventNotification(int id) : ImsData(id) {}
  int event = 0;
};

class DtmfEventNotification : public ImsData {
 public:
  explicit DtmfEventNotification(int id) : ImsData(id) {}
  int event = 0;
  int volume = 0;
  int duration = 0;
  int endBit = 0;
};

class RtpLossRateNotification : public ImsData {
 public:
  explicit RtpLossRateNotification(int id) : ImsData(id) {}
  int interval = 0;
  // A float, as is jitter, while EcholocateNotification reports its values under the same names as
  // strings; code shared by the two needs a conversion.
  float lossRate = 0;
  float jitter = 0;
};

// Messaging, group chat and file transfer.

class SessionStartedNotification : public ImsData {
 public:
  explicit SessionStartedNotification(int id) : ImsData(id) {}
  int sessionHandle = 0;
  // The error, retry and warning parts are always present as values, so a successful start carries
  // them too; error has to be examined before the session is taken as started.
  ImError error;
  RetryHdr retry;
  WarningHdr warning;
  std::string sessionUri;
};

class SessionClosedNotification : public ImsData {
 public:
  explicit SessionClosedNotification(int id) : ImsData(id) {}
  int sessionHandle = 0;
  ImError error;
  // Starts with -1 as its first value, so a closing without a reason can be told from one whose
  // reason is 0.
  ReasonHdr reason{-1, {}};
};

class SessionEstablishedNotification : public ImsData {
 public:
  explicit SessionEstablishedNotification(int id) : ImsData(id) {}
  int sessionHandle = 0;
  ImError error;
  std::vector<std::string> acceptedContentTypes;
};

class IncomingChatNotification : public ImsData {
 public:
  explicit IncomingChatNotification(int id) : ImsData(id) {}
  int sessionHandle = 0;
  // Session and message are separate pointers that start null, so check each one on its own before
  // use. To keep either past the callback, move it out or copy what it points to; the record
  // destroys whatever is left in it.
  std::unique_ptr<ImSessionParam> session;
  std::unique_ptr<ImMessage> message;
  std::string remoteMsrpAddress;
  bool deferred = false;
  bool storedNotification = false;
};

class MessageReceivedNotification : public ImsData {
 public:
  explicit MessageReceivedNotification(int id) : ImsData(id) {}
  int sessionHandle = 0;
  // Null until the stack fills it, and owned by the record.
  std::unique_ptr<ImMessage> message;
};

class ImdnReceivedNotification : public ImsData {
 public:
  explicit ImdnReceivedNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string uri;
  // By value, so it needs no null check, unlike the messages in the neighbouring notifications.
  ImdnData imdn;
  std::string preferredLineUri;
};

class ComposingNotification : public ImsData {
 public:
  explicit ComposingNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string uri;
  std::string contentType;
  int refreshInterval = 0;
  // Starts false, which makes an unfilled record mean that nobody is composing; refreshInterval is
  // of interest mainly together with true.
  bool active = false;
  std::string userAlias;
};

class MessageReportNotification : public ImsData {
 public:
  explicit MessageReportNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string imdnMessageId;
  ImError error;
  // Separates two kinds of report that share this class; false is also the default, so a forgotten
  // assignment looks like a non-chat report.
  bool chat = false;
};

class GroupChatSubscribeNotification : public ImsData {
 public:
  explicit GroupChatSubscribeNotification(int id) : ImsData(id) {}
  int handle = 0;
  // Look at this before the error fields: sipErrorCode defaults to 0 and sipErrorPhrase to empty,
  // so those alone do not prove success.
  bool success = false;
  int sipErrorCode = 0;
  std::string sipErrorPhrase;
  std::string subscriptionId;
};

struct GroupChatRecord {
  std::string id;
  std::string method;
  std::string uri;
  std::string conversationId;
  std::string subject;
};

class GroupListNotification : public ImsData {
 public:
  explicit GroupListNotification(int id) : ImsData(id) {}
  int version = 0;
  // Tells the client how to take groupChats, so read it before applying the list; an empty list
  // may mean something different in each mode.
  bool increaseMode = false;
  std::vector<GroupChatRecord> groupChats;
};

// When a conference user joined, and how.
struct JoiningInfo {
  // The id comes first here but second in DisconnectionInfo. As every member is a string,
  // brace-initializing one struct in the other's order would swap id and time without any error.
  std::string id;
  std::string when;
  std::string reason;
  std::string by;
};

// When a conference user left, and how.
struct DisconnectionInfo {
  // The time comes first here, before the id; assign by name instead of by position to avoid
  // confusion with JoiningInfo.
  std::string when;
  std::string id;
  std::string reason;
  std::string by;
};

struct ConferenceUser {
  std::string id;
  std::string entity;
  std::string state;
  bool ownUser = false;
  std::string roles;
  std::string media;
  std::string endpointEntity;
  std::string endpointStatus;
  std::string disconnectionMethod;
  // Both this and disconnection are held by value and so exist for every user. For someone who is
  // still present the disconnection strings can simply be empty, so test the strings and not their
  // existence.
  JoiningInfo joining;
  DisconnectionInfo disconnection;
  std::string userAlias;
};

class GroupInfoNotification : public ImsData {
 public:
  explicit GroupInfoNotification(int id) : ImsData(id) {}
  // This record is tied to a group by uri and subscriptionId as well as by session, whereas
  // ConferenceInfoNotification has the session alone.
  std::string uri;
  std::string subscriptionId;
  int sessionId = 0;
  std::string state;
  std::string subject;
  int maxUserCount = 0;
  std::vector<ConferenceUser> users;
};

class ConferenceInfoNotification : public ImsData {
 public:
  explicit ConferenceInfoNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string state;
  int maxUserCount = 0;
  std::vector<ConferenceUser> users;
  // Comes last here, while in GroupInfoNotification it stands before maxUserCount; the two classes
  // share field names but not an order, so one cannot be read as the other.
  std::string subject;
};

class FtProgressNotification : public ImsData {
 public:
  explicit FtProgressNotification(int id) : ImsData(id) {}
  int sessionHandle = 0;
  int state = 0;
  ImError error;
  // Starts at 0, so test it before dividing to get a share: with total 1000 and transferred 250
  // the result is 25 percent, but a fresh record would divide by zero.
  int total = 0;
  int transferred = 0;
  WarningHdr warning;
  // Starts at -1 as in SessionClosedNotification, so that progress reports without a reason do not
  // look like reason 0.
  ReasonHdr reason{-1, {}};
};

class FtIncomingNotification : public ImsData {
 public:
  explicit FtIncomingNotification(int id) : ImsData(id) {}
  FtSessionParam session;
  // A pointer, while session is a value: the session data can be read at once, the payload only
  // after a null check.
  std::unique_ptr<FtPayload> payload;
};

class SlmIncomingNotification : public ImsData {
 public:
  explicit SlmIncomingNotification(int id) : ImsData(id) {}
  FtSessionParam session;
  // Uses the same session type as FtIncomingNotification but brings a message in place of a file
  // payload; null until it is set.
  std::unique_ptr<ImMessage> message;
};

// Presence, XDM, capabilities and content sharing.

struct PresenceService {
  std::string serviceId;
  std::string version;
  std::string status;
  std::vector<std::string> mediaCapabilities;
};

struct ContactPresence {
  std::string uri;
  std::string subscriptionState;
  std::string failureReason;
  // Vector elements are owning pointers and may be null individually, so check each one while
  // iterating. They also make ContactPresence impossible to copy.
  std::vector<std::unique_ptr<PresenceService>> services;
  std::string rawPidf;
};

class PresenceNotification : public ImsData {
 public:
  explicit PresenceNotification(int id) : ImsData(id) {}
  int handle = 0;
  std::string subscriptionId;
  // Ownership runs from the notification to each contact and from there to each service, so
  // destroying the record frees the whole tree. A client that needs a contact later must move its
  // pointer out or copy the fields it uses.
  std::vector<std::unique_ptr<ContactPresence>> contacts;
};

class PublishStatusNotification : public ImsData {
 public:
  explicit PublishStatusNotification(int id) : ImsData(id) {}
  int handle = 0;
  bool success = false;
  int sipErrorCode = 0;
  std::string sipErrorPhrase;
  std::string etag;
  // Kept apart from minExpiry so that both values can be reported in one record; each is 0 when it
  // was not filled.
  int remoteExpiry = 0;
  int minExpiry = 0;
  bool refresh = false;
  int retryAfter = 0;
};

class PresenceSubscribeStatusNotification : public ImsData {
 public:
  explicit PresenceSubscribeStatusNotification(int id) : ImsData(id) {}
  int handle = 0;
  bool success = false;
  int sipErrorCode = 0;
  std::string sipErrorPhrase;
  std::string subscriptionId;
  // Unlike PublishStatusNotification, this record has no remote expiry, refresh flag or retry
  // delay, so shared handling must not expect them.
  int minExpiry = 0;
};

class XdmGbaKeyNotification : public ImsData {
 public:
  explicit XdmGbaKeyNotification(int id) : ImsData(id) {}
  int requestId = 0;
  std::string imsi;
  std::string nafFqdn;
  std::string hexProtocolId;
};

// Has the receiver, handle and nonce of RegiAuthNotification plus a request and a session number,
// which are needed to match an answer to its request.
class XdmAuthNotification : public ImsData {
 public:
  explicit XdmAuthNotification(int id) : ImsData(id) {}
  int receiver = 0;
  int handle = 0;
  std::string nonce;
  int requestId = 0;
  int sessionId = 0;
};

class XdmStoreGbaNotification : public ImsData {
 public:
  explicit XdmStoreGbaNotification(int id) : ImsData(id) {}
  int requestId = 0;
  std::string impu;
  std::string nonce;
  std::string btid;
  // Text, not a number, as in SsGenKeyNotification.
  std::string lifetime;
  std::string gbaType;
  std::string nafFqdn;
  std::string hexProtocolId;
};

class ContactDownloadNotification : public ImsData {
 public:
  explicit ContactDownloadNotification(int id) : ImsData(id) {}
  int requestId = 0;
  // A pointer to the vector, so there are three cases: null for no list at all, an empty vector
  // for a list without contacts, and a filled one. Check the pointer before asking for the size.
  std::unique_ptr<std::vector<Contact>> contacts;
};

class OptionsNotification : public ImsData {
 public:
  explicit OptionsNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string remoteUri;
  // Independent of success: the record can describe a response that failed as well as an incoming
  // query that is no response, so test this flag first.
  bool response = false;
  bool success = false;
  int reason = 0;
  std::vector<unsigned> tags;
};

class IshIncomingNotification : public ImsData {
 public:
  explicit IshIncomingNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string remoteUri;
  std::string fileName;
  int size = 0;
  std::string contentType;
};

class IshEstablishedNotification : public ImsData {
 public:
  explicit IshEstablishedNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  int error = 0;
};

class IshTerminatedNotification : public ImsData {
 public:
  explicit IshTerminatedNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  int reason = 0;
};

class IshProgressNotification : public ImsData {
 public:
  explicit IshProgressNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  // Defaults to 0 and has to be tested before computing a percentage, as with file transfer
  // progress.
  int total = 0;
  int transferred = 0;
};

class VshIncomingNotification : public ImsData {
 public:
  explicit VshIncomingNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string remoteUri;
};

class VshEstablishedNotification : public ImsData {
 public:
  explicit VshEstablishedNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  int resolution = 0;
};

class VshTerminatedNotification : public ImsData {
 public:
  explicit VshTerminatedNotification(int id) : ImsData(id) {}
  int sessionId = 0;
  int reason = 0;
};

// SMS, alarms, dialogs and device services.

class AlarmWakeUpNotification : public ImsData {
 public:
  explicit AlarmWakeUpNotification(int id) : ImsData(id) {}
  int alarmId = 0;
  // A plain int without a unit in its type, so take the unit from the code that sets the alarm and
  // do not assume one.
  int delay = 0;
};

class CancelAlarmNotification : public ImsData {
 public:
  explicit CancelAlarmNotification(int id) : ImsData(id) {}
  // Names the alarm by the same kind of number as AlarmWakeUpNotification, and needs no delay.
  int alarmId = 0;
};

class SmsRpAckNotification : public ImsData {
 public:
  explicit SmsRpAckNotification(int id) : ImsData(id) {}
  std::string callId;
  std::string ackCode;
  // An int stored beside ackCode and not derived from it; nothing here keeps it equal to the
  // string's own size.
  int ackLength = 0;
  std::string contentType;
  std::string contentSubType;
};

class ReceiveSmsNotification : public ImsData {
 public:
  explicit ReceiveSmsNotification(int id) : ImsData(id) {}
  std::string callId;
  std::string content;
  std::string contentType;
  std::string contentSubType;
  // Given separately from content, which knows its own size; compare the two before using this as
  // a bound for reading the string.
  int length = 0;
  std::string scUri;
  int handle = 0;
};

class DialogEventNotification : public ImsData {
 public:
  explicit DialogEventNotification(int id) : ImsData(id) {}
  int handle = 0;
  // Null until filled, so check it first; the type and body it points to are const, so copy them
  // if they have to be changed.
  std::unique_ptr<AdditionalContents> additionalContents;
};

// Bytes the stack received as they are, such as one certificate.
struct ByteBuffer {
  // The array form of unique_ptr releases the block with delete[], and it does not know how long
  // the block is.
  std::unique_ptr<unsigned char[]> bytes;
  // The only bound on bytes. The data is binary and may contain zeros, so strlen cannot replace
  // it: the bytes 48, 0, 5 have length 3, not 1.
  size_t length = 0;
};

class CertVerifyNotification : public ImsData {
 public:
  explicit CertVerifyNotification(int id) : ImsData(id) {}
  // One buffer per certificate, kept in the order received. The list can be empty and a pointer in
  // it can be null, so check both before verifying anything.
  std::vector<std::unique_ptr<ByteBuffer>> certificates;
};

class DnsResponseNotification : public ImsData {
 public:
  explicit DnsResponseNotification(int id) : ImsData(id) {}
  std::string hostname;
  // A list keeps the order in which addresses were added and allows duplicates; it may be empty,
  // so do not take the front without checking.
  std::list<std::string> addresses;
  // One port for all addresses in the list.
  int port = 0;
  int handle = 0;
};

class DialogSubscribeNotification : public ImsData {
 public:
  explicit DialogSubscribeNotification(int id) : ImsData(id) {}
  int handle = 0;
  int statusCode = 0;
  std::string reasonPhrase;
};

// A report on a SIP signalling message (kind 0) or on RTP quality (any other kind); only the
// strings of its own kind mean anything.
class EcholocateNotification : public ImsData {
 public:
  explicit EcholocateNotification(int id) : ImsData(id) {}
  int handle = 0;
  // Decides which strings may be read, so test it first. It defaults to 0, which makes an unfilled
  // record count as a SIP report with empty strings.
  int kind = 0;
  std::string origin;
  std::string callId;
  std::string cseq;
  std::string firstLine;
  std::string from;
  std::string to;
  std::string reason;
  std::string contents;
  std::string rtpId;
  std::string direction;
  // Quality figures are kept as text here, so an empty string is possible and has to be handled
  // before converting to a number.
  std::string lossRate;
  std::string delay;
  std::string jitter;
  std::string measuredPeriod;
  std::string networkState;
};

class DumpMessageNotification : public ImsData {
 public:
  explicit DumpMessageNotification(int id) : ImsData(id) {}
  std::string tag;
  std::string value;
  // False by default, so the sender must set it explicitly for a value that needs careful
  // handling, and a client should look at it before writing value to a log.
  bool secure = false;
};

#endif  // PLATFORM_IMSSTACK_NOTIFICATIONS_H
