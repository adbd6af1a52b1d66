// The stack's call-control request classes, of which its client only calls the constructors (and
// one setter); the argument order is the stack's.
#ifndef PLATFORM_IMSSTACK_CALL_REQUESTS_H
#define PLATFORM_IMSSTACK_CALL_REQUESTS_H

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/imsstack/ims_data.h"

using ExtraHeaderMap = std::map<std::string, std::string>;

// A body together with its MIME type, fixed at construction. Both strings are const, so the object
// cannot be reassigned; requests and notifications hold it through a unique_ptr, where null stands
// for having no body.
class AdditionalContents {
 public:
  // In each initializer the name outside the parentheses is the member and the one inside is the
  // parameter, so the argument is moved into the member of the same name.
  AdditionalContents(std::string mimeType, std::string contents)
      : mimeType(std::move(mimeType)), contents(std::move(contents)) {}
  const std::string mimeType;
  const std::string contents;
};

class CallSessionId : public ImsData {
 public:
  // Both arguments are ints, so a swap compiles unnoticed: CallSessionId(7, 3) has GetId() 7 and
  // session 3.
  CallSessionId(int id, int session) : ImsData(id), session(session) {}
  // Replaces the headers of an earlier call instead of merging with them. The flag is raised even
  // for an empty map, so that "set to nothing" can be told from "never set".
  void setExtraHeader(ExtraHeaderMap headers) {
    extraHeader = std::move(headers);
    extraHeaderSet = true;
  }
  const int session;
  ExtraHeaderMap extraHeader;
  bool extraHeaderSet = false;
};

class StartCamera : public ImsData {
 public:
  // The id comes first, then the session, then the camera: StartCamera(5, 2, 1) selects camera 1
  // for session 2.
  StartCamera(int id, int session, int camera) : ImsData(id), session(session), camera(camera) {}
  const int session;
  const int camera;
};

// Carries nothing but the id, so unlike StartCamera it cannot say which session it is meant for.
class StopCamera : public ImsData {
 public:
  explicit StopCamera(int id) : ImsData(id) {}
};

class CallAcceptData : public ImsData {
 public:
  CallAcceptData(int id, int session, int callType) : ImsData(id), session(session), callType(callType) {}
  const int session;
  const int callType;
};

class ModifyCallTypeData : public ImsData {
 public:
  // The old type comes before the new one. With ModifyCallTypeData(9, 4, 1, 2), session 4 goes
  // from type 1 to type 2; reversing the last two would ask for the opposite change and still
  // compile.
  ModifyCallTypeData(int id, int session, int oldType, int newType)
      : ImsData(id), session(session), oldType(oldType), newType(newType) {}
  const int session;
  const int oldType;
  const int newType;
};

class ConfCallUpdateSession : public ImsData {
 public:
  // Takes both a number and a string for the participant and stores them as given; no check is
  // made that they agree or that either is filled.
  ConfCallUpdateSession(int id, int session, int cmd, int participantId, std::string participant)
      : ImsData(id), session(session), cmd(cmd), participantId(participantId),
        participant(std::move(participant)) {}
  const int session;
  const int cmd;
  const int participantId;
  const std::string participant;
};

class CallSendInfo : public ImsData {
 public:
  // Takes ownership of contents: the caller has to std::move its pointer in and is left with null.
  // Passing nullptr sends the request without a body.
  CallSendInfo(int id, int handle, int session, int callType, std::unique_ptr<AdditionalContents> contents)
      : ImsData(id), handle(handle), session(session), callType(callType), contents(std::move(contents)) {}
  const int handle;
  const int session;
  const int callType;
  // A const unique_ptr can be neither copied nor moved from, so the whole request can be neither
  // copied nor moved and has to be passed by pointer or reference.
  const std::unique_ptr<AdditionalContents> contents;
};

class CallSetupData : public ImsData {
 public:
  // The five leading strings are adjacent and of one type, as are the four ints after them, so the
  // compiler cannot notice transposed arguments; check calls against this order. The initializers
  // follow the members' declaration order, which is the order C++ uses in any case.
  CallSetupData(int id, int handle, std::string peerUri, std::string origUri, std::string displayName,
                std::string dialedNumber, std::string letteringText, int callType, int codec, int mode,
                int direction, std::unique_ptr<AdditionalContents> contents, std::string cli,
                std::string pani, ExtraHeaderMap extraHeaders, std::string alertInfo,
                std::string photoRing)
      : ImsData(id), handle(handle), peerUri(std::move(peerUri)), origUri(std::move(origUri)),
        displayName(std::move(displayName)), dialedNumber(std::move(dialedNumber)),
        letteringText(std::move(letteringText)), callType(callType), codec(codec), mode(mode),
        direction(direction), contents(std::move(contents)), cli(std::move(cli)), pani(std::move(pani)),
        extraHeaders(std::move(extraHeaders)), alertInfo(std::move(alertInfo)),
        photoRing(std::move(photoRing)) {}
  const int handle;
  const std::string peerUri, origUri, displayName, dialedNumber, letteringText;
  const int callType, codec, mode, direction;
  const std::unique_ptr<AdditionalContents> contents;
  const std::string cli, pani;
  const ExtraHeaderMap extraHeaders;
  const std::string alertInfo, photoRing;
  // Emergency calls: the client fills these after construction; the port keeps 5060 unless set.
  std::list<std::string> ecscfList;
  // This and ecscfList are the members left non-const, since they are filled after construction.
  // One port is stored for the whole list, so entries cannot have ports of their own here.
  int ecscfPort = 5060;
};

class ConfCallSetupData : public ImsData {
 public:
  // The sessions to join and the participants to invite arrive as separate lists, and either may
  // be empty; nothing is validated, so the caller answers for a sensible combination. From
  // eventSubscribe to useAnonymousUpdate there are six strings in a row, which makes their order
  // easy to get wrong.
  ConfCallSetupData(int id, int handle, std::string confUri, int callType, int confType,
                    std::string eventSubscribe, std::string dialogType, std::string origUri,
                    std::string referUriType, std::string referUriAsserted,
                    std::string useAnonymousUpdate, std::list<int> sessionIds,
                    std::list<std::string> participants, ExtraHeaderMap extraHeaders)
      : ImsData(id), handle(handle), confUri(std::move(confUri)), callType(callType),
        confType(confType), eventSubscribe(std::move(eventSubscribe)), dialogType(std::move(dialogType)),
        origUri(std::move(origUri)), referUriType(std::move(referUriType)),
        referUriAsserted(std::move(referUriAsserted)), useAnonymousUpdate(std::move(useAnonymousUpdate)),
        sessionIds(std::move(sessionIds)), participants(std::move(participants)),
        extraHeaders(std::move(extraHeaders)) {}
  const int handle;
  const std::string confUri;
  const int callType, confType;
  const std::string eventSubscribe, dialogType, origUri, referUriType, referUriAsserted,
      useAnonymousUpdate;
  const std::list<int> sessionIds;
  const std::list<std::string> participants;
  const ExtraHeaderMap extraHeaders;
};

#endif  // PLATFORM_IMSSTACK_CALL_REQUESTS_H
