// Call-control requests through telbridged as a real process: for every code the client sends a
// request, the stand-in stack records exactly the object the handler built, answers it, and the
// client decodes the response frame. Expected objects are written out by hand from the request
// fields, in the stack's argument order.
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "imsbridge/daemon/tests/daemon_harness.h"
#include "imsCommonStruc.pb.h"

namespace telbridged_test {
namespace {

using imsCommonStruc::Request;
using imsCommonStruc::Response;

// Appends a pair without looking for the key, so a test can send the same key twice and see what
// the daemon makes of it.
void AddHeader(imsCommonStruc::ExtraHeader* headers, const char* key, const char* value) {
  imsCommonStruc::ExtraHeader::Pair* pair = headers->add_pair();
  pair->set_key(key);
  pair->set_value(value);
}

// Shared by the rows for codes 209 and 222, whose expected lines differ in the code alone. The
// strings all differ, so two swapped string arguments would change the recorded line.
void FillConference(Request::RequestMakeConfCall* f) {
  f->set_handle(1);
  f->set_confuri("sip:conf");
  f->set_call_type(imsCommonStruc::CallType(1));
  f->set_conf_type(imsCommonStruc::ConfType(2));
  f->set_event_subscribe("es");
  f->set_dialog_type("dt");
  // Two ids and two participants, because a single entry could not show that the order is kept.
  f->add_session_id(3);
  f->add_session_id(4);
  f->add_participants("p1");
  f->add_participants("p2");
  f->set_orig_uri("o");
  f->set_referuri_type("rt");
  f->set_referuri_asserted("ra");
  f->set_use_anonymous_update("au");
  AddHeader(f->mutable_extra_headers(), "h", "1");
}

enum class Answer { kCall, kGeneral };

// One request and what must come of it. Several rows may share a code, as the two for 201 do, to
// cover fields present and absent.
struct Row {
  // Shown by SCOPED_TRACE when a check fails, so it should tell rows of the same code apart.
  const char* name;
  // Used three times: as the request id, as the id of the stack's answer and as the expected
  // resid.
  int code;
  std::function<void(Request*)> fill;  // the sub-message
  const char* submitted;               // what the stack receives, after "request <token> "
  Answer answer;                       // the builder the code's table record names
};

// The rows run in this order against one daemon, and the position gives the token: the first row
// gets 1001, the second 1002. The log checks at the end of the test rely on values set here, such
// as session 8 and camera 2.
const Row kRows[] = {
    {"make call, every field", 201,
     [](Request* r) {
       Request::RequestMakeCall* f = r->mutable_request_make_call();
       f->set_handle(1);
       f->set_peeruri("sip:b");
       // Call type 2, codec 1, mode 3 and direction 4 appear as "2, 1, 3, 4" in the expected line.
       // The four differ so that a swap would show.
       f->set_call_type(imsCommonStruc::CallType(2));
       f->set_codec(imsCommonStruc::CodecType(1));
       f->set_mode(3);
       f->set_direction(4);
       f->set_lettering_text("L");  // never passed
       f->set_type_of_emergency_service("E");  // never passed
       f->add_ecscf_list("e1");
       f->add_ecscf_list("e2");
       // Not 5060, the port the stack's constructor sets, so the expected 5070 proves that the
       // field was passed.
       f->set_ecscf_port(5070);
       f->mutable_additional_contents()->set_mime_type("text/plain");
       f->mutable_additional_contents()->set_contents("hi");
       f->mutable_additional_contents()->set_raw_contents("RAW");  // stays with the client
       // The order of the setters does not matter: this field is set late, yet it is the third
       // argument of the expected object. The sixth argument is the empty string in both rows of
       // this code.
       f->set_orig_uri("sip:a");
       f->set_disp_name("Al");
       f->set_dialed_number("123");
       f->set_cli("cli");
       f->set_softphone_e911_pani("pani");
       AddHeader(f->mutable_additional_sip_headers(), "X", "1");
       AddHeader(f->mutable_additional_sip_headers(), "Y", "2");
       AddHeader(f->mutable_additional_sip_headers(), "X", "3");  // a repeated key keeps the first value
       f->set_alert_info("ai");
       f->set_photo_ring("pr");
     },
     "CallSetupData#201(1, \"sip:b\", \"sip:a\", \"Al\", \"123\", \"\", 2, 1, 3, 4, "
     "AdditionalContents(\"text/plain\", \"hi\"), \"cli\", \"pani\", {\"X\": \"1\", \"Y\": \"2\"}, \"ai\", "
     "\"pr\", [\"e1\", \"e2\"], 5070)",
     Answer::kCall},
    {"make call, optional fields absent and port 0", 201,
     [](Request* r) {
       // Additional contents that were not sent must reach the stack as null and not as an empty
       // object, while absent strings, headers and lists arrive empty.
       Request::RequestMakeCall* f = r->mutable_request_make_call();
       f->set_handle(1);
       f->set_peeruri("sip:b");
       f->set_ecscf_port(0);  // leaves the port as the stack's constructor set it (5060)
     },
     "CallSetupData#201(1, \"sip:b\", \"\", \"\", \"\", \"\", 0, 0, 0, 0, null, \"\", \"\", {}, \"\", \"\", [], 5060)",
     Answer::kCall},
    {"end call with reason", 202,
     [](Request* r) {
       Request::RequestEndCall* f = r->mutable_request_end_call();
       f->set_session(7);
       // Taking the mutable pointer is what makes the field present, so the stack gets a Reason.
       // The next row leaves it alone and expects null.
       Request::RequestEndCall::EndReason* reason = f->mutable_end_reason();
       reason->set_protocol("SIP");
       reason->set_cause(486);
       reason->set_text("busy");
       reason->add_extension("a");
       reason->add_extension("b");
       // True, because false is also what an unset flag would give.
       reason->set_is_local_release(true);
     },
     "CallEndData#202(7, Reason(\"SIP\", 486, \"busy\", [\"a\", \"b\"], true))", Answer::kCall},
    {"end call without reason", 202, [](Request* r) { r->mutable_request_end_call()->set_session(7); },
     "CallEndData#202(7, null)", Answer::kCall},
    {"hold call", 203,
     [](Request* r) {
       // The handle is sent but does not appear in the expected object, which holds just session
       // 8.
       r->mutable_request_hold_call()->set_handle(1);
       r->mutable_request_hold_call()->set_session(8);
     },
     "CallSessionId#203(8)", Answer::kCall},
    {"resume call", 204, [](Request* r) { r->mutable_request_resume_call()->set_session(8); },
     "CallSessionId#204(8)", Answer::kCall},
    {"hold video", 219, [](Request* r) { r->mutable_request_hold_video()->set_session(8); },
     "CallSessionId#219(8)", Answer::kCall},
    {"resume video", 220, [](Request* r) { r->mutable_request_resume_video()->set_session(8); },
     "CallSessionId#220(8)", Answer::kCall},
    {"start camera", 223,
     [](Request* r) {
       // As with hold, the handle is dropped: session 8 and camera 2 are what the stack receives.
       r->mutable_request_start_camera()->set_handle(1);
       r->mutable_request_start_camera()->set_session(8);
       r->mutable_request_start_camera()->set_camera(2);
     },
     "StartCamera#223(8, 2)", Answer::kGeneral},
    {"stop camera ignores the handle", 226, [](Request* r) { r->mutable_request_stop_camera()->set_handle(99); },
     "StopCamera#226()", Answer::kGeneral},
    {"accept call", 205,
     [](Request* r) {
       r->mutable_request_accept_call()->set_session(8);
       r->mutable_request_accept_call()->set_call_type(imsCommonStruc::CallType(3));
     },
     "CallAcceptData#205(8, 3)", Answer::kCall},
    {"reject call", 214,
     [](Request* r) {
       r->mutable_request_reject_call()->set_session(8);
       r->mutable_request_reject_call()->set_status_code(486);
       r->mutable_request_reject_call()->set_reason_phrase("Busy");
     },
     "CallRejectData#214(8, 486, \"Busy\")", Answer::kCall},
    {"progress with extra headers", 218,
     [](Request* r) {
       r->mutable_request_progress_incoming_call()->set_session(8);
       // The same key twice: the first value wins here as it does for the make-call headers, so v1
       // is expected and v2 is lost. The next row shows that without headers the setter is not
       // called at all.
       AddHeader(r->mutable_request_progress_incoming_call()->mutable_extra_header(), "k", "v1");
       AddHeader(r->mutable_request_progress_incoming_call()->mutable_extra_header(), "k", "v2");
     },
     "CallSessionId#218(8, setExtraHeader, {\"k\": \"v1\"})", Answer::kCall},
    {"progress without extra headers", 218,
     [](Request* r) { r->mutable_request_progress_incoming_call()->set_session(8); }, "CallSessionId#218(8)",
     Answer::kCall},
    {"update call", 206,
     [](Request* r) {
       Request::RequestUpdateCall* f = r->mutable_request_update_call();
       f->set_session(8);
       // CODEC_CHANGE has the value 1, so action, codec and cause read "1, 2, 3" in the expected
       // line.
       f->set_action(Request::RequestUpdateCall::CODEC_CHANGE);
       f->set_codec_type(imsCommonStruc::CodecType(2));
       f->set_cause(3);
       f->set_reason_text("r");
     },
     "CallUpdateData#206(8, 1, 2, 3, \"r\")", Answer::kCall},
    {"send dtmf", 207,
     [](Request* r) {
       // Here the handle does go to the stack, ahead of the session: handle 1, session 8, code 5.
       r->mutable_request_send_dtmf()->set_handle(1);
       r->mutable_request_send_dtmf()->set_session(8);
       r->mutable_request_send_dtmf()->set_code(5);
     },
     "CallSendDtmf#207(1, 8, 5)", Answer::kGeneral},
    {"make conference", 209, [](Request* r) { FillConference(r->mutable_request_make_conf_call()); },
     "ConfCallSetupData#209(1, \"sip:conf\", 1, 2, \"es\", \"dt\", \"o\", \"rt\", \"ra\", \"au\", [3, 4], "
     "[\"p1\", \"p2\"], {\"h\": \"1\"})",
     Answer::kCall},
    {"extend to conference reads the same field", 222,
     [](Request* r) { FillConference(r->mutable_request_make_conf_call()); },
     "ConfCallSetupData#222(1, \"sip:conf\", 1, 2, \"es\", \"dt\", \"o\", \"rt\", \"ra\", \"au\", [3, 4], "
     "[\"p1\", \"p2\"], {\"h\": \"1\"})",
     Answer::kCall},
    {"update conference", 215,
     [](Request* r) {
       // No handle is set; the session leads the expected object, followed by command 1 and
       // participant id 2.
       Request::RequestUpdateConfCall* f = r->mutable_request_update_conf_call();
       f->set_session(8);
       f->set_cmd(1);
       f->set_participant_id(2);
       f->set_participant("p");
     },
     "ConfCallUpdateSession#215(8, 1, 2, \"p\")", Answer::kGeneral},
    {"transfer call", 212,
     [](Request* r) {
       Request::RequestTransferCall* f = r->mutable_request_transfer_call();
       f->set_handle(1);
       f->set_session(8);
       // Expected as the fourth argument. The third is an empty string that no field of this row
       // fills.
       f->set_target_uri("t");
       f->set_replacing_session(9);  // not used
     },
     "CallTransferData#212(1, 8, \"\", \"t\")", Answer::kGeneral},
    {"pulling call", 224,
     [](Request* r) {
       Request::RequestPullingCall* f = r->mutable_request_pulling_call();
       f->set_handle(1);
       f->set_pulling_uri("pu");
       f->set_target_uri("tu");
       f->set_orig_uri("ou");
       // The call id and the two tags are expected after the directions and the port flag,
       // although they are set before them. The 0 between codec 1 and audio direction 3 comes from
       // no field of this row.
       f->set_call_id("ci");
       f->set_local_tag("lt");
       f->set_remote_tag("rt");
       f->set_call_type(imsCommonStruc::CallType(2));
       f->set_codec(imsCommonStruc::CodecType(1));
       f->set_audio_direction(3);
       f->set_video_direction(4);
       f->set_is_video_port_zero(true);
       f->set_mdmn_ext_number("m");
     },
     "CallPullingData#224(1, \"pu\", \"tu\", \"ou\", 2, 1, 0, 3, 4, true, \"ci\", \"lt\", \"rt\", \"m\")",
     Answer::kCall},
    {"accept transfer", 213,
     [](Request* r) {
       Request::RequestAcceptTransferCall* f = r->mutable_request_accept_transfer_call();
       f->set_handle(1);  // not used
       f->set_session(8);
       // True and 202 differ from the defaults, so a dropped field would show.
       f->set_accept(true);
       f->set_status_code(202);
       f->set_reason_phrase("ok");
     },
     "AcceptTransferData#213(8, true, 202, \"ok\")", Answer::kGeneral},
    {"modify call type", 216,
     [](Request* r) {
       r->mutable_request_modify_call_type()->set_session(8);
       // Old type 1 must come before new type 2; both are plain numbers, so the compiler would not
       // notice a swap.
       r->mutable_request_modify_call_type()->set_old_type(1);
       r->mutable_request_modify_call_type()->set_new_type(2);
     },
     "ModifyCallTypeData#216(8, 1, 2)", Answer::kCall},
    {"reply modify call type", 217,
     [](Request* r) {
       Request::RequestReplyModifyCallType* f = r->mutable_request_reply_modify_call_type();
       f->set_session(8);
       // Requested, current and reply type are 1, 2 and 3, in the order in which the stack takes
       // them.
       f->set_req_type(1);
       f->set_cur_type(2);
       f->set_rep_type(3);
     },
     "ReplyModifyCallType#217(8, 1, 2, 3)", Answer::kCall},
    {"reject modify call type", 221,
     [](Request* r) {
       r->mutable_request_reject_modify_call_type()->set_session(8);
       r->mutable_request_reject_modify_call_type()->set_reason(5);
     },
     "RejectModifyCallType#221(8, 5)", Answer::kCall},
    {"update audio interface", 225,
     [](Request* r) {
       r->mutable_request_update_audio_interface()->set_handle(1);
       r->mutable_request_update_audio_interface()->set_mode("speaker");
     },
     "AudioInterfaceData#225(1, \"speaker\")", Answer::kGeneral},
    {"cancel transfer", 227,
     [](Request* r) {
       // Handle before session, as for DTMF and transfer.
       r->mutable_request_cancel_transfer_call()->set_handle(1);
       r->mutable_request_cancel_transfer_call()->set_session(8);
     },
     "CancelCallTransferData#227(1, 8)", Answer::kGeneral},
    {"publish dialog", 228,
     [](Request* r) {
       Request::RequestPublishDialog* f = r->mutable_request_publish_dialog();
       f->set_handle(1);
       f->set_orig_uri("o");
       f->set_disp_name("d");
       f->set_xml_body("<x/>");
       f->set_expire_time(60);
     },
     "CallPublishData#228(1, \"o\", \"d\", \"<x/>\", 60)", Answer::kGeneral},
    {"send info with contents", 229,
     [](Request* r) {
       Request::RequestSendInfo* f = r->mutable_request_send_info();
       f->set_handle(1);
       f->set_session(8);
       f->set_call_type(imsCommonStruc::CallType(2));
       f->mutable_additional_contents()->set_mime_type("app/x");
       f->mutable_additional_contents()->set_contents("c");
       // The raw contents are left out of the expected object, as in the make-call row.
       f->mutable_additional_contents()->set_raw_contents("RAW");
     },
     "CallSendInfo#229(1, 8, 2, AdditionalContents(\"app/x\", \"c\"))", Answer::kGeneral},
    {"send info without contents", 229,
     [](Request* r) {
       // With neither call type nor contents sent, the stack is to receive 0 and null.
       r->mutable_request_send_info()->set_handle(1);
       r->mutable_request_send_info()->set_session(8);
     },
     "CallSendInfo#229(1, 8, 0, null)", Answer::kGeneral},
};

// GoogleTest builds a new fixture for each test, so each has its own Daemon object and client
// connection, and tokens may repeat from one test to another.
class CallControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The daemon initialises the stack before it listens on the control socket, so this line has
    // to come before any request. A failed assertion in SetUp keeps the test body from running.
    ASSERT_EQ(daemon_.stackLine(), "init 0");
    client_ = daemon_.connectClient();
    ASSERT_GE(client_, 0);
    // connect() returns once the kernel queues the connection; until the daemon has accepted it, a
    // frame for the client has nowhere to go and is dropped.
    ASSERT_TRUE(daemon_.waitForLog("V/[IMS6.0]: new connection"));
  }
  // Runs even when SetUp failed before connecting; close(-1) then just returns an error.
  void TearDown() override { close(client_); }

