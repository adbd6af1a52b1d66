// The request handlers beyond call control, through telbridged as a real process: for each code the
// client sends a request whose fields hold distinct values derived from their field numbers (int
// field n holds n, string field n holds "sn", so a swapped or dropped argument shows), and the
// stand-in stack records exactly the object the handler built. A sample of answers comes back as the
// response of the builder that the code's table record names.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imsbridge/daemon/tests/daemon_harness.h"
#include "imsCommonStruc.pb.h"

namespace telbridged_test {
namespace {

using imsCommonStruc::Request;
using imsCommonStruc::Response;

// Every argument of the user-agent profile: the 52 of the constructor, the 15 timers and the 63
// media values. Fields hold their field numbers (sint32 session_expires its negation, booleans
// whether the number is odd); media integers add 1000 and media strings start with "m", so that
// nothing of the media configuration can pass for a profile value.
void FillUACreation(Request* r) {
  Request::RequestUACreation* f = r->mutable_request_ua_creation();
  f->set_interface("s1");
  f->set_pdn("s2");
  f->set_impu("s3");
  f->set_impi("s4");
  f->set_domain("s5");
  f->set_is_sip_outbound(false);
  f->set_q_param(7);
  f->set_trans_type("s8");
  f->set_is_emergency_support(true);
  f->set_is_ipsec(false);
  f->set_register_algo("s11");
  f->set_pref_id("s12");
  f->set_remote_uri_type("s13");
  // This value has no argument in the profile. It is sent all the same, so that
  // ProfileFieldsWithoutAPlaceReachNoArgument can show that it goes nowhere; the same holds for
  // s18 and for the three ports 22 to 24.
  f->set_auth_name("s14");
  f->set_password("s15");
  f->set_encr_alg("s16");
  f->set_auth_alg("s17");
  f->set_regdomain("s18");
  f->set_realm("s19");
  f->set_is_sip_compact_header(false);
  f->set_is_sig_comp(true);
  f->set_secure_client_port(22);
  f->set_secure_server_port(23);
  f->set_self_port(24);
  f->set_is_subscribe_reg_event(true);
  f->set_user_agent("s26");
  f->set_is_keep_alive(true);
  f->set_is_precond_enabled(false);
  f->set_is_precond_initial_sendrecv(true);
  // The negative value shows that the sign survives the way from the wire to the constructor
  // argument, where -30 is expected.
  f->set_session_expires(-30);
  f->set_session_refresher("s31");
  f->set_mno(imsCommonStruc::MNO(32));
  f->set_display_name("s33");
  f->set_contact_display_name("s34");
  f->set_instance_id("s35");
  f->set_im_msg_tech("s36");
  f->set_timer1(37);
  f->set_timer2(38);
  f->set_timer4(39);
  f->set_timer_a(40);
  f->set_timer_b(41);
  f->set_timer_c(42);
  f->set_timer_d(43);
  f->set_timer_e(44);
  f->set_timer_f(45);
  f->set_timer_g(46);
  f->set_timer_h(47);
  f->set_timer_i(48);
  f->set_timer_j(49);
  f->set_timer_k(50);
  f->set_is_softphone_enabled(true);
  f->set_mss_size(52);
  f->set_sip_mobility(53);
  f->set_minse(54);
  f->set_ringback_timer(55);
  f->set_ringing_timer(56);
  f->set_is_enable_gruu(true);
  f->set_audio_engine_type(59);
  f->set_cur_pani("s60");
  f->set_net_id(61);
  f->set_is_vce_config_enabled(false);
  f->set_is_gcf_config_enabled(true);
  f->set_is_nsds_service_enabled(false);
  f->set_profile_id(67);
  f->set_wifi_pre_condition_enabled(false);
  f->set_timer_ts(69);
  f->set_is_msrp_bearer_used(false);
  f->set_subscriber_timer(71);
  f->set_is_subscribe_reg(false);
  f->set_use_keep_alive(true);
  f->set_msrp_trans_type("s74");
  f->set_hostname("s75");
  // Two entries, told apart by their last letter, so that both the number and the order of the
  // list elements can be checked.
  f->add_service_list("s64a");
  f->add_service_list("s64b");
  // Sent as 6 then 5, and expected as [6, 5]: a list that was sorted on the way would come out the
  // other way round.
  f->add_feature_tag_list(imsCommonStruc::FeatureTag(6));
  f->add_feature_tag_list(imsCommonStruc::FeatureTag(5));
  // The media configuration is a nested message whose field numbers start again at 1. If this
  // sub-message is never touched, the handler makes no SetMediaConfig call at all, as a later row
  // checks.
  Request::RequestUACreation::MediaConfig* m = f->mutable_media_config();
  m->set_audio_port(1001);
  m->set_is_amr_octec_align(false);
  m->set_audio_codec("m3");
  m->set_dtmf_mode(1004);
  m->set_audio_as("m5");
  m->set_audio_rs("m6");
  m->set_audio_rr("m7");
  m->set_amr_mode_change_capability("m8");
  m->set_amr_max_red("m9");
  m->set_amr_mode("m10");
  m->set_amr_wb_mode("m11");
  m->set_amr_payload(1012);
  m->set_amrbe_payload(1013);
  m->set_amr_wb_payload(1014);
  m->set_amrbe_wb_payload(1015);
  m->set_dtmf_payload(1016);
  m->set_dtmf_wb_payload(1017);
  m->set_p_time(1020);
  m->set_max_time(1021);
  m->set_video_codec("m22");
  m->set_video_port(1023);
  m->set_frame_rate(1024);
  m->set_display_format("m25");
  m->set_packetization_mode("m26");
  m->set_h264_vga_payload(1027);
  m->set_h264_vgal_payload(1028);
  m->set_h264_qvga_payload(1029);
  m->set_h264_qvgal_payload(1030);
  m->set_video_as(1031);
  m->set_video_rs(1032);
  m->set_video_rr(1033);
  m->set_audio_avpf(false);
  m->set_audio_srtp(true);
  m->set_video_avpf(false);
  m->set_video_srtp(true);
  m->set_video_capabilities(false);
  m->set_enable_scr(true);
  m->set_rtp_timeout(1044);
  m->set_rtcp_timeout(1045);
  m->set_h263_qcif_payload(1046);
  m->set_audio_rtcp_xr(true);
  m->set_video_rtcp_xr(false);
  m->set_enable_evs_codec(true);
  m->set_evs_discontinuous_transmission("m50");
  m->set_evs_dtx_recv("m51");
  m->set_evs_header_full("m52");
  m->set_evs_mode_switch("m53");
  m->set_evs_channel_send("m54");
  m->set_evs_channel_recv("m55");
  m->set_evs_channel_aware_receive("m56");
  m->set_evs_codec_mode_request("m57");
  m->set_evs_bit_rate_send("m58");
  m->set_evs_bit_rate_receive("m59");
  m->set_evs_bandwidth_send("m60");
  m->set_evs_bandwidth_receive("m61");
  m->set_evs_payload(1062);
  m->set_evs_default_bandwidth("m63");
  m->set_evs_default_bitrate("m64");
  m->set_h264_cif_payload(1065);
  m->set_h264_cifl_payload(1066);
  m->set_enable_rtcp_on_active_call(true);
  m->set_amr_open_payload(1068);
  m->set_enable_av_sync(true);
}

// The order is that of the constructor, not of the fields: profile_id 67 comes first, then s1,
// then net_id 61. Likewise 54 (minse) follows -30, timer 69 closes SetTimer, and 1068 stands
// between 1015 and 1016. The pieces are joined without a separator, so each one but the last must
// end in its own comma and space. Of the three closing brackets at the end, the last belongs to
// the raw string and the other two close SetMediaConfig and the object.
const char kUACreation[] =
    R"(UAProfileData#102(67, "s1", 61, "s2", "s3", "s4", "s15", "s5", false, 7, "s8", true, )"
    R"(false, false, "s16", "s17", "s11", "s12", "s13", false, true, -30, 54, "s31", 32, "s26", )"
    R"("s33", "s34", "s35", "s19", "s36", true, 52, 55, 56, 53, true, 59, "s60", false, true, )"
    R"(false, false, false, 71, false, true, "s74", "s75", ["s64a", "s64b"], [6, 5], )"
    R"(SetTimer(37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 69), )"
    R"(SetMediaConfig(1001, false, "m3", 1004, "m5", "m6", "m7", "m8", "m9", "m10", "m11", 1012, )"
    R"(1013, 1014, 1015, 1068, 1016, 1017, 1020, 1021, "m22", 1023, 1024, "m25", "m26", 1027, )"
    R"(1028, 1029, 1030, 1065, 1066, 1046, 1031, 1032, 1033, false, true, false, true, false, )"
    R"(true, 1044, 1045, true, false, true, "m50", "m51", "m52", "m53", "m54", "m55", "m56", )"
    R"("m57", "m58", "m59", "m60", "m61", 1062, "m63", "m64", true, true)))";

// Fills all seven parts of the configuration. The registration part is set first here but is
// expected second, after the XDM part: the order of the setter calls belongs to the handler and
// does not follow the message.
void FillCommonConfig(Request* r) {
  Request::RequestUpdateCommonConfig* c = r->mutable_request_update_common_config();
  auto* regi = c->mutable_regi_config();
  regi->set_imei("s1");
  regi->set_supported("s2");
  regi->set_privacy("s3");
  auto* xdm = c->mutable_xdm_config();
  xdm->set_enabled(true);
  xdm->set_http_user_name("s2");
  xdm->set_http_passwd("s3");
  xdm->set_xcap_root_uri("s4");
  xdm->set_auth_proxy_server("s5");
  xdm->set_auth_proxy_port(6);
  xdm->set_bsf_server("s7");
  xdm->set_bsf_server_port(8);
  xdm->set_user_agent("s9");
  xdm->set_mno(imsCommonStruc::MNO(10));
  xdm->set_impu("s11");
  xdm->set_impi("s12");
  xdm->set_enable_gba(true);
  auto* ss = c->mutable_ss_config();
  ss->set_call_waiting(false);  // its default is true
  ss->set_support_tls(false);
  // From here on the booleans alternate between true and false, so that exchanging two neighbours
  // among the handler's arguments changes the recorded text.
  ss->set_ss_mode(true);
  ss->set_ss_cb_mode(false);
  ss->set_media_type(5);
  ss->set_ip_version(6);
  ss->set_support_multidns(true);
  ss->set_support_retry(false);
  ss->set_support_cp_element(true);
  ss->set_support_ss_element(false);
  ss->set_support_simservs_retry(true);
  // The key k2 comes twice, with v1 and later v3. The expected map is k1 to v2 and k2 to v1, so
  // the first value wins and the keys come out in ascending order. Assigning each pair in turn
  // would leave v3 instead. The first element names the pair type, and the other two convert to
  // it.
  for (auto [key, value] : {std::pair{"k2", "v1"}, {"k1", "v2"}, {"k2", "v3"}}) {
    auto* pair = ss->add_rule_id();
    pair->set_key(key);
    pair->set_value(value);
  }
  c->mutable_call_config()->set_tty_session_required(true);
  auto* rcs = c->mutable_rcs_config();
  rcs->set_rcs_ft_chunk_size(1);
  rcs->set_rcs_ish_chunk_size(2);
  rcs->set_conf_uri("s3");
  rcs->set_is_msrp_cema(true);
  rcs->set_downloads_path("s5");
  rcs->set_is_conf_subscribe_enabled(false);  // its default is true
  rcs->set_is_closed_group_chat(true);
  rcs->set_exploder_uri("s8");
  rcs->set_pager_mode_size_limit(9);
  // The same duplicate check for the feature map: f is sent with 1 and then 2, and only 1 is
  // expected.
  for (auto [key, value] : {std::pair{"f", "1"}, {"f", "2"}}) {
    auto* pair = c->mutable_feature_config()->add_csc_feature();
    pair->set_key(key);
    pair->set_value(value);
  }
  c->mutable_srvcc_config()->set_version(1);
}

// Messaging records: each nested message's strings carry its own letter and field number, its
// integers 100 or 200 plus the field number, so that a member taken from the wrong message shows.
void FillBase(imsCommonStruc::BaseSessionData* b, bool conference) {
  // 101 is 100 plus the field number 1. The offset keeps this handle apart from the registration
  // handle 1 that some of the requests carry beside it.
  b->set_session_handle(101);
  b->set_id("b2");
  // The flag is a parameter because it changes what reaches the stack: a transfer start with false
  // passes the receivers b6a and b6b, and with true an empty list. The standalone rows send true,
  // and there the recorded session has false and no receivers.
  b->set_is_conference(conference);
  b->set_session_uri("b4");
  b->set_user_alias("b5");
  b->add_receivers("b6a");
  b->add_receivers("b6b");
  b->set_contribution_id("b7");
  b->set_conversation_id("b8");
  b->set_in_reply_to_contribution_id("b9");
  b->set_preferred_line_uri("b10");
  b->set_sdp_content_type("b11");
  b->set_service_id("b12");
}

void FillImdn(imsCommonStruc::ImdnParams* i) {
  i->set_message_id("i1");
  i->set_datetime("i2");
  // Sent as 1 then 0 and expected as [0, 1] in kImdn: these notification values arrive in
  // ascending order, not in the order of the message.
  i->add_noti(imsCommonStruc::NotificationStatus(1));
  i->add_noti(imsCommonStruc::NotificationStatus(0));
  auto* route = i->add_rec_route();
  // The uri is set first, but the recorded route starts with the name, so the two texts differ in
  // their last letter to show which is which.
  route->set_uri("i4u");
  route->set_name("i4n");
  i->set_device_id("i5");
  i->set_original_to_hdr("i6");
}
// What the stack records for the result of FillImdn. It is a plain character array, so a row that
// begins an expression with literals and this one must wrap its first piece in std::string before
// using +.
const char kImdn[] = R"(ImdnData("i1", "i2", [0, 1], [ImdnRecRoute("i4n", "i4u")], "i5", "i6"))";

// Sets more than any one handler passes on, and the expected text of each row shows what that
// handler leaves out. The values m1, m2, m3, m14 and m15 appear in none of the expected records.
void FillMessage(imsCommonStruc::ImMessageParam* m) {
  m->set_sender("m1");
  m->set_receiver("m2");
  m->set_user_alias("m3");
  m->set_body("m4");
  m->set_content_type("m5");
  FillImdn(m->mutable_imdn());
  m->set_device_name("m7");
  m->set_reliable_message("m8");
  m->set_xms_message("m9");
  m->set_extra_ft(true);
  m->set_is_burn_msg(true);
  m->set_is_public_account_msg(true);
  m->set_silence_supported(true);
  m->add_cpim_namespaces()->set_name("m14");
  m->add_cc_participants("m15");
}

// One filler for both attributes of a payload. The letter marks the texts and the base shifts the
// numbers: with "a" and 0 the numbers are 4 to 7, with "c" and 10 they are 14 to 17, so a file
// value taken for an icon value shows at once.
void FillFile(imsCommonStruc::ImFileAttr* a, const std::string& letter, uint64_t base) {
  a->set_name(letter + "1");
  a->set_path(letter + "2");
  a->set_content_type(letter + "3");
  a->set_size(base + 4);
  a->set_start(base + 5);
  a->set_end(base + 6);
  a->set_time_duration(base + 7);
}

// The file and the icon get different letters and bases. Namespaces, sender, receiver and the
// silence flag are sent too, but the expected records have an empty list, empty texts and false in
// their places.
void FillPayload(imsCommonStruc::FtPayloadParam* p) {
  FillFile(p->mutable_file_attr(), "a", 0);
  FillFile(p->mutable_icon_attr(), "c", 10);
  FillImdn(p->mutable_imdn());
  p->set_device_name("f4");
  p->set_reliable_message("f5");
  p->set_extra_ft(true);
  p->set_is_burn_msg(true);
  p->set_is_public_account_msg(true);
  p->set_is_push(true);
  p->add_cpim_namespaces()->set_name("f10");
  p->set_sender("f11");
  p->set_receiver("f12");
  p->set_silence_supported(true);
}

// Used by the standalone message and the transfer start, which both expect ReportData("r1", "r2",
// "r3").
void FillReport(imsCommonStruc::ReportMessageHdr* r) {
  r->set_spam_from("r1");
  r->set_spam_to("r2");
  r->set_spam_date("r3");
}

// The copy control is given as its wire number. The stack's number is one higher: the rows send 1,
// 0 and 2 and expect 2, 1 and 3.
void AddParticipant(google::protobuf::RepeatedPtrField<imsCommonStruc::Participant>* list, const char* uri,
                    int copyControl) {
  imsCommonStruc::Participant* p = list->Add();
  p->set_uri(uri);
  p->set_copy_control(imsCommonStruc::Participant::CopyControl(copyControl));
}

void FillWarning(imsCommonStruc::WarningHdr* w) {
  w->set_code(1);
  w->set_host("w2");
  w->set_text("w3");
}

// The notification data of a request that sends none. It is a std::string, so that joining it to a
// literal with + works.
const std::string kEmptyImdn = R"(ImdnData("", "", [], [], "", ""))";

// Presence documents: a plain element named x is (x, "xv", "xn") with nothing inside.
void AddElement(google::protobuf::RepeatedPtrField<imsCommonStruc::Element>* list, const std::string& name) {
  imsCommonStruc::Element* e = list->Add();
  e->set_name(name);
  e->set_value(name + "v");
  e->set_name_space(name + "n");
}
// The expected text for one AddElement call. E("pe") gives Element("pe", "pev", "pen", [], []),
// the two lists being the attributes and the child elements. Both functions must derive the value
// and the namespace in the same way.
std::string E(const std::string& name) {
  return "Element(\"" + name + "\", \"" + name + "v\", \"" + name + "n\", [], [])";
}

// Unlike in AddElement, the name is only a prefix and the attribute's own name gets a suffix as
// well: a1 gives a1n, a1v and a1s.
void AddAttribute(imsCommonStruc::Element* e, const std::string& name) {
  imsCommonStruc::Element::Attribute* a = e->add_attributes();
  a->set_name(name + "n");
  a->set_value(name + "v");
  a->set_name_space(name + "s");
}

// Three levels, each with its attributes in order.
void AddDeepElement(google::protobuf::RepeatedPtrField<imsCommonStruc::Element>* list) {
  AddElement(list, "e1");
  // AddElement returns nothing, so the new element is fetched as the last one of the list. Using
  // the size and not index 0 keeps this right for a list that already has entries.
  imsCommonStruc::Element* top = &(*list)[list->size() - 1];
  AddAttribute(top, "a1");
  AddAttribute(top, "a2");
  AddElement(top->mutable_elements(), "e2");
  // Index 0 is the e2 just added, since top is a new element without earlier children.
  imsCommonStruc::Element* middle = top->mutable_elements(0);
  AddAttribute(middle, "b1");
  // The innermost element gets no attributes, so the expected text ends the nesting with two empty
  // lists.
  AddElement(middle->mutable_elements(), "e3");
}
// The record of AddDeepElement: attributes come before children at each level, and a1 stands
// before a2. The handler has to recurse to produce it, because a conversion of one level only
// would lose e2 and e3.
const char kDeepElement[] =
    R"(Element("e1", "e1v", "e1n", [Attribute("a1n", "a1v", "a1s"), Attribute("a2n", "a2v", "a2s")], )"
    R"([Element("e2", "e2v", "e2n", [Attribute("b1n", "b1v", "b1s")], [Element("e3", "e3v", "e3n", [], [])])]))";

// Sends one tuple of each kind, and in each tuple one element per list under a name of its own
// (pe, pn, sm, sc and so on). An element copied into the wrong list of the right tuple therefore
// changes the text.
void FillPublish(Request* r) {
  auto* f = r->mutable_request_presence_publish();
  f->set_handle(1);
  f->set_uri("s2");
  auto* person = f->add_person_tuples();
  person->set_status_icon("t1");
  AddElement(person->mutable_extensions(), "pe");
  AddElement(person->mutable_notes(), "pn");
  person->set_timestamp("t4");
  auto* service = f->add_service_tuples();
  service->set_service_id("u1");
  service->set_version("u2");
  service->set_description("u3");
  service->mutable_status()->set_basic("u4");
  AddElement(service->mutable_media_capabilities(), "sm");
  AddElement(service->mutable_contacts(), "sc");
  AddElement(service->mutable_extensions(), "se");
  AddElement(service->mutable_notes(), "sn");
  service->set_timestamp("u9");
  // The tuple id is set last but is expected as the second argument of ServiceTuple, directly
  // after the service id.
  service->set_tuple_id("u10");
  auto* device = f->add_device_tuples();
  device->set_device_id("d1");
  AddElement(device->mutable_device_capabilities(), "dc");
  AddElement(device->mutable_descriptions(), "dd");
  AddElement(device->mutable_extensions(), "de");
  AddElement(device->mutable_notes(), "dn");
  device->set_timestamp("d6");
  // The only deep element is placed in the notes of the document itself; the lists inside the
  // tuples hold flat ones.
  AddDeepElement(f->mutable_notes());
  f->set_timestamp("s7");
  f->set_expire_time(8);
  f->set_e_tag("s9");
}
// The Presentity takes the uri, the three tuple lists, the notes and the timestamp s7. The expiry
// time 8 and the tag s9 stand outside it, as arguments of the publication. The text is put
// together from E() and kDeepElement, so a change to the element format has to be made only there.
const std::string kPublish = "PresencePublishData#701(1, Presentity(\"s2\", [PersonTuple(\"t1\", [" + E("pe") +
                             "], [" + E("pn") + "], \"t4\")], [ServiceTuple(\"u1\", \"u10\", \"u2\", \"u3\", "
                             "Status(\"u4\"), [" + E("sm") + "], [" + E("sc") + "], [" + E("se") + "], [" + E("sn") +
                             "], \"u9\")], [DeviceTuple(\"d1\", [" + E("dc") + "], [" + E("dd") + "], [" + E("de") +
                             "], [" + E("dn") + "], \"d6\")], [" + kDeepElement + "], \"s7\"), 8, \"s9\")";

// One entry in each of the five lists, with a letter for each kind. The uri entries use r1 to r3,
// like the report data, but no row sends the two together.
void FillContact(imsCommonStruc::Contact* c) {
  c->set_contact_id("k1");
  auto* n = c->add_contact_names();
  n->set_title("n1");
  n->set_given_name("n2");
  n->set_middle_name("n3");
  n->set_family_name("n4");
  n->set_generation_id("n5");
  n->set_display_name("n6");
  auto* a = c->add_contact_addresses();
  a->set_type("a1");
  a->set_label("a2");
  a->set_addr_str("a3");
  a->set_country("a4");
  a->set_region("a5");
  a->set_locality("a6");
  a->set_street("a7");
  a->set_post_code("a8");
  auto* p = c->add_contact_numbers();
  p->set_number("p1");
  p->set_type("p2");
  p->set_label("p3");
  auto* u = c->add_contact_uris();
  u->set_uri("r1");
  u->set_type("r2");
  u->set_label("r3");
  auto* o = c->add_contact_orgs();
  o->set_display_name("o1");
  o->set_entity("o2");
  o->set_unit("o3");
}
// Matches FillContact argument by argument. The contact upload and the contact change rows both
// build on it, so a change to either side affects both.
const char kContact[] =
    R"(Contact("k1", [ContactName("n1", "n2", "n3", "n4", "n5", "n6")], [ContactAddress("a1", "a2", "a3", "a4", )"
    R"("a5", "a6", "a7", "a8")], [ContactNumber("p1", "p2", "p3")], [ContactUri("r1", "r2", "r3")], )"
    R"([ContactOrg("o1", "o2", "o3")]))";

// Serves codes 807 and 808, which read the same sub-message. Without a contact, 807 is expected to
// pass an empty Contact object; 808 is sent a full contact and is expected to pass null.
void FillModify(Request* r, bool withContact) {
  auto* f = r->mutable_request_xdm_modify_contact();
  f->set_rid(1);
  f->set_impu("s2");
  f->set_contact_id("s3");
  f->set_uuid("s4");
  f->set_etag("s5");
  if (withContact) FillContact(f->mutable_contact());
}

// One request and the object it must become. The same code may appear in several rows, for example
// with a sub-message present, partly filled or missing.
struct Row {
  const char* name;
  int code;
  // Fills only the sub-message. The request id is set by submit() from the code, and a function
  // that does nothing sends a request with the id alone.
  std::function<void(Request*)> fill;  // the sub-message
  // An exact text of class, id and arguments. Since the whole string is compared, an extra or
  // missing argument fails in the same way as a wrong value.
  std::string submitted;               // what the stack receives, after "request <token> "
};

// The table is a function-local static, so it is built once, at the first call, after the text
// constants above that it copies from have been initialized. The returned reference stays valid
// for the rest of the process.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // Configuration: setters in their fixed order, a repeated key keeping its first value.
      {"common configuration, every part", 101, FillCommonConfig,
       R"(ConfigData#101(SetXDMConfig(true, "s2", "s3", "s4", "s5", 6, "s7", 8, "s9", 10, "s11", )"
       R"("s12", true), SetRegiConfig("s1", "s2", "s3"), SetSSConfig(false, false, true, false, 5, )"
       R"(6, true, false, true, false, true, {"k1": "v2", "k2": "v1"}), SetCallConfig(true), )"
       R"(SetSrvccConfig(1), SetRcsConfig(1, 2, "s3", true, "s5", false, true, "s8", 9), )"
       R"(SetFeatureConfig({"f": "1"})))"},
      {"common configuration with only call_config: that setter alone", 101,
       [](Request* r) { r->mutable_request_update_common_config()->mutable_call_config(); },
       "ConfigData#101(SetCallConfig(false))"},
      {"common configuration with nothing: no setter", 101, [](Request*) {}, "ConfigData#101()"},
      {"user agent creation, every argument", 102, FillUACreation, kUACreation},
      {"user agent creation without media_config: no SetMediaConfig", 102,
       [](Request* r) { r->mutable_request_ua_creation()->set_profile_id(67); },
       R"(UAProfileData#102(67, "", 0, "", "", "", "", "", false, 0, "", false, false, false, "", "", )"
       R"("", "", "", true, false, -1, 90, "", 0, "", "", "", "", "", "", false, 0, 0, 0, 0, false, 0, )"
       R"("", false, false, false, false, false, 0, false, false, "", "", [], [], )"
       R"(SetTimer(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)))"},
      // Registration and network state.
      {"registration, every list in order", 104,
       [](Request* r) {
         auto* f = r->mutable_request_registration();
         f->set_handle(1);
         f->add_pcscf_addr_list("s2a");
         f->add_pcscf_addr_list("s2b");
         f->set_pcscf_port(3);
         f->add_service_list("s4");
         f->set_reg_exp(5);
         f->add_impu_list("s6a");
         f->add_impu_list("s6b");
         // 7 before 1, expected in that order, so sorting the tags would be noticed.
         f->add_feature_tag_list(imsCommonStruc::FeatureTag(7));
         f->add_feature_tag_list(imsCommonStruc::FeatureTag(1));
         // Set to false because true is what a request without this field gives, as the next row
         // shows; sending true here would not prove that the field is read.
         f->set_is_explicit_deregi(false);
         f->add_thirdparty_feature_list("s9");
         f->set_access_token("s10");
       },
       R"(RegiSetupData#104(1, ["s2a", "s2b"], 3, ["s4"], 5, ["s6a", "s6b"], [7, 1], false, ["s9"], "s10"))"},
      {"registration without P-CSCFs: an empty list, explicit deregistration by default", 104,
       [](Request* r) { r->mutable_request_registration()->set_handle(1); },
       R"(RegiSetupData#104(1, [], 0, [], 0, [], [], true, [], ""))"},
      {"AKA response", 105,
       [](Request* r) {
         // The arguments do not follow the field order: recv_mng 3 comes first, then the handle 1,
         // an empty text that no field supplies, and the response.
         auto* f = r->mutable_request_update_aka_resp();
         f->set_handle(1);
         f->set_aka_resp("s2");
         f->set_recv_mng(3);
       },
       R"(RegiAuth#105(3, 1, "", "s2"))"},
      {"DNS query, servers appended after construction", 106,
       [](Request* r) {
         auto* f = r->mutable_request_dns_query();
         f->set_handle(1);
         f->set_interface("s2");
         f->set_hostname("s3");
         // The servers are not constructor arguments. The record shows the word append before
         // them, so they must be added to the finished object, in the order sent.
         f->add_dns_server_list("s4a");
         f->add_dns_server_list("s4b");
         f->set_type("s5");
         f->set_transport("s6");
         f->set_family("s7");
       },
       R"(DnsQueryData#106(1, "s2", "s3", "s5", "s6", "s7", append, ["s4a", "s4b"]))"},
      {"preferred identity", 107,
       [](Request* r) {
         r->mutable_request_set_preferred_impu()->set_handle(1);
         r->mutable_request_set_preferred_impu()->set_impu("s2");
       },
       R"(UpdatePreferredImpu#107(1, "s2"))"},
      {"network suspended", 108,
       [](Request* r) {
         r->mutable_request_network_suspended()->set_handle(1);
         r->mutable_request_network_suspended()->set_state(true);
       },
       "NetworkSuspended#108(1, true)"},
      {"delete TCP client socket", 1300,
       [](Request* r) { r->mutable_request_delete_tcp_client_socket()->set_handle(1); },
       "DeleteTcpClientSocket#1300(1)"},
      {"feature tags", 109,
       [](Request* r) {
         r->mutable_request_update_feature_tag()->set_handle(1);
         r->mutable_request_update_feature_tag()->add_feature_tag_list(imsCommonStruc::FeatureTag(2));
         // A tag of 0 is a value like any other and must stay in the list, giving [2, 0].
         r->mutable_request_update_feature_tag()->add_feature_tag_list(imsCommonStruc::FeatureTag(0));
       },
       "PairData<int, vector<unsigned>>#109(1, [2, 0])"},
      {"VCE setting", 110,
       [](Request* r) {
         r->mutable_request_update_vce_config()->set_handle(1);
         r->mutable_request_update_vce_config()->set_vce_config(true);
       },
       "VceConfigData#110(1, true)"},
      {"P-Access-Network-Info", 600,
       [](Request* r) {
         r->mutable_request_update_pani()->set_handle(1);
         r->mutable_request_update_pani()->set_pani("s2");
         r->mutable_request_update_pani()->set_last_pani("s3");
       },
       R"(PaniData#600(1, "s2", "s3"))"},
      {"geolocation, every text", 601,
       [](Request* r) {
         // Seventeen texts in a row with one type between them, so the compiler cannot catch an
         // exchange of two arguments; only the numbers in the values can. The row after this one
         // fills latitude alone and checks that the other sixteen arrive as empty texts.
         auto* f = r->mutable_request_update_geolocation();
         f->set_handle(1);
         f->set_latitude("s2");
         f->set_longitude("s3");
         f->set_altitude("s4");
         f->set_accuracy("s5");
         f->set_providertype("s6");
         f->set_retentionexpires("s7");
         f->set_srsname("s8");
         f->set_radiusuom("s9");
         f->set_os("s10");
         f->set_deviceid("s11");
         f->set_country("s12");
         f->set_a1("s13");
         f->set_a3("s14");
         f->set_a6("s15");
         f->set_hno("s16");
         f->set_pc("s17");
         f->set_locationtime("s18");
       },
       R"(GeolocationData#601(1, "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", )"
       R"("s13", "s14", "s15", "s16", "s17", "s18"))"},
      {"geolocation with only latitude: 16 empty texts", 601,
       [](Request* r) { r->mutable_request_update_geolocation()->set_latitude("s2"); },
       R"(GeolocationData#601(0, "s2", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""))"},
      // Chat, file transfer, standalone messages, group lists.
      {"chat start with a message", 501,
       [](Request* r) {
         auto* f = r->mutable_request_start_im_session();
         f->set_registration_handle(1);
         auto* p = f->mutable_session();
         // With false the receivers are passed on, so the expected session holds b6a and b6b.
         FillBase(p->mutable_base_session_data(), false);
         p->set_sender("p2");
         p->set_subject("p3");
         p->set_is_rejoin(true);
         p->set_is_closed(true);
         p->set_is_inviteforbye(true);
         p->set_is_extension(true);
         p->add_accept_types("p8");
         p->add_accept_wrapped_types("p9");
         // The whole message is sent, but of its texts only m4, m5 and m9 and the notification
         // data are expected. The device name m7 and the reliable message m8 arrive empty here,
         // while the chat message row for code 504 expects both.
         FillMessage(f->mutable_message_param());
       },
       std::string(R"(ImStartSessionData#501(1, ImSessionParam(101, "b2", false, "b4", "b5", ["b6a", "b6b"], )"
                   R"("b7", "b8", "b9", "b10", "b11", "b12", "p2", "p3", true, true, true, true, ["p8"], ["p9"]), )"
                   R"(ImMessage("", "", "m4", "m5", )") +
           kImdn + R"(, "", "", "m9", true, false, false, [], "", false)))"},
      {"chat start without a message: every member empty", 501,
       [](Request* r) { r->mutable_request_start_im_session()->set_registration_handle(1); },
       R"(ImStartSessionData#501(1, ImSessionParam(0, "", false, "", "", [], "", "", "", "", "", "", "", "", )"
       R"(false, false, false, false, [], []), ImMessage("", "", "", "", )" + kEmptyImdn +
           R"(, "", "", "", false, false, false, [], "", false)))"},
      {"chat accept", 502,
       [](Request* r) {
         r->mutable_request_accept_im_session()->set_session_id(1);
         r->mutable_request_accept_im_session()->set_user_alias("s2");
       },
       R"(RequestAcceptImSession#502(1, "s2"))"},
      {"chat reject with a warning", 508,
       [](Request* r) {
         auto* f = r->mutable_request_reject_im_session();
         f->set_session_handle(1);
         f->set_sip_code(2);
         // With the warning sent, its code 1 and both texts are passed. The next row leaves it out
         // and expects code -1, which keeps a missing warning apart from one with code 0.
         FillWarning(f->mutable_warning_hdr());
       },
       R"(RequestRejectImSession#508(1, 2, WarningHdr(1, "w2", "w3")))"},
      {"chat reject without a warning: (-1, empty, empty)", 508,
       [](Request* r) { r->mutable_request_reject_im_session()->set_sip_code(2); },
       R"(RequestRejectImSession#508(0, 2, WarningHdr(-1, "", "")))"},
      {"chat close", 503,
       [](Request* r) {
         auto* f = r->mutable_request_close_im_session();
         f->set_session_id(1);
         // 201 is 200 plus the field number 1 of the nested reason, so it cannot be taken for the
         // session id 1.
         f->mutable_reason_hdr()->set_code(201);
         f->mutable_reason_hdr()->set_text("h2");
       },
       R"(CloseImSessionData#503(1, 201, "h2"))"},
      {"chat message", 504,
       [](Request* r) {
         auto* f = r->mutable_request_send_im_message();
         // Of the whole session data only the handle, 101, is expected in the recorded object; the
         // other values show that nothing else of it slips in.
         FillBase(f->mutable_session_data(), false);
         FillMessage(f->mutable_message_param());
       },
       std::string(R"(RequestSendImMessage#504(101, ImMessage("", "", "m4", "m5", )") + kImdn +
           R"(, "m7", "m8", "m9", true, false, false, [], "", false)))"},
      {"composing status", 505,
       [](Request* r) {
         auto* f = r->mutable_request_send_im_composing_status();
         f->set_session_id(1);
         f->mutable_status()->set_content_type("c1");
         // 202 is 200 plus the field number 2 inside the nested status.
         f->mutable_status()->set_interval(202);
         f->mutable_status()->set_is_active(true);
       },
       R"(RequestSendImComposingStatus#505(1, "c1", 202, true))"},
      {"notification status", 506,
       [](Request* r) {
         auto* f = r->mutable_request_send_im_notification_status();
         f->set_session_id(1);
         auto* n = f->mutable_status();
         n->set_imdn_message_id("n1");
         n->set_imdn_date_time("n2");
         n->set_status(imsCommonStruc::NotificationStatus(1));
         // This value is sent but does not appear in the expected record, which goes from the
         // status 1 straight to the route.
         n->set_imdn_original_to("n4");
         auto* route = n->add_imdn_rec_route();
         route->set_uri("n5u");
         route->set_name("n5n");
         f->set_registration_handle(3);
         f->set_uri("s4");
         f->set_conversation_id("s5");
         f->set_contribution_id("s6");
         f->set_service(imsCommonStruc::ImServiceType(2));
         f->set_preferred_line_uri("s8");
         f->set_original_recipient_uri("s9");
       },
       R"(RequestSendImNotiStatus#506(1, "n1", "n2", 1, [ImdnRecRoute("n5n", "n5u")], 3, "s4", "s5", )"
       R"("s6", 2, "s8", "s9"))"},
      {"notification status with service 3 on the wire: an undeclared value, read as 0", 506,
       [](Request* r) {
         auto* f = r->mutable_request_send_im_notification_status();
         f->set_session_id(1);
         // Protobuf treats an undeclared number in a closed enumeration as an unknown field when
         // it parses, so the handler finds the service unset and reads its default, 0. The cast is
         // needed because there is no constant for 3.
         f->set_service(imsCommonStruc::ImServiceType(3));
       },
       R"(RequestSendImNotiStatus#506(1, "", "", 0, [], 0, "", "", "", 0, "", ""))"},
      {"participants", 510,
       [](Request* r) {
         auto* f = r->mutable_request_update_participants();
         f->set_session_handle(1);
         f->set_req_type(imsCommonStruc::GcReqType(2));
         f->add_receiver("s3a");
         f->add_receiver("s3b");
         f->set_user_alias("s4");
         // The subject is field 5 but is expected before the alias of field 4: the record ends in
         // "s5", "s4".
         f->set_subject("s5");
       },
       R"(RequestUpdateParticipants#510(1, 2, ["s3a", "s3b"], "s5", "s4"))"},
      {"standalone message", 520,
       [](Request* r) {
         auto* f = r->mutable_request_send_im_slm_message();
         f->set_registration_handle(1);
         // Most of the session data is dropped for a standalone message: the handle, the id, the
         // conference flag and the uri arrive as defaults. The alias b5 is expected twice, in the
         // session and as the second argument of the message, where the message's own m2 and m3 do
         // not appear.
         FillBase(f->mutable_session_data(), true);
         FillMessage(f->mutable_message_param());
         // The copy control 1 becomes 2 in the record, and the 0 of the next participant becomes
         // 1.
         AddParticipant(f->mutable_participant(), "u1", 1);
         AddParticipant(f->mutable_participant(), "u2", 0);
         FillReport(f->mutable_report_data());
       },
       std::string(R"(RequestSendImSlmMessage#520(1, FtSessionParam(0, "", false, "", "b5", [], "b7", "b8", )"
                   R"("b9", "b10", "", ""), ImMessage("", "b5", "m4", "m5", )") +
           kImdn + R"(, "m7", "m8", "m9", true, true, true, [], "", false), ReportData("r1", "r2", "r3"), )"
                   R"([ImParticipant("u1", 2), ImParticipant("u2", 1)]))"},
      {"standalone file of 1000 bytes: positions 0 to 999", 521,
       [](Request* r) {
         auto* f = r->mutable_request_send_slm_file();
         f->set_registration_handle(1);
         FillBase(f->mutable_session_data(), true);
         FillPayload(f->mutable_payload_param());
         // Replaces the size 4 that FillPayload has just set, so this line must come after it. The
         // positions are computed from the size: the start is 0 and the end 1000 - 1 = 999. The 5,
         // 6 and 7 sent as start, end and duration are ignored, and so is the icon.
         f->mutable_payload_param()->mutable_file_attr()->set_size(1000);
         AddParticipant(f->mutable_participant(), "u1", 2);
       },
       std::string(R"(RequestSlmSendFile#521(1, FtSessionParam(0, "", false, "b4", "b5", [], "b7", "b8", "b9", )"
                   R"("b10", "b11", ""), FtPayload(FileAttributes("a1", "a2", "a3", 1000, 0, 999, 0), )"
                   R"(FileAttributes("", "", "", 0, 0, 0, 0), )") +
           kImdn + R"(, "f4", "f5", true, true, true, false, [], "", "", false), [ImParticipant("u1", 3)]))"},
      {"standalone file of 0 bytes: the end wraps to 2^64 - 1", 521,
       [](Request* r) { r->mutable_request_send_slm_file()->mutable_payload_param()->mutable_file_attr(); },
       R"(RequestSlmSendFile#521(0, FtSessionParam(0, "", false, "", "", [], "", "", "", "", "", ""), )"
       R"(FtPayload(FileAttributes("", "", "", 0, 0, 18446744073709551615, 0), )"
       R"(FileAttributes("", "", "", 0, 0, 0, 0), )" + kEmptyImdn +
           R"(, "", "", false, false, false, false, [], "", "", false), []))"},
      {"transfer cancel 522 with a warning", 522,
       [](Request* r) {
         // The same content goes out under 522 here and under 552 in the next row. Both codes read
         // this one sub-message, and only the id in the record may differ.
         auto* f = r->mutable_request_cancel_ft_session();
         f->set_session_handle(1);
         f->set_sip_code(2);
         FillWarning(f->mutable_warning_hdr());
       },
       R"(CancelFtSessionData#522(1, 2, WarningHdr(1, "w2", "w3")))"},
      {"transfer cancel 552: the same, its own id", 552,
       [](Request* r) {
         auto* f = r->mutable_request_cancel_ft_session();
         f->set_session_handle(1);
         f->set_sip_code(2);
         FillWarning(f->mutable_warning_hdr());
       },
       R"(CancelFtSessionData#552(1, 2, WarningHdr(1, "w2", "w3")))"},
      {"transfer cancel without a warning or a code", 552,
       [](Request* r) { r->mutable_request_cancel_ft_session()->set_session_handle(1); },
       R"(CancelFtSessionData#552(1, -1, WarningHdr(-1, "", "")))"},
      {"transfer start", 550,
       [](Request* r) {
         auto* f = r->mutable_request_start_ft_session();
         f->set_registration_handle(1);
         FillBase(f->mutable_session_data(), false);
         // Here the positions sent are passed on as they are (4, 5, 6, 7), and so is the icon,
         // unlike for the standalone file, where they are computed or left empty.
         FillPayload(f->mutable_payload());
         FillReport(f->mutable_report_data());
       },
       std::string(R"(FtStartSessionData#550(1, FtSessionParam(101, "b2", false, "b4", "b5", ["b6a", "b6b"], )"
                   R"("b7", "b8", "b9", "b10", "", ""), FtPayload(FileAttributes("a1", "a2", "a3", 4, 5, 6, 7), )"
                   R"(FileAttributes("c1", "c2", "c3", 14, 15, 16, 17), )") +
           kImdn + R"(, "f4", "f5", true, true, true, true, [], "", "", false), ReportData("r1", "r2", "r3")))"},
      {"transfer start in a conference: no receivers", 550,
       [](Request* r) { FillBase(r->mutable_request_start_ft_session()->mutable_session_data(), true); },
       R"(FtStartSessionData#550(0, FtSessionParam(101, "b2", true, "b4", "b5", [], "b7", "b8", "b9", "b10", )"
       R"("", ""), FtPayload(FileAttributes("", "", "", 0, 0, 0, 0), FileAttributes("", "", "", 0, 0, 0, 0), )" +
           kEmptyImdn + R"(, "", "", false, false, false, false, [], "", "", false), ReportData("", "", "")))"},
      {"transfer accept at 2^32: the low 32 bits", 553,
       [](Request* r) {
         auto* f = r->mutable_request_accept_ft_session();
         f->set_session_handle(1);
         // 4294967296 is 2^32, whose low 32 bits are 0, so the expected start is 0; the end, 2^32
         // + 6, becomes 6. The literal does not fit into 32 bits and therefore has a wider type,
         // so the addition on the next line does not wrap before it is sent.
         f->set_start(4294967296u);
         f->set_end(4294967296u + 6);
         f->set_file_path("s4");
         f->set_user_alias("s5");
       },
       R"(RequestAcceptFtSession#553(1, 0, 6, "s4", "s5"))"},
      {"group list subscription", 560,
       [](Request* r) {
         auto* f = r->mutable_request_group_list_subscribe();
         f->set_handle(1);
         f->set_subscription_id("s2");
         f->set_version(3);
         f->set_is_increase(true);
       },
       R"(GroupListSubscribeData#560(1, "s2", 3, true))"},
      {"group info subscription", 561,
       [](Request* r) {
         auto* f = r->mutable_request_group_info_subscribe();
         f->set_handle(1);
         f->set_subscription_id("s2");
         f->set_uri("s3");
       },
       R"(GroupInfoSubscribeData#561(1, "s2", "s3"))"},
      // Presence, capabilities, XML documents.
      {"presence publication, every tuple, an element three levels deep", 701, FillPublish, kPublish},
      {"presence withdrawal", 702, [](Request* r) { r->mutable_request_presence_unpublish()->set_handle(1); },
       R"(PresencePublishData#702(1, null, 0, ""))"},
      {"presence subscription, two uris in order", 711,
       [](Request* r) {
         auto* f = r->mutable_request_presence_subscribe();
         f->set_handle(1);
         f->set_subscription_id("s2");
         f->add_uri("s3a");
         f->add_uri("s3b");
         f->set_is_anonymous(true);
         f->set_is_list_subscribe(true);
         f->set_gzip_enable(true);
         // The expiry is the last argument. The subscription id, although field 2, is expected
         // only after the uris and two of the flags.
         f->set_expires(7);
       },
       R"(PresenceSubscribeData#711(1, ["s3a", "s3b"], true, true, "s2", true, 7))"},
      {"presence unsubscription: anonymous, no list", 712,
       [](Request* r) {
         // The request supplies only the handle and the id. The true for anonymous, the false for
         // the list flag and the expiry of 0 in the record are put there by the handler; 712
         // otherwise shares the object class of 711.
         r->mutable_request_presence_unsubscribe()->set_handle(1);
         r->mutable_request_presence_unsubscribe()->set_subscription_id("s2");
       },
       R"(PresenceSubscribeData#712(1, [], true, false, "s2", false, 0))"},
      {"OPTIONS capability exchange", 751,
       [](Request* r) {
         auto* f = r->mutable_request_options_cap_exchange();
         f->set_handle(1);
         f->set_uri("s2");
         f->add_my_features(imsCommonStruc::FeatureTag(3));
         // 3 before 1 again, so that a sorted list would fail.
         f->add_my_features(imsCommonStruc::FeatureTag(1));
       },
       R"(OptionsData#751(1, "s2", [3, 1]))"},
      {"XDM GBA data", 801,
       [](Request* r) {
         auto* f = r->mutable_request_xdm_update_gba_data();
         f->set_rid(1);
         f->set_imsi("s2");
         f->set_gba_uicc_supported(true);
       },
       R"(XdmGbaData#801(1, "s2", true))"},
      {"XDM AKA response", 802,
       [](Request* r) {
         auto* f = r->mutable_request_xdm_update_aka_resp();
         // The sid takes the place that the handle has in code 105. The object class is the same,
         // and the id 802 is what keeps the two answers apart.
         f->set_sid(1);
         f->set_aka_resp("s2");
         f->set_recv_mng(3);
       },
       R"(RegiAuth#802(3, 1, "", "s2"))"},
      {"XDM GBA key", 803,
       [](Request* r) {
         auto* f = r->mutable_request_xdm_update_gba_key();
         f->set_rid(1);
         f->set_btid("s2");
         f->set_gba_key("s3");
       },
       R"(XdmKeyData#803(1, "s2", "s3"))"},
      {"XDM fetch with a node selector; document type 2 is the stack's 3", 804,
       [](Request* r) {
         auto* f = r->mutable_request_xdm_fetch_document();
         f->set_rid(1);
         f->set_impu("s2");
         // The stack's document types are one higher than those on the wire: 2 becomes 3 here, and
         // 1 becomes 2 in the next row.
         f->set_type(imsCommonStruc::XdmDocType(2));
         f->set_name("s4");
         f->mutable_node_selector()->set_node("n1");
         // 102 is 100 plus the field number 2 within the selector. The access token, s6, is
         // expected before the four selector values.
         f->mutable_node_selector()->set_pos(102);
         f->mutable_node_selector()->set_attr("n3");
         f->mutable_node_selector()->set_attr_val("n4");
         f->set_access_token("s6");
       },
       R"(XdmFetchDocumentData#804(1, "s2", 3, "s4", "s6", "n1", 102, "n3", "n4"))"},
      {"XDM fetch without a node selector: empty, 0, empty, empty", 804,
       [](Request* r) {
         auto* f = r->mutable_request_xdm_fetch_document();
         f->set_rid(1);
         f->set_type(imsCommonStruc::XdmDocType(1));
       },
       R"(XdmFetchDocumentData#804(1, "", 2, "", "", "", 0, "", ""))"},
      {"XDM presence rules: the rules are not passed", 805,
       [](Request* r) {
         auto* f = r->mutable_request_xdm_upload_pres_rules();
         f->set_rid(1);
         f->set_impu("s2");
         // Sent to show that it is dropped: the record goes from s2 to s4.
         f->set_rules("s3");
         f->set_btid("s4");
         f->set_gba_key("s5");
       },
       R"(XdmPresRuleData#805(1, "s2", "s4", "s5"))"},
      {"XDM contact upload", 806,
       [](Request* r) {
         auto* f = r->mutable_request_xdm_upload_contacts();
         f->set_rid(1);
         f->set_impu("s2");
         FillContact(f->add_contacts());
         // The second contact has only an id. It shows that empty lists are converted as such and
         // that the contacts keep their order, with nothing carried over from the full one before
         // it.
         f->add_contacts()->set_contact_id("k2");
         f->set_uuid("s4");
         f->set_etag("s5");
         f->set_mtc(6);
       },
       std::string(R"(XdmContactData#806(1, "s2", [)") + kContact +
           R"(, Contact("k2", [], [], [], [], [])], "s4", "s5", 6))"},
      {"XDM contact change", 807, [](Request* r) { FillModify(r, true); },
       std::string(R"(XdmModifyContactData#807(1, "s2", "s3", "s4", "s5", )") + kContact + ")"},
      {"XDM contact change without a contact: an empty one", 807, [](Request* r) { FillModify(r, false); },
       R"(XdmModifyContactData#807(1, "s2", "s3", "s4", "s5", Contact("", [], [], [], [], [])))"},
      {"XDM contact deletion: no contact, whatever was sent", 808, [](Request* r) { FillModify(r, true); },
       R"(XdmModifyContactData#808(1, "s2", "s3", "s4", "s5", null))"},
      // Supplementary services: media and forwarding targets are enumerations, given the valid
      // value nearest their field number.
      {"call forwarding query", 301,
       [](Request* r) {
         auto* f = r->mutable_request_get_ss_divinfo();
         f->set_ss_type(1);
         f->set_media_type(imsCommonStruc::Media(2));
         f->set_impu("s3");
       },
       R"(SSGetDivInfo#301(1, 2, "s3"))"},
      {"incoming barring query", 302,
       [](Request* r) {
         // Incoming and outgoing barring queries use separate sub-messages but the same object
         // class, so the id, 302 or 303, is all that tells them apart in the record.
         auto* f = r->mutable_request_get_ss_icbinfo();
         f->set_ss_type(1);
         f->set_media_type(imsCommonStruc::Media(2));
         f->set_impu("s3");
       },
       R"(SSGetBarrInfo#302(1, 2, "s3"))"},
      {"outgoing barring query", 303,
       [](Request* r) {
         auto* f = r->mutable_request_get_ss_ocbinfo();
         f->set_ss_type(1);
         f->set_media_type(imsCommonStruc::Media(2));
         f->set_impu("s3");
       },
       R"(SSGetBarrInfo#303(1, 2, "s3"))"},
      {"identity presentation query", 304, [](Request* r) { r->mutable_request_get_ss_oipinfo()->set_impu("s1"); },
       R"(SSInfo#304("s1"))"},
      {"identity restriction query", 305, [](Request* r) { r->mutable_request_get_ss_oirinfo()->set_impu("s1"); },
       R"(SSInfo#305("s1"))"},
      {"call waiting query", 310, [](Request* r) { r->mutable_request_get_ss_cwinfo()->set_impu("s1"); },
       R"(SSInfo#310("s1"))"},
      {"simservs document query", 314, [](Request* r) { r->mutable_request_get_ss_sdinfo()->set_impu("s1"); },
       R"(SSInfo#314("s1"))"},
      {"call forwarding setting, three targets in order", 306,
       [](Request* r) {
         auto* f = r->mutable_request_set_ss_divinfo();
         f->set_service_activation(true);
         f->set_no_reply_timer(2);
         f->set_rule_id("s3");
         f->set_cf_type(4);
         // 5, 1, 6 is neither ascending nor descending, so the expected list proves that the order
         // of the message is kept. In the record the identity s9 stands before the delete flag,
         // although the flag is set first here.
         f->add_fwd_elm(imsCommonStruc::SSForwardTo(5));
         f->add_fwd_elm(imsCommonStruc::SSForwardTo(1));
         f->add_fwd_elm(imsCommonStruc::SSForwardTo(6));
         f->set_target("s6");
         f->set_media_type(imsCommonStruc::Media(5));
         f->set_delete_rule(true);
         f->set_impu("s9");
       },
       R"(SSSetDivInfo#306(true, 2, "s3", 4, [5, 1, 6], "s6", 5, "s9", true))"},
      {"call forwarding setting, no targets", 306,
       [](Request* r) { r->mutable_request_set_ss_divinfo()->set_impu("s9"); },
       R"(SSSetDivInfo#306(false, 0, "", 0, [], "", 0, "s9", false))"},
      {"incoming barring setting: delete_rule is not passed", 307,
       [](Request* r) {
         auto* f = r->mutable_request_set_ss_barrinfo();
         f->set_service_activation(true);
         f->set_rule_id("s2");
         f->set_cb_type(3);
         f->set_media_type(imsCommonStruc::Media(4));
         // Sent as true, but the record has only one boolean after the media type, the allow flag;
         // passing this one as well would add an argument.
         f->set_delete_rule(true);
         f->set_allow(true);
         f->set_impu("s7");
         f->set_sib_target("s8");
       },
       R"(SSSetBarrInfo#307(true, "s2", 3, 4, true, "s7", "s8"))"},
      {"outgoing barring setting: the same field, its own code", 308,
       [](Request* r) {
         // Both barring settings read this one sub-message. The request code alone decides the
         // direction, which is why the expected object differs from the one above only in its id.
         auto* f = r->mutable_request_set_ss_barrinfo();
         f->set_service_activation(true);
         f->set_rule_id("s2");
         f->set_cb_type(3);
         f->set_media_type(imsCommonStruc::Media(4));
         f->set_delete_rule(true);
         f->set_allow(true);
         f->set_impu("s7");
         f->set_sib_target("s8");
       },
       R"(SSSetBarrInfo#308(true, "s2", 3, 4, true, "s7", "s8"))"},
      {"identity restriction setting", 309,
       [](Request* r) {
         r->mutable_request_set_ss_oirinfo()->set_service_activation(true);
         r->mutable_request_set_ss_oirinfo()->set_impu("s2");
       },
       R"(SSSetOIRInfo#309(true, "s2"))"},
      {"call waiting setting", 311,
       [](Request* r) {
         r->mutable_request_set_ss_cwinfo()->set_service_activation(true);
         r->mutable_request_set_ss_cwinfo()->set_impu("s2");
       },
       R"(SSSetCommWaitInfo#311(true, "s2"))"},
      {"GBA key", 312, [](Request* r) { r->mutable_request_ss_update_gba_key()->set_gba_key("s1"); },
       R"(SSGbaKeyData#312("s1"))"},
      {"DNS servers in order", 313,
       [](Request* r) {
         r->mutable_request_ss_update_dns()->add_dns_list("s1a");
         // Two servers, told apart by their last letter; the interface, field 2, follows the list.
         r->mutable_request_ss_update_dns()->add_dns_list("s1b");
         r->mutable_request_ss_update_dns()->set_iface("s2");
       },
       R"(SSGetDns#313(["s1a", "s1b"], "s2"))"},
      {"route result", 315, [](Request* r) { r->mutable_request_ss_update_route_result()->set_result(true); },
       "PrimitiveData<bool>#315(true)"},
      {"reset configuration", 316, [](Request* r) { r->mutable_request_ss_reset_configure()->set_reset(true); },
       "PrimitiveData<bool>#316(true)"},
      // SMS.
      {"send message without in_reply_to: eight arguments", 401,
       [](Request* r) {
         auto* f = r->mutable_request_send_msg();
         f->set_handle(1);
         f->set_smsc("s2");
         f->set_local_uri("s3");
         f->set_content_type("s4");
         f->set_content_sub_type("s5");
         f->set_content_len(6);
         f->set_content_body("s7");
       },
       R"(SendMessageData#401(1, "s2", "s3", "s4", "s5", 6, "s7"))"},
      {"send message with an empty in_reply_to: nine arguments", 401,
       [](Request* r) {
         auto* f = r->mutable_request_send_msg();
         f->set_handle(1);
         f->set_content_len(6);
         // An empty text still makes the field present, and presence is what selects the longer
         // constructor: the record ends in two empty texts, the body and this one. A handler that
         // tested for an empty string instead would give the eight arguments of the row above.
         f->set_in_reply_to("");
       },
       R"(SendMessageData#401(1, "", "", "", "", 6, "", ""))"},
      {"send message with in_reply_to", 401,
       [](Request* r) { r->mutable_request_send_msg()->set_in_reply_to("s8"); },
       R"(SendMessageData#401(0, "", "", "", "", 0, "", "s8"))"},
      {"RP-ACK", 402,
       [](Request* r) {
         r->mutable_request_send_rp_ack_resp()->set_handle(1);
         r->mutable_request_send_rp_ack_resp()->set_call_id("s2");
       },
       R"(RpAckResponse#402(1, "s2"))"},
      {"received SMS answer", 403,
       [](Request* r) {
         auto* f = r->mutable_request_receive_sms_resp();
         f->set_handle(1);
         f->set_call_id("s2");
         f->set_status(3);
       },
       R"(SmsReceiveResponse#403(1, "s2", 3))"},
      // Image and video share, SIP, alarms, certificates.
      {"image share start", 1001,
       [](Request* r) {
         auto* f = r->mutable_request_ish_start_session();
         f->set_registration_handle(1);
         f->set_remote_uri("s2");
         f->set_file_path("s3");
         f->set_size(4);
         f->set_content_type("s5");
       },
       R"(StartIshSession#1001(1, "s2", "s3", 4, "s5"))"},
      {"image share accept", 1002,
       [](Request* r) {
         r->mutable_request_ish_accept_session()->set_session_id(1);
         r->mutable_request_ish_accept_session()->set_file_path("s2");
       },
       R"(TupleData<int, string>#1002(1, "s2"))"},
      {"image share stop: the reason is not passed", 1003,
       [](Request* r) {
         r->mutable_request_ish_stop_session()->set_session_id(1);
         // The reason is sent, yet the expected second argument is an empty text.
         r->mutable_request_ish_stop_session()->set_reason(imsCommonStruc::CshRejectReason(1));
       },
       R"(TupleData<int, string>#1003(1, ""))"},
      {"video share start: handle and uri only", 1101,
       [](Request* r) {
         auto* f = r->mutable_request_vsh_start_session();
         f->set_registration_handle(1);
         f->set_remote_uri("s2");
         // This value, the size and the content type are sent as for an image share, where they
         // are all passed. For a video share only the first two fields may reach the stack.
         f->set_file_path("s3");
         f->set_size(4);
         f->set_content_type("s5");
       },
       R"(StartVshSession#1101(1, "s2"))"},
      {"video share accept", 1102, [](Request* r) { r->mutable_request_vsh_accept_session()->set_session_id(1); },
       "PrimitiveData<int>#1102(1)"},
      {"video share stop", 1103, [](Request* r) { r->mutable_request_vsh_stop_session()->set_session_id(1); },
       "PrimitiveData<int>#1103(1)"},
      {"send SIP", 1200,
       [](Request* r) {
         r->mutable_request_send_sip()->set_handle(1);
         r->mutable_request_send_sip()->set_sip_message("s2");
       },
       R"(SendSipData#1200(1, "s2"))"},
      {"open SIP dialog", 1201, [](Request* r) { r->mutable_request_open_sip_dialog()->set_is_required(true); },
       "PrimitiveData<bool>#1201(true)"},
      {"alarm wake-up", 901, [](Request* r) { r->mutable_request_alarm_wake_up()->set_id(1); },
       "PrimitiveData<int>#901(1)"},
      {"certificate result false: the reason is not passed", 902,
       [](Request* r) {
         // False is set explicitly, so that the row covers a failed verification that was really
         // sent, and the reason given with it must not add an argument.
         r->mutable_request_x509_cert_verify_result()->set_result(false);
         r->mutable_request_x509_cert_verify_result()->set_reason("s2");
       },
       "PrimitiveData<bool>#902(false)"},
  };
  return rows;
}

