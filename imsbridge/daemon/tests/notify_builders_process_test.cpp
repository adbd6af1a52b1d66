// The notification builders through telbridged as a real process: the stand-in stack passes a
// record described on its channel to IMS_onNotify from a thread of its own, and the client reads
// the notification frame. Records hold distinct values, so that a swapped, dropped or misplaced
// member shows; every frame is compared whole with the Notify the test writes out by hand, both by
// the schema's own classes and by an independent protobuf runtime.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imsbridge/daemon/tests/daemon_harness.h"
#include "imsCommonStruc.pb.h"

namespace telbridged_test {
namespace {

namespace ims = imsCommonStruc;
using ims::Notify;

// Writes each byte as two lowercase digits, high half first, so 0xff becomes "ff". The loop
// variable is unsigned because a negative char shifted right would index in front of kDigits.
// Empty input gives "-" instead of nothing: the frames file separates its three fields by spaces,
// and the payload for id 10020 is empty on both sides, so its line reads "10020 - -".
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// --- Parts that several records share, as channel text and as the message they become. ---

// IMDN data: message id, date, requests {0, 1}, one route (name, URI), device id, original To.
const char kImdn[] = "\"mid1\" \"date2\" [ 0 1 ] [ \"rname\" \"ruri\" ] \"dev3\" \"orig4\"";

// Contents that kImdn must give in a full message. The channel lists the route as name, then URI.
// The order of the set_ calls has no effect on the encoded bytes, but the order of the add_ calls
// does: status 0 has to be added before status 1.
void ExpectImdn(ims::ImdnParams* p) {
  p->set_message_id("mid1"), p->set_datetime("date2"), p->set_device_id("dev3"), p->set_original_to_hdr("orig4");
  p->add_noti(ims::NotificationStatus(0)), p->add_noti(ims::NotificationStatus(1));
  ims::ImdnRecRoute* route = p->add_rec_route();
  route->set_uri("ruri"), route->set_name("rname");
}

// One CPIM namespace whose headers arrive as b, a: the message holds them by key.
const char kCpim[] = "[ \"ns\" \"nsuri\" [ \"b\" \"2\" \"a\" \"1\" ] ]";

// The order of the two add_headers calls matters, because a repeated field is encoded in the order
// of its elements and the tests compare bytes. "a" comes first here although kCpim sends "b"
// first. A caller adds the namespace element itself and passes it in.
void ExpectCpim(ims::CpimNamespace* n) {
  n->set_name("ns"), n->set_uri("nsuri");
  ims::CpimNamespace::Pair* a = n->add_headers();
  a->set_key("a"), a->set_value("1");
  ims::CpimNamespace::Pair* b = n->add_headers();
  b->set_key("b"), b->set_value("2");
}

// Channel text of a present message: the leading "+" marks it as there, while a "-" in its place
// stands for a null pointer. The three flags 1 0 1 after "mxms" become extra_ft, is_burn_msg and
// is_public_account_msg, so the middle one swapped with either neighbour shows. A value changed
// here has to be changed in ExpectMessage too, and in the row of id 11004, which spells out its
// own shorter message.
std::string Message() {
  return std::string("+ \"msender\" \"malias\" \"mbody\" \"mtype\" ") + kImdn +
         " \"mdevice\" \"mreliable\" \"mxms\" 1 0 1 " + kCpim + " \"mreceiver\" 1";
}

// The whole message as the stack's message translation writes it.
void ExpectMessage(ims::ImMessageParam* m) {
  // Used for ids 11005 and 18000, where every part of Message() is expected in the frame. The
  // invitation of id 11004 carries fewer members and does not use this helper.
  m->set_sender("msender"), m->set_user_alias("malias"), m->set_body("mbody"), m->set_content_type("mtype");
  ExpectImdn(m->mutable_imdn());
  m->set_device_name("mdevice"), m->set_reliable_message("mreliable"), m->set_xms_message("mxms");
  m->set_extra_ft(true), m->set_is_burn_msg(false), m->set_is_public_account_msg(true);
  ExpectCpim(m->add_cpim_namespaces());
  m->set_receiver("mreceiver"), m->set_silence_supported(true);
}

// Session part shared by the file transfer records and the standalone message of id 18000. It
// begins with the session handle 34; the 0 after "fid" is the conference flag. The last string,
// "svc", has no counterpart in ExpectFtSession, so a service id that turned up in the frame would
// fail the comparison.
const char kFtSession[] =
    "34 \"fid\" 0 \"sip:ft\" \"falias\" [ \"r1\" \"r2\" ] \"contrib\" \"conv\" \"inreply\" \"pline\" \"sdp\" \"svc\"";

// Builds the channel text of a transfer: the file's seven values, the icon's seven, the IMDN data
// and the rest. The icon path is a parameter because it decides whether the frame has an
// icon_attr: the row of id 18001 passes "" and expects none, although the icon's name, type and
// size are still in the record.
std::string Payload(const std::string& iconPath) {
  return std::string("+ \"f.jpg\" \"/p/f.jpg\" \"image/jpeg\" 1000 1 999 5 \"i.jpg\" \"") + iconPath +
         "\" \"image/png\" 100 2 99 6 " + kImdn + " \"pdevice\" \"preliable\" 1 0 1 1 " + kCpim +
         " \"psender\" \"preceiver\" 1";
}

// withIcon must agree with the path given to Payload: true goes with "/p/i.jpg", which is fixed
// below, and false with "". The record holds four flags, 1 0 1 1, after "preliable", while three
// are expected here, so one of them leaves no trace in the message.
void ExpectPayload(ims::FtPayloadParam* p, bool withIcon) {
  ims::ImFileAttr* file = p->mutable_file_attr();
  file->set_name("f.jpg"), file->set_path("/p/f.jpg"), file->set_content_type("image/jpeg");
  file->set_size(1000), file->set_start(1), file->set_end(999), file->set_time_duration(5);
  // The comma joins both calls into one statement, so both depend on the if. Merely calling
  // mutable_icon_attr() would make the sub-message present and add bytes to the encoding, hence no
  // call at all without an icon. Of the icon's seven values just the path and the size 100 are
  // expected.
  if (withIcon) p->mutable_icon_attr()->set_path("/p/i.jpg"), p->mutable_icon_attr()->set_size(100);
  ExpectImdn(p->mutable_imdn());
  p->set_device_name("pdevice"), p->set_reliable_message("preliable");
  p->set_extra_ft(true), p->set_is_burn_msg(false), p->set_is_push(true);
  ExpectCpim(p->add_cpim_namespaces());
  p->set_sender("psender"), p->set_receiver("preceiver"), p->set_silence_supported(true);
}

// Two conference users: one with everything, one whose strings are all empty.
const char kUsers[] =
    "[ \"u0\" \"sip:e1\" \"connected\" 1 \"chairman\" \"audio\" \"ep1\" \"on\" \"bye\" \"j0\" \"t1\" \"jr\" \"jb\" "
    "\"t2\" \"d0\" \"dr\" \"db\" \"al1\" "
    "\"u1\" \"sip:e2\" \"pending\" 0 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" ]";

// Fills the conference part for kUsers, shared by ids 11011 and 19000. The two records place the
// subject differently (before the user limit in one, after the users in the other), so the caller
// passes the values by meaning and not in channel order. "u0", "u1" and the media string "audio"
// have no counterpart in the message.
void ExpectConference(Notify::ImConfInfoUpdated* c, uint32_t session, const std::string& state,
                      const std::string& subject, uint32_t max) {
  c->set_session_id(session), c->set_state(state), c->set_subject(subject), c->set_max_user_cnt(max);
  ims::ImConfUser* full = c->add_users();
  full->set_entity("sip:e1"), full->set_state("connected"), full->set_your_own(true), full->set_roles("chairman");
  full->set_user_alias("al1");
  ims::ImConfUserEndpoint* e = full->mutable_endpoint();
  e->set_entity("ep1"), e->set_status("on"), e->set_disconnect_method("bye");
  // Of the eight strings j0, t1, jr, jb, t2, d0, dr and db, t1 and t2 alone are expected, each as
  // the "when" of its sub-message.
  e->mutable_joininginfo()->set_when("t1");
  e->mutable_disconnectioninfo()->set_when("t2");
  // The second user pins down how empty strings are treated. Roles, alias, endpoint entity and
  // endpoint status are present with length zero, whereas the disconnect method is left out
  // entirely. Setting a field to "" and not setting it give different bytes, so these calls must
  // not be tidied away.
  ims::ImConfUser* empty = c->add_users();
  empty->set_entity("sip:e2"), empty->set_state("pending"), empty->set_your_own(false), empty->set_roles("");
  empty->set_user_alias("");
  ims::ImConfUserEndpoint* ee = empty->mutable_endpoint();
  ee->set_entity(""), ee->set_status("");
  // A mutable_ call with nothing set after it still makes the sub-message present, encoded with
  // length zero. Without these two calls the expected bytes would lack both parts.
  ee->mutable_joininginfo();
  ee->mutable_disconnectioninfo();
}

// Takes plain numbers so that the rows can repeat the figures of their records: "1 486" in a
// record becomes SetError(e, 1, 486). Both fields are set even for 0 0, because the frames carry
// an error part of explicit zeros on success.
void SetError(ims::ImError* e, int type, int code) {
  e->set_error_type(ims::ImError::Type(type)), e->set_error_code(code);
}

// One text for two ids: "regstatus" with 10001 and "pani" with 10023. After the id come handle 7,
// the services, registration type 3, the public identities, the response 200 "OK", retry-after 30
// and mode 2. ExpectRegStatus repeats these values.
std::string RegStatus(const char* kind, int id) {
  return std::string(kind) + " " + std::to_string(id) + " 7 [ \"svc1\" \"svc2\" ] 3 [ \"impu1\" ] 200 \"OK\" 30 2";
}

// Expected part for both RegStatus records. The notifyid is not set here, since Expected adds the
// one that belongs to the row; that is what lets two ids share the function.
void ExpectRegStatus(Notify* n) {
  Notify::RegistrationStatus* r = n->mutable_registration_status();
  r->set_handle(7), r->set_regi_type(ims::RegiType(3)), r->add_service_list("svc1"), r->add_service_list("svc2");
  r->add_impu_list("impu1"), r->set_resp_code(200), r->set_resp_reason("OK"), r->set_retry_after(30);
  r->set_ecmp_mode(2);
}

// Shared by ids 11001 and 12001. The numbers and strings after the id are the handle 21, error
// type 1 with code 486, retry timer 30 with its contact, warning 399 with host and text, and the
// session URI. A timer or warning code of -1 means that the header is absent, which
// ConditionalFieldsFollowTheRecord covers.
std::string SessionStarted(int id) {
  return "sessionstarted " + std::to_string(id) + " 21 1 486 30 \"sip:c\" 399 \"host\" \"warn\" \"sip:s\"";
}

void ExpectSessionStarted(Notify* n) {
  Notify::SessionStarted* s = n->mutable_session_started();
  s->set_session_handle(21);
  SetError(s->mutable_im_error(), 1, 486);
  s->set_session_uri("sip:s");
  // Both calls reach the same sub-message: the first mutable_retry_hdr() creates it and the second
  // returns it again.
  s->mutable_retry_hdr()->set_retry_timer(30), s->mutable_retry_hdr()->set_contact_value("sip:c");
  ims::WarningHdr* w = s->mutable_warning_hdr();
  w->set_code(399), w->set_host("host"), w->set_text("warn");
}

// Expected session for kFtSession as the file transfer ids 12005 and 18001 carry it. Id 18000
// takes the same channel text but expects fewer fields, so its row lists them itself.
void ExpectFtSession(ims::BaseSessionData* b) {
  b->set_session_handle(34), b->set_session_uri("sip:ft"), b->set_preferred_line_uri("pline");
  b->set_sdp_content_type("sdp"), b->set_is_conference(false), b->set_contribution_id("contrib");
  b->set_user_alias("falias"), b->set_conversation_id("conv"), b->set_in_reply_to_contribution_id("inreply");
  b->set_id("fid"), b->add_receivers("r1"), b->add_receivers("r2");
}

// Channel text of a present chat session. Its own handle is 99, a decoy: the frame must carry the
// 24 that stands before it in the incomingchat record. The figures 1 1 0 0 and the lists with "t1"
// and "w1" at the end are matched in ExpectImSession by is_closed alone.
const char kImSession[] =
    "+ 99 \"cid\" 1 \"sip:conf\" \"calias\" [ \"c1\" \"c2\" ] \"ccontrib\" \"cconv\" \"creply\" \"cline\" \"csdp\" "
    "\"csvc\" \"csender\" \"csubject\" 1 1 0 0 [ \"t1\" ] [ \"w1\" ]";

void ExpectImSession(ims::ImSessionParam* s) {
  ims::BaseSessionData* b = s->mutable_base_session_data();
  // 24 comes from the record's own session number and not from the 99 inside kImSession, so a
  // builder that took the handle from the wrong place would fail here. Unlike the file transfer
  // session, this one does carry the service id.
  b->set_session_handle(24), b->set_id("cid"), b->set_is_conference(true), b->set_session_uri("sip:conf");
  b->set_sdp_content_type("csdp"), b->set_service_id("csvc"), b->set_user_alias("calias");
  b->add_receivers("c1"), b->add_receivers("c2"), b->set_contribution_id("ccontrib");
  b->set_conversation_id("cconv"), b->set_in_reply_to_contribution_id("creply"), b->set_preferred_line_uri("cline");
  s->set_sender("csender"), s->set_subject("csubject"), s->set_is_closed(true);
}

// Two contacts: one with a name, an address, a number, a URI and an organisation, and one whose id
// is empty, whose single name has six empty strings and whose other lists are empty. The gaps
// within the first contact, such as the third string of its name, test that an empty string there
// leaves its field out.
const char kContacts[] =
    "+ [ \"id1\" [ \"Dr\" \"Ann\" \"\" \"Lee\" \"\" \"Ann Lee\" ] "
    "[ \"home\" \"\" \"1 St\" \"UK\" \"\" \"Ldn\" \"St\" \"N1\" ] [ \"+44\" \"mobile\" \"\" ] "
    "[ \"sip:a\" \"\" \"work\" ] [ \"Org\" \"\" \"Unit\" ] "
    "\"\" [ \"\" \"\" \"\" \"\" \"\" \"\" ] [ ] [ ] [ ] [ ] ]";

// Adds the contacts only; the caller sets the rid, which stands in front of kContacts in the
// record. Fields for the empty strings are not set: the address list "home", "", "1 St", "UK", "",
// "Ldn", "St", "N1" gives six fields out of eight strings.
void ExpectContacts(Notify::ContactDownloadNotify* d) {
  ims::Contact* c = d->add_contacts();
  c->set_contact_id("id1");
  ims::Contact::ContactName* n = c->add_contact_names();
  n->set_title("Dr"), n->set_given_name("Ann"), n->set_family_name("Lee"), n->set_display_name("Ann Lee");
  ims::Contact::ContactAddress* a = c->add_contact_addresses();
  a->set_type("home"), a->set_addr_str("1 St"), a->set_country("UK"), a->set_locality("Ldn"), a->set_street("St");
  a->set_post_code("N1");
  // add_contact_numbers() appends the element, and mutable_contact_numbers(0) then fetches the
  // same one to set its second field. Index 0 is right because the contact has just this one
  // number; the URI and the organisation below work alike.
  c->add_contact_numbers()->set_number("+44"), c->mutable_contact_numbers(0)->set_type("mobile");
  c->add_contact_uris()->set_uri("sip:a"), c->mutable_contact_uris(0)->set_label("work");
  c->add_contact_orgs()->set_display_name("Org"), c->mutable_contact_orgs(0)->set_unit("Unit");
  ims::Contact* empty = d->add_contacts();
  // The empty id is set on purpose: it is expected to be present with length zero, unlike the
  // empty strings of a name or an address, which are left out.
  empty->set_contact_id("");
  empty->add_contact_names();  // all strings empty: present, and empty
}

// A call status record of handle 1, session 2, type 3 and the given state, all else zero or empty
// ("callstatus 10004 1 2 3 <state> 0 "" 0 0 "" 0 0 "" 0 0 0 0 0 "" 0 0 "" 0" and its contents).
Notify::CallStatus* ExpectBareCallStatus(Notify* n, int state) {
  // The zeros and empty strings are set explicitly because a field that is present with a zero
  // value takes bytes and an absent one does not. No additional_contents is made here; the
  // sub-message is returned so that a caller can add that part for its case.
  Notify::CallStatus* c = n->mutable_call_status();
  c->set_handle(1), c->set_session(2), c->set_call_type(ims::CallType(3)), c->set_state(ims::CallState(state));
  c->set_status_code(0), c->set_reason_phrase(""), c->set_remote_video_capa(false);
  c->set_remote_mmtel_capa(false), c->set_audio_codec_name(""), c->set_width(0), c->set_height(0);
  c->set_conference_support(""), c->set_is_focus(false), c->set_local_video_rtp_port(0);
  c->set_local_video_rtcp_port(0), c->set_remote_video_rtp_port(0), c->set_remote_video_rtcp_port(0);
  c->set_service_urn(""), c->set_retry_after(0), c->set_local_hold_tone(false), c->set_history_info("");
  c->set_cvo_enabled(false);
  return c;
}

struct Row {
  int id;
  std::string record;                   // the channel's record text
  std::function<void(Notify*)> expect;  // the Notify's sub-message (notifyid is added)
};

// The table of one valid record per id. FramesFromFourStackThreadsNeverInterleave takes the
// element at index 4 and expects the call status there, so new rows belong further down.
// EveryNotifyIdGivesExactlyItsMessage checks the number of rows, which has to be raised together
// with the table.
std::vector<Row> AllRows() {
  return {
      {10001, RegStatus("regstatus", 10001), ExpectRegStatus},
      {10002, "regauth 10002 4 5 \"nonce6\"",
       [](Notify* n) {
         // The record gives 4 before 5, and the handle is the second of them: recv_mng is 4,
         // handle is 5.
         Notify::RegistrationAuth* r = n->mutable_registration_auth();
         r->set_handle(5), r->set_nonce("nonce6"), r->set_recv_mng(4);
       }},
      {20007, "dnsresponse 20007 \"host\" [ \"1.2.3.4\" \"::1\" ] 5060 54",
       [](Notify* n) {
         // The handle is the last value of the record, 54, after the port 5060. The two addresses
         // keep the order in which they arrive.
         Notify::DnsResponse* d = n->mutable_dns_response();
         d->set_hostname("host"), d->add_ip_addr_list("1.2.3.4"), d->add_ip_addr_list("::1"), d->set_port(5060);
         d->set_handle(54);
       }},
      {10013, "substatus 10013 13 404 \"Not Found\"",
       [](Notify* n) {
         Notify::SubscribeStatus* s = n->mutable_subscribe_status();
         s->set_handle(13), s->set_resp_code(404), s->set_resp_reason("Not Found");
       }},
      {10004,
       "callstatus 10004 1 2 3 17 180 \"Ringing\" 1 0 \"AMR\" 640 480 \"conf\" 1 5000 5001 6000 6001 \"urn:x\" 9 1 "
       "\"hist\" 0 + \"mime\" \"cont\"",
       [](Notify* n) {
         // The four port numbers all differ, as do width and height, so a mix-up between local and
         // remote or between RTP and RTCP changes the bytes. The pair "1 0" after the reason
         // phrase gives video capability true and MMTel capability false.
         Notify::CallStatus* c = n->mutable_call_status();
         c->set_handle(1), c->set_session(2), c->set_call_type(ims::CallType(3)), c->set_state(ims::CallState(17));
         c->set_status_code(180), c->set_reason_phrase("Ringing"), c->set_remote_video_capa(true);
         c->set_remote_mmtel_capa(false), c->set_audio_codec_name("AMR"), c->set_width(640), c->set_height(480);
         c->set_conference_support("conf"), c->set_is_focus(true), c->set_local_video_rtp_port(5000);
         c->set_local_video_rtcp_port(5001), c->set_remote_video_rtp_port(6000), c->set_remote_video_rtcp_port(6001);
         c->set_service_urn("urn:x"), c->set_retry_after(9), c->set_local_hold_tone(true), c->set_history_info("hist");
         c->set_cvo_enabled(false);
         // In state 17 the text "cont" is expected twice, as contents and as raw_contents. State
         // 16 has the first alone, which a case in ConditionalFieldsFollowTheRecord checks.
         ims::AdditionalContents* a = c->mutable_additional_contents();
         a->set_mime_type("mime"), a->set_contents("cont"), a->set_raw_contents("cont");
       }},
      {10011, "modifycall 10011 4 99 1 2",
       [](Notify* n) {
         // The 99 between the session and the two types must not reach the message: from 4 99 1 2
         // the frame keeps session 4, old type 1 and new type 2.
         Notify::ModifyCallData* m = n->mutable_modify_call_data();
         m->set_session(4), m->set_old_type(1), m->set_new_type(2);
       }},
      {10005,
       "incomingcall 10005 1 2 3 \"peer\" \"dn\" \"ref\" \"cid\" \"term\" \"+1\" \"raw\" \"repl\" \"alert\" \"photo\" "
       "\"hist\"",
       [](Notify* n) {
         // All eleven strings are filled here, so each shows up in its own field. When they are
         // empty, most of these fields are absent; ConditionalFieldsFollowTheRecord holds that
         // case.
         Notify::IncomingCall* c = n->mutable_incoming_call();
         c->set_handle(1), c->set_session(2), c->set_call_type(ims::CallType(3)), c->set_peeruri("peer");
         c->set_display_name("dn"), c->set_referred_by("ref"), c->set_sip_call_id("cid"), c->set_terminating_id("term");
         c->set_number_plus("+1"), c->set_raw_sipmsg("raw"), c->set_replaces("repl"), c->set_alert_info("alert");
         c->set_photo_ring("photo"), c->set_history_info("hist");
       }},
      {10014, "modifyvideo 10014 5 2 1",
       [](Notify* n) {
         Notify::ModifyVideoData* m = n->mutable_modify_video_data();
         m->set_session(5), m->set_direction(2), m->set_is_held_call(true);
       }},
      {10015, "videoevent 10015 6 3",
       [](Notify* n) { n->mutable_notify_video_event_data()->set_session(6), n->mutable_notify_video_event_data()->set_event(3); }},
      {10016, "bearer 10016 1 2 5 3",
       [](Notify* n) {
         Notify::DedicatedBearerEvent* b = n->mutable_dedicated_bearer_event();
         b->set_handle(1), b->set_session(2), b->set_qci(5), b->set_bearer_state(Notify::BearerState(3));
       }},
      {10017, "rrc 10017 2", [](Notify* n) { n->mutable_rrc_connection_event()->set_event(Notify::RrcEvent(2)); }},
      {10012, "cdpn 10012 \"+123\"", [](Notify* n) { n->mutable_cdpn_info()->set_called_party_number("+123"); }},
      {10006, "confchanged 10006 4 1 [ 1 \"u1\" 2 11 \"aor1\" 2 \"u2\" 5 12 \"aor2\" 3 \"u3\" 6 13 \"aor3\" ]",
       [](Notify* n) {
         // Each participant takes five values in the record: id, URI, status, session id and an
         // "aor" string, the last of which is not expected in the message. For i = 2 the loop
         // gives URI "u3", status 6, participant id 3 and session id 13, as in the record's third
         // group.
         Notify::ConfCallChanged* c = n->mutable_conf_call_changed();
         c->set_session(4), c->set_event(Notify::ConfCallChanged::ConfEvent(1));
         for (int i = 0; i < 3; ++i) {
           Notify::ConfCallChanged::Participant* p = c->add_participants();
           static const int kStatus[] = {2, 5, 6};
           p->set_uri("u" + std::to_string(i + 1));
           p->set_status(Notify::ConfCallChanged::participantstatus(kStatus[i]));
           p->set_participantid(i + 1), p->set_session_id(11 + i);
         }
       }},
      {10007, "reginfo 10007 9 [ \"c0\" \"sip:a\" \"Ann\" 1 2 \"c1\" \"sip:b\" \"\" 2 5 ]",
       [](Notify* n) {
         // The strings "c0" and "c1" that open each contact have no counterpart in the message.
         // The second contact's empty display name is still set, so it must be present with length
         // zero.
         Notify::RegInfoChanged* r = n->mutable_reg_info_changed();
         r->set_handle(9);
         Notify::RegInfoChanged::Contact* a = r->add_contacts();
         a->set_uri("sip:a"), a->set_display_name("Ann"), a->set_state(Notify::RegInfoChanged::State(1));
         a->set_event(Notify::RegInfoChanged::Event(2));
         Notify::RegInfoChanged::Contact* b = r->add_contacts();
         b->set_uri("sip:b"), b->set_display_name(""), b->set_state(Notify::RegInfoChanged::State(2));
         b->set_event(Notify::RegInfoChanged::Event(5));
       }},
      {10008, "referreceived 10008 1 2 \"from\" \"to\"",
       [](Notify* n) {
         Notify::ReferReceived* r = n->mutable_refer_received();
         r->set_handle(1), r->set_session(2), r->set_referor_uri("from"), r->set_target_uri("to");
       }},
      {10009, "referstatus 10009 3 202",
       [](Notify* n) { n->mutable_refer_status()->set_session(3), n->mutable_refer_status()->set_status_code(202); }},
      {10010, "route 10010 12 2 \"10.0.0.1\"",
       [](Notify* n) {
         Notify::UpdateRouteTable* r = n->mutable_update_route_table();
         r->set_handle(12), r->set_operation(Notify::UpdateRouteTable::Operation(2)), r->set_address("10.0.0.1");
       }},
      {10003, "sipmsg 10003 11 1 0 \"INVITE sip:x SIP/2.0\"",
       [](Notify* n) {
         // The 1 and the 0 after the handle are the direction and the origin, in that order; their
         // different values let a swap show.
         Notify::SipMessage* s = n->mutable_sip_message();
         s->set_handle(11), s->set_direction(ims::SipDirection(1)), s->set_origin(ims::SipOrigin(0));
         s->set_sip_message("INVITE sip:x SIP/2.0");
       }},
      {20001, "alarm 20001 50 3000",
       [](Notify* n) { n->mutable_alarm_wake_up()->set_id(50), n->mutable_alarm_wake_up()->set_delay(3000); }},
      {20002, "cancelalarm 20002 51", [](Notify* n) { n->mutable_cancel_alarm()->set_id(51); }},
      {20003, "rpack 20003 \"cid\" \"ack\" 3 \"application\" \"vnd.3gpp.sms\"",
       [](Notify* n) {
         Notify::SmsRpAckNotification* a = n->mutable_sms_rp_ack();
         a->set_call_id("cid"), a->set_ack_code("ack"), a->set_ack_len(3), a->set_content_type("application");
         a->set_content_sub_type("vnd.3gpp.sms");
       }},
      {20004, "receivesms 20004 \"cid\" \"\\x00\\x01\\xff\\x00\" \"application\" \"vnd.3gpp.sms\" 4 \"sip:sc\" 52",
       [](Notify* n) {
         // The content begins with a zero byte, so the expected string is built with an explicit
         // length of 4; from the bare literal it would be empty. The channel text writes the same
         // bytes as \x escapes. The handle 52 is the last value of the record.
         Notify::ReceiveSmsNotification* s = n->mutable_sms_noti();
         s->set_handle(52), s->set_call_id("cid"), s->set_content(std::string("\0\x01\xff\0", 4));
         s->set_content_type("application"), s->set_content_sub_type("vnd.3gpp.sms"), s->set_len(4);
         s->set_sc_uri("sip:sc");
       }},
      {20009,
       "echolocate 20009 56 2 \"o\" \"c\" \"cs\" \"l1\" \"f\" \"t\" \"r\" \"ct\" \"id\" \"dir\" \"lr\" \"dl\" \"jt\" \"mp\" "
       "\"nw\"",
       [](Notify* n) {
         // Kind 2 in the record becomes message type 1, with the RTP part filled and no signalling
         // part, so the strings from "o" to "ct" must not appear. Kind 0 gives type 0 and the
         // signalling part instead. In the record "id" comes before "dir".
         Notify::EcholocateMsg* e = n->mutable_echolocate_msg();
         e->set_handle(56), e->set_msgtype(ims::EcholocateType(1));
         Notify::EcholocateMsg::EcholocateRtpMsg* r = e->mutable_echolocate_rtp_data();
         r->set_dir("dir"), r->set_id("id"), r->set_lossrate("lr"), r->set_delay("dl"), r->set_jitter("jt");
         r->set_measuredperiod("mp"), r->set_nwstate("nw");
       }},
      {10018, "xcap 10018 14 1 \"<xml/>\"",
       [](Notify* n) {
         Notify::XCapMessage* x = n->mutable_xcap_message();
         x->set_handle(14), x->set_direction(ims::XCapDirection(1)), x->set_xcap_message("<xml/>");
       }},
      {20010, "dump 20010 \"tag\" \"val\" 1",
       [](Notify* n) {
         Notify::DumpMessage* d = n->mutable_dump_message();
         d->set_tag("tag"), d->set_value("val"), d->set_secure(true);
       }},
      {10019, "ssgenkey 10019 \"g1\" \"ck2\" \"ik3\" \"n4\" \"l5\" \"b6\"",
       [](Notify* n) {
         Notify::SSGetGbaKey* k = n->mutable_ss_get_gba_key();
         k->set_gbatype("g1"), k->set_ck("ck2"), k->set_ik("ik3"), k->set_nonce("n4"), k->set_lifetime("l5");
         k->set_btid("b6");
       }},
      {10020, "plain 10020", nullptr},  // the publication status carries nothing, not even notifyid
      {10021, "dtmf 10021 7 8 9 1",
       [](Notify* n) {
         Notify::DTMFDataEvent* d = n->mutable_dtmf_param_data();
         d->set_event(7), d->set_volume(8), d->set_duration(9), d->set_endbit(1);
       }},
      {10022, "rtploss 10022 20 0.25 1.5",
       [](Notify* n) {
         // 0.25 and 1.5 have exact binary forms, so the values parsed from the channel text and
         // the float literals here encode to the same bytes. Replacements should be exact as well.
         Notify::RtpLossRateNoti* r = n->mutable_rtp_loss_rate_noti();
         r->set_interval(20), r->set_lossrate(0.25f), r->set_jitter(1.5f);
       }},
      {10023, RegStatus("pani", 10023), ExpectRegStatus},
      {11001, SessionStarted(11001), ExpectSessionStarted},
      {11002, "sessionclosed 11002 22 2 3 200 \"bye\"",
       [](Notify* n) {
         // The first pair, 2 3, is the error type and code; the second, 200 "bye", is the reason
         // header. With -1 as the reason code, as in the record of id 12002, the header is absent.
         Notify::SessionClosed* s = n->mutable_session_closed();
         s->set_session_handle(22);
         SetError(s->mutable_im_error(), 2, 3);
         s->mutable_reason_hdr()->set_code(200), s->mutable_reason_hdr()->set_text("bye");
       }},
      {11004, std::string("incomingchat 11004 24 ") + kImSession + " " + Message() + " \"msrp://x\" 1 0",
       [](Notify* n) {
         // The record holds the complete Message(), but an invitation carries just part of it:
         // alias, device name, XMS text, the burn and public account flags, CPIM namespaces,
         // receiver and the silence flag are not expected. ExpectMessage would therefore be wrong
         // here.
         Notify::ImSessionInvited* i = n->mutable_im_session_invited();
         ExpectImSession(i->mutable_session());
         i->set_remote_msrp_addr("msrp://x"), i->set_is_deferred(true), i->set_is_for_stored_noti(false);
         ims::ImMessageParam* m = i->mutable_message_param();
         m->set_sender("msender"), m->set_body("mbody"), m->set_content_type("mtype");
         m->set_reliable_message("mreliable"), m->set_extra_ft(true);
         ExpectImdn(m->mutable_imdn());
       }},
      {11005, "messagereceived 11005 25 " + Message(),
       [](Notify* n) {
         // session_data holds nothing but the handle 25, which stands in front of the message in
         // the record.
         Notify::ImMessageReceived* m = n->mutable_im_message_received();
         m->mutable_session_data()->set_session_handle(25);
         ExpectMessage(m->mutable_message_param());
       }},
      {11006, std::string("imdnreceived 11006 26 \"sip:u\" ") + kImdn + " \"pline\"",
       [](Notify* n) {
         // The record's requests are { 0, 1 } and the message has room for one status, which is 1
         // here. The route, device id and original To of kImdn are not expected. An empty request
         // set leaves the status out.
         Notify::ImNotificationStatusReceived* r = n->mutable_im_notification_status_received();
         r->set_session_id(26), r->set_uri("sip:u"), r->set_preferred_line_uri("pline");
         ims::ImNotificationParam* s = r->mutable_status();
         s->set_imdn_message_id("mid1"), s->set_imdn_date_time("date2"), s->set_status(ims::NotificationStatus(1));
       }},
      {11007, "composing 11007 27 \"sip:u\" \"text/plain\" 60 1 \"al\"",
       [](Notify* n) {
         // The alias is the last string of the record but belongs to the outer message, while
         // content type, interval 60 and the active flag go into the status part.
         Notify::ImComposingStatusReceived* c = n->mutable_im_composing_status_received();
         c->set_session_id(27), c->set_uri("sip:u"), c->set_user_alias("al");
         c->mutable_status()->set_content_type("text/plain"), c->mutable_status()->set_interval(60);
         c->mutable_status()->set_is_active(true);
       }},
      {11003, "sessionestablished 11003 23 0 0 [ \"text/plain\" \"message/cpim\" ]",
       [](Notify* n) {
         // An error of 0 0 still gives an im_error part with both zeros set. The accepted content
         // types keep the record's order.
         Notify::SessionEstablished* s = n->mutable_session_established();
         s->set_session_handle(23);
         SetError(s->mutable_im_error(), 0, 0);
         s->add_accept_content("text/plain"), s->add_accept_content("message/cpim");
       }},
      {11008, "messagereport 11008 28 \"mid\" 1 500 1",
       [](Notify* n) {
         // The chat flag is the last value of the record, after the error pair 1 500.
         Notify::ImMessageReportReceived* r = n->mutable_im_message_report_received();
         r->set_session_id(28), r->set_imdn_message_id("mid"), r->set_is_chat(true);
         SetError(r->mutable_im_error(), 1, 500);
       }},
      {12001, SessionStarted(12001), ExpectSessionStarted},
      {12004, "ftprogress 12004 33 2 0 0 1000 500 -1 \"\" \"\" -1 \"\"",
       [](Notify* n) {
         // After the handle come state 2, error 0 0, total 1000 and transferred 500. The two codes
         // of -1 that follow mean no warning and no reason header, so neither mutable_ call may be
         // made here. The record of id 18003 has 399 and 486 in those places and expects both
         // headers.
         Notify::FtProgress* f = n->mutable_ft_progress();
         f->set_session_handle(33), f->set_total(1000), f->set_transferred(500), f->set_state(2);
         SetError(f->mutable_im_error(), 0, 0);
       }},
      {12005, std::string("ftincoming 12005 ") + kFtSession + " " + Payload("/p/i.jpg"),
       [](Notify* n) {
         ExpectFtSession(n->mutable_ft_incoming_session()->mutable_session());
         ExpectPayload(n->mutable_ft_incoming_session()->mutable_payload(), true);
       }},
      {12003, "sessionestablished 12003 23 0 0 [ ]",
       [](Notify* n) {
         n->mutable_session_established()->set_session_handle(23);
         SetError(n->mutable_session_established()->mutable_im_error(), 0, 0);
       }},
      {12002, "sessionclosed 12002 22 2 3 -1 \"\"",
       [](Notify* n) {
         n->mutable_session_closed()->set_session_handle(22);
         SetError(n->mutable_session_closed()->mutable_im_error(), 2, 3);
       }},
      {11009, "groupsubscribe 11009 29 1 403 \"Forbidden\" \"sub1\"",
       [](Notify* n) {
         Notify::GroupChatSubscribeStatus* g = n->mutable_group_chat_subscribe_status();
         g->set_handle(29), g->set_is_success(true), g->set_sip_error_code(403), g->set_sip_error_phrase("Forbidden");
         g->set_subscription_id("sub1");
       }},
      {11010,
       "grouplist 11010 3 1 [ \"x\" \"add\" \"sip:g1\" \"conv1\" \"subj1\" \"y\" \"del\" \"sip:g2\" \"conv2\" \"subj2\" ]",
       [](Notify* n) {
         // Each group takes five strings, and the first of them, "x" or "y", has no counterpart in
         // the message. The 3 is the version and the 1 the increase mode.
         Notify::GroupChatListUpdated* g = n->mutable_group_chat_list_updated();
         g->set_version(3), g->set_increase_mode(true);
         ims::GroupChatInfo* a = g->add_group_chats();
         a->set_method("add"), a->set_uri("sip:g1"), a->set_conversation_id("conv1"), a->set_subject("subj1");
         ims::GroupChatInfo* b = g->add_group_chats();
         b->set_method("del"), b->set_uri("sip:g2"), b->set_conversation_id("conv2"), b->set_subject("subj2");
       }},
      {11011, std::string("groupinfo 11011 \"sip:grp\" \"subid\" 31 \"full\" \"subject\" 10 ") + kUsers,
       [](Notify* n) {
         // The second string of the record, "subid", is not expected anywhere in the message. 31,
         // "full", "subject" and 10 are handed to ExpectConference in the order of the record.
         n->mutable_group_chat_info_updated()->set_uri("sip:grp");
         ExpectConference(n->mutable_group_chat_info_updated()->mutable_info(), 31, "full", "subject", 10);
       }},
      {18000, std::string("slmincoming 18000 ") + kFtSession + " " + Message(),
       [](Notify* n) {
         // The session text is that of the file transfers, yet fewer members are expected: session
         // URI, alias, SDP type, id, in-reply-to id and the conference flag are not set. The
         // message part, by contrast, is complete.
         ims::BaseSessionData* b = n->mutable_slm_message_incoming()->mutable_session_data();
         b->set_preferred_line_uri("pline"), b->set_session_handle(34), b->set_contribution_id("contrib");
         b->set_conversation_id("conv"), b->add_receivers("r1"), b->add_receivers("r2");
         ExpectMessage(n->mutable_slm_message_incoming()->mutable_msg());
       }},
      {18001, std::string("ftincoming 18001 ") + kFtSession + " " + Payload(""),
       [](Notify* n) {
         // Payload("") has an empty icon path, so withIcon is false and icon_attr must be missing.
         // Apart from the id and this part, the frame equals that of id 12005.
         ExpectFtSession(n->mutable_ft_incoming_session()->mutable_session());
         ExpectPayload(n->mutable_ft_incoming_session()->mutable_payload(), false);
       }},
      {18003, "ftprogress 18003 33 3 1 408 10 10 399 \"h\" \"t\" 486 \"busy\"",
       [](Notify* n) {
         Notify::FtProgress* f = n->mutable_ft_progress();
         f->set_session_handle(33), f->set_total(10), f->set_transferred(10), f->set_state(3);
         SetError(f->mutable_im_error(), 1, 408);
         f->mutable_warning_hdr()->set_code(399), f->mutable_warning_hdr()->set_host("h");
         f->mutable_warning_hdr()->set_text("t");
         f->mutable_reason_hdr()->set_code(486), f->mutable_reason_hdr()->set_text("busy");
       }},
      {13002, "publishstatus 13002 36 1 0 \"\" \"etag\" 3600 60 1 0",
       [](Notify* n) {
         // 3600 is the remote expiry and 60 the minimum, in that order in the record. This success
         // and the failure of id 13003 both set every field, zeros and empty strings included,
         // since those are expected to be present too.
         Notify::PresencePublishStatus* p = n->mutable_presence_publish_status();
         p->set_handle(36), p->set_is_success(true), p->set_sip_error_code(0), p->set_sip_error_phrase("");
         p->set_min_expires(60), p->set_remote_expires(3600), p->set_etag("etag"), p->set_is_refresh(true);
         p->set_retry_after(0);
       }},
      {13003, "publishstatus 13003 37 0 412 \"Precondition\" \"\" 0 0 0 30",
       [](Notify* n) {
         Notify::PresencePublishStatus* p = n->mutable_presence_publish_status();
         p->set_handle(37), p->set_is_success(false), p->set_sip_error_code(412);
         p->set_sip_error_phrase("Precondition"), p->set_min_expires(0), p->set_remote_expires(0), p->set_etag("");
         p->set_is_refresh(false), p->set_retry_after(30);
       }},
      {13004, "presencesubstatus 13004 37 0 489 \"Bad Event\" \"sub2\" 120",
       [](Notify* n) {
         Notify::PresenceSubscribeStatus* p = n->mutable_presence_subscribe_status();
         p->set_handle(37), p->set_is_success(false), p->set_sip_error_code(489), p->set_sip_error_phrase("Bad Event");
         p->set_subscription_id("sub2"), p->set_min_expires(120);
       }},
      {13001,
       "presence 13001 35 \"sub\" [ \"sip:p1\" \"active\" \"\" [ \"svc1\" \"1.0\" \"open\" [ \"audio\" \"video\" ] "
       "\"svc2\" \"2.0\" \"closed\" [ ] ] \"\" \"sip:p2\" \"terminated\" \"noresource\" [ ] \"<pidf/>\" ]",
       [](Notify* n) {
         // In the record each contact is URI, state, failure reason, services and raw PIDF. An
         // empty reason or PIDF leaves its field out: the first contact has neither and the second
         // has both. The second's empty service list adds no elements.
         Notify::NewPresenceInfo* p = n->mutable_new_presence_info();
         p->set_handle(35), p->set_subscription_id("sub");
         ims::ContactInfo* a = p->add_contact_info();
         a->set_uri("sip:p1"), a->set_subscription_state("active");
         ims::PresenceServiceStatus* s1 = a->add_service_status();
         s1->set_service_id("svc1"), s1->set_version("1.0"), s1->set_status("open");
         s1->add_media_capabilities("audio"), s1->add_media_capabilities("video");
         ims::PresenceServiceStatus* s2 = a->add_service_status();
         s2->set_service_id("svc2"), s2->set_version("2.0"), s2->set_status("closed");
         ims::ContactInfo* b = p->add_contact_info();
         b->set_uri("sip:p2"), b->set_subscription_state("terminated"), b->set_subscription_failure_reason("noresource");
         b->set_raw_pidf("<pidf/>");
       }},
      {14001, "xdmgba 14001 38 \"imsi\" \"naf.example\" \"\\x01\\x00\\x02\"",
       [](Notify* n) {
         // The protocol id holds a zero byte in the middle, so the length 3 is given explicitly;
         // without it the string would end after the first byte. "imsi" is in the record but not
         // in the message.
         Notify::XdmReqGbaData* x = n->mutable_xdm_req_gba_data();
         x->set_rid(38), x->set_naf_fqdn("naf.example"), x->set_hex_protocol_id(std::string("\x01\0\x02", 3));
       }},
      {14002, "xdmauth 14002 4 99 \"nonceX\" 98 39",
       [](Notify* n) {
         // 99 and 98 must not reach the message. The 4 is recv_mng, and the session id is the last
         // value, 39.
         Notify::XdmAuth* x = n->mutable_xdm_auth();
         x->set_session_id(39), x->set_nonce("nonceX"), x->set_recv_mng(4);
       }},
      {14003, "xdmstore 14003 40 \"impu\" \"n\" \"b\" \"l\" \"g\" \"naf\" \"hex\"",
       [](Notify* n) {
         // "impu" has no field in the message. The six remaining strings are all different, so two
         // of them exchanged would show.
         Notify::XdmStoreGbaData* x = n->mutable_xdm_store_gba_data();
         x->set_rid(40), x->set_nonce("n"), x->set_btid("b"), x->set_lifetime("l"), x->set_gba_type("g");
         x->set_naf_fqdn("naf"), x->set_hex_protocol_id("hex");
       }},
      {14004, std::string("contacts 14004 41 ") + kContacts,
       [](Notify* n) {
         n->mutable_contact_download_notify()->set_rid(41);
         ExpectContacts(n->mutable_contact_download_notify());
       }},
      {14005, "contacts 14005 42 + [ ]", [](Notify* n) { n->mutable_contact_download_notify()->set_rid(42); }},
      {15001, "options 15001 42 \"sip:o\" 1 0 3 [ 3 1 2 ]",
       [](Notify* n) {
         // Tags 3, 1, 2 are deliberately unsorted and must keep that order, unlike the CPIM
         // headers, which are expected by key. The 1 and 0 after the URI are is_response and
         // success.
         Notify::OptionsReceivedInfo* o = n->mutable_options_received_info();
         o->set_session_id(42), o->set_remote_uri("sip:o"), o->set_is_response(true), o->set_success(false);
         o->set_reason(Notify::OptionsReceivedInfo::ErrorReason(3));
         o->add_tags(ims::FeatureTag(3)), o->add_tags(ims::FeatureTag(1)), o->add_tags(ims::FeatureTag(2));
       }},
      {20005, "dialogevent 20005 53 + \"application/dialog-info+xml\" \"<dialog/>\"",
       [](Notify* n) {
         // raw_contents is not set here, although the call status in state 17 fills both fields
         // from one text.
         Notify::DialogEvent* d = n->mutable_dialog_event();
         d->set_handle(53), d->mutable_additional_contents()->set_mime_type("application/dialog-info+xml");
         d->mutable_additional_contents()->set_contents("<dialog/>");
       }},
      {20008, "dialogsubscribe 20008 55 200 \"OK\"",
       [](Notify* n) {
         Notify::DialogSubscribeStatus* d = n->mutable_dialog_subscribe_status();
         d->set_handle(55), d->set_status_code(200), d->set_reason_phrase("OK");
       }},
      {20006, "certverify 20006 [ \"\\x30\\x82\\x00\" \"\" ]",
       [](Notify* n) {
         // The first certificate ends in a zero byte, hence the explicit length 3. The second is
         // empty and still counts: a repeated field keeps an element of length zero, so the
         // message must have two entries.
         Notify::X509CertVerifyRequest* c = n->mutable_x509_cert_verify_request();
         c->add_cert(std::string("\x30\x82\0", 3)), c->add_cert("");
       }},
      {16001, "ishincoming 16001 43 \"sip:i\" \"pic.jpg\" 2048 \"image/jpeg\"",
       [](Notify* n) {
         Notify::IshIncomingSession* i = n->mutable_ish_incoming_session();
         i->set_session_id(43), i->set_remote_uri("sip:i"), i->set_file_name("pic.jpg"), i->set_size(2048);
         i->set_content_type("image/jpeg");
       }},
      {16002, "ishestablished 16002 44 1",
       [](Notify* n) {
         n->mutable_ish_session_established()->set_session_id(44);
         n->mutable_ish_session_established()->set_error(ims::CshError(1));
       }},
      {16003, "ishterminated 16003 45 2",
       [](Notify* n) {
         n->mutable_ish_session_terminated()->set_session_id(45);
         n->mutable_ish_session_terminated()->set_reason(ims::CshError(2));
       }},
      {16004, "ishprogress 16004 46 100 50",
       [](Notify* n) {
         Notify::IshTransferProgress* p = n->mutable_ish_transfer_progress();
         p->set_session_id(46), p->set_total(100), p->set_transferred(50);
       }},
      {17001, "vshincoming 17001 47 \"sip:v\"",
       [](Notify* n) {
         n->mutable_vsh_incoming_session()->set_session_id(47);
         n->mutable_vsh_incoming_session()->set_remote_uri("sip:v");
       }},
      {17002, "vshestablished 17002 48 1",
       [](Notify* n) {
         n->mutable_vsh_session_established()->set_session_id(48);
         n->mutable_vsh_session_established()->set_resolution(ims::VshResolution(1));
       }},
      {17003, "vshterminated 17003 49 3",
       [](Notify* n) {
         n->mutable_vsh_session_terminated()->set_session_id(49);
         n->mutable_vsh_session_terminated()->set_reason(ims::CshError(3));
       }},
      {19000, std::string("confinfo 19000 32 \"partial\" 8 ") + kUsers + " \"subj\"",
       [](Notify* n) { ExpectConference(n->mutable_im_conf_info_updated(), 32, "partial", "subj", 8); }},
  };
}

// Builds the Notify a row must give. The notifyid is set inside the if because the row without a
// function expects no field at all, not even the id; setting it outside would add bytes to that
// one.
Notify Expected(const Row& row) {
  Notify notify;
  if (row.expect) {
    notify.set_notifyid(ims::Id(row.id));
    row.expect(&notify);
  }
  return notify;
}

// A started daemon with a connected client.
class Notifications : public ::testing::Test {
 protected:
  // Starts the daemon while the fixture is being constructed, so options have to be complete by
  // then. Derived fixtures pass theirs through this constructor.
  explicit Notifications(const DaemonOptions& options = {}) : daemon_(options) {}
  // The order matters. Reading "init 0" first takes it off the channel before any command waits
  // for its answer. A connect can succeed as soon as the socket listens, before the daemon has
  // accepted, so the log line is awaited too; a notification sent earlier might find no client to
  // go to.
  void SetUp() override {
    ASSERT_EQ(daemon_.stackLine(), "init 0");
    client_ = daemon_.connectClient();
    ASSERT_GE(client_, 0);
    ASSERT_TRUE(daemon_.waitForLog("V/[IMS6.0]: new connection"));
  }
  // Also runs after a failed SetUp, when client_ may still be -1; close then merely returns an
  // error. The daemon itself goes later, with the fixture object.
  void TearDown() override { close(client_); }

