// The stack's request classes for supplementary services, SMS, registration, presence, XDM and SIP
// dialogs, of which its client only calls the constructors (and a few setters); the argument order
// is the stack's. The stand-in keeps every argument so that a test can see what arrived.
#ifndef PLATFORM_IMSSTACK_STACK_REQUESTS_H
#define PLATFORM_IMSSTACK_STACK_REQUESTS_H

#include <array>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/value_types.h"

// Carries the arguments of one request each as public fields on top of ImsData, which receives the
// id. The classes have no behaviour beyond construction: strings and lists taken by value are
// moved in, those taken by reference are copied, and nearly all fields are const, so a request
// stays as it was built. The exceptions are the server list of DnsQueryData, filled after
// construction, and the reply fields of SendMessageData, set in a constructor body. Arguments are
// stored unchecked, so their order and consistency are up to the client, which then hands the
// object to OrqIms::OnRequest.
class SendSipData : public ImsData {
 public:
  SendSipData(int id, int handle, const std::string& sipMessage)
      : ImsData(id), handle(handle), sipMessage(sipMessage) {}
  const int handle;
  const std::string sipMessage;
};

class RegiSetupData : public ImsData {
 public:
  // One port is given for the whole list of pcscfs. The services, impus and thirdPartyFeatures
  // share a type, so exchanging them compiles; the pcscfs are a list, not a vector, and cannot be
  // mixed up with them.
  RegiSetupData(int id, int handle, std::list<std::string> pcscfs, int pcscfPort,
                std::vector<std::string> services, int expiry, std::vector<std::string> impus,
                std::vector<unsigned> featureTags, bool explicitDeregistration,
                std::vector<std::string> thirdPartyFeatures, std::string accessToken)
      : ImsData(id), handle(handle), pcscfs(std::move(pcscfs)), pcscfPort(pcscfPort),
        services(std::move(services)), expiry(expiry), impus(std::move(impus)),
        featureTags(std::move(featureTags)), explicitDeregistration(explicitDeregistration),
        thirdPartyFeatures(std::move(thirdPartyFeatures)), accessToken(std::move(accessToken)) {}
  const int handle;
  const std::list<std::string> pcscfs;
  const int pcscfPort;
  const std::vector<std::string> services;
  const int expiry;
  const std::vector<std::string> impus;
  const std::vector<unsigned> featureTags;
  const bool explicitDeregistration;
  const std::vector<std::string> thirdPartyFeatures;
  const std::string accessToken;
};

class RegiAuth : public ImsData {
 public:
  // Who receives the answer to an authentication challenge; the client passes the value it got.
  enum AKA_RESP_RECV_MANAGER : int {};
  // The receiver precedes the handle. A plain int does not convert to the enumeration, so
  // exchanging the two fails to compile, but exchanging text and response does not.
  RegiAuth(int id, AKA_RESP_RECV_MANAGER receiver, int handle, const std::string& text,
           const std::string& response)
      : ImsData(id), receiver(receiver), handle(handle), text(text), response(response) {}
  const AKA_RESP_RECV_MANAGER receiver;
  const int handle;
  const std::string text;
  const std::string response;
};

class DnsQueryData : public ImsData {
 public:
  // The handle comes by reference but is copied into the object, so the caller's variable may
  // change or go away afterwards. Five strings follow in a row, and only their position tells them
  // apart.
  DnsQueryData(int id, const int& handle, const std::string& iface, const std::string& hostname,
               const std::string& type, const std::string& transport, const std::string& family)
      : ImsData(id), handle(handle), iface(iface), hostname(hostname), type(type), transport(transport),
        family(family) {}
  const int handle;
  const std::string iface, hostname, type, transport, family;
  // Starts empty and is not const for that reason. It has to be filled before the request is
  // handed over, since the stack may process and free the object during that call.
  std::list<std::string> dnsServers;  // filled by the client after construction
};

class UpdatePreferredImpu : public ImsData {
 public:
  UpdatePreferredImpu(int id, int handle, const std::string& impu) : ImsData(id), handle(handle), impu(impu) {}
  const int handle;
  const std::string impu;
};

class NetworkSuspended : public ImsData {
 public:
  // The flag lets one request class report both states of the network.
  NetworkSuspended(int id, int handle, bool suspended) : ImsData(id), handle(handle), suspended(suspended) {}
  const int handle;
  const bool suspended;
};

class DeleteTcpClientSocket : public ImsData {
 public:
  DeleteTcpClientSocket(int id, int handle) : ImsData(id), handle(handle) {}
  const int handle;
};

class PaniData : public ImsData {
 public:
  // The pani comes first and lastPani second; both are kept as given, without being compared.
  PaniData(int id, int handle, const std::string& pani, const std::string& lastPani)
      : ImsData(id), handle(handle), pani(pani), lastPani(lastPani) {}
  const int handle;
  const std::string pani, lastPani;
};