// Starts one daemon for each test, because the daemon is a member of the fixture and gtest makes a
// new fixture object per test. Requests go out through submit() and answers come back through
// answer(), both over the same client connection.
class Handlers : public ::testing::Test {
 protected:
  // The order matters: the stack must have reported its start before the client connects, and the
  // daemon must have accepted the client before a test asks for an answer. A fatal failure here
  // makes gtest skip the test body.
  void SetUp() override {
    ASSERT_EQ(daemon_.stackLine(), "init 0");
    client_ = daemon_.connectClient();
    ASSERT_GE(client_, 0);
    // connect() returns once the kernel queues the connection; until the daemon has accepted it, a
    // frame for the client has nowhere to go and is dropped.
    ASSERT_TRUE(daemon_.waitForLog("V/[IMS6.0]: new connection"));
  }
  // Also runs after a failed SetUp, when client_ may still be -1; close() then only returns an
  // error.
  void TearDown() override { close(client_); }

  // Sends the request and returns what the stack recorded for it.
  std::string submit(uint32_t token, int code, const std::function<void(Request*)>& fill) {
    Request request;
    request.set_reqid(imsCommonStruc::Id(code));
    // Called after the id is set and on a new Request, so a row sees no fields from an earlier
    // one.
    fill(&request);
    EXPECT_TRUE(WriteAll(client_, RequestRecord(token, request)));
    // The token is part of the prefix, so a record that belongs to another request is not accepted
    // even if its object is right.
    const std::string prefix = "request " + std::to_string(token) + " ";
    // Takes the next event, whatever it is. Each request must therefore have its one event read
    // before the next request is sent, or the later comparisons shift by one.
    std::string line = daemon_.nextStackEvent();
    // A line with another prefix is returned as text and does not stop the test, so the caller's
    // comparison fails and prints what really arrived.
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : "unexpected: " + line;
  }

