// The request handlers beyond call control, through telbridged as a real process: for each code the
// client sends a request whose fields hold distinct values derived from their field numbers (int
// field n holds n, string field n holds "sn", so a swapped or dropped argument shows), and the
// stand-in stack records exactly the object the handler built. A sample of answers comes back as the
// response of the builder that the code's table record names.
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "daemon_harness.h"
#include "imsCommonStruc.pb.h"

namespace telbridged_test {
namespace {

using imsCommonStruc::Request;
using imsCommonStruc::Response;

struct Row {
  const char* name;
  int code;
  std::function<void(Request*)> fill;  // the sub-message
  std::string submitted;               // what the stack receives, after "request <token> "
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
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
         f->add_feature_tag_list(imsCommonStruc::FeatureTag(7));
         f->add_feature_tag_list(imsCommonStruc::FeatureTag(1));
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
         f->set_delete_rule(true);
         f->set_allow(true);
         f->set_impu("s7");
         f->set_sib_target("s8");
       },
       R"(SSSetBarrInfo#307(true, "s2", 3, 4, true, "s7", "s8"))"},
      {"outgoing barring setting: the same field, its own code", 308,
       [](Request* r) {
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
         r->mutable_request_ish_stop_session()->set_reason(imsCommonStruc::CshRejectReason(1));
       },
       R"(TupleData<int, string>#1003(1, ""))"},
      {"video share start: handle and uri only", 1101,
       [](Request* r) {
         auto* f = r->mutable_request_vsh_start_session();
         f->set_registration_handle(1);
         f->set_remote_uri("s2");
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
         r->mutable_request_x509_cert_verify_result()->set_result(false);
         r->mutable_request_x509_cert_verify_result()->set_reason("s2");
       },
       "PrimitiveData<bool>#902(false)"},
  };
  return rows;
}

class Handlers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(daemon_.stackLine(), "init 0");
    client_ = daemon_.connectClient();
    ASSERT_GE(client_, 0);
  }
  void TearDown() override { close(client_); }

  // Sends the request and returns what the stack recorded for it.
  std::string submit(uint32_t token, int code, const std::function<void(Request*)>& fill) {
    Request request;
    request.set_reqid(imsCommonStruc::Id(code));
    fill(&request);
    EXPECT_TRUE(WriteAll(client_, RequestRecord(token, request)));
    const std::string prefix = "request " + std::to_string(token) + " ";
    std::string line = daemon_.nextStackEvent();
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : "unexpected: " + line;
  }

  // Makes the stack answer and returns the Response of the frame that comes back with the token.
  Response answer(uint32_t token, const std::string& answerText) {
    Response response;
    EXPECT_TRUE(daemon_.stack("respond " + std::to_string(token) + " " + answerText));
    Frame frame;
    EXPECT_TRUE(ReadFrame(client_, &frame));
    EXPECT_EQ(frame.type, 1u);
    EXPECT_EQ(frame.token, token);
    EXPECT_TRUE(response.ParsePartialFromString(frame.payload));
    return response;
  }

  Daemon daemon_;
  int client_ = -1;
};

TEST_F(Handlers, EveryCodeSubmitsExactlyItsObject) {
  uint32_t token = 5000;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(submit(++token, row.code, row.fill), row.submitted);
  }
  // Entry lines; the certificate result logs its value instead.
  for (const char* line : {"I/[IMS6.0]: DispatchIshStartSession()", "I/[IMS6.0]: DispatchOpenSipDialog()",
                           "I/[IMS6.0]: DispatchX509CertVerifyResult() result 0"})
    EXPECT_TRUE(daemon_.hasLog(line)) << line;
  EXPECT_FALSE(daemon_.hasLog("I/[IMS6.0]: DispatchX509CertVerifyResult()"));
}

