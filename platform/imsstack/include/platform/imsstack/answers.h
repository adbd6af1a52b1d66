// The stack's answer records: what it passes back, with the request code as id, when it answers a
// request. Members are in the stack's declaration order.
#ifndef PLATFORM_IMSSTACK_ANSWERS_H
#define PLATFORM_IMSSTACK_ANSWERS_H

#include <list>
#include <map>
#include <string>

#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/value_types.h"

// Plain records that carry the outcome of a request back to the stack's client. The constructor
// stores only the id; the public members are then filled one by one, and the record travels as an
// ImsData. That base has no type tag besides the id, so the receiver has to choose the class to
// cast to from GetId(), and a class and its request codes must be kept in step on both sides.
// Deleting through the base is sound because Object's destructor is virtual, which also frees the
// strings and lists.
class GeneralResponseData : public ImsData {
 public:
  explicit GeneralResponseData(int id) : ImsData(id) {}
  int handle = 0;
  // Starts at 0, so a record whose result was never filled looks the same as one where the stack
  // reported 0.
  int result = 0;
  int reason = 0;
  std::string errorText;
  int sipError = 0;
};

class CallResponseData : public ImsData {
 public:
  explicit CallResponseData(int id) : ImsData(id) {}
  int handle = 0;
  int session = 0;
  int result = 0;
  int reason = 0;
  std::string sipCallId;
};

class SSDivInfoData : public ImsData {
 public:
  explicit SSDivInfoData(int id) : ImsData(id) {}
  bool serviceActivation = false;
  int noReplyTimer = 0;
  std::string ruleId;
  int forwardingType = 0;
  // The lists are independent containers: nothing here keeps their lengths equal, so check each
  // size before reading several of them by one index.
  std::list<bool> ssStatus;
  std::list<int> forwardingElements;
  std::list<std::string> targets;
  std::list<int> mediaTypes;
  int error = 0;
  std::string errorText;
};

// Incoming and outgoing call barring share this layout.
class SSBarrInfoData : public ImsData {
 public:
  explicit SSBarrInfoData(int id) : ImsData(id) {}
  bool serviceActivation = false;
  std::string ruleId;
  int barringType = 0;
  std::list<bool> ssStatus;
  std::list<int> mediaTypes;
  // Separate from ssStatus although both hold bools; swapping the two would still compile.
  std::list<bool> allow;
  std::string sibTarget;
  int error = 0;
  std::string errorText;
};

// Identity presentation, restriction and call waiting share this layout.
class SSServiceInfoData : public ImsData {
 public:
  explicit SSServiceInfoData(int id) : ImsData(id) {}
  bool serviceActivation = false;
  int error = 0;
  std::string errorText;
};

class SendSmsResponseData : public ImsData {
 public:
  explicit SendSmsResponseData(int id) : ImsData(id) {}
  int handle = 0;
  int statusCode = 0;
  std::string callId;
  std::string errorText;
  int retryAfter = 0;
};

class StartSessionResponseData : public ImsData {
 public:
  explicit StartSessionResponseData(int id) : ImsData(id) {}
  int sessionHandle = 0;
  // Held by value, so it is present in every answer and needs no null check; whether it reports a
  // failure has to be read from its contents.
  ImError error;
  std::string fwSessionId;
};

// Closing a session and updating its participants share this layout.
class SessionResponseData : public ImsData {
 public:
  explicit SessionResponseData(int id) : ImsData(id) {}
  int sessionHandle = 0;
  ImError error;
};

class ImSendMessageResponseData : public ImsData {
 public:
  explicit ImSendMessageResponseData(int id) : ImsData(id) {}
  int sessionId = 0;
  std::string imdnMessageId;
  ImError error;
};

class SlmMessageResponseData : public ImsData {
 public:
  explicit SlmMessageResponseData(int id) : ImsData(id) {}
  std::string imdnMessageId;
  ImError error;
  RetryHdr retry;
  WarningHdr warning;
};

class SlmSendFileResponseData : public ImsData {
 public:
  explicit SlmSendFileResponseData(int id) : ImsData(id) {}
  std::string imdnMessageId;
  ImError error;
  int sessionHandle = 0;
};

class XdmResponseData : public ImsData {
 public:
  explicit XdmResponseData(int id) : ImsData(id) {}
  int requestId = 0;
  // Defaults to false, so an answer that was never filled reads as failed, unlike the int results
  // above, which default to 0.
  bool success = false;
  std::string reason;
  // Keys are unique and iterate in sorted order, so the order in which entries were added is lost.
  std::map<std::string, std::string> result;
  int statusCode = 0;
  std::string etag;
  std::string retryAfter;
};

class CshResponseData : public ImsData {
 public:
  explicit CshResponseData(int id) : ImsData(id) {}
  int sessionId = 0;
  int error = 0;
};

class SipDialogResponseData : public ImsData {
 public:
  explicit SipDialogResponseData(int id) : ImsData(id) {}
  int handle = 0;
  std::string sipMessage;
  bool success = false;
};

#endif  // PLATFORM_IMSSTACK_ANSWERS_H
