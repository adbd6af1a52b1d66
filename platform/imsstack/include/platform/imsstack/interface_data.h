// Request classes that the stack's interface declares in full, so its client builds them member by
// member and hands them over; the stack destroys them through the virtual destructor.
#ifndef PLATFORM_IMSSTACK_INTERFACE_DATA_H
#define PLATFORM_IMSSTACK_INTERFACE_DATA_H

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/presence_xdm_requests.h"
#include "platform/imsstack/value_types.h"

// Requests with public, writable members, for a client that creates an object with a request code,
// assigns the fields it needs and passes the object on as an ImsData. Scalars have default values
// and strings and containers start empty, so a skipped field has a defined value, but nothing
// records that it was skipped. Sub-objects are held by value where they are part of the request
// and by unique_ptr where they can be absent. Constructors check nothing; valid handles, sessions
// and ranges are up to the code that fills the fields. This template covers requests that consist
// of a single value.
template <typename T>
class PrimitiveData : public ImsData {
 public:
  explicit PrimitiveData(int id) : ImsData(id) {}
  // The braces value-initialize T, so PrimitiveData<int> starts at 0, PrimitiveData<bool> at false
  // and a string type empty, instead of holding indeterminate scalars.
  T value{};
};

// The generic pair and tuple values, which add nothing to the value they hold.
template <typename First, typename Second>
class PairData : public PrimitiveData<std::pair<First, Second>> {
 public:
  // A PairData<int, bool> is also a PrimitiveData<std::pair<int, bool>>, so a receiver can read
  // value through either type.
  explicit PairData(int id) : PrimitiveData<std::pair<First, Second>>(id) {}
};

// Elements are reached by position with std::get, so the order of the template arguments is part
// of the agreement between sender and receiver. TupleData<int, bool> and TupleData<bool, int> are
// unrelated types.
template <typename... T>
class TupleData : public PrimitiveData<std::tuple<T...>> {
 public:
  explicit TupleData(int id) : PrimitiveData<std::tuple<T...>>(id) {}
};

class CallEndData : public ImsData {
 public:
  // Nested and polymorphic on its own: it does not derive from ImsData and so has no id.
  class Reason {
   public:
    // Virtual so that the unique_ptr<Reason> below destroys an object of a derived class
    // correctly.
    virtual ~Reason() = default;
    std::string protocol;
    int cause = 0;
    std::string text;
    std::vector<std::string> extensions;
    bool localRelease = false;
  };
  explicit CallEndData(int id) : ImsData(id) {}
  int session = 0;
  std::unique_ptr<Reason> reason;  // may be null
};

class CallRejectData : public ImsData {
 public:
  explicit CallRejectData(int id) : ImsData(id) {}
  int session = 0;
  int statusCode = 0;
  std::string reasonPhrase;
};

class CallUpdateData : public ImsData {
 public:
  explicit CallUpdateData(int id) : ImsData(id) {}
  int session = 0;
  int action = 0;
  int codecType = 0;
  int cause = 0;
  std::string reasonText;
};

class CallTransferData : public ImsData {
 public:
  explicit CallTransferData(int id) : ImsData(id) {}
  int handle = 0;
  int session = 0;
  std::string replaces;  // left empty by the client
  std::string targetUri;
};

class CancelCallTransferData : public ImsData {
 public:
  explicit CancelCallTransferData(int id) : ImsData(id) {}
  int handle = 0;
  int session = 0;
};

class CallPullingData : public ImsData {
 public:
  explicit CallPullingData(int id) : ImsData(id) {}
  int handle = 0;
  std::string pullingUri;
  std::string targetUri;
  std::string origUri;
  int callType = 0;
  int codec = 0;
  // Sits between codec and the directions and has to stay there, as members follow the stack's
  // layout.
  int reserved = 0;
  int audioDirection = 0;
  int videoDirection = 0;
  bool videoPortZero = false;
  std::string callId;
  std::string localTag;
  std::string remoteTag;
  std::string mdmnExtNumber;
};

class CallPublishData : public ImsData {
 public:
  explicit CallPublishData(int id) : ImsData(id) {}
  int handle = 0;
  std::string origUri;
  std::string displayName;
  std::string xmlBody;
  int expiry = 0;
};

class AcceptTransferData : public ImsData {
 public:
  explicit AcceptTransferData(int id) : ImsData(id) {}
  int session = 0;
  // Defaults to false, so a request that was not filled declines the transfer; statusCode and
  // reasonPhrase are stored whatever this flag says.
  bool accept = false;
  int statusCode = 0;
  std::string reasonPhrase;
};

class ReplyModifyCallType : public ImsData {
 public:
  explicit ReplyModifyCallType(int id) : ImsData(id) {}
  int session = 0;
  // Three call types side by side: the one asked for, the one in use and the one offered in reply.
  // All are ints, so assign them by name with care.
  int requestedType = 0;
  int currentType = 0;
  int replyType = 0;
};

class RejectModifyCallType : public ImsData {
 public:
  explicit RejectModifyCallType(int id) : ImsData(id) {}
  int session = 0;
  int reason = 0;
};

class CallSendDtmf : public ImsData {
 public:
  explicit CallSendDtmf(int id) : ImsData(id) {}
  int handle = 0;
  int session = 0;
  int code = 0;
};

class AudioInterfaceData : public ImsData {
 public:
  explicit AudioInterfaceData(int id) : ImsData(id) {}
  int handle = 0;
  std::string mode;
};

class VceConfigData : public ImsData {
 public:
  explicit VceConfigData(int id) : ImsData(id) {}
  int handle = 0;
  bool enabled = false;
};

class CloseImSessionData : public ImsData {
 public:
  explicit CloseImSessionData(int id) : ImsData(id) {}
  int sessionId = 0;
  int reasonCode = 0;
  std::string reasonText;
};

