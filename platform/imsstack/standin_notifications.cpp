// The stand-in stack's notification records as its test driver describes them (standin_channel.h).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/imsstack/notifications.h"
#include "platform/imsstack/standin_channel.h"

namespace imsstack_standin {
namespace {

// Reads a record's members from the tokens in order; after the first failure it reads nothing.
class Reader {
 public:
  Reader(const std::vector<std::string>& tokens, size_t* pos) : tokens_(tokens), pos_(pos) {}
  bool ok() const { return ok_; }

  Reader& i(int& v) { return number(&v, [](const char* text, char** end) { return std::strtol(text, end, 10); }); }
  Reader& u(unsigned& v) { return number(&v, [](const char* text, char** end) { return std::strtoul(text, end, 10); }); }
  Reader& u64(uint64_t& v) {
    return number(&v, [](const char* text, char** end) { return std::strtoull(text, end, 10); });
  }
  Reader& f(float& v) { return number(&v, [](const char* text, char** end) { return std::strtof(text, end); }); }
  Reader& b(bool& v) {
    int value = 0;
    i(value);
    v = value != 0;
    return *this;
  }
  Reader& s(std::string& v) {
    if (take()) v = tokens_[(*pos_)++];
    return *this;
  }
  Reader& error(ImError& e) {
    int type = 0;
    i(type).i(e.code);
    e.type = static_cast<ImError::Type>(type);
    return *this;
  }

  // "[" items "]", each item read by item(reader, value).
  template <typename Container, typename Item>
  Reader& list(Container& out, Item item) {
    if (!expect("[")) return *this;
    while (ok_ && *pos_ < tokens_.size() && tokens_[*pos_] != "]") {
      typename Container::value_type value{};
      item(*this, value);
      append(out, std::move(value));
    }
    expect("]");
    return *this;
  }
  Reader& strings(std::vector<std::string>& out) { return list(out, readString); }
  Reader& strings(std::list<std::string>& out) { return list(out, readString); }

  // "-" for a null pointer, or "+" and the object's members.
  template <typename T, typename Fill>
  Reader& owned(std::unique_ptr<T>& out, Fill fill) {
    if (!take()) return *this;
    const std::string& mark = tokens_[(*pos_)++];
    if (mark == "-") return *this;
    if (mark != "+") return fail();
    out = std::make_unique<T>();
    fill(*this, *out);
    return *this;
  }

 private:
  static void readString(Reader& r, std::string& v) { r.s(v); }

  template <typename T>
  static void append(std::set<T>& out, T&& value) { out.insert(std::move(value)); }
  template <typename Container, typename T>
  static void append(Container& out, T&& value) { out.push_back(std::move(value)); }

  Reader& fail() {
    ok_ = false;
    return *this;
  }
  bool take() {
    if (ok_ && *pos_ >= tokens_.size()) ok_ = false;
    return ok_;
  }
  bool expect(const char* token) {
    if (take() && tokens_[*pos_] == token) {
      ++*pos_;
      return true;
    }
    ok_ = false;
    return false;
  }
  template <typename T, typename Parse>
  Reader& number(T* out, Parse parse) {
    if (!take()) return *this;
    const char* text = tokens_[*pos_].c_str();
    char* end = nullptr;
    auto value = parse(text, &end);
    if (end == text || *end != '\0') return fail();
    *out = static_cast<T>(value);
    ++*pos_;
    return *this;
  }