  // Has the stand-in pass record to IMS_onNotify and reads the frame; false when none came.
  bool notify(const std::string& record, Notify* out, std::string* payload = nullptr) {
    // stack() returns once the command has run, so a refused record ends here and does not wait
    // for a frame that will not come.
    if (!daemon_.stack("notify " + record)) return false;
    Frame frame;
    if (!ReadFrame(client_, &frame)) return false;
    // Notifications are frames of type 2 with token 0; type 1 is a response, whose token is that
    // of its request. These are EXPECT checks because the ASSERT macros return without a value and
    // cannot be used in a function that returns bool.
    EXPECT_EQ(frame.type, 2u);
    EXPECT_EQ(frame.token, 0u);
    if (payload != nullptr) *payload = frame.payload;
    out->Clear();
    // The partial parse accepts a message whose required fields are missing, so that a test can
    // compare such a frame instead of failing here. An empty payload parses as well, which id
    // 10020 needs.
    return out->ParsePartialFromString(frame.payload);
  }

  // True when no frame arrives within a short time.
  bool noFrame() {
    // Waits 200 ms and not kArrivalMs, since a passing check uses up the whole window. ReadFrame
    // also returns false at the end of the stream, so a daemon that died would pass; the callers
    // therefore send one more valid notification afterwards and read its frame.
    Frame frame;
    return !ReadFrame(client_, &frame, 200);
  }