  // The assertion leaves this helper and not the calling test, which goes on to its next statement
  // with the failure recorded.
  void send(uint32_t token, const Request& request) {
    ASSERT_TRUE(WriteAll(client_, RequestRecord(token, request)));
  }

  Daemon daemon_;
  // Stays -1 until connectClient succeeds, which TearDown allows for.
  int client_ = -1;
};

// Takes the rows one at a time through the whole round trip: request, recorded object, answer,
// frame. As the next request waits until the frame has been read, each frame can be matched to its
// row.
TEST_F(CallControl, EveryCodeSubmitsItsObjectAndItsAnswerComesBack) {
  uint32_t token = 1000;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // A fresh token for each row, so that an answer belonging to an earlier row would fail the
    // token check.
    ++token;
    Request request;
    request.set_reqid(imsCommonStruc::Id(row.code));
    row.fill(&request);
    send(token, request);
    // Compares the whole line, for example "request 1005 CallSessionId#203(8)" for the fifth row.
    // Reading it before the answer is ordered also makes sure that the request has reached the
    // stack.
    EXPECT_EQ(daemon_.nextStackEvent(), "request " + std::to_string(token) + " " + row.submitted);

    // For the fifth row the order becomes: respond 1005 call 203 11 22 0 1 "cid". The checks below
    // expect 11 as handle, 22 as session and 1 as reason; a general answer brings handle 33 and
    // result 1.
    const std::string prefix = "respond " + std::to_string(token);
    if (row.answer == Answer::kCall)
      ASSERT_TRUE(daemon_.stack(prefix + " call " + std::to_string(row.code) + " 11 22 0 1 " + Q("cid")));
    else
      ASSERT_TRUE(daemon_.stack(prefix + " general " + std::to_string(row.code) + " 33 1 0 " + Q("") + " 0"));

    Frame frame;
    ASSERT_TRUE(ReadFrame(client_, &frame));
    // Type 1 is a response; a notification would be type 2 and carry token 0.
    EXPECT_EQ(frame.type, 1u);
    EXPECT_EQ(frame.token, token);
    Response response;
    // The partial form does not fail on missing required fields, so the checks below decide what
    // must be there.
    ASSERT_TRUE(response.ParsePartialFromString(frame.payload));
    EXPECT_EQ(response.resid(), row.code);
    // Exactly one of the two sub-messages may be present, which shows that the right builder ran
    // and that nothing from an earlier response is left in the message.
    if (row.answer == Answer::kCall) {
      ASSERT_TRUE(response.has_call_response());
      EXPECT_FALSE(response.has_general_response());
      EXPECT_EQ(response.call_response().handle(), 11);
      EXPECT_EQ(response.call_response().session(), 22);
      EXPECT_EQ(response.call_response().reason(), 1);
      EXPECT_EQ(response.call_response().sip_call_id(), "cid");
    } else {
      ASSERT_TRUE(response.has_general_response());
      EXPECT_FALSE(response.has_call_response());
      EXPECT_EQ(response.general_response().handle(), 33u);
      EXPECT_EQ(response.general_response().result(), 1);
      // The answer carried an empty text and a final 0. Both fields must then be absent from the
      // response, which a comparison with empty values would not prove.
      EXPECT_FALSE(response.general_response().has_error_str());
      EXPECT_FALSE(response.general_response().has_sip_error());
    }
  }
  // Handlers log their entry; the hold, resume and camera ones after submitting, with the values.
  for (const char* line :
       {"I/[IMS6.0]: DispatchMakeCall()", "I/[IMS6.0]: DispatchHoldCall() session: 8",
        "I/[IMS6.0]: DispatchResumeVideo() session: 8", "I/[IMS6.0]: DispatchStartCamera() cameraId: 2",
        "I/[IMS6.0]: DispatchStopCamera()", "I/[IMS6.0]: DispatchExtendToConference()"})
    EXPECT_TRUE(daemon_.hasLog(line)) << line;
}