  const std::vector<std::string>& tokens_;
  size_t* pos_;
  bool ok_ = true;
};

void readImdn(Reader& r, ImdnData& d) {
  r.s(d.messageId).s(d.dateTime);
  r.list(d.notificationRequests, [](Reader& rr, cpmim::ImNotificationStatus& v) {
    int value = 0;
    rr.i(value);
    v = static_cast<cpmim::ImNotificationStatus>(value);
  });
  r.list(d.recordRoutes, [](Reader& rr, ImdnRecRoute& route) { rr.s(route.name).s(route.uri); });
  r.s(d.deviceId).s(d.originalToHdr);
}

void readCpim(Reader& r, std::vector<CpimNamespace>& out) {
  r.list(out, [](Reader& rr, CpimNamespace& ns) {
    rr.s(ns.name).s(ns.uri);
    std::vector<std::string> pairs;
    rr.strings(pairs);  // key, value, key, value ...
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) ns.headers[pairs[i]] = pairs[i + 1];
  });
}

void readMessage(Reader& r, ImMessage& m) {
  r.s(m.sender).s(m.userAlias).s(m.body).s(m.contentType);
  readImdn(r, m.imdn);
  r.s(m.deviceName).s(m.reliableMessage).s(m.xmsMessage).b(m.extraFt).b(m.burnMessage).b(m.publicAccountMessage);
  readCpim(r, m.cpimNamespaces);
  r.s(m.receiver).b(m.silenceSupported);
}

void readFtSession(Reader& r, FtSessionParam& p) {
  r.i(p.sessionHandle).s(p.id).b(p.conference).s(p.sessionUri).s(p.userAlias).strings(p.receivers)
      .s(p.contributionId).s(p.conversationId).s(p.inReplyToContributionId).s(p.preferredLineUri)
      .s(p.sdpContentType).s(p.serviceId);
}

void readImSession(Reader& r, ImSessionParam& p) {
  readFtSession(r, p);
  r.s(p.sender).s(p.subject).b(p.rejoin).b(p.closed).b(p.inviteForBye).b(p.extension).strings(p.acceptTypes)
      .strings(p.acceptWrappedTypes);
}

void readFile(Reader& r, FileAttributes& f) {
  r.s(f.name).s(f.path).s(f.contentType).u64(f.size).u64(f.start).u64(f.end).u64(f.duration);
}

void readPayload(Reader& r, FtPayload& p) {
  readFile(r, p.file);
  readFile(r, p.icon);
  readImdn(r, p.imdn);
  r.s(p.deviceName).s(p.reliableMessage).b(p.extraFt).b(p.burnMessage).b(p.publicAccountMessage).b(p.push);
  readCpim(r, p.cpimNamespaces);
  r.s(p.sender).s(p.receiver).b(p.silenceSupported);
}

void readContents(Reader& r, std::unique_ptr<AdditionalContents>& out) {
  // AdditionalContents is made whole by its constructor.
  std::unique_ptr<std::vector<std::string>> parts;
  r.owned(parts, [](Reader& rr, std::vector<std::string>& v) {
    v.resize(2);
    rr.s(v[0]).s(v[1]);
  });
  if (parts) out = std::make_unique<AdditionalContents>((*parts)[0], (*parts)[1]);
}

void readUsers(Reader& r, std::vector<ConferenceUser>& users) {
  r.list(users, [](Reader& rr, ConferenceUser& u) {
    rr.s(u.id).s(u.entity).s(u.state).b(u.ownUser).s(u.roles).s(u.media).s(u.endpointEntity).s(u.endpointStatus)
        .s(u.disconnectionMethod).s(u.joining.id).s(u.joining.when).s(u.joining.reason).s(u.joining.by)
        .s(u.disconnection.when).s(u.disconnection.id).s(u.disconnection.reason).s(u.disconnection.by)
        .s(u.userAlias);
  });
}

void readContact(Reader& r, Contact& c) {
  r.s(c.contactId);
  r.list(c.names, [](Reader& rr, ContactName& n) {
    rr.s(n.title).s(n.givenName).s(n.middleName).s(n.familyName).s(n.generationId).s(n.displayName);
  });
  r.list(c.addresses, [](Reader& rr, ContactAddress& a) {
    rr.s(a.type).s(a.label).s(a.address).s(a.country).s(a.region).s(a.locality).s(a.street).s(a.postCode);
  });
  r.list(c.numbers, [](Reader& rr, ContactNumber& n) { rr.s(n.number).s(n.type).s(n.label); });
  r.list(c.uris, [](Reader& rr, ContactUri& u) { rr.s(u.uri).s(u.type).s(u.label); });
  r.list(c.orgs, [](Reader& rr, ContactOrg& o) { rr.s(o.displayName).s(o.entity).s(o.unit); });
}

}  // namespace