  Daemon daemon_;
  int client_ = -1;
};

// Log level options for the two fixtures below. A free function, because the options are needed as
// an argument to the base constructor, before the derived object exists.
DaemonOptions AtLogLevel(int level) {
  DaemonOptions options;
  options.env["IMSSTACK_STANDIN_LOGLEVEL"] = std::to_string(level);
  return options;
}

// The level at which the entry lines are written but the lines with values are not.
class NotificationsAtLevel1 : public Notifications {
 protected:
  NotificationsAtLevel1() : Notifications(AtLogLevel(1)) {}
};

// The level at which the lines with values appear as well, so the tests can check what those lines
// reveal.
class NotificationsAtLevel2 : public Notifications {
 protected:
  NotificationsAtLevel2() : Notifications(AtLogLevel(2)) {}
};

// Sends each row in turn over one connection and compares bytes. The got and wanted encodings are
// also written to a file, one row per line, which an external script then reads.
TEST_F(Notifications, EveryNotifyIdGivesExactlyItsMessage) {
  const std::vector<Row> rows = AllRows();
  ASSERT_EQ(rows.size(), 70u);  // one row per id of the notification table
  const std::string framesPath = daemon_.dir() + "/frames.txt";
  {
    // The inner block exists to destroy the stream before the script runs; otherwise the last
    // lines could still sit in its buffer and be missing from the file.
    std::ofstream frames(framesPath);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.record);
      Notify got;
      std::string payload;
      // A missing frame ends the test, while a difference in bytes below is only recorded, so the
      // remaining rows are still sent and written for the script.
      ASSERT_TRUE(notify(row.record, &got, &payload));
      const Notify want = Expected(row);
      // Byte for byte: the frame's encoding is the schema's canonical one.
      EXPECT_EQ(Hex(payload), Hex(want.SerializePartialAsString()));
      // One line is the id, the received bytes and the wanted bytes, separated by spaces. Hex
      // never gives an empty string, so the number of fields stays three.
      frames << row.id << ' ' << Hex(payload) << ' ' << Hex(want.SerializePartialAsString()) << '\n';
    }
  }
  // The same frames through an independent runtime, which also prints any difference readably.
  const std::string command = std::string(TELBRIDGED_PYTHON) + " " + TELBRIDGED_NOTIFY_CHECK + " " +
                              TELBRIDGED_PYTHON_SCHEMA + " " + framesPath;
  const int status = std::system(command.c_str());
  // Removed before the checks on the status, because a failed ASSERT or a skip returns at once and
  // would leave the file behind.
  std::remove(framesPath.c_str());
  // std::system gives a wait status, not an exit code, so it has to be decoded. WEXITSTATUS means
  // something only when WIFEXITED is true.
  ASSERT_TRUE(WIFEXITED(status));
  // Exit code 77 is the script's sign that its runtime is missing. The skip covers the second
  // comparison alone: a byte difference recorded in the loop above still makes the test fail.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "python3-protobuf is not installed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Covers the fields whose presence depends on the record's values, which the one record per id in