// Codes 208, 210 and 211 are accepted silently: they build no object and are not reported as
// unsupported.
TEST_F(CallControl, NoOpCodesSubmitNothing) {
  for (int code : {208, 210, 211}) {
    Request request;
    request.set_reqid(imsCommonStruc::Id(code));
    // The code doubles as the token, so a wrongly submitted object would name its origin in the
    // recorded line.
    send(static_cast<uint32_t>(code), request);
  }
  // Serves as a marker. Waiting for something that must not happen would need a timeout; a request
  // that does submit, sent last, shows that the earlier ones have been dealt with.
  Request hold;
  hold.set_reqid(imsCommonStruc::Id(203));
  hold.mutable_request_hold_call()->set_session(4);
  send(1, hold);
  // The first object the stack sees is the hold: the three codes before it built nothing.
  EXPECT_EQ(daemon_.nextStackEvent(), "request 1 CallSessionId#203(4)");
  // Looked up after the hold was seen, when the three codes had already been handled, so a missing
  // line means that it was not logged.
  for (const char* line : {"E/[IMS6.0]: unsupported request code 208", "E/[IMS6.0]: unsupported request code 210",
                           "E/[IMS6.0]: unsupported request code 211"})
    EXPECT_FALSE(daemon_.hasLog(line)) << line;
}

