// The response builders in-process: each stack answer of a table becomes exactly the Response that
// the test writes out by hand from the answer's members, and a null answer or one of another class
// gives no message.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "imsCommonStruc.pb.h"
#include "platform/imsstack/answers.h"
#include "testsupport/log_recorder.h"
#include "response_builders.h"

namespace telbridged {
namespace {

using imsCommonStruc::Response;
using Builder = int (*)(uint32_t, Response&, ImsData*);

// The comparison is made on wire bytes, so it sees field presence as well as values: a field set
// to 0 or to an empty text takes bytes, while an absent one takes none. The partial form does not
// insist on required fields, so an incomplete message still serializes and shows up as a
// difference.
std::string Bytes(const Response& response) { return response.SerializePartialAsString(); }

// Takes the wire number of the error type, so a row states the number itself rather than reusing
// the stack's constant. Both fields are set even for 0 and 0, which makes the sub-message present
// with two explicit zeros; leaving the call out of a row would expect no im_error at all.
void SetError(imsCommonStruc::ImError* out, int type, int code) {
  out->set_error_type(static_cast<imsCommonStruc::ImError::Type>(type));
  out->set_error_code(code);
}

// One case of the table. The row holds functions instead of finished objects, so the answer and
// the expected message are made afresh when the loop reaches the row, and nothing is shared
// between rows.
struct Row {
  const char* name;
  Builder builder;
  // The lambdas return a unique_ptr to their own answer class, which std::function converts to the
  // base pointer that a builder takes. The caller owns the result and keeps it alive over the
  // builder call.
  std::function<std::unique_ptr<ImsData>()> answer;
  // Gets an empty Response and must set everything the builder is expected to write, the response
  // id too, since the loop adds nothing of its own.
  std::function<void(Response*)> expected;  // resid included
};

// The number given to an answer's constructor is the id that the row expects back as resid. Where
// a member may be left out of the message, the table has one row that sets it and one that does
// not. Members that an answer lambda leaves alone keep their class defaults, and the expected side
// spells out what becomes of those.
const Row kRows[] = {
    {"general: positive SIP error and a text are set", ResponseGeneralResponse,
     [] {
       // Both optional members qualify here: the text is not empty and 403 is above 0, so
       // error_str and sip_error are expected next to the three plain fields.
       auto a = std::make_unique<GeneralResponseData>(101);
       a->handle = 0x1f, a->result = 1, a->reason = 2, a->errorText = "e", a->sipError = 403;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(101));
       Response::GeneralResponse* g = r->mutable_general_response();
       g->set_handle(0x1f), g->set_result(imsCommonStruc::Result(1)), g->set_reason(imsCommonStruc::GeneralReason(2));
       g->set_error_str("e"), g->set_sip_error(403);
     }},
    {"general: SIP error 0 or below and an empty text stay absent", ResponseGeneralResponse,
     [] {
       auto a = std::make_unique<GeneralResponseData>(1300);
       // A negative SIP error counts as none. With -5 and no text the message ends after handle,
       // result and reason; a builder that only tested for non-zero would write -5 and fail the
       // comparison.
       a->handle = 2, a->sipError = -5;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(1300));
       Response::GeneralResponse* g = r->mutable_general_response();
       // Result and reason were left alone in the answer but are expected as explicit zeros.
       // Dropping these two setters would change the expected bytes, because absent and 0 are
       // different on the wire.
       g->set_handle(2), g->set_result(imsCommonStruc::Result(0)), g->set_reason(imsCommonStruc::GeneralReason(0));
     }},
    {"call: an empty Call-ID leaves fields 1 to 4", ResponseCallResponse,
     [] {
       auto a = std::make_unique<CallResponseData>(201);
       a->handle = 1, a->session = 2, a->result = 1, a->reason = 1;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(201));
       Response::CallResponse* c = r->mutable_call_response();
       c->set_handle(1), c->set_session(2), c->set_result(imsCommonStruc::Result(1));
       c->set_reason(imsCommonStruc::CallReason(1));
     }},
    {"call: Call-ID set", ResponseCallResponse,
     [] {
       // The id is 224 where the row above has 201, with the same builder: resid follows the
       // answer's id and is not fixed by the function.
       auto a = std::make_unique<CallResponseData>(224);
       a->handle = 1, a->session = 2, a->sipCallId = "abc@host";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(224));
       Response::CallResponse* c = r->mutable_call_response();
       c->set_handle(1), c->set_session(2), c->set_result(imsCommonStruc::Result(0));
       c->set_reason(imsCommonStruc::CallReason(0)), c->set_sip_call_id("abc@host");
     }},
    {"call forwarding: every list in order", ResponseSSDivInfoResponse,
     [] {
       auto a = std::make_unique<SSDivInfoData>(301);
       a->serviceActivation = true, a->noReplyTimer = 20, a->ruleId = "r", a->forwardingType = 3;
       // The lists are deliberately out of ascending order (true before false, 2 before 1), so a
       // builder that sorted them or walked them backwards would give other bytes.
       a->ssStatus = {true, false}, a->forwardingElements = {2, 1}, a->targets = {"t1", "t2"};
       a->mediaTypes = {1}, a->error = 0, a->errorText = "";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(301));
       Response::ResponseSSDivInfo* d = r->mutable_response_ss_divinfo();
       d->set_service_activation(true), d->set_no_reply_timer(20), d->set_rule_id("r"), d->set_cf_type(3);
       d->add_ss_status(true), d->add_ss_status(false);
       d->add_fwd_elm(imsCommonStruc::SSForwardTo(2)), d->add_fwd_elm(imsCommonStruc::SSForwardTo(1));
       d->add_target("t1"), d->add_target("t2"), d->add_media_type(imsCommonStruc::Media(1));
       // Error 0 and the empty text are both present here, unlike in the general response, where
       // an empty text is left out. The two builders follow different presence rules and must not
       // be unified.
       d->set_error(0), d->set_error_str("");
     }},
    {"incoming barring: SIB target, no allow entry for an empty list", ResponseSSICBInfoResponse,
     [] {
       auto a = std::make_unique<SSBarrInfoData>(302);
       // The allow list stays empty, so no allow entry is expected; a builder that wrote a default
       // false for it would add bytes. The SIB target is expected in this message.
       a->serviceActivation = true, a->ruleId = "r", a->barringType = 1, a->ssStatus = {true};
       a->mediaTypes = {2}, a->sibTarget = "sib", a->error = 7, a->errorText = "x";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(302));
       Response::ResponseSSbarrInfo* b = r->mutable_response_ss_icbinfo();
       b->set_service_activation(true), b->set_rule_id("r"), b->set_cb_type(1), b->add_ss_status(true);
       b->add_media_type(imsCommonStruc::Media(2)), b->set_sib_target("sib"), b->set_error(7), b->set_error_str("x");
     }},
    {"outgoing barring never carries the SIB target", ResponseSSOCBInfoResponse,
     [] {
       auto a = std::make_unique<SSBarrInfoData>(303);
       // The SIB target is filled although the expected message has none, which proves that the
       // builder drops it rather than that it had nothing to copy. The false in the allow list
       // must still appear as an entry of its own.
       a->ruleId = "r", a->allow = {false, true}, a->sibTarget = "sib";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(303));
       Response::ResponseSSbarrInfo* b = r->mutable_response_ss_ocbinfo();
       b->set_service_activation(false), b->set_rule_id("r"), b->set_cb_type(0);
       b->add_allow(false), b->add_allow(true), b->set_error(0), b->set_error_str("");
     }},
    {"identity presentation in field 14", ResponseSSOIPInfoResponse,
     [] {
       auto a = std::make_unique<SSServiceInfoData>(304);
       // The same values are used in the restriction row below. Both rows expect the same message
       // type, so only the field tag separates the two byte strings, and a builder writing into
       // the other's field fails.
       a->serviceActivation = true, a->error = 1, a->errorText = "p";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(304));
       Response::ResponseSSGetOIPInfo* o = r->mutable_response_ss_get_oipinfo();
       o->set_service_activation(true), o->set_error(1), o->set_error_str("p");
     }},
    {"identity restriction in field 13, same message type", ResponseSSOIRInfoResponse,
     [] {
       auto a = std::make_unique<SSServiceInfoData>(305);
       a->serviceActivation = true, a->error = 1, a->errorText = "p";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(305));
       Response::ResponseSSGetOIPInfo* o = r->mutable_response_ss_get_oirinfo();
       o->set_service_activation(true), o->set_error(1), o->set_error_str("p");
     }},
    {"call waiting", ResponseSSCWInfoResponse,
     [] {
       auto a = std::make_unique<SSServiceInfoData>(310);
       a->error = 2;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(310));
       Response::ResponseSSGetCWInfo* w = r->mutable_response_ss_get_cwinfo();
       w->set_service_activation(false), w->set_error(2), w->set_error_str("");
     }},
    {"SMS sent", ResponseSendSmsResponse,
     [] {
       auto a = std::make_unique<SendSmsResponseData>(401);
       // The empty error text is expected as a present field, again unlike the general response.
       a->handle = 1, a->statusCode = 202, a->callId = "c", a->errorText = "", a->retryAfter = 30;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(401));
       Response::SendSmsResponse* s = r->mutable_send_sms_resp();
       s->set_handle(1), s->set_status_code(202), s->set_call_id("c"), s->set_err_str(""), s->set_retry_after(30);
     }},
    {"session started; an unknown error type becomes UNKNOWN_IM_ERROR", ResponseStartSession,
     [] {
       auto a = std::make_unique<StartSessionResponseData>(550);
       // 12 is cast in because it is outside the types the builder knows; the expected message
       // carries 9 in its place. The code beside it, 500, must come through unchanged, so only the
       // type is replaced.
       a->sessionHandle = 9, a->error.type = static_cast<ImError::Type>(12), a->error.code = 500;
       a->fwSessionId = "fw";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(550));
       Response::StartSessionResponse* s = r->mutable_start_session_resp();
       s->set_session_handle(9), s->set_fw_session_id("fw"), SetError(s->mutable_im_error(), 9, 500);
     }},
    {"session closed", ResponseCloseSession,
     [] {
       auto a = std::make_unique<SessionResponseData>(552);
       // The answer uses the stack's constant and the expected side the number 1, so the row pins
       // the mapping between the two enumerations and not just a copy of the value.
       a->sessionHandle = 4, a->error.type = ImError::SIP_ERROR, a->error.code = 480;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(552));
       Response::CloseSessionResponse* s = r->mutable_close_session_resp();
       s->set_session_handle(4), SetError(s->mutable_im_error(), 1, 480);
     }},
    {"chat message sent", PrepareResponseIMSendMessage,
     [] {
       auto a = std::make_unique<ImSendMessageResponseData>(504);
       // The error member is not touched, yet the expected message has an im_error with type 0 and
       // code 0: for this message the absence of an error is written out, not left out.
       a->sessionId = 3, a->imdnMessageId = "m1";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(504));
       Response::SendImMessageResponse* s = r->mutable_send_im_message_resp();
       s->set_session_id(3), s->set_imdn_message_id("m1"), SetError(s->mutable_im_error(), 0, 0);
     }},
    {"participants updated: the error is field 2", ResponseUpdateParticipants,
     [] {
       // This is the same answer class as in the session closed row. The class alone cannot tell
       // which message is meant; the builder decides, and here it must fill
       // update_participants_resp.
       auto a = std::make_unique<SessionResponseData>(510);
       a->sessionHandle = 6, a->error.type = ImError::NETWORK_ERROR, a->error.code = 1;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(510));
       Response::UpdateParticipantsResponse* s = r->mutable_update_participants_resp();
       s->set_session_handle(6), SetError(s->mutable_im_error(), 5, 1);
     }},
    {"standalone message: retry -1 is absent, warning code 0 is present", ResponseSendImSlmMessage,
     [] {
       auto a = std::make_unique<SlmMessageResponseData>(520);
       // The timer alone decides whether the retry header exists. With -1 the contact value is
       // lost even though it is set, and no retry_hdr is expected. For the warning the code
       // decides, and 0 is a real code there, so a test for a positive value would be wrong.
       a->imdnMessageId = "m", a->retry.retryTimer = -1, a->retry.contactValue = "ignored";
       a->warning.code = 0, a->warning.host = "h", a->warning.text = "t";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(520));
       Response::SendImSlmMessageResponse* s = r->mutable_send_im_slm_message_resp();
       s->set_imdn_message_id("m"), SetError(s->mutable_im_error(), 0, 0);
       s->mutable_warning_hdr()->set_code(0), s->mutable_warning_hdr()->set_host("h");
       s->mutable_warning_hdr()->set_text("t");
     }},
    {"standalone message: retry set, warning -1 absent", ResponseSendImSlmMessage,
     [] {
       auto a = std::make_unique<SlmMessageResponseData>(520);
       // The warning is left at its defaults, and the expected message has no warning_hdr, so an
       // untouched warning must read as the absent one, code -1.
       a->imdnMessageId = "m", a->retry.retryTimer = 10, a->retry.contactValue = "sip:c";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(520));
       Response::SendImSlmMessageResponse* s = r->mutable_send_im_slm_message_resp();
       s->set_imdn_message_id("m"), SetError(s->mutable_im_error(), 0, 0);
       s->mutable_retry_hdr()->set_retry_timer(10), s->mutable_retry_hdr()->set_contact_value("sip:c");
     }},
    {"standalone file sent", PrepareResponseSlmSendFile,
     [] {
       auto a = std::make_unique<SlmSendFileResponseData>(521);
       a->imdnMessageId = "f", a->error.type = ImError::MSRP_ERROR, a->error.code = 2, a->sessionHandle = 8;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(521));
       Response::SendSlmFileResponse* s = r->mutable_send_slm_file_resp();
       s->set_session_handle(8), s->set_imdn_message_id("f"), SetError(s->mutable_im_error(), 2, 2);
     }},
    {"XDM: result pairs by ascending key, empty texts absent", ResponseXdmGeneralResponse,
     [] {
       auto a = std::make_unique<XdmResponseData>(804);
       // The pairs are given as c, a, b and expected as a, b, c. The empty reason, ETag and
       // Retry-After of this answer must leave no fields behind.
       a->requestId = 5, a->success = true, a->result = {{"c", "3"}, {"a", "1"}, {"b", "2"}}, a->statusCode = 200;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(804));
       Response::XdmGeneralResponse* x = r->mutable_xdm_general_response();
       x->set_rid(5), x->set_success(true), x->set_status_code(200);
       for (const char* key : {"a", "b", "c"}) {
         Response::XdmGeneralResponse::Pair* p = x->add_result();
         // The value is computed from the key: for "b" it is 'b' - 'a' + '1', which is '2',
         // matching the pair in the answer.
         p->set_key(key), p->set_value(std::string(1, static_cast<char>(key[0] - 'a' + '1')));
       }
     }},
    {"XDM: reason, ETag and Retry-After set", ResponseXdmGeneralResponse,
     [] {
       auto a = std::make_unique<XdmResponseData>(801);
       // A status code of -1 is still written, unlike the -1 of a retry timer or a warning, which
       // removes its header. The id and the success flag are expected as explicit defaults.
       a->reason = "r", a->statusCode = -1, a->etag = "e", a->retryAfter = "60";
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(801));
       Response::XdmGeneralResponse* x = r->mutable_xdm_general_response();
       x->set_rid(0), x->set_success(false), x->set_reason("r"), x->set_status_code(-1);
       x->set_etag("e"), x->set_retry_after("60");
     }},
    {"content share", ResponseCshGeneralResponse,
     [] {
       auto a = std::make_unique<CshResponseData>(1101);
       a->sessionId = 12, a->error = 3;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(1101));
       Response::CshGeneralResponse* c = r->mutable_csh_general_response();
       c->set_session_id(12), c->set_error(imsCommonStruc::CshError(3));
     }},
    {"SIP dialog: an empty message is absent", ResponseSendSipResponse,
     [] {
       auto a = std::make_unique<SipDialogResponseData>(1200);
       a->handle = 2, a->success = true;
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(1200));
       r->mutable_sipdialog_general_response()->set_handle(2);
       r->mutable_sipdialog_general_response()->set_success(true);
     }},
    {"SIP dialog: message set", ResponseSendSipResponse,
     [] {
       auto a = std::make_unique<SipDialogResponseData>(1200);
       a->handle = 2, a->sipMessage = std::string("MESSAGE\0x", 9);
       // The explicit length of 9 keeps the NUL byte and the x after it; without it the string
       // would end at the NUL with 7 bytes. The row therefore also shows that the message is
       // copied by length.
       return a;
     },
     [](Response* r) {
       r->set_resid(imsCommonStruc::Id(1200));
       Response::SipdialogGeneralResponse* s = r->mutable_sipdialog_general_response();
       s->set_handle(2), s->set_success(false), s->set_sipmessage(std::string("MESSAGE\0x", 9));
     }},
};