// AllRows cannot show. Each case states the complete message, so a field that should be absent but
// is sent, even empty, changes the bytes.
TEST_F(Notifications, ConditionalFieldsFollowTheRecord) {
  struct Case {
    const char* name;
    std::string record;
    std::function<void(Notify*)> expect;
    int id;
  };
  const std::vector<Case> cases = {
      {"headers with -1 stay absent", "sessionstarted 11001 21 0 0 -1 \"c\" -1 \"h\" \"t\" \"sip:s\"",
       [](Notify* n) {
         // The retry timer and the warning code are both -1, so retry_hdr and warning_hdr must be
         // missing, and the strings "c", "h" and "t" that accompany them are dropped. The error
         // part stays, with two zeros.
         n->mutable_session_started()->set_session_handle(21);
         SetError(n->mutable_session_started()->mutable_im_error(), 0, 0);
         n->mutable_session_started()->set_session_uri("sip:s");
       },
       11001},
      {"call state 16 carries no raw contents",
       "callstatus 10004 1 2 3 16 0 \"\" 0 0 \"\" 0 0 \"\" 0 0 0 0 0 \"\" 0 0 \"\" 0 + \"mime\" \"cont\"",
       [](Notify* n) {
         // The same contents as in the row for id 10004, but in state 16: raw_contents must be
         // absent while contents is still "cont".
         Notify::CallStatus* c = ExpectBareCallStatus(n, 16);
         c->mutable_additional_contents()->set_mime_type("mime"), c->mutable_additional_contents()->set_contents("cont");
       },
       10004},
      {"a call status without contents carries none",
       "callstatus 10004 1 2 3 17 0 \"\" 0 0 \"\" 0 0 \"\" 0 0 0 0 0 \"\" 0 0 \"\" 0 -",
       [](Notify* n) {
         // The "-" at the end of the record is a null contents pointer, which is valid here and
         // leaves additional_contents out. For the dialog event of id 20005 the same "-" means
         // that no frame is sent.
         ExpectBareCallStatus(n, 17);
       },
       10004},
      {"an incoming call with empty optional strings",
       "incomingcall 10005 1 2 3 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"",
       [](Notify* n) {
         // With eleven empty strings, three fields remain present with length zero: the peer URI,
         // the display name and replaces. The other eight must be absent.
         Notify::IncomingCall* c = n->mutable_incoming_call();
         c->set_handle(1), c->set_session(2), c->set_call_type(ims::CallType(3)), c->set_peeruri("");
         c->set_display_name(""), c->set_replaces("");
       },
       10005},
      {"an empty IMDN message id gives no message_param",
       std::string("incomingchat 11004 24 ") + kImSession +
           " + \"s\" \"a\" \"b\" \"t\" \"\" \"d\" [ 0 ] [ ] \"\" \"\" \"\" \"\" \"\" 0 0 0 [ ] \"\" 0 \"msrp\" 0 1",
       [](Notify* n) {
         // The message is there, with sender "s" and body "b", but its IMDN id is empty, and that
         // alone removes the whole message_param. The last two flags are 0 1 here and 1 0 in
         // AllRows, so both values of each are tested.
         Notify::ImSessionInvited* i = n->mutable_im_session_invited();
         ExpectImSession(i->mutable_session());
         i->set_remote_msrp_addr("msrp"), i->set_is_deferred(false), i->set_is_for_stored_noti(true);
       },
       11004},
      {"an invitation without a message gives no message_param",
       std::string("incomingchat 11004 24 ") + kImSession + " - \"msrp\" 0 1",
       [](Notify* n) {
         Notify::ImSessionInvited* i = n->mutable_im_session_invited();
         ExpectImSession(i->mutable_session());
         i->set_remote_msrp_addr("msrp"), i->set_is_deferred(false), i->set_is_for_stored_noti(true);
       },
       11004},
      {"an empty IMDN request set gives no status",
       "imdnreceived 11006 26 \"sip:u\" \"m\" \"d\" [ ] [ ] \"\" \"\" \"\"",
       [](Notify* n) {
         // The status part stays, with id and date, but has no status field. The empty preferred
         // line URI is nevertheless present.
         Notify::ImNotificationStatusReceived* r = n->mutable_im_notification_status_received();
         r->set_session_id(26), r->set_uri("sip:u"), r->set_preferred_line_uri("");
         r->mutable_status()->set_imdn_message_id("m"), r->mutable_status()->set_imdn_date_time("d");
       },
       11006},
      {"echolocate kind 0 with empty strings gives eight empty signalling fields",
       "echolocate 20009 5 0 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"x\" \"x\" \"x\" \"x\" \"x\" \"x\" \"x\"",
       [](Notify* n) {
         // Kind 0 fills the signalling part, whose eight fields are present even when empty. The
         // seven "x" strings belong to the RTP part and must not appear.
         Notify::EcholocateMsg* e = n->mutable_echolocate_msg();
         e->set_handle(5), e->set_msgtype(ims::EcholocateType(0));
         Notify::EcholocateMsg::EcholocateSignalMsg* s = e->mutable_echolocate_signal_data();
         s->set_origin(""), s->set_line1(""), s->set_callid(""), s->set_cseq(""), s->set_to(""), s->set_from("");
         s->set_reason(""), s->set_contents("");
       },
       20009},
      {"a DNS answer without addresses", "dnsresponse 20007 \"h\" [ ] 53 1",
       [](Notify* n) {
         n->mutable_dns_response()->set_hostname("h"), n->mutable_dns_response()->set_port(53);
         n->mutable_dns_response()->set_handle(1);
       },
       20007},
      {"a reg-info change without contacts", "reginfo 10007 9 [ ]",
       [](Notify* n) { n->mutable_reg_info_changed()->set_handle(9); }, 10007},
  };
  // Each want is built here and not through Expected, because several cases share an id and bring
  // their own function.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Notify got;
    std::string payload;
    ASSERT_TRUE(notify(c.record, &got, &payload));
    Notify want;
    want.set_notifyid(ims::Id(c.id));
    c.expect(&want);
    EXPECT_EQ(Hex(payload), Hex(want.SerializePartialAsString()));
  }
}