class GeolocationData : public ImsData {
 public:
  // All seventeen texts have the same type and end up in one array, so position is the only thing
  // that identifies them. Adding or moving a parameter means changing the initialiser in step with
  // it.
  GeolocationData(int id, int handle, std::string latitude, std::string longitude, std::string altitude,
                  std::string accuracy, std::string providerType, std::string retentionExpires,
                  std::string srsName, std::string radiusUom, std::string os, std::string deviceId,
                  std::string country, std::string a1, std::string a3, std::string a6, std::string hno,
                  std::string pc, std::string locationTime)
      : ImsData(id), handle(handle),
        texts{std::move(latitude), std::move(longitude), std::move(altitude), std::move(accuracy),
              std::move(providerType), std::move(retentionExpires), std::move(srsName),
              std::move(radiusUom), std::move(os), std::move(deviceId), std::move(country),
              std::move(a1), std::move(a3), std::move(a6), std::move(hno), std::move(pc),
              std::move(locationTime)} {}
  const int handle;
  // Indexes count from zero: latitude is texts[0], longitude texts[1], country texts[10] and
  // locationTime texts[16]. With too few initialisers the array would still compile and leave its
  // last entries empty, so the size must follow the parameter list.
  const std::array<std::string, 17> texts;  // in the constructor's order
};

// Chat and file-transfer sessions. The session record is read (copied) during construction; the
// message and the payload become the object's.
class ImStartSessionData : public ImsData {
 public:
  // The session pointer is dereferenced at once and must not be null. Inside the parentheses the
  // name means the parameter, outside them the member. The message has to be moved in, which
  // leaves the caller's pointer empty.
  ImStartSessionData(int id, int registrationHandle, ImSessionParam* session, std::unique_ptr<ImMessage> message)
      : ImsData(id), registrationHandle(registrationHandle), session(*session), message(std::move(message)) {}
  const int registrationHandle;
  const ImSessionParam session;
  // May be null if the caller passed an empty pointer, as nothing here tests it.
  const std::unique_ptr<ImMessage> message;
};

class FtStartSessionData : public ImsData {
 public:
  // Same handling as the chat request: the session must not be null and is copied, the payload
  // changes owner, and the report is copied as well.
  FtStartSessionData(int id, int registrationHandle, FtSessionParam* session, std::unique_ptr<FtPayload> payload,
                     const ReportData& report)
      : ImsData(id), registrationHandle(registrationHandle), session(*session), payload(std::move(payload)),
        report(report) {}
  const int registrationHandle;
  const FtSessionParam session;
  const std::unique_ptr<FtPayload> payload;
  const ReportData report;
};

class RequestAcceptImSession : public ImsData {
 public:
  RequestAcceptImSession(int id, int sessionId, const std::string& userAlias)
      : ImsData(id), sessionId(sessionId), userAlias(userAlias) {}
  const int sessionId;
  const std::string userAlias;
};

// The stack's media and forwarding-target enumerations; its client passes the values it received.
enum SS_Media : int {};
// Without enumerators but with int as its fixed base, it can hold every int value, though an int
// needs an explicit cast. Being a type of its own, it cannot be passed where SS_Media is expected.
enum SS_FORWARD_TO : int {};

// Call forwarding and barring queries share this layout.
class SSGetDivInfo : public ImsData {
 public:
  // The id and ssType are both ints and stand side by side, so an exchange goes unnoticed by the
  // compiler.
  SSGetDivInfo(int id, int ssType, SS_Media media, std::string impu)
      : ImsData(id), ssType(ssType), media(media), impu(std::move(impu)) {}
  const int ssType;
  const SS_Media media;
  const std::string impu;
};

// Repeats the fields instead of inheriting them, so a field added to one query class does not
// appear in the other.
class SSGetBarrInfo : public ImsData {
 public:
  SSGetBarrInfo(int id, int ssType, SS_Media media, std::string impu)
      : ImsData(id), ssType(ssType), media(media), impu(std::move(impu)) {}
  const int ssType;
  const SS_Media media;
  const std::string impu;
};

class SSInfo : public ImsData {
 public:
  SSInfo(int id, std::string impu) : ImsData(id), impu(std::move(impu)) {}
  const std::string impu;
};