// Runs each row through its builder and compares bytes. The checks are EXPECT, so one failing row
// does not hide the others, and the trace names the row at fault.
TEST(ResponseBuilders, EveryAnswerBecomesItsResponse) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<ImsData> answer = row.answer();
    // Both messages are new for every row. A reused one would carry the sub-message of the row
    // before into the comparison.
    Response built, expected;
    // The 7 is the first builder argument and appears in none of the expected messages, so a
    // builder that let it into the Response would fail here.
    EXPECT_EQ(row.builder(7, built, answer.get()), 0);
    row.expected(&expected);
    EXPECT_EQ(Bytes(built), Bytes(expected));
  }
}

// Covers the two inputs a builder must refuse: no answer, and an answer of a class it does not
// handle. Both give -1 and an error line, and leave the Response as it was.
TEST(ResponseBuilders, NullOrForeignAnswerGivesNoMessage) {
  struct Case {
    const char* name;
    Builder builder;
    // Kept per case because the texts are not uniform: ResponseUpdateParticipants says
    // stackResponse where the others say response.
    const char* nullLine;
  } cases[] = {
      {"ResponseGeneralResponse", ResponseGeneralResponse, "invalid response: NULL"},
      {"ResponseCallResponse", ResponseCallResponse, "invalid response: NULL"},
      {"ResponseSSDivInfoResponse", ResponseSSDivInfoResponse, "invalid response: NULL"},
      {"ResponseSSICBInfoResponse", ResponseSSICBInfoResponse, "invalid response: NULL"},
      {"ResponseSSOCBInfoResponse", ResponseSSOCBInfoResponse, "invalid response: NULL"},
      {"ResponseSSOIPInfoResponse", ResponseSSOIPInfoResponse, "invalid response: NULL"},
      {"ResponseSSOIRInfoResponse", ResponseSSOIRInfoResponse, "invalid response: NULL"},
      {"ResponseSSCWInfoResponse", ResponseSSCWInfoResponse, "invalid response: NULL"},
      {"ResponseSendSmsResponse", ResponseSendSmsResponse, "invalid response: NULL"},
      {"ResponseStartSession", ResponseStartSession, "invalid response: NULL"},
      {"ResponseCloseSession", ResponseCloseSession, "invalid response: NULL"},
      {"PrepareResponseIMSendMessage", PrepareResponseIMSendMessage, "invalid response: NULL"},
      {"ResponseUpdateParticipants", ResponseUpdateParticipants, "invalid stackResponse: NULL"},
      {"ResponseSendImSlmMessage", ResponseSendImSlmMessage, "invalid response: NULL"},
      {"PrepareResponseSlmSendFile", PrepareResponseSlmSendFile, "invalid response: NULL"},
      {"ResponseXdmGeneralResponse", ResponseXdmGeneralResponse, "invalid response: NULL"},
      {"ResponseCshGeneralResponse", ResponseCshGeneralResponse, "invalid response: NULL"},
      {"ResponseSendSipResponse", ResponseSendSipResponse, "invalid response: NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so that an error line logged by an earlier builder cannot
    // satisfy the check for this one.
    testsupport::LogRecorder log;
    Response response;
    EXPECT_EQ(c.builder(7, response, nullptr), -1);
    EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "[IMS6.0]", c.nullLine));

    // An answer of no answer class at all: every builder must see that it is not its own.
    ImsData foreign(42);
    EXPECT_EQ(c.builder(7, response, &foreign), -1);
    // The line must carry the builder's own name and the answer's id, 42, so that the log tells
    // which builder met the wrong answer.
    EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "[IMS6.0]",
                             std::string(c.name) + "() answer of id 42 has an unexpected class"));
    // Checked after both refused calls on the same object. A size of 0 means that not even resid
    // was written before the builder gave up.
    EXPECT_EQ(response.ByteSizeLong(), 0u);
  }
}