  // Makes the stack answer and returns the Response of the frame that comes back with the token.
  Response answer(uint32_t token, const std::string& answerText) {
    Response response;
    // The command names the request by its token, so the request must have been submitted before.
    // The rest of the text is the answer's kind, its id and its members in order.
    EXPECT_TRUE(daemon_.stack("respond " + std::to_string(token) + " " + answerText));
    Frame frame;
    // Reads the next frame on the socket, so answers have to be asked for and read one at a time.
    EXPECT_TRUE(ReadFrame(client_, &frame));
    EXPECT_EQ(frame.type, 1u);
    EXPECT_EQ(frame.token, token);
    // The partial form accepts a message whose required fields are not all set; the callers check
    // the fields that matter to them.
    EXPECT_TRUE(response.ParsePartialFromString(frame.payload));
    return response;
  }

  Daemon daemon_;
  int client_ = -1;
};

// Sends every row of the table over one connection and compares what the stack recorded. None of
// these requests is answered.
TEST_F(Handlers, EveryCodeSubmitsExactlyItsObject) {
  // The first request has the token 5001. The token grows with each row, so that a late or
  // repeated event of one row cannot pass for that of the next.
  uint32_t token = 5000;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // Not a fatal check: the remaining rows still run after a mismatch, and the trace names the
    // failing one.
    EXPECT_EQ(submit(++token, row.code, row.fill), row.submitted);
  }
  // Entry lines; the certificate result logs its value instead; publication logs the profile.
  for (const char* line : {"I/[IMS6.0]: DispatchIshStartSession()", "I/[IMS6.0]: DispatchOpenSipDialog()",
                           "I/[IMS6.0]: DispatchPresencePublish() profile handle 1",
                           "I/[IMS6.0]: DispatchPresenceUnpublish() profile handle 1",
                           "I/[IMS6.0]: DispatchX509CertVerifyResult() result 0"})
    EXPECT_TRUE(daemon_.hasLog(line)) << line;
  // Completes the list above: this handler must log its line with the value and not the plain
  // entry line too.
  EXPECT_FALSE(daemon_.hasLog("I/[IMS6.0]: DispatchX509CertVerifyResult()"));
}