// Four builders serve two ids each. The same values are sent under both, and the frames must
// differ in nothing but the notifyid. This needs no message written out by hand, so it holds also
// for combinations that AllRows does not list.
TEST_F(Notifications, SharedBuildersLayOutBothIdsAlike) {
  for (const auto& [first, second] : std::vector<std::pair<std::string, std::string>>{
           {RegStatus("regstatus", 10001), RegStatus("pani", 10023)},
           {SessionStarted(11001), SessionStarted(12001)},
           {"sessionclosed 11002 1 0 0 5 \"r\"", "sessionclosed 12002 1 0 0 5 \"r\""},
           {"publishstatus 13002 1 1 0 \"\" \"e\" 1 2 0 3", "publishstatus 13003 1 1 0 \"\" \"e\" 1 2 0 3"}}) {
    SCOPED_TRACE(second);
    Notify a, b;
    ASSERT_TRUE(notify(first, &a));
    ASSERT_TRUE(notify(second, &b));
    // First makes sure that the ids differ; then the first id is copied into the second message,
    // after which the two encodings must be equal. Without the first check, a daemon that sent one
    // id for both would pass.
    EXPECT_NE(a.notifyid(), b.notifyid());
    b.set_notifyid(a.notifyid());
    EXPECT_EQ(Hex(a.SerializePartialAsString()), Hex(b.SerializePartialAsString()));
  }
}

