// Byte-exact encodings of control-socket messages: tag sizes, negative and 64-bit varints, zigzag,
// fixed 32-bit floats, unpacked repeated fields, number-order output and incomplete messages.
// Expected bytes are worked out by hand from the protobuf wire format (tag = number << 3 | wire
// type, base-128 varints low group first).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "imsbridge/schema/tests/hex.h"
#include "imsCommonStruc.pb.h"
#include "make_message.h"
#include "imsbridge/schema/message_encoder.h"

namespace imsbridge::schema {
namespace {

using google::protobuf::MessageLite;
using testing::FromHex;
using testing::ToHex;
using testing::Make;
namespace ims = ::imsCommonStruc;

// One table row. build makes the message anew each time the row runs and returns it through
// MessageLite, so rows of different classes share one table and one checking loop. hex goes
// through FromHex, so its spaces don't count and "" means the message must encode to no bytes at
// all.
struct EncodeCase {
  const char* name;
  std::function<std::unique_ptr<MessageLite>()> build;
  const char* hex;
};

const std::string kTenByteMinusOne = "FF FF FF FF FF FF FF FF FF 01";

// The table is built on the first call and then shared by reference. Each row holds a lambda
// rather than a finished message, so a message exists only while its row is checked. The inner
// lambdas can take auto& because Make<M> turns them into a function on M&, which fixes the type.
const std::vector<EncodeCase>& Cases() {
  static const std::vector<EncodeCase> cases = {
      {"no field set encodes to nothing",
       [] { return Make<ims::Response_GeneralResponse>([](auto&) {}); }, ""},
      {"a string set to empty is present: tag and length 0",
       [] { return Make<ims::WarningHdr>([](auto& m) { m.set_host(""); }); }, "12 00"},
      // Plan: a negative int32 is sign-extended to 64 bits, so it always takes ten bytes.
      {"WarningHdr Code -1 (its default, but set) as a ten-byte varint",
       [] { return Make<ims::WarningHdr>([](auto& m) { m.set_code(-1); }); },
       "08 FF FF FF FF FF FF FF FF FF 01"},
      {"SessionExpires -1 is sint32: tag F0 01, zigzag 01",
       [] {
         // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so -1 takes one byte here where an int32 field
         // would take ten. The tag is 30 << 3 | 0 = 240, which needs two bytes: F0 01.
         return Make<ims::Request_RequestUACreation>([](auto& m) { m.set_session_expires(-1); });
       },
       "F0 01 01"},
      {"SessionExpires 1800: zigzag 3600",
       [] {
         // Zigzag doubles a non-negative value: 1800 becomes 3600 = 28 * 128 + 16. The low group
         // 16 goes first with the continuation bit (90), then 28 (1C).
         return Make<ims::Request_RequestUACreation>([](auto& m) { m.set_session_expires(1800); });
       },
       "F0 01 90 1C"},
      {"MediaConfig alone: field 58, tag D2 03",
       [] {
         // Calling mutable_media_config() is enough to make the sub-message present, so its tag
         // and a length of 0 are written although nothing in it is set.
         return Make<ims::Request_RequestUACreation>([](auto& m) { m.mutable_media_config(); });
       },
       "D2 03 00"},
      // Field 58 is declared last but written between fields 32 and 75.
      {"UACreation writes Mno (80 02), MediaConfig (D2 03), Hostname (DA 04) in number order",
       [] {
         // The setters run in descending field number (75, 58, 32), so the expected ascending
         // output can't come from the order of the calls.
         return Make<ims::Request_RequestUACreation>([](auto& m) {
           m.set_hostname("h");
           m.mutable_media_config();
           m.set_mno(ims::MNO_5);
         });
       },
       "80 02 05 D2 03 00 DA 04 01 68"},
      {"field 16 takes a two-byte tag; 17, 18, 19",
       [] {
         // Field 15 is the last whose tag fits in one byte; 16 << 3 | 2 = 130 already needs 82 01.
         // The setters again run out of number order, and the empty sub-message (field 17) shows
         // up as 8A 01 00.
         return Make<ims::Request_RequestMakeCall>([](auto& m) {
           m.set_photo_ring("p");
           m.set_alert_info("a");
           m.mutable_additional_sip_headers();
           m.set_softphone_e911_pani("e");
         });
       },
       "82 01 01 65 8A 01 00 92 01 01 61 9A 01 01 70"},
      {"MakeCall Mode -1 after tag 28",
       [] { return Make<ims::Request_RequestMakeCall>([](auto& m) { m.set_mode(-1); }); },
       "28 FF FF FF FF FF FF FF FF FF 01"},
      // 12001 << 3 | 2 = 96010 = 0x1770A; 12002 -> 96018 = 0x17712.
      {"Request field 12001 takes a three-byte tag",
       [] {
         // The 901 in field 1 is 7 * 128 + 5, hence 85 07. The tag 96010 splits into the groups
         // 10, 110 and 5, giving 8A EE 05.
         return Make<ims::Request>([](auto& m) {
           m.set_reqid(ims::REQ_ALARM_WAKE_UP);
           m.mutable_request_alarm_wake_up();
         });
       },
       "08 85 07 8A EE 05 00"},
      {"Request 902 with a result false in field 12002",
       [] {
         // A bool explicitly set to false is still present, so the sub-message is two bytes long
         // (08 00) and not empty.
         return Make<ims::Request>([](auto& m) {
           m.set_reqid(ims::REQ_X509_CERT_VERIFY_RESULT);
           m.mutable_request_x509_cert_verify_result()->set_result(false);
         });
       },
       "08 86 07 92 EE 05 02 08 00"},
      {"a Request whose MakeCall lacks required fields is still written",
       [] {
         // Only handle is set, so the message is not complete by the schema's rules. The encoder
         // must succeed anyway and write what is there: length 2, then 08 01.
         return Make<ims::Request>([](auto& m) {
           m.set_reqid(ims::REQ_MAKE_CALL);
           m.mutable_request_make_call()->set_handle(1);
         });
       },
       "08 C9 01 A2 01 02 08 01"},
      {"Notify with only Notifyid 10020",
       [] { return Make<ims::Notify>([](auto& m) { m.set_notifyid(ims::NOTI_10020); }); },
       "08 A4 4E"},
      {"Notify DumpMessage (12007) with tag BA EE 05",
       [] { return Make<ims::Notify>([](auto& m) { m.mutable_dump_message(); }); }, "BA EE 05 00"},
      {"Notify RegistrationStatus with tag 12",
       [] {
         // Notifyid 10001 is 78 * 128 + 17, so it is written as 91 4E. RegistrationStatus is field
         // 2, which gives the one-byte tag 12.
         return Make<ims::Notify>([](auto& m) {
           m.set_notifyid(ims::NOTI_REGISTRATION_STATUS);
           m.mutable_registration_status()->set_handle(1);
         });
       },
       "08 91 4E 12 02 08 01"},
      {"two sub-messages of Notify come out in number order",
       [] {
         // The field with the higher number is touched first, yet 12 00 has to come out before BA
         // EE 05 00.
         return Make<ims::Notify>([](auto& m) {
           m.mutable_dump_message();
           m.mutable_registration_status();
         });
       },
       "12 00 BA EE 05 00"},
      // 0.5f = 0x3F000000 and -2.0f = 0xC0000000, written little-endian.
      {"RtpLossRateNoti floats as five bytes each (tags 15, 1D)",
       [] {
         // Wire type 5 marks a fixed four-byte value, so the tags are 2 << 3 | 5 = 15 and 3 << 3 |
         // 5 = 1D. Both floats are exact in binary, so no rounding enters the expected bytes.
         return Make<ims::Notify_RtpLossRateNoti>([](auto& m) {
           m.set_interval(10);
           m.set_lossrate(0.5f);
           m.set_jitter(-2.0f);
         });
       },
       "08 0A 15 00 00 00 3F 1D 00 00 00 C0"},
      {"AcceptFtSession End 2^32 travels unchanged",
       [] {
         // Bit 32 lies above four groups of seven bits, so four 80 bytes come first and the fifth
         // carries 1 << 4 = 10. A value cut to 32 bits would come out as 0. Start is written as 10
         // 00 because it was set, even though it is 0.
         return Make<ims::Request_RequestAcceptFtSession>([](auto& m) {
           m.set_start(0);
           m.set_end(uint64_t{1} << 32);
         });
       },
       "10 00 18 80 80 80 80 10"},
      {"ImFileAttr Size at the uint64 maximum",
       [] {
         // 64 one-bits fill nine groups of seven with one bit left over: nine FF bytes, then 01.
         // This is the longest varint a valid value can need.
         return Make<ims::ImFileAttr>(
             [](auto& m) { m.set_size(std::numeric_limits<uint64_t>::max()); });
       },
       "20 FF FF FF FF FF FF FF FF FF 01"},
      {"ImdnParams Noti 0 and 1 as two tagged varints",
       [] {
         // Each element carries its own tag 18. A packed field would have written one tag 1A, a
         // length and then both values. The 0 is written too, as an element of a repeated field
         // has no default to be left out for.
         return Make<ims::ImdnParams>([](auto& m) {
           m.add_noti(ims::NOTIFICATION_STATUS_0);
           m.add_noti(ims::NOTIFICATION_STATUS_1);
         });
       },
       "18 00 18 01"},
      {"FeatureTagList 3, 1, 3 keeps order and duplicates",
       [] {
         // A repeated enum is a list and not a set: the second 3 must survive, and nothing may be
         // sorted.
         return Make<ims::Request_RequestUpdateFeatureTag>([](auto& m) {
           m.set_handle(7);
           m.add_feature_tag_list(ims::FEATURE_TAG_3);
           m.add_feature_tag_list(ims::FEATURE_TAG_1);
           m.add_feature_tag_list(ims::FEATURE_TAG_3);
         });
       },
       "08 07 10 03 10 01 10 03"},
      {"ResponseSSDivInfo SsStatus true, false before FwdElm",
       [] {
         // FwdElm (field 6) is filled before SsStatus (field 5). The output groups the elements by
         // field number, while the order within one field stays that of the add calls.
         return Make<ims::Response_ResponseSSDivInfo>([](auto& m) {
           m.add_fwd_elm(ims::SS_FORWARD_TO_2);
           m.add_ss_status(true);
           m.add_ss_status(false);
         });
       },
       "28 01 28 00 30 02"},
      {"MakeConfCall SessionId repeated one tag each, negative in ten bytes",
       [] {
         return Make<ims::Request_RequestMakeConfCall>([](auto& m) {
           m.add_session_id(-1);
           m.add_session_id(5);
         });
       },
       "38 FF FF FF FF FF FF FF FF FF 01 38 05"},
      {"PresenceUnsubscribe Handle 1, SubscriptionId \"s\"",
       [] {
         return Make<ims::Request_RequestPresenceUnsubscribe>([](auto& m) {
           m.set_handle(1);
           m.set_subscription_id("s");
         });
       },
       "08 01 12 01 73"},
      {"SetSSCommWaitInfo true, \"x\"",
       [] {
         return Make<ims::Request_RequestSetSSCommWaitInfo>([](auto& m) {
           m.set_service_activation(true);
           m.set_impu("x");
         });
       },
       "08 01 12 01 78"},
      {"RejectModifyCallType Session 5, Reason 2",
       [] {
         return Make<ims::Request_RequestRejectModifyCallType>([](auto& m) {
           m.set_session(5);
           m.set_reason(2);
         });
       },
       "08 05 20 02"},
      {"HoldCall Handle 1, Session 2",
       [] {
         return Make<ims::Request_RequestHoldCall>([](auto& m) {
           m.set_handle(1);
           m.set_session(2);
         });
       },
       "08 01 10 02"},
      {"HoldCall without its required Session still encodes",
       [] { return Make<ims::Request_RequestHoldCall>([](auto& m) { m.set_handle(1); }); },
       "08 01"},
      {"OpenSipDialog IsRequired false",
       [] {
         // The field counts as present because it was set, whatever its value, so false is written
         // as 08 00.
         return Make<ims::Request_RequestOpenSipDialog>([](auto& m) { m.set_is_required(false); });
       },
       "08 00"},
      {"SSConfig.Pair \"a\" \"b\"",
       [] {
         return Make<ims::Request_RequestUpdateCommonConfig_SSConfig_Pair>([](auto& m) {
           m.set_key("a");
           m.set_value("b");
         });
       },
       "0A 01 61 12 01 62"},
      {"CancelFtSession SipCode -1 set explicitly",
       [] {
         // An explicit set makes the field present and thus written. As a plain int32, -1 is
         // sign-extended to 64 bits and takes ten bytes after the tag 10.
         return Make<ims::Request_RequestCancelFtSession>([](auto& m) { m.set_sip_code(-1); });
       },
       "10 FF FF FF FF FF FF FF FF FF 01"},
      {"Contact with only ContactId is one length-delimited field",
       [] { return Make<ims::Contact>([](auto& m) { m.set_contact_id("x"); }); }, "0A 01 78"},
      {"PresencePublish Handle and ExpireTime only: 08, handle, 40, expiry",
       [] {
         return Make<ims::Request_RequestPresencePublish>([](auto& m) {
           m.set_handle(3);
           m.set_expire_time(3600);
         });
       },
       "08 03 40 90 1C"},
      {"RegistrationStatus negative RespCode in ten bytes",
       [] { return Make<ims::Notify_RegistrationStatus>([](auto& m) { m.set_resp_code(-1); }); },
       "28 FF FF FF FF FF FF FF FF FF 01"},
      {"CallStatus bools as single 00/01 bytes",
       [] {
         // The enum values 0 and the false bool are written because they were set. The last field
         // is number 23, so its tag is 23 << 3 = 184, in two bytes: B8 01.
         return Make<ims::Notify_CallStatus>([](auto& m) {
           m.set_handle(1);
           m.set_session(2);
           m.set_call_type(ims::CALL_TYPE_0);
           m.set_state(ims::CALL_STATE_0);
           m.set_is_focus(true);
           m.set_cvo_enabled(false);
         });
       },
       "08 01 10 02 18 00 20 00 68 01 B8 01 00"},
      {"X509CertVerifyRequest certificates one field each, bytes unchanged",
       [] {
         // The length argument is needed since the literal starts with a zero byte; as a C string
         // it would be empty. The second, empty certificate still counts as an element and is
         // written as 0A 00.
         return Make<ims::Notify_X509CertVerifyRequest>([](auto& m) {
           m.add_cert(std::string("\0\x01", 2));
           m.add_cert("");
         });
       },
       "0A 02 00 01 0A 00"},
      {"CloseSessionResponse writes its outcome as field 3",
       [] {
         // Both mutable_im_error() calls return the same sub-message, so its two fields end up in
         // one field 3 of length 4. The zero values are written because they were set.
         return Make<ims::Response_CloseSessionResponse>([](auto& m) {
           m.set_session_handle(1);
           m.mutable_im_error()->set_error_type(ims::ImError::SUCCESS);
           m.mutable_im_error()->set_error_code(0);
         });
       },
       "08 01 1A 04 08 00 10 00"},
      {"XdmUpdateAkaResp bytes that are not UTF-8 pass unchanged",
       [] {
         // FF can't occur in UTF-8, and the zero byte after it would end a C string, hence the
         // explicit length 2. Both bytes have to reach the output as they are.
         return Make<ims::Request_RequestXdmUpdateAkaResp>(
             [](auto& m) { m.set_aka_resp(std::string("\xFF\x00", 2)); });
       },
       "12 02 FF 00"},
      {"OptionsReceivedInfo Tags never packed",
       [] {
         return Make<ims::Notify_OptionsReceivedInfo>([](auto& m) {
           m.add_tags(ims::FEATURE_TAG_1);
           m.add_tags(ims::FEATURE_TAG_2);
           m.add_tags(ims::FEATURE_TAG_3);
         });
       },
       "30 01 30 02 30 03"},
      {"SessionEstablished three accepted content types, in order",
       [] {
         return Make<ims::Notify_SessionEstablished>([](auto& m) {
           m.add_accept_content("a");
           m.add_accept_content("b");
           m.add_accept_content("c");
         });
       },
       "1A 01 61 1A 01 62 1A 01 63"},
      {"IshStopSession without Reason encodes only SessionId",
       [] {
         return Make<ims::Request_RequestIshStopSession>([](auto& m) { m.set_session_id(4); });
       },
       "08 04"},
      {"BearerState set to its default 1 is written",
       [] {
         return Make<ims::Notify_DedicatedBearerEvent>(
             [](auto& m) { m.set_bearer_state(ims::Notify::ESTABLISHED); });
       },
       "20 01"},
  };
  return cases;
}

// Each row is encoded by two routes, EncodeToString and measure-then-encode, and both must give
// the hand-made bytes. An ASSERT that fails leaves the whole test, so the rows after it are not
// run; a failed EXPECT lets the loop go on.
TEST(EncodeVectors, EveryCaseEncodesToItsBytes) {
  for (const EncodeCase& row : Cases()) {
    // Failures inside this iteration are reported with the row's name, as all rows share the same
    // assertion lines.
    SCOPED_TRACE(row.name);
    std::unique_ptr<MessageLite> message = row.build();
    const std::string expected = FromHex(row.hex);

    std::string encoded;
    ASSERT_TRUE(EncodeToString(*message, &encoded));
    // Compared as hex so that a failure prints readable bytes, zeros included.
    EXPECT_EQ(ToHex(encoded), ToHex(expected));

    // The same bytes through measure-then-encode into a buffer with a guard zone behind it.
    const size_t measured = MeasureMessage(*message);
    // This has to hold before going on: measured sizes the buffer and sets the range that is
    // compared below.
    ASSERT_EQ(measured, expected.size());
    // Eight extra bytes filled with 0xA5 lie behind the room the message needs.
    std::vector<uint8_t> buffer(measured + 8, 0xA5);
    // The capacity passed is measured, without the eight extra bytes, so the encoder is told of an
    // exactly fitting buffer and must return the number of bytes it wrote.
    ASSERT_EQ(EncodeMeasured(*message, measured, buffer.data(), measured), measured);
    EXPECT_EQ(ToHex(std::string(buffer.begin(), buffer.begin() + measured)), ToHex(expected));
    // A write past the stated capacity would land in these bytes and show up as a changed value.
    for (size_t i = measured; i < buffer.size(); ++i)
      ASSERT_EQ(buffer[i], 0xA5) << "guard byte " << i;
  }
}

// EncodeMeasured must return kEncodeFailed when the capacity is too small, when the given size is
// not the message's size, and when the message grew after MeasureMessage. The order of steps
// matters: the first two cases use an unchanged message, then the message is changed, and only a
// new measurement makes encoding work again.
TEST(EncodeMeasured, RefusesWhenTheBufferIsShortOrTheMessageChanged) {
  ims::Request request;
  request.set_reqid(ims::REQ_HOLD_CALL);
  request.mutable_request_hold_call()->set_handle(1);
  // 08 CB 01 | CA 01 02 | 08 01: Reqid 203, then field 25 holding Handle 1.
  const size_t measured = MeasureMessage(request);
  // Three bytes for Reqid, three for field 25's tag and length, two for its content. The later
  // sizes build on this figure.
  ASSERT_EQ(measured, 8u);

  std::vector<uint8_t> buffer(32, 0xA5);
  // A copy of the filled buffer, to show afterwards that the two refused calls wrote nothing.
  const std::vector<uint8_t> untouched = buffer;
  // The size is right, but the capacity is 7 for 8 bytes. The buffer really has 32, so only the
  // stated capacity can cause the refusal.
  EXPECT_EQ(EncodeMeasured(request, measured, buffer.data(), measured - 1), kEncodeFailed)
      << "buffer one byte short";
  // Here there is plenty of room and the size is wrong: 9 claimed for a message of 8.
  EXPECT_EQ(EncodeMeasured(request, measured + 1, buffer.data(), buffer.size()), kEncodeFailed)
      << "a size the message was not measured with";
  EXPECT_EQ(buffer, untouched);

  // A sub-message that grows after measuring leaves the envelope's own cached size as it was; the
  // encoder must notice, and must stay inside the buffer it was given even when that is only as
  // large as the stale figure.
  request.mutable_request_hold_call()->set_session(2);
  // Session adds two bytes, so the message now needs 10 while measured is still 8. The eight bytes
  // behind the stated capacity would catch the two that no longer fit.
  std::vector<uint8_t> exact(measured + 8, 0xA5);
  EXPECT_EQ(EncodeMeasured(request, measured, exact.data(), measured), kEncodeFailed);
  for (size_t i = measured; i < exact.size(); ++i) ASSERT_EQ(exact[i], 0xA5) << "guard byte " << i;
  // With 32 bytes available nothing would overflow, so the refusal has to come from the size no
  // longer matching.
  EXPECT_EQ(EncodeMeasured(request, measured, buffer.data(), buffer.size()), kEncodeFailed)
      << "room to spare does not hide the change";

  // Measuring again takes in the new field: the inner length goes from 2 to 4 and the total from 8
  // to 10. After that the same buffer is accepted.
  const size_t remeasured = MeasureMessage(request);
  EXPECT_EQ(remeasured, 10u);
  EXPECT_EQ(EncodeMeasured(request, remeasured, buffer.data(), buffer.size()), remeasured);
  EXPECT_EQ(ToHex(std::string(buffer.begin(), buffer.begin() + remeasured)),
            "08 CB 01 CA 01 04 08 01 10 02");
}

}  // namespace
}  // namespace imsbridge::schema