TEST_F(Handlers, ProfileFieldsWithoutAPlaceReachNoArgument) {
  // auth_name 14, regdomain 18, is_sig_comp 21, the ports 22 to 24, is_subscribe_reg_event 25 and
  // is_keep_alive 27 are all sent; none of their values is among what the stack received, and the
  // argument count is exactly the profile's.
  const std::string recorded = submit(1, 102, FillUACreation);
  // Fatal, because the splitting below relies on the exact form of this text.
  ASSERT_EQ(recorded, kUACreation);
  std::vector<std::string> arguments;
  // Splits at each comma and space, beginning after the first bracket. No value of this profile
  // contains that pair of characters, so each piece is one argument, though the first one of a
  // nested call keeps its name, as in SetTimer(37. At the last argument the end is set to the
  // length, and the next start lies beyond it, which ends the loop.
  for (size_t start = recorded.find('(') + 1, end; start < recorded.size(); start = end + 2) {
    end = recorded.find(", ", start);
    if (end == std::string::npos) end = recorded.size();
    arguments.push_back(recorded.substr(start, end - start));
  }
  // Whole arguments are compared, so 22 does not match inside 1022 or "m22". The booleans without
  // a place cannot be looked for by value, since true and false occur anyway; the count below
  // covers them.
  for (const char* absent : {"\"s14\"", "\"s18\"", "22", "23", "24"})
    EXPECT_EQ(std::count(arguments.begin(), arguments.end(), absent), 0) << absent;
  // The id is not among them; each of the two lists of two entries counts twice here.
  EXPECT_EQ(arguments.size(), 51u + 2 + 15 + 63);
}