// Records with a wrong class, a missing required part or an unknown id must give log lines and no
// frame, and must leave the daemon running.
TEST_F(Notifications, RecordsThatCannotBeReadGiveNoFrame) {
  // line is the builder's own error, expected just before the general failure line. It is empty
  // for an id without a builder, where the general line stands alone.
  struct Case {
    std::string record;
    int id;
    std::string line;
  };
  const std::vector<Case> cases = {
      // A record of another class than its id names.
      {"plain 10004", 10004, "E/[IMS6.0]: NotifyCallStatus() notification of id 10004 has an unexpected class"},
      {"dtmf 12005 1 2 3 4", 12005,
       "E/[IMS6.0]: PrepareNotifyFtIncomingSession() notification of id 12005 has an unexpected class"},
      // A null pointer to a part that the client's message requires.
      {"messagereceived 11005 1 -", 11005, "E/[IMS6.0]: NotifyMessageReceived() notification of id 11005 carries no message"},
      {std::string("ftincoming 12005 ") + kFtSession + " -", 12005,
       "E/[IMS6.0]: PrepareNotifyFtIncomingSession() notification of id 12005 carries no payload"},
      {std::string("slmincoming 18000 ") + kFtSession + " -", 18000,
       "E/[IMS6.0]: PrepareNotifySlmIncoming() notification of id 18000 carries no message"},
      {"incomingchat 11004 1 - - \"m\" 0 0", 11004,
       "E/[IMS6.0]: NotifyIncomingImChat() notification of id 11004 carries no session parameters"},
      {"contacts 14004 1 -", 14004,
       "E/[IMS6.0]: NotifyXdmContactDownload() notification of id 14004 carries no contact list"},
      {"dialogevent 20005 1 -", 20005, "E/[IMS6.0]: NotifyDialogEvent() notification of id 20005 carries no additional contents"},
      // An id without a builder.
      {"plain 12345", 12345, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Remembers how much was logged before this case, so that an equal line from an earlier case
    // cannot satisfy the check.
    const size_t before = daemon_.logLines().size();
    ASSERT_TRUE(daemon_.stack("notify " + c.record));  // the callback has returned when this does
    const std::vector<std::string> lines = daemon_.logLines();
    // The lines added since then. std::min keeps the start iterator within the vector should the
    // second reading be shorter than the first.
    std::vector<std::string> tail(lines.begin() + static_cast<long>(std::min(before, lines.size())), lines.end());
    // The general line is always wanted, with the builder's line put in front when there is one.
    // For "plain 10004" that gives two lines in a fixed order, for "plain 12345" one.
    std::vector<std::string> want = {"E/[IMS6.0]: Response function failure: " + std::to_string(c.id)};
    if (!c.line.empty()) want.insert(want.begin(), c.line);
    // Must stop the test when it fails: stepping back want.size() places from the end of a shorter
    // tail would leave the vector.
    ASSERT_GE(tail.size(), want.size());
    // Compares the end of the log alone, so entry lines written ahead of the errors do no harm.
    EXPECT_EQ(std::vector<std::string>(tail.end() - static_cast<long>(want.size()), tail.end()), want);
    EXPECT_TRUE(noFrame());
  }
  // The daemon still serves.
  Notify got;
  // Shows that the same connection still works after all the failures. It also gives meaning to
  // noFrame(), which would return true for a closed stream as well.
  ASSERT_TRUE(notify("cancelalarm 20002 1", &got));
  EXPECT_EQ(got.cancel_alarm().id(), 1u);
}

// At level 1 the lines that name the function must be there, and those that show values must not.
// The records are chosen to reach builders that have both kinds.
TEST_F(NotificationsAtLevel1, EntryLinesAlwaysDebugLinesOnlyAboveLevel1) {
  Notify got;
  ASSERT_TRUE(notify("dtmf 10021 7 8 9 1", &got));
  ASSERT_TRUE(notify("cdpn 10012 \"+123\"", &got));
  ASSERT_TRUE(notify("regauth 10002 4 5 \"secret\"", &got));
  ASSERT_TRUE(notify("composing 11007 1 \"u\" \"t\" 1 1 \"a\"", &got));
  ASSERT_TRUE(notify(std::string("ftincoming 12005 ") + kFtSession + " " + Payload(""), &got));
  ASSERT_TRUE(notify("presence 13001 1 \"s\" [ \"sip:p\" \"active\" \"\" [ \"svc\" \"1.0\" \"open\" [ ] ] \"\" ]", &got));
  EXPECT_TRUE(daemon_.hasLog("V/[IMS6.0]: NotifyDtmfEvent()"));
  EXPECT_TRUE(daemon_.hasLog("V/[IMS6.0]: NotifyCdpnInfo()"));
  EXPECT_TRUE(daemon_.hasLog("V/[IMS6.0]: NotifyRegiAuth()"));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: NotifyComposingStatusReceived()"));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: NotifyPresenceSubscribe()"));
  // The presence service line is written at every level.
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: NotifyPresenceSubscribe() svc 1.0 open"));
  // Searches for parts of the value lines. "NotifyDtmfEvent 7" does not match the entry line,
  // which has "()" after the name, and "cdpnInfo" with a small c does not match NotifyCdpnInfo().
  // "nonce" also rules out the line that gives a nonce's length.
  for (const std::string& line : daemon_.logLines()) {
    EXPECT_EQ(line.find("NotifyDtmfEvent 7"), std::string::npos) << line;
    EXPECT_EQ(line.find("cdpnInfo"), std::string::npos) << line;
    EXPECT_EQ(line.find("nonce"), std::string::npos) << line;
    EXPECT_EQ(line.find("reqId"), std::string::npos) << line;
    EXPECT_EQ(line.find("Notify Id:"), std::string::npos) << line;
  }
}

