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

  ASSERT_EQ(submit(3, 901, [](Request*) {}), "PrimitiveData<int>#901(0)");
  Response alarm = answer(3, "general 901 4 1 0 " + Q("") + " 0");
  EXPECT_EQ(alarm.resid(), 901);
  EXPECT_EQ(alarm.general_response().handle(), 4u);
}

}  // namespace
}  // namespace telbridged_test