std::unique_ptr<ImsData> MakeNotification(const std::string& kind, int id, const std::vector<std::string>& tokens,
                                          size_t* pos, bool* known, bool* ok) {
  Reader r(tokens, pos);
  std::unique_ptr<ImsData> made;
  // make<T>(fill): a record of class T filled by fill(reader, record).
  auto make = [&](auto tag, auto fill) {
    using T = typename decltype(tag)::type;
    auto record = std::make_unique<T>(id);
    fill(r, *record);
    made = std::move(record);
  };
  auto registration = [](Reader& rr, RegistrationStatusFields& f) {
    rr.i(f.handle).strings(f.services).i(f.registrationType).strings(f.impus).i(f.responseCode).s(f.responseReason)
        .i(f.retryAfter).i(f.ecmpMode);
  };
  *known = true;
#define KIND(name, Class) else if (kind == name) make(std::common_type<Class>{}, [&](Reader& rr, Class& x)
  if (false) {
  }
  KIND("regstatus", RegiStatusNotification) { registration(rr, x); });
  KIND("pani", PaniUpdateNotification) { registration(rr, x); });
  KIND("regauth", RegiAuthNotification) { rr.i(x.receiver).i(x.handle).s(x.nonce); });
  KIND("sipmsg", SipMessageNotification) { rr.i(x.handle).i(x.direction).i(x.origin).s(x.sipMessage); });
  KIND("reginfo", RegInfoChangedNotification) {
    rr.i(x.handle).list(x.contacts, [](Reader& q, RegContact& c) {
      q.s(c.contactId).s(c.uri).s(c.displayName).i(c.state).i(c.event);
    });
  });
  KIND("route", RouteTableNotification) { rr.i(x.handle).i(x.operation).s(x.address); });
  KIND("substatus", SubscribeStatusNotification) { rr.i(x.handle).i(x.responseCode).s(x.responseReason); });
  KIND("xcap", XCapMessageNotification) { rr.i(x.handle).i(x.direction).s(x.xcapMessage); });
  KIND("ssgenkey", SsGenKeyNotification) { rr.s(x.gbaType).s(x.ck).s(x.ik).s(x.nonce).s(x.lifetime).s(x.btid); });
  KIND("callstatus", CallStatusNotification) {
    rr.i(x.handle).i(x.session).i(x.callType).i(x.state).i(x.statusCode).s(x.reasonPhrase).b(x.remoteVideoCapability)
        .b(x.remoteMmtelCapability).s(x.audioCodecName).i(x.width).i(x.height).s(x.conferenceSupport).b(x.focus)
        .i(x.localVideoRtpPort).i(x.localVideoRtcpPort).i(x.remoteVideoRtpPort).i(x.remoteVideoRtcpPort)
        .s(x.serviceUrn).i(x.retryAfter).b(x.localHoldTone).s(x.historyInfo).b(x.cvoEnabled);
    readContents(rr, x.additionalContents);
  });
  KIND("incomingcall", IncomingCallNotification) {
    rr.i(x.handle).i(x.session).i(x.callType).s(x.peerUri).s(x.displayName).s(x.referredBy).s(x.sipCallId)
        .s(x.terminatingId).s(x.numberPlus).s(x.rawSipMessage).s(x.replaces).s(x.alertInfo).s(x.photoRing)
        .s(x.historyInfo);
  });
  KIND("confchanged", ConfCallChangedNotification) {
    rr.i(x.session).i(x.event).list(x.participants, [](Reader& q, ConfParticipant& p) {
      q.i(p.participantId).s(p.uri).i(p.status).i(p.sessionId).s(p.aor);
    });
  });
  KIND("referreceived", ReferReceivedNotification) { rr.i(x.handle).i(x.session).s(x.referrerUri).s(x.targetUri); });
  KIND("referstatus", ReferStatusNotification) { rr.i(x.session).i(x.statusCode); });
  KIND("modifycall", ModifyCallNotification) { rr.i(x.session).i(x.reserved).i(x.oldType).i(x.newType); });
  KIND("cdpn", CdpnInfoNotification) { rr.s(x.calledPartyNumber); });
  KIND("modifyvideo", ModifyVideoNotification) { rr.i(x.session).i(x.direction).b(x.heldCall); });
  KIND("videoevent", VideoEventNotification) { rr.i(x.session).i(x.event); });
  KIND("bearer", BearerEventNotification) { rr.i(x.handle).i(x.session).i(x.qci).i(x.bearerState); });
  KIND("rrc", RrcEventNotification) { rr.i(x.event); });
  KIND("dtmf", DtmfEventNotification) { rr.i(x.event).i(x.volume).i(x.duration).i(x.endBit); });
  KIND("rtploss", RtpLossRateNotification) { rr.i(x.interval).f(x.lossRate).f(x.jitter); });
  KIND("sessionstarted", SessionStartedNotification) {
    rr.i(x.sessionHandle).error(x.error).i(x.retry.retryTimer).s(x.retry.contactValue).i(x.warning.code)
        .s(x.warning.host).s(x.warning.text).s(x.sessionUri);
  });
  KIND("sessionclosed", SessionClosedNotification) {
    rr.i(x.sessionHandle).error(x.error).i(x.reason.code).s(x.reason.text);
  });
  KIND("sessionestablished", SessionEstablishedNotification) {
    rr.i(x.sessionHandle).error(x.error).strings(x.acceptedContentTypes);
  });
  KIND("incomingchat", IncomingChatNotification) {
    rr.i(x.sessionHandle).owned(x.session, readImSession).owned(x.message, readMessage).s(x.remoteMsrpAddress)
        .b(x.deferred).b(x.storedNotification);
  });
  KIND("messagereceived", MessageReceivedNotification) { rr.i(x.sessionHandle).owned(x.message, readMessage); });
  KIND("imdnreceived", ImdnReceivedNotification) {
    rr.i(x.sessionId).s(x.uri);
    readImdn(rr, x.imdn);
    rr.s(x.preferredLineUri);
  });
  KIND("composing", ComposingNotification) {
    rr.i(x.sessionId).s(x.uri).s(x.contentType).i(x.refreshInterval).b(x.active).s(x.userAlias);
  });
  KIND("messagereport", MessageReportNotification) { rr.i(x.sessionId).s(x.imdnMessageId).error(x.error).b(x.chat); });
  KIND("groupsubscribe", GroupChatSubscribeNotification) {
    rr.i(x.handle).b(x.success).i(x.sipErrorCode).s(x.sipErrorPhrase).s(x.subscriptionId);
  });
  KIND("grouplist", GroupListNotification) {
    rr.i(x.version).b(x.increaseMode).list(x.groupChats, [](Reader& q, GroupChatRecord& g) {
      q.s(g.id).s(g.method).s(g.uri).s(g.conversationId).s(g.subject);
    });
  });
  KIND("groupinfo", GroupInfoNotification) {
    rr.s(x.uri).s(x.subscriptionId).i(x.sessionId).s(x.state).s(x.subject).i(x.maxUserCount);
    readUsers(rr, x.users);
  });
  KIND("confinfo", ConferenceInfoNotification) {
    rr.i(x.sessionId).s(x.state).i(x.maxUserCount);
    readUsers(rr, x.users);
    rr.s(x.subject);
  });
  KIND("ftprogress", FtProgressNotification) {
    rr.i(x.sessionHandle).i(x.state).error(x.error).i(x.total).i(x.transferred).i(x.warning.code).s(x.warning.host)
        .s(x.warning.text).i(x.reason.code).s(x.reason.text);
  });
  KIND("ftincoming", FtIncomingNotification) {
    readFtSession(rr, x.session);
    rr.owned(x.payload, readPayload);
  });
  KIND("slmincoming", SlmIncomingNotification) {
    readFtSession(rr, x.session);
    rr.owned(x.message, readMessage);
  });
  KIND("presence", PresenceNotification) {
    rr.i(x.handle).s(x.subscriptionId).list(x.contacts, [](Reader& q, std::unique_ptr<ContactPresence>& c) {
      c = std::make_unique<ContactPresence>();
      q.s(c->uri).s(c->subscriptionState).s(c->failureReason);
      q.list(c->services, [](Reader& w, std::unique_ptr<PresenceService>& s) {
        s = std::make_unique<PresenceService>();
        w.s(s->serviceId).s(s->version).s(s->status).strings(s->mediaCapabilities);
      });
      q.s(c->rawPidf);
    });
  });
  KIND("publishstatus", PublishStatusNotification) {
    rr.i(x.handle).b(x.success).i(x.sipErrorCode).s(x.sipErrorPhrase).s(x.etag).i(x.remoteExpiry).i(x.minExpiry)
        .b(x.refresh).i(x.retryAfter);
  });
  KIND("presencesubstatus", PresenceSubscribeStatusNotification) {
    rr.i(x.handle).b(x.success).i(x.sipErrorCode).s(x.sipErrorPhrase).s(x.subscriptionId).i(x.minExpiry);
  });
  KIND("xdmgba", XdmGbaKeyNotification) { rr.i(x.requestId).s(x.imsi).s(x.nafFqdn).s(x.hexProtocolId); });
  KIND("xdmauth", XdmAuthNotification) { rr.i(x.receiver).i(x.handle).s(x.nonce).i(x.requestId).i(x.sessionId); });
  KIND("xdmstore", XdmStoreGbaNotification) {
    rr.i(x.requestId).s(x.impu).s(x.nonce).s(x.btid).s(x.lifetime).s(x.gbaType).s(x.nafFqdn).s(x.hexProtocolId);
  });
  KIND("contacts", ContactDownloadNotification) {
    rr.i(x.requestId).owned(x.contacts, [](Reader& q, std::vector<Contact>& list) { q.list(list, readContact); });
  });
  KIND("options", OptionsNotification) {
    rr.i(x.sessionId).s(x.remoteUri).b(x.response).b(x.success).i(x.reason).list(x.tags, [](Reader& q, unsigned& t) {
      q.u(t);
    });
  });
  KIND("ishincoming", IshIncomingNotification) {
    rr.i(x.sessionId).s(x.remoteUri).s(x.fileName).i(x.size).s(x.contentType);
  });
  KIND("ishestablished", IshEstablishedNotification) { rr.i(x.sessionId).i(x.error); });
  KIND("ishterminated", IshTerminatedNotification) { rr.i(x.sessionId).i(x.reason); });
  KIND("ishprogress", IshProgressNotification) { rr.i(x.sessionId).i(x.total).i(x.transferred); });
  KIND("vshincoming", VshIncomingNotification) { rr.i(x.sessionId).s(x.remoteUri); });
  KIND("vshestablished", VshEstablishedNotification) { rr.i(x.sessionId).i(x.resolution); });
  KIND("vshterminated", VshTerminatedNotification) { rr.i(x.sessionId).i(x.reason); });
  KIND("alarm", AlarmWakeUpNotification) { rr.i(x.alarmId).i(x.delay); });
  KIND("cancelalarm", CancelAlarmNotification) { rr.i(x.alarmId); });
  KIND("rpack", SmsRpAckNotification) {
    rr.s(x.callId).s(x.ackCode).i(x.ackLength).s(x.contentType).s(x.contentSubType);
  });
  KIND("receivesms", ReceiveSmsNotification) {
    rr.s(x.callId).s(x.content).s(x.contentType).s(x.contentSubType).i(x.length).s(x.scUri).i(x.handle);
  });
  KIND("dialogevent", DialogEventNotification) {
    rr.i(x.handle);
    readContents(rr, x.additionalContents);
  });
  KIND("certverify", CertVerifyNotification) {
    rr.list(x.certificates, [](Reader& q, std::unique_ptr<ByteBuffer>& buffer) {
      std::string bytes;
      q.s(bytes);
      buffer = std::make_unique<ByteBuffer>();
      buffer->length = bytes.size();
      buffer->bytes = std::make_unique<unsigned char[]>(bytes.size());
      if (!bytes.empty()) std::memcpy(buffer->bytes.get(), bytes.data(), bytes.size());
    });
  });
  KIND("dnsresponse", DnsResponseNotification) { rr.s(x.hostname).strings(x.addresses).i(x.port).i(x.handle); });
  KIND("dialogsubscribe", DialogSubscribeNotification) { rr.i(x.handle).i(x.statusCode).s(x.reasonPhrase); });
  KIND("echolocate", EcholocateNotification) {
    rr.i(x.handle).i(x.kind).s(x.origin).s(x.callId).s(x.cseq).s(x.firstLine).s(x.from).s(x.to).s(x.reason)
        .s(x.contents).s(x.rtpId).s(x.direction).s(x.lossRate).s(x.delay).s(x.jitter).s(x.measuredPeriod)
        .s(x.networkState);
  });
  KIND("dump", DumpMessageNotification) { rr.s(x.tag).s(x.value).b(x.secure); });
  else *known = false;
#undef KIND
  *ok = *known && r.ok();
  return made;
}

}  // namespace imsstack_standin