// The counterpart at level 2: the value lines must appear, but without secrets. The test also ties
// the logged download size to the frame that really arrived.
TEST_F(NotificationsAtLevel2, DebugLinesAtLevel2KeepTheNonceOutAndMeasureTheDownload) {
  Notify got;
  ASSERT_TRUE(notify("dtmf 10021 7 8 9 1", &got));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: NotifyDtmfEvent 7"));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: IMS_onNotify() Notify Id:10021"));
  ASSERT_TRUE(notify("bearer 10016 1 2 5 3", &got));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: NotifyDedicatedBearerEvent 1,2,5,3"));
  ASSERT_TRUE(notify("callstatus 10004 1 2 3 16 0 \"\" 0 0 \"\" 0 0 \"\" 0 0 0 0 0 \"\" 0 0 \"\" 0 -", &got));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: imsCallStatus 16"));
  ASSERT_TRUE(notify(
      "incomingcall 10005 1 2 3 \"sip:peer\" \"dn\" \"\" \"cid\" \"\" \"\" \"\" \"\" \"alert\" \"photo\" \"hist\"", &got));
  // The peer URI "sip:peer" is replaced by <hidden>, while call id, alert info, photo ring and
  // history are written as they are. An empty referred-by leaves its brackets empty.
  EXPECT_TRUE(daemon_.hasLog(
      "D/[IMS6.0]: incoming call profile(1) session(2) type(3) peeruri(<hidden>) referred-by() call-id(cid) "
      "mAlertInfo(alert) mPhotoRing(photo) mHistoryInfo(hist)"));
  ASSERT_TRUE(notify(std::string("ftincoming 12005 ") + kFtSession + " " + Payload(""), &got));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: PrepareNotifyFtIncomingSession: reqId = 12005"));

  // The nonces show by their length only, also when empty.
  ASSERT_TRUE(notify("regauth 10002 4 5 \"secret-nonce\"", &got));
  // The client gets the nonce in full; hiding it concerns the log alone.
  EXPECT_EQ(got.registration_auth().nonce(), "secret-nonce");
  ASSERT_TRUE(notify("regauth 10002 4 5 \"\"", &got));
  // An empty nonce is still present in the message, so the client can tell it from a missing one.
  EXPECT_TRUE(got.registration_auth().has_nonce());
  ASSERT_TRUE(notify("xdmauth 14002 4 0 \"xdm-secret\" 0 9", &got));
  // The lengths of the three nonces just sent: "secret-nonce" has 12 characters, the empty one 0
  // and "xdm-secret" 10. They differ, so each line belongs to one notification.
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: nonce length 12"));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: nonce length 0"));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: nonce length 10"));
  // Both non-empty nonces contain "secret", so this one word finds either of them anywhere in the
  // log.
  for (const std::string& line : daemon_.logLines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;

  std::string payload;
  ASSERT_TRUE(notify(std::string("contacts 14004 41 ") + kContacts, &got, &payload));
  // The logged size is that of the whole payload, notifyid included, and not of the contact part
  // alone. It is therefore compared with the bytes read from the socket; the empty list below
  // gives a second size.
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: NotifyXdmContactDownload: ContactDownloadNotify size: " +
                             std::to_string(payload.size())));
  ASSERT_TRUE(notify("contacts 14005 42 + [ ]", &got, &payload));
  EXPECT_TRUE(daemon_.hasLog("D/[IMS6.0]: NotifyXdmContactDownload: ContactDownloadNotify size: " +
                             std::to_string(payload.size())));
}

