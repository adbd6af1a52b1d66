// Quoting, tokenizing and object descriptions of the stand-in stack's test channel.
#include "platform/imsstack/standin_text.h"

#include <cstdio>
#include <list>
#include <map>
#include <sstream>
#include <vector>

#include "platform/imsstack/call_requests.h"
#include "platform/imsstack/config_requests.h"
#include "platform/imsstack/interface_data.h"
#include "platform/imsstack/stack_requests.h"

namespace imsstack_standin {

// Turns bytes into quoted one-line text, splits a line into tokens, and renders a request object
// as nested text shaped like a constructor call. Quote and SplitTokens are inverses: splitting
// what Quote returns gives one token with the original bytes, even for an empty string. Describe
// finds the object's class at run time, starts a CallText through Line, and chains the members
// onto it. The helpers between them build finished text for nested values, which enters the outer
// text as one argument. CallText tracks its own separators, so the order of the chained calls is
// the order of the arguments.
std::string Quote(const std::string& bytes) {
  std::string out = "\"";
  // The loop variable must be unsigned: with a signed char, a byte such as 0xc3 would be negative,
  // count as below 0x20 and be sign-extended when printed in hex.
  for (unsigned char c : bytes) {
    // The quote would end the token early and the backslash would start an escape, so both get a
    // backslash in front.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      // Five chars hold the backslash, the x, two hex digits and the terminating null. A newline
      // becomes \x0a, and the two UTF-8 bytes of an accented e become \xc3\xa9.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

namespace {

// Returns 0 to 15 for a hex digit in either case, though Quote writes lower case only, and -1 for
// other characters so that SplitTokens can reject the escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Splits on spaces only, so a tab belongs to the token around it. Returns false for an unclosed
// quote or a broken escape; tokens then still holds what was completed before the bad one, so
// callers must check the result. An empty line succeeds with no tokens.
bool SplitTokens(const std::string& line, std::vector<std::string>* tokens) {
  tokens->clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string token;
    // Only the first character decides whether a token is quoted. In a bare token, later quotes
    // and backslashes are ordinary characters: a"b stays a"b.
    if (line[i] != '"') {
      while (i < line.size() && line[i] != ' ') token += line[i++];
      tokens->push_back(token);
      continue;
    }
    ++i;
    for (;;) {
      // The line ended before the closing quote. The partial token is dropped.
      if (i >= line.size()) return false;
      char c = line[i++];
      if (c == '"') break;
      // Spaces land here too, which is how a quoted token can contain them.
      if (c != '\\') {
        token += c;
        continue;
      }
      if (i >= line.size()) return false;
      char e = line[i++];
      if (e == 'x') {
        // Both digits must exist before they are read. For a line made of a quote and \x4, the
        // size is 4 and i is 3 after the x, so 5 > 4 fails the split.
        if (i + 2 > line.size()) return false;
        int hi = hexValue(line[i]), lo = hexValue(line[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The digits c and 3 give 12 * 16 + 3 = 195, stored as the single byte 0xc3.
        token += static_cast<char>(hi * 16 + lo);
        i += 2;
      } else {
        // A backslash before anything but x yields that character itself, so \" gives a quote and
        // \n gives the letter n, not a newline.
        token += e;
      }
    }
    // Pushed even when empty, so "" is a real token; a bare token has at least one character. No
    // space is needed after the closing quote: "a"b gives the two tokens a and b.
    tokens->push_back(token);
  }
  return true;
}

namespace {

// "Class#id(" ... ")" for an object.
CallText Line(const char* name, const ImsData* object) {
  // The object must not be null. The head stops at the id because CallText's constructor adds the
  // opening parenthesis: a StopCamera with id 7 starts as StopCamera#7(.
  return CallText(std::string(name) + '#' + std::to_string(object->GetId()));
}

// A missing object is the bare word null, which stays distinct from a string holding that word,
// since Quote would put it in quotes.
std::string contentsText(const AdditionalContents* c) {
  return c ? "AdditionalContents(" + Quote(c->mimeType) + ", " + Quote(c->contents) + ")" : std::string("null");
}

// Joins the items in iteration order; an empty list gives []. The text function must return a
// std::string, because the separator before it is a plain character pointer and two of those
// cannot be joined with +.
template <typename T, typename Text>
std::string listText(const T& list, Text text) {
  std::string out = "[";
  // The text starts as one bracket, so a size above 1 means an item is already there. This relies
  // on each item's text being non-empty.
  for (const auto& item : list) out += (out.size() > 1 ? ", " : "") + text(item);
  return out + "]";
}

std::string routeText(const ImdnRecRoute& r) { return CallText("ImdnRecRoute").s(r.name).s(r.uri).str(); }

// Members come in the same order in which readImdn takes them, so a record and its description can
// be compared position by position.
std::string imdnText(const ImdnData& d) {
  return CallText("ImdnData")
      .s(d.messageId).s(d.dateTime).ints(d.notificationRequests).raw(listText(d.recordRoutes, routeText))
      .s(d.deviceId).s(d.originalToHdr).str();
}

// The headers are a sorted map, so they appear in key order rather than in the order they were
// added.
std::string cpimText(const CpimNamespace& n) { return CallText("CpimNamespace").s(n.name).s(n.uri).map(n.headers).str(); }

// Follows the member order of readMessage. The nested record and the namespaces are rendered to
// finished text first, so each counts as one argument here.
std::string messageText(const ImMessage& m) {
  return CallText("ImMessage")
      .s(m.sender).s(m.userAlias).s(m.body).s(m.contentType).raw(imdnText(m.imdn)).s(m.deviceName)
      .s(m.reliableMessage).s(m.xmsMessage).b(m.extraFt).b(m.burnMessage).b(m.publicAccountMessage)
      .raw(listText(m.cpimNamespaces, cpimText)).s(m.receiver).b(m.silenceSupported).str();
}

// Appends to a CallText the caller has already started instead of returning text, so that both
// session kinds can list these members inside their own parentheses.
void addFtSession(CallText& t, const FtSessionParam& p) {
  t.i(p.sessionHandle).s(p.id).b(p.conference).s(p.sessionUri).s(p.userAlias).strings(p.receivers)
      .s(p.contributionId).s(p.conversationId).s(p.inReplyToContributionId).s(p.preferredLineUri)
      .s(p.sdpContentType).s(p.serviceId);
}

std::string ftSessionText(const FtSessionParam& p) {
  CallText t("FtSessionParam");
  addFtSession(t, p);
  return t.str();
}

std::string imSessionText(const ImSessionParam& p) {
  CallText t("ImSessionParam");
  // The shared session members come first and the chat members follow in the same argument list,
  // as in readImSession. Calling ftSessionText here would nest them in a second object.
  addFtSession(t, p);
  t.s(p.sender).s(p.subject).b(p.rejoin).b(p.closed).b(p.inviteForBye).b(p.extension).strings(p.acceptTypes)
      .strings(p.acceptWrappedTypes);
  return t.str();
}

std::string fileText(const FileAttributes& f) {
  return CallText("FileAttributes").s(f.name).s(f.path).s(f.contentType).u(f.size).u(f.start).u(f.end)
      .u(f.duration).str();
}

// The file and the icon have the same type and are told apart only by position: file first, then
// icon.
std::string payloadText(const FtPayload& p) {
  return CallText("FtPayload")
      .raw(fileText(p.file)).raw(fileText(p.icon)).raw(imdnText(p.imdn)).s(p.deviceName).s(p.reliableMessage)
      .b(p.extraFt).b(p.burnMessage).b(p.publicAccountMessage).b(p.push).raw(listText(p.cpimNamespaces, cpimText))
      .s(p.sender).s(p.receiver).b(p.silenceSupported).str();
}

std::string reportText(const ReportData& r) { return CallText("ReportData").s(r.spamFrom).s(r.spamTo).s(r.spamDate).str(); }

std::string participantText(const ImParticipant& p) { return CallText("ImParticipant").s(p.uri).i(p.copyControl).str(); }

std::string warningText(const WarningHdr& w) { return CallText("WarningHdr").i(w.code).s(w.host).s(w.text).str(); }

// Renders a whole element tree. Attributes and child elements are held through pointers that are
// dereferenced without a test, so none may be null.
std::string elementText(const Element& e) {
  CallText t("Element");
  t.s(e.name).s(e.value).s(e.nameSpace);
  t.raw(listText(e.attributes, [](const auto& a) {
    return CallText("Attribute").s(a->name).s(a->value).s(a->nameSpace).str();
  }));
  // Recurses once per level of the tree; an element without children ends the descent with an
  // empty list.
  t.raw(listText(e.elements, [](const auto& child) { return elementText(*child); }));
  return t.str();
}

// For containers of pointers to elements; the pointers must not be null.
template <typename Owned>
std::string elementsText(const Owned& list) {
  return listText(list, [](const auto& e) { return elementText(*e); });
}

// Takes a pointer because a publish request may carry no presentity. The tuples inside it are
// dereferenced without a test and must exist.
std::string presentityText(const Presentity* p) {
  if (p == nullptr) return "null";
  return CallText("Presentity")
      .s(p->uri)
      .raw(listText(p->persons, [](const auto& t) {
        return CallText("PersonTuple").s(t->statusIcon).raw(elementsText(t->extensions)).raw(elementsText(t->notes))
            .s(t->timestamp).str();
      }))
      .raw(listText(p->services, [](const auto& t) {
        // The status is a single member of the tuple but is wrapped as an object of its own, so
        // its value is not mistaken for one more string of the tuple.
        return CallText("ServiceTuple")
            .s(t->serviceId).s(t->tupleId).s(t->version).s(t->description).raw(CallText("Status").s(t->basic).str())
            .raw(elementsText(t->mediaCapabilities)).raw(elementsText(t->contacts)).raw(elementsText(t->extensions))
            .raw(elementsText(t->notes)).s(t->timestamp).str();
      }))
      .raw(listText(p->devices, [](const auto& t) {
        return CallText("DeviceTuple")
            .s(t->deviceId).raw(elementsText(t->capabilities)).raw(elementsText(t->descriptions))
            .raw(elementsText(t->extensions)).raw(elementsText(t->notes)).s(t->timestamp).str();
      }))
      .raw(elementsText(p->notes)).s(p->timestamp).str();
}

// Accepts null, so an empty slot in a contact list shows up as null and keeps its position.
std::string contactText(const Contact* c) {
  if (c == nullptr) return "null";
  return CallText("Contact")
      .s(c->contactId)
      .raw(listText(c->names, [](const ContactName& n) {
        return CallText("ContactName").s(n.title).s(n.givenName).s(n.middleName).s(n.familyName)
            .s(n.generationId).s(n.displayName).str();
      }))
      .raw(listText(c->addresses, [](const ContactAddress& a) {
        return CallText("ContactAddress").s(a.type).s(a.label).s(a.address).s(a.country).s(a.region)
            .s(a.locality).s(a.street).s(a.postCode).str();
      }))
      .raw(listText(c->numbers, [](const ContactNumber& n) {
        return CallText("ContactNumber").s(n.number).s(n.type).s(n.label).str();
      }))
      .raw(listText(c->uris, [](const ContactUri& u) { return CallText("ContactUri").s(u.uri).s(u.type).s(u.label).str(); }))
      .raw(listText(c->orgs, [](const ContactOrg& o) {
        return CallText("ContactOrg").s(o.displayName).s(o.entity).s(o.unit).str();
      }))
      .str();
}

// Gives null when the object is not a T. The cast also succeeds for classes derived from T, so
// Describe must test a derived class before its base or the base's branch would take it.
template <typename T>
const T* as(const ImsData* object) {
  return dynamic_cast<const T*>(object);
}

}  // namespace

// The parenthesis is added after the move, so text_ already holds the head and the first argument
// can follow directly.
CallText::CallText(std::string head) : text_(std::move(head)) { text_ += '('; }

// Appends the text exactly as given, without quoting, so strings that come from data must be
// quoted before they get here.
CallText& CallText::add(const std::string& text) {
  if (!first_) text_ += ", ";
  // A flag rather than a length test, so an empty first argument still counts and the next one
  // gets its comma.
  first_ = false;
  text_ += text;
  return *this;
}

// Produces one argument such as {"a": "1", "b": "2"}, or {} for an empty map. Keys come out
// sorted, so equal maps give equal text.
CallText& CallText::map(const std::map<std::string, std::string>& m) {
  std::string text = "{";
  // The opening brace alone has size 1. Quote returns at least two characters, so the size exceeds
  // 1 after the first pair.
  for (const auto& [k, v] : m) text += (text.size() > 1 ? ", " : "") + Quote(k) + ": " + Quote(v);
  return add(text + "}");
}

// Tests the classes one after another and returns at the first match. A new request class needs a
// branch here with its name spelled out, since the name is not taken from the object; without one
// it falls through to the last line.
std::string Describe(const ImsData* object) {
  if (object == nullptr) return "null";
  // Each instantiation of a template is a separate class, so the int and bool forms need their own
  // branch and name.
  if (auto* o = as<PrimitiveData<int>>(object)) return Line("PrimitiveData<int>", o).i(o->value).str();
  if (auto* o = as<PrimitiveData<bool>>(object)) return Line("PrimitiveData<bool>", o).b(o->value).str();
  if (auto* o = as<TupleData<int, std::string>>(object))
    return Line("TupleData<int, string>", o).i(std::get<0>(o->value)).s(std::get<1>(o->value)).str();
  if (auto* o = as<PairData<int, std::vector<unsigned>>>(object))
    return Line("PairData<int, vector<unsigned>>", o).i(o->value.first).ints(o->value.second).str();
  if (auto* o = as<StartIshSession>(object))
    return Line("StartIshSession", o)
        .i(o->registrationHandle).s(o->remoteUri).s(o->filePath).i(o->size).s(o->contentType).str();
  if (auto* o = as<StartVshSession>(object))
    return Line("StartVshSession", o).i(o->registrationHandle).s(o->remoteUri).str();
  if (auto* o = as<SendSipData>(object)) return Line("SendSipData", o).i(o->handle).s(o->sipMessage).str();
  // The recorded calls are already text and go in unquoted, one argument per call and in stored
  // order.
  if (auto* o = as<ConfigData>(object)) {
    CallText line = Line("ConfigData", o);
    for (const std::string& call : o->calls) line.raw(call);
    return line.str();
  }
  // Args goes in front of the recorded calls as one ready-made piece of text.
  if (auto* o = as<UAProfileData>(object)) {
    CallText line = Line("UAProfileData", o);
    line.raw(o->args);
    for (const std::string& call : o->calls) line.raw(call);
    return line.str();
  }
  if (auto* o = as<CloseImSessionData>(object))
    return Line("CloseImSessionData", o).i(o->sessionId).i(o->reasonCode).s(o->reasonText).str();
  // The message is optional here and is tested before it is dereferenced.
  if (auto* o = as<RequestSendImMessage>(object))
    return Line("RequestSendImMessage", o)
        .i(o->sessionHandle).raw(o->message ? messageText(*o->message) : std::string("null")).str();
  if (auto* o = as<RequestSendImComposingStatus>(object))
    return Line("RequestSendImComposingStatus", o).i(o->sessionId).s(o->contentType).i(o->interval).b(o->active).str();
  if (auto* o = as<RequestSendImNotiStatus>(object))
    return Line("RequestSendImNotiStatus", o)
        .i(o->sessionId).s(o->messageId).s(o->dateTime).i(o->status).raw(listText(o->recordRoutes, routeText))
        .i(o->registrationHandle).s(o->uri).s(o->conversationId).s(o->contributionId).i(o->service)
        .s(o->preferredLineUri).s(o->originalRecipientUri).str();
  if (auto* o = as<RequestAcceptFtSession>(object))
    return Line("RequestAcceptFtSession", o)
        .i(o->sessionHandle).i(o->start).i(o->end).s(o->filePath).s(o->userAlias).str();
  if (auto* o = as<RequestRejectImSession>(object))
    return Line("RequestRejectImSession", o).i(o->sessionHandle).i(o->sipCode).raw(warningText(o->warning)).str();
  if (auto* o = as<RequestUpdateParticipants>(object))
    return Line("RequestUpdateParticipants", o)
        .i(o->sessionHandle).i(o->requestType).strings(o->receivers).s(o->subject).s(o->userAlias).str();
  if (auto* o = as<CancelFtSessionData>(object))
    return Line("CancelFtSessionData", o).i(o->sessionHandle).i(o->sipCode).raw(warningText(o->warning)).str();
  // Session, message and report are direct members here, so they are described in full even when
  // their fields are empty; there is no null case as in ImStartSessionData.
  if (auto* o = as<RequestSendImSlmMessage>(object))
    return Line("RequestSendImSlmMessage", o)
        .i(o->registrationHandle).raw(ftSessionText(o->session)).raw(messageText(o->message))
        .raw(reportText(o->report)).raw(listText(o->participants, participantText)).str();
  if (auto* o = as<RequestSlmSendFile>(object))
    return Line("RequestSlmSendFile", o)
        .i(o->registrationHandle).raw(ftSessionText(o->session)).raw(payloadText(o->payload))
        .raw(listText(o->participants, participantText)).str();
  if (auto* o = as<GroupListSubscribeData>(object))
    return Line("GroupListSubscribeData", o).i(o->handle).s(o->subscriptionId).i(o->version).b(o->increase).str();
  if (auto* o = as<GroupInfoSubscribeData>(object))
    return Line("GroupInfoSubscribeData", o).i(o->handle).s(o->subscriptionId).s(o->uri).str();
  if (auto* o = as<ImStartSessionData>(object))
    return Line("ImStartSessionData", o)
        .i(o->registrationHandle).raw(imSessionText(o->session))
        .raw(o->message ? messageText(*o->message) : std::string("null")).str();
  // Only the payload can be null. The report is a direct member and follows it in either case.
  if (auto* o = as<FtStartSessionData>(object))
    return Line("FtStartSessionData", o)
        .i(o->registrationHandle).raw(ftSessionText(o->session))
        .raw(o->payload ? payloadText(*o->payload) : std::string("null")).raw(reportText(o->report)).str();
  if (auto* o = as<RequestAcceptImSession>(object))
    return Line("RequestAcceptImSession", o).i(o->sessionId).s(o->userAlias).str();
  if (auto* o = as<PresencePublishData>(object))
    return Line("PresencePublishData", o)
        .i(o->handle).raw(presentityText(o->presentity.get())).i(o->expiry).s(o->eTag).str();
  if (auto* o = as<PresenceSubscribeData>(object))
    return Line("PresenceSubscribeData", o)
        .i(o->handle).strings(o->uris).b(o->anonymous).b(o->listSubscription).s(o->subscriptionId).b(o->gzip)
        .i(o->expiry).str();
  if (auto* o = as<OptionsData>(object)) return Line("OptionsData", o).i(o->handle).s(o->uri).ints(o->features).str();
  if (auto* o = as<XdmGbaData>(object))
    return Line("XdmGbaData", o).i(o->requestId).s(o->imsi).b(o->uiccSupported).str();
  if (auto* o = as<XdmKeyData>(object)) return Line("XdmKeyData", o).i(o->requestId).s(o->btid).s(o->key).str();
  if (auto* o = as<XdmFetchDocumentData>(object))
    return Line("XdmFetchDocumentData", o)
        .i(o->requestId).s(o->impu).i(o->documentType).s(o->name).s(o->accessToken).s(o->node).i(o->position)
        .s(o->attribute).s(o->attributeValue).str();
  if (auto* o = as<XdmPresRuleData>(object))
    return Line("XdmPresRuleData", o).i(o->requestId).s(o->impu).s(o->btid).s(o->key).str();
  // Contacts are passed as raw pointers so that contactText can handle an empty entry.
  if (auto* o = as<XdmContactData>(object))
    return Line("XdmContactData", o)
        .i(o->requestId).s(o->impu).raw(listText(o->contacts, [](const auto& c) { return contactText(c.get()); }))
        .s(o->uuid).s(o->etag).i(o->mtc).str();
  if (auto* o = as<XdmModifyContactData>(object))
    return Line("XdmModifyContactData", o)
        .i(o->requestId).s(o->impu).s(o->contactId).s(o->uuid).s(o->etag).raw(contactText(o->contact.get())).str();
  if (auto* o = as<VceConfigData>(object)) return Line("VceConfigData", o).i(o->handle).b(o->enabled).str();
  if (auto* o = as<RegiSetupData>(object))
    return Line("RegiSetupData", o)
        .i(o->handle).strings(o->pcscfs).i(o->pcscfPort).strings(o->services).i(o->expiry)
        .strings(o->impus).ints(o->featureTags).b(o->explicitDeregistration)
        .strings(o->thirdPartyFeatures).s(o->accessToken).str();
  if (auto* o = as<RegiAuth>(object))
    return Line("RegiAuth", o).i(o->receiver).i(o->handle).s(o->text).s(o->response).str();
  // The fixed word append marks where the list of servers begins, after the six members of the
  // query itself.
  if (auto* o = as<DnsQueryData>(object))
    return Line("DnsQueryData", o)
        .i(o->handle).s(o->iface).s(o->hostname).s(o->type).s(o->transport).s(o->family)
        .raw("append").strings(o->dnsServers).str();
  if (auto* o = as<UpdatePreferredImpu>(object))
    return Line("UpdatePreferredImpu", o).i(o->handle).s(o->impu).str();
  if (auto* o = as<NetworkSuspended>(object))
    return Line("NetworkSuspended", o).i(o->handle).b(o->suspended).str();
  if (auto* o = as<DeleteTcpClientSocket>(object)) return Line("DeleteTcpClientSocket", o).i(o->handle).str();
  if (auto* o = as<PaniData>(object)) return Line("PaniData", o).i(o->handle).s(o->pani).s(o->lastPani).str();
  // The number of arguments varies: the handle, then one for each stored text.
  if (auto* o = as<GeolocationData>(object)) {
    CallText line = Line("GeolocationData", o);
    line.i(o->handle);
    for (const std::string& text : o->texts) line.s(text);
    return line.str();
  }
  // SSGetDivInfo and SSGetBarrInfo print the same members, so only the class name tells the two
  // texts apart.
  if (auto* o = as<SSGetDivInfo>(object))
    return Line("SSGetDivInfo", o).i(o->ssType).i(o->media).s(o->impu).str();
  if (auto* o = as<SSGetBarrInfo>(object))
    return Line("SSGetBarrInfo", o).i(o->ssType).i(o->media).s(o->impu).str();
  if (auto* o = as<SSInfo>(object)) return Line("SSInfo", o).s(o->impu).str();
  if (auto* o = as<SSSetDivInfo>(object))
    return Line("SSSetDivInfo", o)
        .b(o->activation).i(o->noReplyTimer).s(o->ruleId).i(o->forwardingType).ints(o->forwardTo)
        .s(o->target).i(o->media).s(o->impu).b(o->deleteRule).str();
  if (auto* o = as<SSSetBarrInfo>(object))
    return Line("SSSetBarrInfo", o)
        .b(o->activation).s(o->ruleId).i(o->barringType).i(o->media).b(o->allow).s(o->impu)
        .s(o->sibTarget).str();
  if (auto* o = as<SSSetOIRInfo>(object)) return Line("SSSetOIRInfo", o).b(o->activation).s(o->impu).str();
  if (auto* o = as<SSSetCommWaitInfo>(object))
    return Line("SSSetCommWaitInfo", o).b(o->activation).s(o->impu).str();
  if (auto* o = as<SSGbaKeyData>(object)) return Line("SSGbaKeyData", o).s(o->key).str();
  if (auto* o = as<SSGetDns>(object)) return Line("SSGetDns", o).strings(o->servers).s(o->iface).str();
  if (auto* o = as<SendMessageData>(object)) {
    CallText line = Line("SendMessageData", o);
    line.i(o->handle).s(o->smsc).s(o->localUri).s(o->contentType).s(o->contentSubType)
        .i(o->contentLength).s(o->body);
    // The argument is left out entirely when the flag is off, giving seven arguments instead of
    // eight. An empty inReplyTo with the flag on is still printed.
    if (o->withInReplyTo) line.s(o->inReplyTo);
    return line.str();
  }
  if (auto* o = as<RpAckResponse>(object)) return Line("RpAckResponse", o).i(o->handle).s(o->callId).str();
  if (auto* o = as<SmsReceiveResponse>(object))
    return Line("SmsReceiveResponse", o).i(o->handle).s(o->callId).i(o->status).str();
  // The optional contents keep their place as null when absent, so the arguments after them do not
  // shift.
  if (auto* o = as<CallSetupData>(object))
    return Line("CallSetupData", o)
        .i(o->handle).s(o->peerUri).s(o->origUri).s(o->displayName).s(o->dialedNumber)
        .s(o->letteringText).i(o->callType).i(o->codec).i(o->mode).i(o->direction)
        .raw(contentsText(o->contents.get())).s(o->cli).s(o->pani).map(o->extraHeaders).s(o->alertInfo)
        .s(o->photoRing).strings(o->ecscfList).i(o->ecscfPort).str();
  if (auto* o = as<ConfCallSetupData>(object))
    return Line("ConfCallSetupData", o)
        .i(o->handle).s(o->confUri).i(o->callType).i(o->confType).s(o->eventSubscribe)
        .s(o->dialogType).s(o->origUri).s(o->referUriType).s(o->referUriAsserted)
        .s(o->useAnonymousUpdate).ints(o->sessionIds).strings(o->participants).map(o->extraHeaders)
        .str();
  if (auto* o = as<CallSessionId>(object)) {
    CallText line = Line("CallSessionId", o);
    line.i(o->session);
    // The flag separates a header map that was set but is empty, shown as setExtraHeader, {}, from
    // one that was never set, which adds nothing.
    if (o->extraHeaderSet) line.raw("setExtraHeader").map(o->extraHeader);
    return line.str();
  }
  if (auto* o = as<StartCamera>(object)) return Line("StartCamera", o).i(o->session).i(o->camera).str();
  // No members are printed, so the id is all that tells two of these apart.
  if (auto* o = as<StopCamera>(object)) return Line("StopCamera", o).str();
  if (auto* o = as<CallAcceptData>(object))
    return Line("CallAcceptData", o).i(o->session).i(o->callType).str();
  if (auto* o = as<ModifyCallTypeData>(object))
    return Line("ModifyCallTypeData", o).i(o->session).i(o->oldType).i(o->newType).str();
  if (auto* o = as<ConfCallUpdateSession>(object))
    return Line("ConfCallUpdateSession", o)
        .i(o->session).i(o->cmd).i(o->participantId).s(o->participant).str();
  if (auto* o = as<CallSendInfo>(object))
    return Line("CallSendInfo", o)
        .i(o->handle).i(o->session).i(o->callType).raw(contentsText(o->contents.get())).str();
  if (auto* o = as<CallEndData>(object)) {
    CallText line = Line("CallEndData", o);
    line.i(o->session);
    // The reason fills exactly one argument in both cases: a nested Reason text, completed before
    // it is added, or null.
    if (const CallEndData::Reason* r = o->reason.get()) {
      line.raw(CallText("Reason").s(r->protocol).i(r->cause).s(r->text).strings(r->extensions)
                   .b(r->localRelease).str());
    } else {
      line.raw("null");
    }
    return line.str();
  }
  if (auto* o = as<CallRejectData>(object))
    return Line("CallRejectData", o).i(o->session).i(o->statusCode).s(o->reasonPhrase).str();
  if (auto* o = as<CallUpdateData>(object))
    return Line("CallUpdateData", o)
        .i(o->session).i(o->action).i(o->codecType).i(o->cause).s(o->reasonText).str();
  if (auto* o = as<CallTransferData>(object))
    return Line("CallTransferData", o).i(o->handle).i(o->session).s(o->replaces).s(o->targetUri).str();
  if (auto* o = as<CancelCallTransferData>(object))
    return Line("CancelCallTransferData", o).i(o->handle).i(o->session).str();
  if (auto* o = as<CallPullingData>(object))
    return Line("CallPullingData", o)
        .i(o->handle).s(o->pullingUri).s(o->targetUri).s(o->origUri).i(o->callType).i(o->codec)
        .i(o->reserved).i(o->audioDirection).i(o->videoDirection).b(o->videoPortZero).s(o->callId)
        .s(o->localTag).s(o->remoteTag).s(o->mdmnExtNumber).str();
  if (auto* o = as<CallPublishData>(object))
    return Line("CallPublishData", o)
        .i(o->handle).s(o->origUri).s(o->displayName).s(o->xmlBody).i(o->expiry).str();
  if (auto* o = as<AcceptTransferData>(object))
    return Line("AcceptTransferData", o)
        .i(o->session).b(o->accept).i(o->statusCode).s(o->reasonPhrase).str();
  if (auto* o = as<ReplyModifyCallType>(object))
    return Line("ReplyModifyCallType", o)
        .i(o->session).i(o->requestedType).i(o->currentType).i(o->replyType).str();
  if (auto* o = as<RejectModifyCallType>(object))
    return Line("RejectModifyCallType", o).i(o->session).i(o->reason).str();
  if (auto* o = as<CallSendDtmf>(object))
    return Line("CallSendDtmf", o).i(o->handle).i(o->session).i(o->code).str();
  if (auto* o = as<AudioInterfaceData>(object))
    return Line("AudioInterfaceData", o).i(o->handle).s(o->mode).str();
  // Reached when no branch matched. The text then carries the general name and the id but no
  // members.
  return Line("ImsData", object).str();
}

}  // namespace imsstack_standin