TEST_F(Handlers, AnswersComeBackThroughTheBuilderOfTheirCode) {
  ASSERT_EQ(submit(1, 1001, [](Request*) {}), R"(StartIshSession#1001(0, "", "", 0, ""))");
  Response share = answer(1, "csh 1001 7 2");
  EXPECT_EQ(share.resid(), 1001);
  ASSERT_TRUE(share.has_csh_general_response());
  EXPECT_EQ(share.csh_general_response().session_id(), 7u);
  EXPECT_EQ(share.csh_general_response().error(), imsCommonStruc::CshError(2));

  ASSERT_EQ(submit(2, 1200, [](Request*) {}), R"(SendSipData#1200(0, ""))");
  Response sip = answer(2, "sipdialog 1200 9 " + Q("INVITE") + " 1");
  EXPECT_EQ(sip.resid(), 1200);
  ASSERT_TRUE(sip.has_sipdialog_general_response());
  EXPECT_EQ(sip.sipdialog_general_response().handle(), 9u);
  EXPECT_TRUE(sip.sipdialog_general_response().success());
  EXPECT_EQ(sip.sipdialog_general_response().sipmessage(), "INVITE");

  ASSERT_EQ(submit(4, 301, [](Request*) {}), R"(SSGetDivInfo#301(0, 0, ""))");
  Response forwarding = answer(4, "ssdiv 301 1 20 " + Q("r") + " 2 1,0 3,4 a,b 1 0 " + Q(""));
  ASSERT_TRUE(forwarding.has_response_ss_divinfo());
  EXPECT_EQ(forwarding.response_ss_divinfo().rule_id(), "r");
  EXPECT_EQ(forwarding.response_ss_divinfo().target_size(), 2);
  EXPECT_EQ(forwarding.response_ss_divinfo().fwd_elm_size(), 2);

  ASSERT_EQ(submit(5, 303, [](Request*) {}), R"(SSGetBarrInfo#303(0, 0, ""))");
  Response barring = answer(5, "ssbarr 303 1 " + Q("r") + " 1 1 2 0 " + Q("") + " 0 " + Q(""));
  EXPECT_TRUE(barring.has_response_ss_ocbinfo());

  ASSERT_EQ(submit(6, 310, [](Request*) {}), R"(SSInfo#310(""))");
  Response waiting = answer(6, "ssservice 310 1 0 " + Q(""));
  ASSERT_TRUE(waiting.has_response_ss_get_cwinfo());

  ASSERT_EQ(submit(7, 401, [](Request*) {}), R"(SendMessageData#401(0, "", "", "", "", 0, ""))");
  Response sms = answer(7, "sms 401 3 202 " + Q("cid") + " " + Q("") + " 0");
  ASSERT_TRUE(sms.has_send_sms_resp());
  EXPECT_EQ(sms.send_sms_resp().status_code(), 202u);
  EXPECT_EQ(sms.send_sms_resp().call_id(), "cid");

  ASSERT_EQ(submit(3, 901, [](Request*) {}), "PrimitiveData<int>#901(0)");
  Response alarm = answer(3, "general 901 4 1 0 " + Q("") + " 0");
  EXPECT_EQ(alarm.resid(), 901);
  EXPECT_EQ(alarm.general_response().handle(), 4u);
}

// Keys and authentication answers are secrets: even where debug lines are written (a build that is
// not a ship build, at logLevel 2), no log line may hold them.
TEST(HandlerLogs, SecretsNeverReachTheLog) {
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
    ASSERT_TRUE(WriteAll(client, RequestRecord(1, key) + RequestRecord(2, aka)));
    EXPECT_EQ(daemon.nextStackEvent(), "request 1 SSGbaKeyData#312(" + Q(secret) + ")");
    EXPECT_EQ(daemon.nextStackEvent(), "request 2 RegiAuth#105(0, 0, \"\", " + Q(secret) + ")");
    for (const std::string& line : daemon.logLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    const bool debug = std::string(level) == "2";
    EXPECT_EQ(daemon.hasLog("D/[IMS6.0]: DispatchSSUpdateGbaKey() key of 13 bytes"), debug);
    EXPECT_EQ(daemon.hasLog("D/[IMS6.0]: DispatchUpdateAkaResp() response of 13 bytes"), debug);
    close(client);
  }
}

}  // namespace
}  // namespace telbridged_test