class SSSetDivInfo : public ImsData {
 public:
  // A bool and an int convert into each other silently: passing 20 and true in the wrong order
  // gives activation true and noReplyTimer 1. The flags activation and deleteRule are independent
  // here, and no combination is refused.
  SSSetDivInfo(int id, bool activation, int noReplyTimer, std::string ruleId, int forwardingType,
               std::list<SS_FORWARD_TO> forwardTo, const std::string& target, SS_Media media,
               std::string impu, bool deleteRule)
      : ImsData(id), activation(activation), noReplyTimer(noReplyTimer), ruleId(std::move(ruleId)),
        forwardingType(forwardingType), forwardTo(std::move(forwardTo)), target(target), media(media),
        impu(std::move(impu)), deleteRule(deleteRule) {}
  const bool activation;
  const int noReplyTimer;
  const std::string ruleId;
  const int forwardingType;
  // A list, so one rule can name several kinds of forwarding target, or none when it is empty.
  const std::list<SS_FORWARD_TO> forwardTo;
  const std::string target;
  const SS_Media media;
  const std::string impu;
  const bool deleteRule;
};

class SSSetBarrInfo : public ImsData {
 public:
  // Differs from the forwarding request in that no timer stands between activation and ruleId. The
  // flags activation and allow are stored separately, and neither is derived from the other.
  SSSetBarrInfo(int id, bool activation, std::string ruleId, int barringType, SS_Media media, bool allow,
                std::string impu, std::string sibTarget)
      : ImsData(id), activation(activation), ruleId(std::move(ruleId)), barringType(barringType),
        media(media), allow(allow), impu(std::move(impu)), sibTarget(std::move(sibTarget)) {}
  const bool activation;
  const std::string ruleId;
  const int barringType;
  const SS_Media media;
  const bool allow;
  const std::string impu;
  const std::string sibTarget;
};

// Identity restriction and call waiting settings share this layout.
class SSSetOIRInfo : public ImsData {
 public:
  SSSetOIRInfo(int id, bool activation, std::string impu)
      : ImsData(id), activation(activation), impu(std::move(impu)) {}
  const bool activation;
  const std::string impu;
};

// Has the same fields as SSSetOIRInfo but is a separate type, so one cannot be passed for the
// other.
class SSSetCommWaitInfo : public ImsData {
 public:
  SSSetCommWaitInfo(int id, bool activation, std::string impu)
      : ImsData(id), activation(activation), impu(std::move(impu)) {}
  const bool activation;
  const std::string impu;
};

class SSGbaKeyData : public ImsData {
 public:
  SSGbaKeyData(int id, const std::string& key) : ImsData(id), key(key) {}
  const std::string key;
};

class SSGetDns : public ImsData {
 public:
  // The servers are complete at construction and const, unlike those of DnsQueryData, which are
  // added later.
  SSGetDns(int id, std::list<std::string> servers, std::string iface)
      : ImsData(id), servers(std::move(servers)), iface(std::move(iface)) {}
  const std::list<std::string> servers;
  const std::string iface;
};

class SendMessageData : public ImsData {
 public:
  // The contentLength is stored as given and not computed from the body: a length of 100 with a
  // body of 120 bytes would keep both values. The caller has to make them agree.
  SendMessageData(int id, int handle, std::string smsc, std::string localUri, std::string contentType,
                  std::string contentSubType, int contentLength, std::string body)
      : ImsData(id), handle(handle), smsc(std::move(smsc)), localUri(std::move(localUri)),
        contentType(std::move(contentType)), contentSubType(std::move(contentSubType)),
        contentLength(contentLength), body(std::move(body)) {}
  // The form for an answer to an earlier message.
  SendMessageData(int id, int handle, std::string smsc, std::string localUri, std::string contentType,
                  std::string contentSubType, int contentLength, std::string body, std::string inReplyTo)
      : SendMessageData(id, handle, std::move(smsc), std::move(localUri), std::move(contentType),
                        std::move(contentSubType), contentLength, std::move(body)) {
    // A delegating constructor cannot initialise members itself, so this is assigned once the
    // other constructor has finished, and the field cannot be const. Without this-> the name would
    // mean the parameter.
    this->inReplyTo = std::move(inReplyTo);
    // Replaces the false set by the default initialiser. It is set even when the text passed is
    // empty, so test this flag and not the text to tell an answer from a new message.
    withInReplyTo = true;
  }
  const int handle;
  const std::string smsc, localUri, contentType, contentSubType;
  const int contentLength;
  const std::string body;
  std::string inReplyTo;
  bool withInReplyTo = false;  // which constructor was used
};

class RpAckResponse : public ImsData {
 public:
  RpAckResponse(int id, int handle, const std::string& callId) : ImsData(id), handle(handle), callId(callId) {}
  const int handle;
  const std::string callId;
};

class SmsReceiveResponse : public ImsData {
 public:
  // Like RpAckResponse it identifies the message by handle and callId, and adds a status, which is
  // passed on without a range check.
  SmsReceiveResponse(int id, int handle, const std::string& callId, int status)
      : ImsData(id), handle(handle), callId(callId), status(status) {}
  const int handle;
  const std::string callId;
  const int status;
};

#endif  // PLATFORM_IMSSTACK_STACK_REQUESTS_H
