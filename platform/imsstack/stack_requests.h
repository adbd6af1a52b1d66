// The stack's request classes for supplementary services, SMS, registration, presence, XDM and SIP
// dialogs, of which its client only calls the constructors (and a few setters); the argument order
// is the stack's. The stand-in keeps every argument so that a test can see what arrived.
#ifndef PLATFORM_IMSSTACK_STACK_REQUESTS_H
#define PLATFORM_IMSSTACK_STACK_REQUESTS_H

#include <list>
#include <string>
#include <utility>

#include "imsstack/ims_data.h"

// Request objects that carry a client's arguments to the stack unchanged. Each constructor hands
// the id to ImsData and stores the remaining arguments in public members, nearly all const, so
// what is read later is what was passed in. OrqIms::OnRequest takes ownership of such an object,
// describes it for the test and destroys it on return. Nothing is checked or converted here, which
// leaves argument order as the main thing to preserve.
class SendSipData : public ImsData {
 public:
  // In handle(handle) the outer name is the member and the inner one the parameter; the other
  // constructors use the same pattern.
  SendSipData(int id, int handle, const std::string& sipMessage)
      : ImsData(id), handle(handle), sipMessage(sipMessage) {}
  const int handle;
  const std::string sipMessage;
};

// The stack's media and forwarding-target enumerations; its client passes the values it received.
enum SS_Media : int {};
// With a fixed underlying type and no enumerators, this can hold any int by cast. An int does not
// convert to it implicitly, so a plain number passed in its place fails to compile, while the
// reverse conversion is silent.
enum SS_FORWARD_TO : int {};

// Call forwarding and barring queries share this layout.
class SSGetDivInfo : public ImsData {
 public:
  SSGetDivInfo(int id, int ssType, SS_Media media, std::string impu)
      : ImsData(id), ssType(ssType), media(media), impu(std::move(impu)) {}
  const int ssType;
  const SS_Media media;
  const std::string impu;
};

// Kept as its own class although the members match SSGetDivInfo, because the class is what tells a
// barring query from a forwarding one.
class SSGetBarrInfo : public ImsData {
 public:
  SSGetBarrInfo(int id, int ssType, SS_Media media, std::string impu)
      : ImsData(id), ssType(ssType), media(media), impu(std::move(impu)) {}
  const int ssType;
  const SS_Media media;
  const std::string impu;
};

// Has no service field, so two requests with the same impu differ only by the id held in the base.
class SSInfo : public ImsData {
 public:
  SSInfo(int id, std::string impu) : ImsData(id), impu(std::move(impu)) {}
  const std::string impu;
};

class SSSetDivInfo : public ImsData {
 public:
  // Bool and int convert to each other silently, so swapped arguments still compile: passing 20,
  // true for activation and noReplyTimer would store true and 1.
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
  // A list keeps the caller's order and any duplicates.
  const std::list<SS_FORWARD_TO> forwardTo;
  const std::string target;
  const SS_Media media;
  const std::string impu;
  const bool deleteRule;
};

class SSSetBarrInfo : public ImsData {
 public:
  // Unlike SSSetDivInfo there is no timer after activation, and impu comes before sibTarget; both
  // are strings, so a swap would go unnoticed by the compiler.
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

class SSSetCommWaitInfo : public ImsData {
 public:
  // Takes the same arguments as SSSetOIRInfo, but the types are unrelated and neither can stand in
  // for the other.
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
  SSGetDns(int id, std::list<std::string> servers, std::string iface)
      : ImsData(id), servers(std::move(servers)), iface(std::move(iface)) {}
  const std::list<std::string> servers;
  const std::string iface;
};

class SendMessageData : public ImsData {
 public:
  // contentLength is stored as given and not computed from body, so a test can see a mismatch
  // between the two.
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
    // The this-> is needed because the parameter hides the member. Both assignments sit in the
    // body, and both members are non-const, because a delegating constructor cannot have member
    // initialisers of its own.
    this->inReplyTo = std::move(inReplyTo);
    withInReplyTo = true;
  }
  const int handle;
  const std::string smsc, localUri, contentType, contentSubType;
  const int contentLength;
  const std::string body;
  std::string inReplyTo;
  // Tells an empty inReplyTo that was passed explicitly from the shorter form, where none was
  // given.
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
  // handle and status are both int but stand on either side of callId, so exchanging neighbouring
  // arguments fails to compile.
  SmsReceiveResponse(int id, int handle, const std::string& callId, int status)
      : ImsData(id), handle(handle), callId(callId), status(status) {}
  const int handle;
  const std::string callId;
  const int status;
};

#endif  // PLATFORM_IMSSTACK_STACK_REQUESTS_H
