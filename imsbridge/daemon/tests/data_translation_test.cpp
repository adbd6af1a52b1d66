// The conversions between stack values and control-socket messages, both ways, as tables of cases.
// Expected values are the mapping tables and copy rules of the protocol, written out here.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data_translation.h"
#include "testsupport/log_recorder.h"

namespace {

using namespace protobuf_data_translation;
namespace pb = imsCommonStruc;

// Each row names the input and the expected number, so a new enumerator needs a row here as well
// as a case in the translator. The rows past the declared values matter as much as the declared
// ones, because they pin the fallback: 17 and -1 must both come out as document type 4.
TEST(DataTranslation, EnumMappings) {
  // Document types: 0 -> 0, 1 -> 2, 2 -> 3, everything else (3 included) -> 4.
  struct { int in, out; } docTypes[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {17, 4}, {-1, 4}};
  // The cast lets a plain int stand in for values the enum does not declare. The streamed input
  // identifies the failing row, since these tables carry no names.
  for (auto [in, out] : docTypes) EXPECT_EQ(translateXdmDocType(static_cast<pb::XdmDocType>(in)), out) << in;

  // Error types: 0..8 unchanged, anything else UNKNOWN_IM_ERROR (9).
  struct { int in, out; } errorTypes[] = {{0, 0}, {4, 4}, {8, 8}, {9, 9}, {100, 9}, {-1, 9}};
  // The rows 8 and 9 sit on either side of the boundary: 8 is the last value passed through, while
  // 9, 100 and -1 all give 9.
  for (auto [in, out] : errorTypes) EXPECT_EQ(translateImErrorType(static_cast<ImError::Type>(in)), out) << in;

  // Copy control: CC -> 2, BCC -> 3, TO, absent or out of range -> 1.
  struct { const char* name; int copyControl; int out; } participants[] = {
      {"absent", -1, 1}, {"TO", 0, 1}, {"CC", 1, 2}, {"BCC", 2, 3}, {"out of range", 7, 1}};
  for (const auto& row : participants) {
    SCOPED_TRACE(row.name);
    pb::Participant participant;
    participant.set_uri("sip:p");
    // A negative number in the table means the field is left unset, which is a different input
    // from an explicit TO (0) although both must give 1.
    if (row.copyControl >= 0) participant.set_copy_control(static_cast<pb::Participant::CopyControl>(row.copyControl));
    ImParticipant out = translateParticipant(participant);
    EXPECT_EQ(out.uri, "sip:p");
    EXPECT_EQ(out.copyControl, row.out);
  }
}

// The two directions treat an unknown status differently: towards the client it is replaced by 0
// and logged, while from the client it is logged and adds no further status to the set.
TEST(DataTranslation, NotificationStatusesBothWays) {
  testsupport::LogRecorder log;
  EXPECT_EQ(translateStackImdnNoti(cpmim::DELIVERED), 0);
  EXPECT_EQ(translateStackImdnNoti(cpmim::DISPLAYED), 1);
  EXPECT_TRUE(log.lines().empty());  // log level 1: no debug lines
  EXPECT_EQ(translateStackImdnNoti(static_cast<cpmim::ImNotificationStatus>(2)), 0);
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "[IMS6.0]", "translateStackImdnNoti: unknown status! Use DELIVERED instead!"));

  // Drops the error line recorded above, so that the count of one below covers translateFwImdnNoti
  // alone.
  log.clear();
  google::protobuf::RepeatedField<int> noti;
  for (int value : {1, 0, 1, 7}) noti.Add(value);
  // Four inputs give two statuses: the repeated 1 collapses in the set, and 7 yields no third
  // member, only the single error line checked next.
  EXPECT_EQ(translateFwImdnNoti(noti), (std::set<cpmim::ImNotificationStatus>{cpmim::DELIVERED, cpmim::DISPLAYED}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "[IMS6.0]", "translateFwImdnNoti: unknown status!"));
}

