// The C++ side of the peer samples; wire_peer_test.py holds the same contents in Python.
#include "peer_samples.h"

#include <cstdint>
#include <utility>

#include "imsCommonStruc.pb.h"

namespace imsbridge::schema::testing {
namespace {

namespace ims = ::imsCommonStruc;

// The caller names the message class and the compiler deduces the type of the filling function.
// That function works on the concrete class, while the result has one common type, so Request,
// Response and Notify samples fit in one vector.
template <typename M, typename Fill>
PeerSample Sample(std::string name, Fill fill) {
  auto message = std::make_unique<M>();
  fill(*message);
  // The message has a single owner and cannot be copied, so ownership moves into the sample.
  // Filling must be finished before this line, as the local pointer is empty afterwards.
  return PeerSample{std::move(name), std::move(message)};
}

void FillAdditionalContents(ims::AdditionalContents* contents) {
  contents->set_mime_type("application/sdp");
  contents->set_contents("v=0");
  // The length is given because the data begins with a zero byte; built from the literal alone,
  // the string would end there and be empty. The byte 0xff never occurs in valid UTF-8, so this
  // value cannot pass for text.
  contents->set_raw_contents(std::string("\x00\xff", 2));
}

void FillImError(ims::ImError* error) {
  error->set_error_type(ims::ImError::MSRP_ERROR);
  // A negative code makes the sample sensitive to a peer that treats the field as unsigned.
  error->set_error_code(-408);
}

}  // namespace

// Builds all samples afresh on each call and hands them to the caller. A changed value, name or
// order of elements has to be changed in the Python copy as well, or the two sides no longer
// describe the same message.
std::vector<PeerSample> PeerSamples() {
  std::vector<PeerSample> samples;
  samples.push_back(Sample<ims::Request>("request_make_call", [](ims::Request& m) {
    m.set_reqid(ims::REQ_MAKE_CALL);
    ims::Request_RequestMakeCall* call = m.mutable_request_make_call();
    call->set_handle(7);
    call->set_peeruri("tel:+15551234");
    call->set_call_type(ims::CALL_TYPE_1);
    call->set_codec(ims::CODEC_TYPE_2);
    call->set_mode(-1);
    // The order of adding is part of the content: a repeated field keeps a before b.
    call->add_ecscf_list("a");
    call->add_ecscf_list("b");
    FillAdditionalContents(call->mutable_additional_contents());
    call->set_dialed_number("5551234");
    ims::ExtraHeader_Pair* first = call->mutable_additional_sip_headers()->add_pair();
    first->set_key("X-A");
    first->set_value("1");
    // The second pair has the same key on purpose. The headers are a list of pairs and not a map,
    // so X-A stays in it twice, with 1 and then 2; a map would keep one of them. The repeated
    // mutable call returns the same header object.
    ims::ExtraHeader_Pair* second = call->mutable_additional_sip_headers()->add_pair();
    second->set_key("X-A");
    second->set_value("2");
    call->set_alert_info("<urn:alert:service:call-waiting>");
  }));
  samples.push_back(Sample<ims::Request>("request_common_config", [](ims::Request& m) {
    m.set_reqid(ims::REQ_UPDATE_COMMON_CONFIG);
    ims::Request_RequestUpdateCommonConfig* config = m.mutable_request_update_common_config();
    ims::Request_RequestUpdateCommonConfig_SSConfig* ss = config->mutable_ss_config();
    // The default is true, so this false has to be encoded. If it were dropped as an empty value,
    // the reader would get true.
    ss->set_call_waiting(false);
    ss->set_media_type(3);
    ss->set_support_simservs_retry(true);
    ims::Request_RequestUpdateCommonConfig_SSConfig_Pair* rule = ss->add_rule_id();
    rule->set_key("cfu");
    rule->set_value("rule-1");
    ims::Request_RequestUpdateCommonConfig_RcsConfig* rcs = config->mutable_rcs_config();
    rcs->set_rcs_ft_chunk_size(65536);
    // Another flag that defaults to true and therefore carries information only when false is
    // sent.
    rcs->set_is_conf_subscribe_enabled(false);
    rcs->set_downloads_path("/sdcard/Download");
  }));
  // This message is incomplete on purpose or not, but it sets only some of the 19 required fields
  // and leaves out Pdn and SubscriberTimer among others. Code that encodes or parses it must use
  // the partial calls, which do not insist on required fields.
  samples.push_back(Sample<ims::Request>("request_ua_creation", [](ims::Request& m) {
    m.set_reqid(ims::REQ_UA_CREATION);
    ims::Request_RequestUACreation* ua = m.mutable_request_ua_creation();
    ua->set_interface("rmnet0");
    ua->set_impu("sip:alice@example.org");
    ua->set_q_param(1);
    ua->set_is_ipsec(true);
    // The value equals the default, yet setting it makes the field present, and a present field is
    // encoded. A peer that leaves out values equal to the default would produce different bytes.
    ua->set_session_expires(-1);
    ua->set_minse(1800);
    ua->set_mno(ims::MNO_105);
    // The tags are added out of numeric order, so a side that sorts them would not match.
    ua->add_feature_tag_list(ims::FEATURE_TAG_34);
    ua->add_feature_tag_list(ims::FEATURE_TAG_0);
    ua->mutable_media_config()->set_local_send_strengthtag(ims::STRENGTH_TAG_1);
    // The second mutable call returns the MediaConfig created by the line above, so both values
    // end up in one sub-message.
    ua->mutable_media_config()->set_h264_cifl_payload(97);
    ua->set_hostname("pcscf.example.org");
  }));
  samples.push_back(Sample<ims::Request>("request_registration", [](ims::Request& m) {
    m.set_reqid(ims::REQ_REGISTRATION);
    ims::Request_RequestRegistration* reg = m.mutable_request_registration();
    reg->set_handle(3);
    reg->add_pcscf_addr_list("10.0.0.1");
    reg->set_pcscf_port(5060);
    reg->set_reg_exp(600000);
    reg->add_feature_tag_list(ims::FEATURE_TAG_3);
    reg->add_feature_tag_list(ims::FEATURE_TAG_1);
    // FEATURE_TAG_3 is added a second time. The field is a list and not a set, so it holds three
    // elements: 3, 1, 3.
    reg->add_feature_tag_list(ims::FEATURE_TAG_3);
    reg->set_is_explicit_deregi(false);
  }));
  samples.push_back(Sample<ims::Request>("request_conf_call", [](ims::Request& m) {
    m.set_reqid(ims::REQ_EXTEND_TO_CONFERENCE);
    ims::Request_RequestMakeConfCall* conf = m.mutable_request_make_conf_call();
    conf->set_handle(1);
    conf->set_confuri("sip:conf@example.org");
    conf->set_call_type(ims::CALL_TYPE_0);
    conf->set_conf_type(ims::CONF_TYPE_2);
    conf->set_event_subscribe("conference");
    // An empty string that is set differs from an unset field: it is present and encoded with
    // length zero.
    conf->set_dialog_type("");
    conf->add_session_id(-1);
    conf->add_session_id(2);
    conf->add_participants("tel:+1555");
    conf->set_referuri_type("tel");
    conf->set_referuri_asserted("sip:alice@example.org");
    conf->set_use_anonymous_update("false");
  }));
  samples.push_back(Sample<ims::Request>("request_accept_ft", [](ims::Request& m) {
    m.set_reqid(ims::REQ_FT_ACCEPT_SESSION);
    ims::Request_RequestAcceptFtSession* ft = m.mutable_request_accept_ft_session();
    ft->set_session_handle(9);
    ft->set_start(0);
    // The cast must come before the shift, since shifting a 32-bit int by 32 is undefined. The
    // result, 4294967296, is one more than 32 bits can hold, so a side that cut the value to 32
    // bits would read 0.
    ft->set_end(uint64_t{1} << 32);
    ft->set_file_path("/sdcard/f");
    ft->set_user_alias("me");
  }));
  samples.push_back(Sample<ims::Request>("request_send_slm", [](ims::Request& m) {
    m.set_reqid(ims::REQ_IM_SEND_SLM_MESSAGE);
    ims::Request_RequestSendImSlmMessage* slm = m.mutable_request_send_im_slm_message();
    slm->set_registration_handle(2);
    slm->mutable_session_data()->set_session_handle(11);
    slm->mutable_session_data()->add_receivers("sip:bob@example.org");
    ims::ImMessageParam* message = slm->mutable_message_param();
    // The pointer stays usable while other parts of slm are filled, because each sub-message is a
    // separate object owned by its parent.
    message->set_body("hello");
    message->set_content_type("text/plain");
    message->mutable_imdn()->set_message_id("m1");
    message->mutable_imdn()->add_noti(ims::NOTIFICATION_STATUS_0);
    message->mutable_imdn()->add_noti(ims::NOTIFICATION_STATUS_1);
    message->mutable_imdn()->add_rec_route()->set_uri("sip:relay@example.org");
    ims::CpimNamespace* ns = message->add_cpim_namespaces();
    ns->set_name("maap");
    ns->set_uri("<http://example.org/maap>");
    // This header has a key and no value, so the sample also covers a partly filled element inside
    // a repeated field.
    ns->add_headers()->set_key("Traffic-Type");
    // The first participant leaves CopyControl unset, so it reads TO without the field being
    // encoded. The second sets BCC, which has to appear in the encoding.
    ims::Participant* to = slm->add_participant();
    to->set_uri("sip:bob@example.org");
    ims::Participant* bcc = slm->add_participant();
    bcc->set_uri("sip:eve@example.org");
    bcc->set_copy_control(ims::Participant::BCC);
    slm->mutable_report_data()->set_spam_from("sip:spam@example.org");
  }));
  samples.push_back(Sample<ims::Request>("request_presence_publish", [](ims::Request& m) {
    m.set_reqid(ims::REQ_PRESENCE_PUBLISH);
    ims::Request_RequestPresencePublish* publish = m.mutable_request_presence_publish();
    publish->set_handle(1);
    publish->set_expire_time(3600);
    ims::ServiceTuple* tuple = publish->add_service_tuples();
    tuple->set_service_id("org.3gpp.urn:urn-7:3gpp-service.ims.icsi.mmtel");
    tuple->mutable_status()->set_basic("open");
    // An Element can contain further Elements. This one carries both an attribute and a child, so
    // the two kinds of repeated field appear side by side in one recursive message.
    ims::Element* extension = tuple->add_extensions();
    extension->set_name("caps");
    ims::Element_Attribute* attribute = extension->add_attributes();
    attribute->set_name("audio");
    attribute->set_value("true");
    ims::Element* child = extension->add_elements();
    child->set_name("video");
    child->set_value("false");
    publish->set_e_tag("abc");
  }));
  samples.push_back(Sample<ims::Request>("request_vsh_start", [](ims::Request& m) {
    m.set_reqid(ims::REQ_VSH_START_SESSION);
    ims::Request_RequestVshStartSession* vsh = m.mutable_request_vsh_start_session();
    vsh->set_registration_handle(4);
    vsh->set_remote_uri("tel:+15550000");
    // Zero is set explicitly, so the field is present and encoded even though an unset size might
    // look the same to a reader.
    vsh->set_size(0);
  }));
  samples.push_back(Sample<ims::Response>("response_ss_div_info", [](ims::Response& m) {
    m.set_resid(ims::REQ_SS_GET_DIV_INFO);
    ims::Response_ResponseSSDivInfo* div = m.mutable_response_ss_divinfo();
    div->set_service_activation(true);
    div->set_no_reply_timer(20);
    div->set_rule_id("r");
    div->set_cf_type(1);
    div->add_ss_status(true);
    // A false in a repeated field is still an element. Dropping it would shorten the list from two
    // entries to one.
    div->add_ss_status(false);
    div->add_fwd_elm(ims::SS_FORWARD_TO_2);
    div->add_target("tel:1");
    div->add_media_type(ims::MEDIA_0);
    div->add_media_type(ims::MEDIA_5);
    div->set_error(0);
  }));
  samples.push_back(Sample<ims::Response>("response_xdm", [](ims::Response& m) {
    m.set_resid(ims::REQ_XDM_FETCH_DOCUMENT);
    ims::Response_XdmGeneralResponse* xdm = m.mutable_xdm_general_response();
    xdm->set_rid(5);
    xdm->set_success(true);
    xdm->set_status_code(-1);
    ims::Response_XdmGeneralResponse_Pair* item = xdm->add_result();
    item->set_key("etag");
    // The quotation marks belong to the value, which is three characters long.
    item->set_value("\"1\"");
  }));
  samples.push_back(Sample<ims::Notify>("notify_call_status", [](ims::Notify& m) {
    m.set_notifyid(ims::NOTI_CALL_STATUS);
    ims::Notify_CallStatus* status = m.mutable_call_status();
    status->set_handle(1);
    status->set_session(2);
    status->set_call_type(ims::CALL_TYPE_3);
    status->set_state(ims::CALL_STATE_19);
    // The same contents as in the call request above, here inside a Notify, so a change in the
    // helper alters both samples.
    FillAdditionalContents(status->mutable_additional_contents());
    status->set_is_focus(true);
    status->set_cvo_enabled(false);
  }));
  samples.push_back(Sample<ims::Notify>("notify_rtp_loss", [](ims::Notify& m) {
    m.set_notifyid(ims::NOTI_RTP_LOSS_RATE_NOTI);
    ims::Notify_RtpLossRateNoti* loss = m.mutable_rtp_loss_rate_noti();
    loss->set_interval(5);
    // 0.25 and the 12.5 below are exact in binary, so a float here and a double in Python compare
    // equal. A value such as 0.1 would be rounded differently in the two types.
    loss->set_lossrate(0.25f);
    loss->set_jitter(12.5f);
  }));
  samples.push_back(Sample<ims::Notify>("notify_registration", [](ims::Notify& m) {
    m.set_notifyid(ims::NOTI_REGISTRATION_STATUS_10023);
    ims::Notify_RegistrationStatus* reg = m.mutable_registration_status();
    reg->set_handle(-5);
    reg->set_regi_type(ims::REGI_TYPE_1);
    reg->add_service_list("mmtel");
    reg->set_resp_code(-1);
    // The id does not restrict which sub-messages are filled: this Notify is labelled as a
    // registration status and gets a certificate request too.
    ims::Notify_X509CertVerifyRequest* x509 = m.mutable_x509_cert_verify_request();
    // The explicit length of 3 is needed again because the first byte is zero.
    x509->add_cert(std::string("\x00\x01\x02", 3));
    // An empty certificate still counts, so the list has two elements, the second of length zero.
    x509->add_cert("");
    x509->set_key_exchange_algo("RSA");
  }));
  samples.push_back(Sample<ims::Notify>("notify_im_invited", [](ims::Notify& m) {
    m.set_notifyid(ims::NOTI_IM_SESSION_INVITED);
    ims::Notify_ImSessionInvited* invited = m.mutable_im_session_invited();
    ims::ImSessionParam* session = invited->mutable_session();
    // Each mutable call goes back to the same session data, so the handle and both receivers end
    // up together, with a before b.
    session->mutable_base_session_data()->set_session_handle(1);
    session->mutable_base_session_data()->add_receivers("a");
    session->mutable_base_session_data()->add_receivers("b");
    session->add_accept_types("text/plain");
    invited->mutable_message_param()->set_body("hi");
    invited->mutable_message_param()->set_content_type("text/plain");
    invited->set_is_deferred(true);
  }));
  samples.push_back(Sample<ims::Notify>("notify_group_chat", [](ims::Notify& m) {
    m.set_notifyid(ims::NOTI_GROUP_CHAT_INFO_UPDATED);
    ims::Notify_GroupChatInfoUpdated* group = m.mutable_group_chat_info_updated();
    group->set_uri("sip:group@example.org");
    ims::Notify_ImConfInfoUpdated* info = group->mutable_info();
    info->set_session_id(8);
    info->set_state("full");
    info->set_max_user_cnt(100);
    ims::ImConfUser* user = info->add_users();
    user->set_entity("sip:carol@example.org");
    user->set_state("connected");
    user->mutable_endpoint()->set_entity("sip:carol@example.org");
    user->mutable_endpoint()->set_status("connected");
    // The mutable calls create missing levels on the way, so JoiningInfo comes into being here,
    // inside the Endpoint filled by the two lines above.
    user->mutable_endpoint()->mutable_joininginfo()->set_when("2026-01-01T00:00:00Z");
    FillImError(m.mutable_session_closed()->mutable_im_error());
    m.mutable_session_closed()->set_session_handle(3);
  }));
  samples.push_back(Sample<ims::Notify>("notify_presence", [](ims::Notify& m) {
    m.set_notifyid(ims::NOTI_NEW_PRESENCE_INFO);
    ims::Notify_NewPresenceInfo* presence = m.mutable_new_presence_info();
    presence->set_handle(1);
    presence->set_subscription_id("sub-1");
    ims::ContactInfo* contact = presence->add_contact_info();
    contact->set_uri("tel:+1555");
    contact->set_subscription_state("active");
    ims::PresenceServiceStatus* service = contact->add_service_status();
    service->set_service_id("chat");
    service->set_version("1.0");
    service->set_status("open");
    service->add_media_capabilities("audio");
    ims::Notify_OptionsReceivedInfo* options = m.mutable_options_received_info();
    options->set_session_id(4);
    options->set_remote_uri("tel:+1666");
    options->set_is_response(true);
    // The success flag is false and is set explicitly, so it is distinguishable from a
    // notification that does not state the outcome.
    options->set_success(false);
    options->set_reason(ims::Notify_OptionsReceivedInfo::USER_NOT_REGISTERED);
    options->add_tags(ims::FEATURE_TAG_1);
    options->add_tags(ims::FEATURE_TAG_34);
  }));
  samples.push_back(Sample<ims::Notify>("notify_xdm", [](ims::Notify& m) {
    m.set_notifyid(ims::NOTI_XDM_STORE_GBA_DATA);
    ims::Notify_XdmStoreGbaData* gba = m.mutable_xdm_store_gba_data();
    gba->set_rid(6);
    gba->set_nonce("n");
    // The zero byte is in the middle here. Without the length, the string would be cut after its
    // first byte.
    gba->set_hex_protocol_id(std::string("\x01\x00\x02", 3));
    ims::Notify_ContactDownloadNotify* download = m.mutable_contact_download_notify();
    download->set_rid(6);
    ims::Contact* contact = download->add_contacts();
    contact->set_contact_id("c1");
    // Each add call appends a new element, unlike a mutable call, which returns the existing one.
    // Setting a second field of this name would therefore need the returned pointer to be kept.
    contact->add_contact_names()->set_given_name("Ada");
    contact->add_contact_numbers()->set_number("+15551234");
  }));
  // The samples own their messages, so the vector is moved out or built in place for the caller
  // and never copied.
  return samples;
}

}  // namespace imsbridge::schema::testing
