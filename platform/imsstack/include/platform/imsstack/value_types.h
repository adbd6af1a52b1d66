// The IMS stack's plain value types that its client converts to and from its own messages.
#ifndef PLATFORM_IMSSTACK_VALUE_TYPES_H
#define PLATFORM_IMSSTACK_VALUE_TYPES_H

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

// Plain data holders with public members and no pointers of their own, so copying one copies
// everything in it. The small records nest in the larger ones: messages and file payloads embed
// ImdnData and lists of CpimNamespace, and a Contact holds one list for each sort of part. Numbers
// and flags have default values, so a freshly made object is fully defined before its fields are
// filled in.
struct ImError {
  // The fixed underlying type makes a cast from any int well defined, even one with no enumerator,
  // so a switch over Type needs a default. Values count up from 0 (MSRP_ERROR is 2,
  // DEVICE_UNREGISTERED is 8) and a new one in the middle would shift those after it.
  enum Type : int {
    SUCCESS = 0,
    SIP_ERROR,
    MSRP_ERROR,
    ENGINE_ERROR,
    SESSION_RELEASE,
    NETWORK_ERROR,
    SESSION_RSRC_UNAVAILABLE,
    REMOTE_PARTY_CANCELED,
    DEVICE_UNREGISTERED,
  };
  // A fresh ImError reads as success, so a failing path has to set the type and not just the code.
  Type type = SUCCESS;
  int code = 0;
};

// A retry timer of -1 stands for an absent header.
struct RetryHdr {
  // Test this field for absence, since an empty contactValue alone does not show it.
  int retryTimer = -1;
  std::string contactValue;
};

// A code of -1 stands for an absent header.
struct WarningHdr {
  int code = -1;
  std::string host;
  std::string text;
};

struct ReasonHdr {
  int code = 0;
  std::string text;
};

namespace cpmim {
enum ImNotificationStatus : int { DELIVERED = 0, DISPLAYED = 1 };
}

struct ImdnRecRoute {
  std::string name;
  std::string uri;
};

struct ImdnData {
  std::string messageId;
  std::string dateTime;
  // As a set it drops duplicates and iterates in value order, DELIVERED before DISPLAYED, whatever
  // the order of insertion.
  std::set<cpmim::ImNotificationStatus> notificationRequests;
  std::vector<ImdnRecRoute> recordRoutes;
  std::string deviceId;
  std::string originalToHdr;
};

struct CpimNamespace {
  std::string name;
  std::string uri;
  // One value per header name, iterated by name; the order in which headers were added is not
  // kept.
  std::map<std::string, std::string> headers;
};

struct ImMessage {
  std::string sender;
  std::string userAlias;
  std::string body;
  std::string contentType;
  ImdnData imdn;
  std::string deviceName;
  std::string reliableMessage;
  std::string xmsMessage;
  bool extraFt = false;
  bool burnMessage = false;
  bool publicAccountMessage = false;
  std::vector<CpimNamespace> cpimNamespaces;
  std::string receiver;
  bool silenceSupported = false;
};

struct ImParticipant {
  std::string uri;
  int copyControl = 1;  // 1 To, 2 Cc, 3 Bcc
};

// A file-transfer session as the stack sees it.
struct FtSessionParam {
  int sessionHandle = 0;
  std::string id;
  bool conference = false;
  std::string sessionUri;
  std::string userAlias;
  std::list<std::string> receivers;
  std::string contributionId;
  std::string conversationId;
  std::string inReplyToContributionId;
  std::string preferredLineUri;
  std::string sdpContentType;
  std::string serviceId;
};

// A chat session: the file-transfer session's members, then the chat's own.
struct ImSessionParam : FtSessionParam {
  // These members are cut off when the object is copied into an FtSessionParam by value; pass a
  // reference to keep them.
  std::string sender;
  std::string subject;
  bool rejoin = false;
  bool closed = false;
  bool inviteForBye = false;
  bool extension = false;
  std::list<std::string> acceptTypes;
  std::list<std::string> acceptWrappedTypes;
};

struct FileAttributes {
  std::string name;
  std::string path;
  std::string contentType;
  // The counts are unsigned, so subtracting a larger start from a smaller end wraps to a huge
  // number instead of going negative.
  uint64_t size = 0;
  uint64_t start = 0;
  uint64_t end = 0;
  uint64_t duration = 0;
};

struct FtPayload {
  FileAttributes file;
  FileAttributes icon;
  ImdnData imdn;
  std::string deviceName;
  std::string reliableMessage;
  bool extraFt = false;
  bool burnMessage = false;
  bool publicAccountMessage = false;
  bool push = false;
  std::vector<CpimNamespace> cpimNamespaces;
  std::string sender;
  std::string receiver;
  bool silenceSupported = false;
};

struct ReportData {
  std::string spamFrom;
  std::string spamTo;
  std::string spamDate;
};

// An address-book entry and its parts, each part made from its strings in order.
struct ContactName {
  // Every member is a string, so reordering them still compiles but silently puts positional
  // initialisers into the wrong fields.
  std::string title, givenName, middleName, familyName, generationId, displayName;
};
struct ContactAddress {
  std::string type, label, address, country, region, locality, street, postCode;
};
struct ContactNumber {
  std::string number, type, label;
};
struct ContactUri {
  std::string uri, type, label;
};
struct ContactOrg {
  std::string displayName, entity, unit;
};

class Contact {
 public:
  std::string contactId;
  std::list<ContactName> names;
  std::list<ContactAddress> addresses;
  std::list<ContactNumber> numbers;
  std::list<ContactUri> uris;
  std::list<ContactOrg> orgs;
};

#endif  // PLATFORM_IMSSTACK_VALUE_TYPES_H