TEST_F(Notifications, AnOversizedContactDownloadIsDroppedAndTheDaemonServesOn) {
  // One contact whose id alone passes the frame limit.
  const std::string id(32760, 'c');
  // The 32760 characters of the id, together with the 12 bytes of frame header, already make
  // 32772, which is above 32768 before any other byte of the message is counted. The five empty
  // lists add nothing to the message.
  const std::string record = "contacts 14004 7 + [ \"" + id + "\" [ ] [ ] [ ] [ ] [ ] ]";
  Notify want;
  want.set_notifyid(ims::Id(14004));
  want.mutable_contact_download_notify()->set_rid(7);
  want.mutable_contact_download_notify()->add_contacts()->set_contact_id(id);
  ASSERT_TRUE(daemon_.stack("notify " + record));
  // The size in the log is that of the full frame: the encoded message plus three words of four
  // bytes for length, type and token. It is worked out from the expected message, since there is
  // no frame to measure.
  ASSERT_TRUE(daemon_.waitForLog("E/[IMS6.0]: IMS: packet larger than 32768 (" +
                                 std::to_string(want.ByteSizeLong() + 12) + ")"));
  EXPECT_TRUE(noFrame());
  Notify got;
  ASSERT_TRUE(notify("cancelalarm 20002 3", &got));
  EXPECT_EQ(got.cancel_alarm().id(), 3u);
}

class NotificationsWhileRequestsFlow : public Notifications {
 protected:
  // Static, because it runs to make the base constructor's argument, before this object exists.
  static DaemonOptions Options() {
    DaemonOptions options;
    options.env["IMSSTACK_STANDIN_AUTOANSWER"] = "1";
    return options;
  }
  NotificationsWhileRequestsFlow() : Notifications(Options()) {}
};

// Four stack threads send 250 notifications each while the client sends 300 requests, which makes
// 1300 frames on one socket. Every notification must equal the wanted bytes and every response
// must fit its request, so a frame with another one mixed into it would be counted as bad or stop
// the reader.
TEST_F(NotificationsWhileRequestsFlow, FramesFromFourStackThreadsNeverInterleave) {
  const std::string record =
      "callstatus 10004 1 2 3 17 180 \"Ringing\" 1 0 \"AMR\" 640 480 \"conf\" 1 5000 5001 6000 6001 \"urn:x\" 9 1 "
      "\"hist\" 0 + \"mime\" \"cont\"";
  const std::string want = Expected(AllRows()[4]).SerializePartialAsString();
  ASSERT_EQ(AllRows()[4].id, 10004);
  constexpr int kThreads = 4, kEach = 250, kRequests = 300;

  // Written by the reader thread alone and checked after it has been joined.
  std::atomic<int> notifications{0}, responses{0}, bad{0};
  std::thread reader([&] {
    // Bad frames are not part of the sum. When one turns up in place of a good one, the total is
    // not reached and the reader stops when ReadFrame times out, after which the counts are
    // compared as usual.
    while (notifications + responses < kThreads * kEach + kRequests) {
      Frame frame;
      if (!ReadFrame(client_, &frame)) break;
      if (frame.type == 2 && frame.token == 0 && frame.payload == want) {
        ++notifications;
      } else if (frame.type == 1) {
        imsCommonStruc::Response response;
        // The request's handle is set to its token below, so a response is good only when its
        // handle equals the token in the frame's header. A response with a header from one frame
        // and a body from another would fail this.
        if (response.ParsePartialFromString(frame.payload) && response.resid() == 103 &&
            response.general_response().handle() == frame.token)
          ++responses;
        else
          ++bad;
      } else {
        ++bad;
      }
    }
  });
  // The stand-in reports every request on its channel; that is read meanwhile, so that a full
  // channel never holds the daemon up.
  std::thread channel([&] {
    // "done" may come before, between or after the request reports, because the notifications run
    // alongside the requests. The thread therefore stops when it has seen both the 300 reports and
    // the "done". An empty line is a time-out and ends it too, so that join() returns.
    int reported = 0;
    bool done = false;
    while (reported < kRequests || !done) {
      const std::string line = daemon_.stackLine();
      if (line.empty()) return;
      if (line == "done") done = true;
      else if (line.rfind("request ", 0) == 0) ++reported;
    }
  });
  daemon_.stackNoWait("many " + std::to_string(kThreads) + " " + std::to_string(kEach) + " notify " + record);
  // Tokens start at 1, since 0 marks a notification.
  for (uint32_t token = 1; token <= kRequests; ++token) {
    imsCommonStruc::Request request;
    request.set_reqid(ims::Id(103));
    request.mutable_request_ua_deletion()->set_handle(token);
    ASSERT_TRUE(WriteAll(client_, RequestRecord(token, request)));
  }
  // Both threads must end before the counts are read and before the lambdas' captured variables go
  // out of scope.
  reader.join();
  channel.join();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(notifications, kThreads * kEach);
  EXPECT_EQ(responses, kRequests);
}

}  // namespace
}  // namespace telbridged_test