class RequestSendImMessage : public ImsData {
 public:
  explicit RequestSendImMessage(int id) : ImsData(id) {}
  int sessionHandle = 0;
  // Ownership goes with the request, and the unique_ptr means that the request cannot be copied,
  // only moved or passed by pointer.
  std::unique_ptr<ImMessage> message;  // may be null
};

class RequestSendImComposingStatus : public ImsData {
 public:
  explicit RequestSendImComposingStatus(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string contentType;
  int interval = 0;
  bool active = false;
};

class RequestSendImNotiStatus : public ImsData {
 public:
  explicit RequestSendImNotiStatus(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string messageId;
  std::string dateTime;
  int status = 0;
  // Starts empty, and the elements are held by value, so the request keeps its own copies of the
  // routes.
  std::vector<ImdnRecRoute> recordRoutes;
  int registrationHandle = 0;
  std::string uri;
  std::string conversationId;
  std::string contributionId;
  int service = 0;
  std::string preferredLineUri;
  std::string originalRecipientUri;
};

class RequestAcceptFtSession : public ImsData {
 public:
  explicit RequestAcceptFtSession(int id) : ImsData(id) {}
  int sessionHandle = 0;
  // An int ends at 2147483647, so a position in a larger file does not fit and has to be dealt
  // with before it is assigned here.
  int start = 0;  // the stack's layout holds 32-bit positions
  int end = 0;
  std::string filePath;
  std::string userAlias;
};

class RequestRejectImSession : public ImsData {
 public:
  explicit RequestRejectImSession(int id) : ImsData(id) {}
  int sessionHandle = 0;
  int sipCode = 0;
  WarningHdr warning;
};

class RequestUpdateParticipants : public ImsData {
 public:
  explicit RequestUpdateParticipants(int id) : ImsData(id) {}
  int sessionHandle = 0;
  int requestType = 0;
  std::vector<std::string> receivers;
  std::string subject;
  std::string userAlias;
};

class CancelFtSessionData : public ImsData {
 public:
  explicit CancelFtSessionData(int id) : ImsData(id) {}
  int sessionHandle = 0;
  int sipCode = 0;
  WarningHdr warning;
};

class RequestSendImSlmMessage : public ImsData {
 public:
  explicit RequestSendImSlmMessage(int id) : ImsData(id) {}
  int registrationHandle = 0;
  FtSessionParam session;
  // By value, unlike the pointer in RequestSendImMessage, so a message always exists and a client
  // that assigns nothing sends a default-constructed one.
  ImMessage message;
  ReportData report;
  std::vector<ImParticipant> participants;
};

class RequestSlmSendFile : public ImsData {
 public:
  explicit RequestSlmSendFile(int id) : ImsData(id) {}
  int registrationHandle = 0;
  FtSessionParam session;
  // Takes the place that the message and report have in RequestSendImSlmMessage; session and
  // participants have the same types in both.
  FtPayload payload;
  std::vector<ImParticipant> participants;
};

class GroupListSubscribeData : public ImsData {
 public:
  explicit GroupListSubscribeData(int id) : ImsData(id) {}
  int handle = 0;
  std::string subscriptionId;
  int version = 0;
  bool increase = false;
};

class GroupInfoSubscribeData : public ImsData {
 public:
  explicit GroupInfoSubscribeData(int id) : ImsData(id) {}
  int handle = 0;
  std::string subscriptionId;
  std::string uri;
};

class PresencePublishData : public ImsData {
 public:
  explicit PresencePublishData(int id) : ImsData(id) {}
  int handle = 0;
  // Null unless the client assigns it, so test it before use; the request frees it on destruction.
  std::unique_ptr<Presentity> presentity;  // may be null
  int expiry = 0;
  std::string eTag;
};

class PresenceSubscribeData : public ImsData {
 public:
  explicit PresenceSubscribeData(int id) : ImsData(id) {}
  int handle = 0;
  // Several addresses can go into one request. Nothing ties the size of this list to the
  // listSubscription flag, so the client has to set the two consistently.
  std::vector<std::string> uris;
  bool anonymous = false;
  bool listSubscription = false;
  std::string subscriptionId;
  bool gzip = false;
  int expiry = 0;
};

// The stack constructs its members; its client builds the fetch request on top of it.
class XdmData : public ImsData {
 public:
  // Copies impu, so the caller's string may change or go away afterwards. Both members are const:
  // they have to be right at construction, and the object cannot be assigned to later.
  XdmData(int id, int requestId, const std::string& impu) : ImsData(id), requestId(requestId), impu(impu) {}
  const int requestId;
  const std::string impu;
};

class XdmFetchDocumentData : public XdmData {
 public:
  // Only forwards its arguments to XdmData, since the const members there can be set nowhere else;
  // the fields below are assigned afterwards as in the other requests.
  XdmFetchDocumentData(int id, int requestId, const std::string& impu) : XdmData(id, requestId, impu) {}
  int documentType = 0;
  std::string name;
  std::string accessToken;
  std::string node;
  int position = 0;
  std::string attribute;
  std::string attributeValue;
};

class StartIshSession : public ImsData {
 public:
  explicit StartIshSession(int id) : ImsData(id) {}
  int registrationHandle = 0;
  std::string remoteUri;
  std::string filePath;
  // A 32-bit count like the positions in RequestAcceptFtSession, with the same upper limit.
  int size = 0;
  std::string contentType;
};

class StartVshSession : public ImsData {
 public:
  explicit StartVshSession(int id) : ImsData(id) {}
  int registrationHandle = 0;
  std::string remoteUri;
};

#endif  // PLATFORM_IMSSTACK_INTERFACE_DATA_H