// Checks text and priority together. Handles are printed in hexadecimal without a prefix: 0xab
// gives ab, and 0x10 gives 10 where decimal would give 16. The single Response is reused across
// the three builders because only the log is looked at.
TEST(ResponseBuilders, EntryLinesAtTheirPriorities) {
  testsupport::LogRecorder log;
  GeneralResponseData general(101);
  general.handle = 0xab;
  Response response;
  ResponseGeneralResponse(0, response, &general);
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, "[IMS6.0]", "ResponseGeneralResponse()"));
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, "[IMS6.0]", "ResponseGeneralResponse() handle:ab"));
  CallResponseData call(201);
  call.handle = 0x10, call.session = 3;
  ResponseCallResponse(0, response, &call);
  EXPECT_TRUE(log.contains(ANDROID_LOG_INFO, "[IMS6.0]", "ResponseCallResponse() handle:10 session:3"));
  ImSendMessageResponseData message(504);
  PrepareResponseIMSendMessage(0, response, &message);
  // This builder's entry line is expected at verbose priority, while the two above log theirs at
  // info.
  EXPECT_TRUE(log.contains(ANDROID_LOG_VERBOSE, "[IMS6.0]", "PrepareResponseIMSendMessage()"));
}

}  // namespace
}  // namespace telbridged