TEST(DataTranslation, ImdnDataRoundTripKeepsNamesAndUrisApart) {
  struct Row {
    const char* name;
    // The rows below fill this by position, so reordering the members of ImdnData would change
    // what they mean. Each route has a name that differs from its URI, so a swap of the two cannot
    // go unnoticed.
    ImdnData data;
  } rows[] = {
      {"all empty: the four texts are still present", {}},
      {"filled", {"id", "2024-01-01", {cpmim::DISPLAYED, cpmim::DELIVERED}, {{"N", "U"}, {"N2", "U2"}}, "dev", "to"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pb::ImdnParams params;
    // The message is checked before it is translated back, because a round trip alone would pass
    // if both directions swapped the same two fields.
    translateStackImdnData(params, row.data);
    // Only the has_ calls can show this: the getters return an empty string for an absent field
    // and for a present empty one alike.
    EXPECT_TRUE(params.has_message_id() && params.has_datetime() && params.has_device_id() &&
                params.has_original_to_hdr());
    EXPECT_EQ(params.message_id(), row.data.messageId);
    EXPECT_EQ(params.original_to_hdr(), row.data.originalToHdr);
    // Statuses in ascending order, routes in list order with uri = the route's URI.
    ASSERT_EQ(params.noti_size(), static_cast<int>(row.data.notificationRequests.size()));
    int i = 0;
    // The filled row lists DISPLAYED before DELIVERED, but the set iterates by value, so noti(0)
    // is DELIVERED and noti(1) is DISPLAYED.
    for (cpmim::ImNotificationStatus status : row.data.notificationRequests) EXPECT_EQ(params.noti(i++), status);
    ASSERT_EQ(params.rec_route_size(), static_cast<int>(row.data.recordRoutes.size()));
    for (size_t r = 0; r < row.data.recordRoutes.size(); ++r) {
      EXPECT_EQ(params.rec_route(static_cast<int>(r)).uri(), row.data.recordRoutes[r].uri);
      EXPECT_EQ(params.rec_route(static_cast<int>(r)).name(), row.data.recordRoutes[r].name);
    }

    ImdnData back = translateFwImdnData(params);
    EXPECT_EQ(back.messageId, row.data.messageId);
    EXPECT_EQ(back.dateTime, row.data.dateTime);
    EXPECT_EQ(back.deviceId, row.data.deviceId);
    EXPECT_EQ(back.originalToHdr, row.data.originalToHdr);
    EXPECT_EQ(back.notificationRequests, row.data.notificationRequests);
    ASSERT_EQ(back.recordRoutes.size(), row.data.recordRoutes.size());
    for (size_t r = 0; r < back.recordRoutes.size(); ++r) {
      EXPECT_EQ(back.recordRoutes[r].name, row.data.recordRoutes[r].name);
      EXPECT_EQ(back.recordRoutes[r].uri, row.data.recordRoutes[r].uri);
    }
  }
}

TEST(DataTranslation, AbsentClientFieldsBecomeEmptyStackValues) {
  // A default-constructed message has no field set, so the translator sees only protobuf defaults.
  ImdnData data = translateFwImdnData(pb::ImdnParams());
  EXPECT_EQ(data.messageId, "");
  EXPECT_TRUE(data.notificationRequests.empty());
  EXPECT_TRUE(data.recordRoutes.empty());
}

TEST(DataTranslation, ImMessageSetsEveryFieldButCcParticipants) {
  ImMessage message;
  message.sender = "s";
  message.userAlias = "ua";
  // The explicit length keeps all four bytes; building the string from the literal alone would
  // stop at the embedded zero and leave just "b".
  message.body = std::string("b\0dy", 4);  // bytes travel with their length
  message.contentType = "text/plain";
  message.imdn.messageId = "m";
  message.deviceName = "d";
  message.reliableMessage = "r";
  message.xmsMessage = "x";
  message.extraFt = true;
  message.burnMessage = false;
  message.publicAccountMessage = true;
  // The headers are given with b before a so that the order expected below differs from the order
  // written here. The second namespace has no headers and must still produce an entry.
  message.cpimNamespaces = {{"ns1", "u1", {{"b", "2"}, {"a", "1"}}}, {"ns2", "u2", {}}};
  message.receiver = "rc";
  message.silenceSupported = true;

  pb::ImMessageParam out;
  out.add_cc_participants("kept");  // filled on top of what is there, never cleared
  translateStackImMessage(out, message);

  pb::ImMessageParam expected;
  expected.add_cc_participants("kept");
  expected.set_sender("s");
  expected.set_receiver("rc");
  expected.set_user_alias("ua");
  expected.set_body(std::string("b\0dy", 4));
  expected.set_content_type("text/plain");
  pb::ImdnParams* imdn = expected.mutable_imdn();
  // Only the message id was filled, yet the other three texts are set to empty here, since
  // translateStackImdnData marks them present and presence changes the serialized bytes.
  imdn->set_message_id("m"), imdn->set_datetime(""), imdn->set_device_id(""), imdn->set_original_to_hdr("");
  expected.set_device_name("d");
  expected.set_reliable_message("r");
  expected.set_xms_message("x");
  expected.set_extra_ft(true);
  expected.set_is_burn_msg(false);
  expected.set_is_public_account_msg(true);
  expected.set_silence_supported(true);
  pb::CpimNamespace* ns1 = expected.add_cpim_namespaces();
  ns1->set_name("ns1"), ns1->set_uri("u1");
  // Headers by ascending key.
  ns1->add_headers()->set_key("a"), ns1->mutable_headers(0)->set_value("1");
  ns1->add_headers()->set_key("b"), ns1->mutable_headers(1)->set_value("2");
  pb::CpimNamespace* ns2 = expected.add_cpim_namespaces();
  ns2->set_name("ns2"), ns2->set_uri("u2");

  // Comparing bytes covers every field at once, including presence and the order of repeated
  // entries, so an extra or missing field fails too. The partial form does not insist on required
  // fields being set.
  EXPECT_EQ(out.SerializePartialAsString(), expected.SerializePartialAsString());
  EXPECT_EQ(out.cc_participants_size(), 1);
}

// The negative numbers and empty strings are deliberate inputs: each must be copied as it is, and
// an empty text must still count as present.
TEST(DataTranslation, HeaderSettersCopyEveryMember) {
  pb::ImError error;
  SetImError(&error, ImError{ImError::DEVICE_UNREGISTERED, -3});
  EXPECT_EQ(error.error_type(), pb::ImError::DEVICE_UNREGISTERED);
  EXPECT_EQ(error.error_code(), -3);

  pb::RetryHdr retry;
  SetRetryHdr(&retry, RetryHdr{-1, ""});
  EXPECT_TRUE(retry.has_retry_timer() && retry.has_contact_value());
  EXPECT_EQ(retry.retry_timer(), -1);

  pb::WarningHdr warning;
  SetWarningHdr(&warning, WarningHdr{399, "host", "text"});
  EXPECT_EQ(warning.code(), 399);
  EXPECT_EQ(warning.host(), "host");
  EXPECT_EQ(warning.text(), "text");

  pb::ReasonHdr reason;
  SetReasonHdr(&reason, ReasonHdr{200, ""});
  EXPECT_TRUE(reason.has_text());
  EXPECT_EQ(reason.code(), 200u);
}

}  // namespace