// No requests are sent first: IMS_onResponse picks the builder by the id of the answer and does
// not check that the token is outstanding.
TEST_F(CallControl, AnswerOfTheWrongClassGivesNoFrame) {
  // A call code answered with a bare object and with a general answer, a general code answered with
  // a call answer: each builder refuses to read the answer as its own class.
  ASSERT_TRUE(daemon_.stack("respond 1 plain 201"));
  // Ids 201 and 202 belong to the call builder and 207 to the general one, so the three orders
  // cover refusals by both.
  ASSERT_TRUE(daemon_.stack("respond 2 general 202 1 0 0 " + Q("x") + " 0"));
  ASSERT_TRUE(daemon_.stack("respond 3 call 207 1 2 0 0 " + Q("")));
  // A notification that does yield a frame, sent after the three answers, so the read below has
  // something to return even when they are all refused.
  ASSERT_TRUE(daemon_.stack("notify plain 10020"));
  Frame frame;
  ASSERT_TRUE(ReadFrame(client_, &frame));
  // Frames are read in the order written, so a response that was wrongly sent would arrive first,
  // with type 1.
  EXPECT_EQ(frame.type, 2u) << "a response frame got through";
  // Each refusal leaves two lines: one from the builder naming the class mismatch, and one from
  // IMS_onResponse when the builder returns a negative value.
  for (const char* line : {"E/[IMS6.0]: ResponseCallResponse() answer of id 201 has an unexpected class",
                           "E/[IMS6.0]: ResponseCallResponse() answer of id 202 has an unexpected class",
                           "E/[IMS6.0]: ResponseGeneralResponse() answer of id 207 has an unexpected class",
                           "E/[IMS6.0]: Response function failure: 201", "E/[IMS6.0]: Response function failure: 202",
                           "E/[IMS6.0]: Response function failure: 207"})
    EXPECT_TRUE(daemon_.hasLog(line)) << line;
}

}  // namespace
}  // namespace telbridged_test