// Sends a request without any sub-message for each sampled code, has the stack answer it, and
// checks which sub-message comes back. The requests with nothing set also show that the handlers
// pass defaults when their sub-message is missing.
TEST_F(Handlers, AnswersComeBackThroughTheBuilderOfTheirCode) {
  ASSERT_EQ(submit(1, 1001, [](Request*) {}), R"(StartIshSession#1001(0, "", "", 0, ""))");
  // The text gives the id 1001, the session 7 and the error 2.
  Response share = answer(1, "csh 1001 7 2");
  EXPECT_EQ(share.resid(), 1001);
  ASSERT_TRUE(share.has_csh_general_response());
  EXPECT_EQ(share.csh_general_response().session_id(), 7u);
  EXPECT_EQ(share.csh_general_response().error(), imsCommonStruc::CshError(2));

  ASSERT_EQ(submit(2, 1200, [](Request*) {}), R"(SendSipData#1200(0, ""))");
  // Q() quotes a text, so that empty ones keep their place in the command. The order is handle,
  // message, success, which differs from the order of the fields checked below.
  Response sip = answer(2, "sipdialog 1200 9 " + Q("INVITE") + " 1");
  EXPECT_EQ(sip.resid(), 1200);
  ASSERT_TRUE(sip.has_sipdialog_general_response());
  EXPECT_EQ(sip.sipdialog_general_response().handle(), 9u);
  EXPECT_TRUE(sip.sipdialog_general_response().success());
  EXPECT_EQ(sip.sipdialog_general_response().sipmessage(), "INVITE");

  ASSERT_EQ(submit(4, 301, [](Request*) {}), R"(SSGetDivInfo#301(0, 0, ""))");
  // Lists are written with commas and no spaces: 1,0 is the status list, 3,4 the forwarding
  // elements and a,b the targets, hence the two entries expected for each of the last two.
  Response forwarding = answer(4, "ssdiv 301 1 20 " + Q("r") + " 2 1,0 3,4 a,b 1 0 " + Q(""));
  ASSERT_TRUE(forwarding.has_response_ss_divinfo());
  EXPECT_EQ(forwarding.response_ss_divinfo().rule_id(), "r");
  EXPECT_EQ(forwarding.response_ss_divinfo().target_size(), 2);
  EXPECT_EQ(forwarding.response_ss_divinfo().fwd_elm_size(), 2);

  ASSERT_EQ(submit(5, 303, [](Request*) {}), R"(SSGetBarrInfo#303(0, 0, ""))");
  Response barring = answer(5, "ssbarr 303 1 " + Q("r") + " 1 1 2 0 " + Q("") + " 0 " + Q(""));
  // The ssbarr answer does not say which direction it is for; the code 303 has to lead to the
  // outgoing sub-message.
  EXPECT_TRUE(barring.has_response_ss_ocbinfo());

  ASSERT_EQ(submit(6, 310, [](Request*) {}), R"(SSInfo#310(""))");
  Response waiting = answer(6, "ssservice 310 1 0 " + Q(""));
  ASSERT_TRUE(waiting.has_response_ss_get_cwinfo());

  ASSERT_EQ(submit(7, 401, [](Request*) {}), R"(SendMessageData#401(0, "", "", "", "", 0, ""))");
  Response sms = answer(7, "sms 401 3 202 " + Q("cid") + " " + Q("") + " 0");
  ASSERT_TRUE(sms.has_send_sms_resp());
  EXPECT_EQ(sms.send_sms_resp().status_code(), 202u);
  EXPECT_EQ(sms.send_sms_resp().call_id(), "cid");

  ASSERT_EQ(submit(8, 502, [](Request*) {}), R"(RequestAcceptImSession#502(0, ""))");
  // The accept request, 502, is answered with the start session message. Here 12 is the session, 1
  // and 486 are the error's type and code, and fw is the framework's session id.
  Response started = answer(8, "startsession 502 12 1 486 " + Q("fw"));
  ASSERT_TRUE(started.has_start_session_resp());
  EXPECT_EQ(started.start_session_resp().session_handle(), 12u);
  EXPECT_EQ(started.start_session_resp().fw_session_id(), "fw");
  EXPECT_EQ(started.start_session_resp().im_error().error_code(), 486u);

  ASSERT_EQ(submit(9, 503, [](Request*) {}), R"(CloseImSessionData#503(0, 0, ""))");
  // The same kind of answer, a session with an error, is used for code 510 further down. There it
  // must become the participants message, so the sub-message depends on the code of the request.
  EXPECT_TRUE(answer(9, "session 503 12 0 0").has_close_session_resp());

  ASSERT_EQ(submit(10, 505, [](Request*) {}), R"(RequestSendImComposingStatus#505(0, "", 0, false))");
  // A composing status has no message of its own: its answer comes back in the message used for
  // sent chat messages.
  Response sent = answer(10, "imsend 505 12 " + Q("id") + " 0 0");
  ASSERT_TRUE(sent.has_send_im_message_resp());
  EXPECT_EQ(sent.send_im_message_resp().imdn_message_id(), "id");

  ASSERT_EQ(submit(11, 510, [](Request*) {}), R"(RequestUpdateParticipants#510(0, 0, [], "", ""))");
  EXPECT_TRUE(answer(11, "session 510 12 0 0").has_update_participants_resp());

  // The record is not compared here, but the call is still needed: it sends the request that the
  // answer refers to, and reads its event.
  submit(12, 520, [](Request*) {});
  // After the id come the error (1, 2), the retry header (30, c) and the warning (399, h, t). All
  // three are given, so the retry and warning headers must both be present.
  Response slm = answer(12, "slm 520 " + Q("id") + " 1 2 30 " + Q("c") + " 399 " + Q("h") + " " + Q("t"));
  ASSERT_TRUE(slm.has_send_im_slm_message_resp());
  EXPECT_EQ(slm.send_im_slm_message_resp().retry_hdr().retry_timer(), 30u);
  EXPECT_EQ(slm.send_im_slm_message_resp().warning_hdr().code(), 399);

  submit(13, 521, [](Request*) {});
  Response file = answer(13, "slmfile 521 " + Q("id") + " 0 0 44");
  ASSERT_TRUE(file.has_send_slm_file_resp());
  EXPECT_EQ(file.send_slm_file_resp().session_handle(), 44u);

  submit(14, 804, [](Request*) {});
  // The pair k=v at the end is the result list. The empty texts before it are the reason and the
  // Retry-After value, with status 200 and the tag e between them.
  Response xdm = answer(14, "xdm 804 5 1 " + Q("") + " 200 " + Q("e") + " " + Q("") + " k=v");
  ASSERT_TRUE(xdm.has_xdm_general_response());
  EXPECT_EQ(xdm.xdm_general_response().rid(), 5u);
  EXPECT_EQ(xdm.xdm_general_response().etag(), "e");
  ASSERT_EQ(xdm.xdm_general_response().result_size(), 1);
  EXPECT_EQ(xdm.xdm_general_response().result(0).value(), "v");

  ASSERT_EQ(submit(3, 901, [](Request*) {}), "PrimitiveData<int>#901(0)");
  // The general answer has the handle 4, the result 1, the reason 0, an empty text and a SIP error
  // of 0. The token 3 comes after 14 here: tokens need not rise from one request to the next.
  Response alarm = answer(3, "general 901 4 1 0 " + Q("") + " 0");
  EXPECT_EQ(alarm.resid(), 901);
  EXPECT_EQ(alarm.general_response().handle(), 4u);
}

// Keys and authentication answers are secrets: even where debug lines are written (a build that is
// not a ship build, at logLevel 2), no log line may hold them.
TEST(HandlerLogs, SecretsNeverReachTheLog) {
  // 13 bytes long, which is the length that the debug lines below must report. It resembles no
  // other text in these requests, so finding it in a log line can only mean that the value was
  // written there.
  const std::string secret = "K3y-0f-s3cr3t";
  for (const char* level : {"1", "2"}) {
    SCOPED_TRACE(std::string("logLevel ") + level);
    DaemonOptions options;
    options.env["IMSSTACK_STANDIN_LOGLEVEL"] = level;
    options.env["IMSSTACK_STANDIN_SHIP"] = "0";
    Daemon daemon(options);
    ASSERT_EQ(daemon.stackLine(), "init 0");
    int client = daemon.connectClient();
    ASSERT_GE(client, 0);
    Request key;
    key.set_reqid(imsCommonStruc::Id(312));
    key.mutable_request_ss_update_gba_key()->set_gba_key(secret);
    Request aka;
    aka.set_reqid(imsCommonStruc::Id(105));
    aka.mutable_request_update_aka_resp()->set_aka_resp(secret);
    Request xdmAka;
    xdmAka.set_reqid(imsCommonStruc::Id(802));
    xdmAka.mutable_request_xdm_update_aka_resp()->set_aka_resp(secret);
    Request xdmKey;
    xdmKey.set_reqid(imsCommonStruc::Id(803));
    xdmKey.mutable_request_xdm_update_gba_key()->set_gba_key(secret);
    // All four records go out in one write, so the daemon has to separate them itself; their
    // events are expected in the order of the tokens.
    ASSERT_TRUE(WriteAll(client, RequestRecord(1, key) + RequestRecord(2, aka) + RequestRecord(3, xdmAka) +
                                     RequestRecord(4, xdmKey)));
    // These four checks make the search below meaningful: the value did pass through each handler
    // and reached the stack complete.
    EXPECT_EQ(daemon.nextStackEvent(), "request 1 SSGbaKeyData#312(" + Q(secret) + ")");
    EXPECT_EQ(daemon.nextStackEvent(), "request 2 RegiAuth#105(0, 0, \"\", " + Q(secret) + ")");
    EXPECT_EQ(daemon.nextStackEvent(), "request 3 RegiAuth#802(0, 0, \"\", " + Q(secret) + ")");
    EXPECT_EQ(daemon.nextStackEvent(), "request 4 XdmKeyData#803(0, \"\", " + Q(secret) + ")");
    for (const std::string& line : daemon.logLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // The debug lines must be there at level 2 and missing at level 1. Their presence at level 2
    // shows that the search above really ran with debug output on, and they give the length of the
    // value in place of its text.
    const bool debug = std::string(level) == "2";
    EXPECT_EQ(daemon.hasLog("D/[IMS6.0]: DispatchSSUpdateGbaKey() key of 13 bytes"), debug);
    EXPECT_EQ(daemon.hasLog("D/[IMS6.0]: DispatchUpdateAkaResp() response of 13 bytes"), debug);
    EXPECT_EQ(daemon.hasLog("D/[IMS6.0]: DispatchXdmUpdateAkaResp() response of 13 bytes"), debug);
    EXPECT_EQ(daemon.hasLog("D/[IMS6.0]: DispatchXdmUpdateGbaKey() key of 13 bytes"), debug);
    close(client);
  }
}

}  // namespace
}  // namespace telbridged_test
