// Behaviour of the generated control-socket classes that the daemon relies on: non-zero defaults,
// presence, Clear keeping sub-messages for reuse, default instances behind absent sub-messages,
// validity of required fields at any depth, type names, enumeration ranges and Swap.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imsCommonStruc.pb.h"
#include "make_message.h"

namespace imsbridge::schema {
namespace {

using google::protobuf::MessageLite;
using testing::Make;
namespace ims = ::imsCommonStruc;

// A fresh message reads the default without the field being present or encoded; once set to another
// value and cleared, it reads the default again.
template <typename M, typename V>
void ExpectDefault(const char* name, V (M::*get)() const, bool (M::*has)() const, void (M::*set)(V),
                   V expected, V other) {
  // Every field goes through the same checks, so without the trace a failure would point only at
  // lines in this template and not tell which field broke.
  SCOPED_TRACE(name);
  M message;
  EXPECT_EQ((message.*get)(), expected);
  EXPECT_FALSE((message.*has)());
  // A default lives in the class and not in the encoding, so an untouched message has size 0.
  // Computing the size does not require the required fields to be set, which lets messages such as
  // UACreation be tested here with nothing filled in.
  EXPECT_EQ(message.ByteSizeLong(), 0u);
  (message.*set)(other);
  // Presence follows the call to the setter, not the value. Minse is set to 0 here and must still
  // count as present, so a check that tested for a non-zero value would fail.
  EXPECT_TRUE((message.*has)());
  EXPECT_EQ((message.*get)(), other);
  // Clear has to put back the declared default and not zero: SessionExpires goes from -1 to 1800
  // and must then read -1 again.
  message.Clear();
  EXPECT_EQ((message.*get)(), expected);
  EXPECT_FALSE((message.*has)());
}

// Each call deduces the message class and value type from the three accessors and the two values.
// The two values must differ, or the checks after the setter could not tell a stored value from
// the default.
TEST(MessageModel, NonZeroDefaultsReadBackWithoutPresenceAndReturnAfterClear) {
  using SS = ims::Request_RequestUpdateCommonConfig_SSConfig;
  using Rcs = ims::Request_RequestUpdateCommonConfig_RcsConfig;
  using UA = ims::Request_RequestUACreation;
  using Reg = ims::Request_RequestRegistration;
  using CancelFt = ims::Request_RequestCancelFtSession;
  using Sub = ims::Response_SubscribeResponse;
  using Bearer = ims::Notify_DedicatedBearerEvent;
  using Rrc = ims::Notify_RrcConnectionEvent;
  // The twelve non-zero defaults of the schema.
  ExpectDefault("SSConfig.CallWaiting", &SS::call_waiting, &SS::has_call_waiting,
                &SS::set_call_waiting, true, false);
  ExpectDefault("RcsConfig.IsConfSubscribeEnabled", &Rcs::is_conf_subscribe_enabled,
                &Rcs::has_is_conf_subscribe_enabled, &Rcs::set_is_conf_subscribe_enabled, true,
                false);
  ExpectDefault("UACreation.IsPrecondEnabled", &UA::is_precond_enabled, &UA::has_is_precond_enabled,
                &UA::set_is_precond_enabled, true, false);
  ExpectDefault("UACreation.SessionExpires", &UA::session_expires, &UA::has_session_expires,
                &UA::set_session_expires, -1, 1800);
  // The u suffix is needed: the getter is unsigned, and a plain 90 would make the compiler deduce
  // int for the same template parameter and reject the call.
  ExpectDefault("UACreation.Minse", &UA::minse, &UA::has_minse, &UA::set_minse, 90u, 0u);
  ExpectDefault("Registration.IsExplicitDeregi", &Reg::is_explicit_deregi,
                &Reg::has_is_explicit_deregi, &Reg::set_is_explicit_deregi, true, false);
  ExpectDefault("CancelFtSession.SipCode", &CancelFt::sip_code, &CancelFt::has_sip_code,
                &CancelFt::set_sip_code, -1, 486);
  // This enumeration does not accept 0, as the range test below shows, so its default cannot be a
  // zeroed field and has to be a real member of the enumeration.
  ExpectDefault("SubscribeResponse.State", &Sub::state, &Sub::has_state, &Sub::set_state,
                ims::SUBSCRIPTION_STATE_1, ims::SUBSCRIPTION_STATE_4);
  ExpectDefault("SubscribeResponse.Reason", &Sub::reason, &Sub::has_reason, &Sub::set_reason,
                ims::SUBSCRIPTION_FAILURE_REASON_1, ims::SUBSCRIPTION_FAILURE_REASON_6);
  ExpectDefault("DedicatedBearerEvent.BearerState", &Bearer::bearer_state,
                &Bearer::has_bearer_state, &Bearer::set_bearer_state, ims::Notify::ESTABLISHED,
                ims::Notify::CLOSED);
  ExpectDefault("RrcConnectionEvent.Event", &Rrc::event, &Rrc::has_event, &Rrc::set_event,
                ims::Notify::REJECTED, ims::Notify::TIMER_EXPIRED);
  ExpectDefault("WarningHdr.Code", &ims::WarningHdr::code, &ims::WarningHdr::has_code,
                &ims::WarningHdr::set_code, -1, 399);
  // Enum fields without a stated default take their enumeration's first value, 0 here.
  ExpectDefault("Participant.CopyControl", &ims::Participant::copy_control,
                &ims::Participant::has_copy_control, &ims::Participant::set_copy_control,
                ims::Participant::TO, ims::Participant::BCC);
  // A Request with no id reads ID_NONE, the same as one where ID_NONE was set. Only has_reqid
  // tells the two apart.
  ExpectDefault("Request.Reqid", &ims::Request::reqid, &ims::Request::has_reqid,
                &ims::Request::set_reqid, ims::ID_NONE, ims::REQ_MAKE_CALL);
}

// The test compares addresses as well as values, because reuse means that Clear empties the
// objects a message owns and does not free them. Code that holds such a pointer across Clear sees
// an emptied object, and later the next content written to it.
TEST(MessageModel, ClearKeepsSubMessagesAndRepeatedElementsForReuse) {
  ims::Request request;
  request.set_reqid(ims::REQ_MAKE_CALL);
  // The request owns this object. The pointer is used again after Clear, which works because the
  // sub-message stays allocated for as long as the request lives.
  ims::Request_RequestMakeCall* call = request.mutable_request_make_call();
  EXPECT_EQ(request.mutable_request_make_call(), call) << "mutable access twice gives one object";
  call->set_handle(5);
  // This fills a second level, so that the checks below can show that Clear reaches nested
  // messages too.
  call->mutable_additional_contents()->set_mime_type("text/plain");

  request.Clear();
  EXPECT_FALSE(request.has_reqid());
  // Presence has to be checked before the next mutable call, since that call marks the sub-message
  // present again.
  EXPECT_FALSE(request.has_request_make_call());
  EXPECT_EQ(request.ByteSizeLong(), 0u);
  // The accessor finds the object kept from before, marks it present and returns it without
  // allocating another.
  EXPECT_EQ(request.mutable_request_make_call(), call) << "the cleared sub-message is reused";
  EXPECT_FALSE(call->has_handle());
  // The handle was 5 before Clear. Reading 0 through the old pointer shows that the kept object
  // was emptied and not merely marked absent in its parent.
  EXPECT_EQ(call->handle(), 0u);
  EXPECT_FALSE(call->has_additional_contents());
  // An absent sub-message may still be read. If Clear had dropped only the presence mark, this
  // would give the old text/plain.
  EXPECT_EQ(call->additional_contents().mime_type(), "");

  ims::Request_RequestPresencePublish publish;
  // The pointer is kept only to compare it with the element handed out after Clear.
  ims::ServiceTuple* tuple = publish.add_service_tuples();
  tuple->set_service_id("org.example.chat");
  publish.Clear();
  // The size counts elements in use, so it drops to 0 although the cleared tuple is still held as
  // a spare.
  EXPECT_EQ(publish.service_tuples_size(), 0);
  ims::ServiceTuple* again = publish.add_service_tuples();
  EXPECT_EQ(again, tuple) << "Add takes the element kept by Clear";
  // A reused element must come back empty, or the service id of the previous message would leak
  // into the next one.
  EXPECT_FALSE(again->has_service_id());
}

// Comparing addresses shows that a getter for an absent sub-message returns the shared default
// instance of that type, neither a null nor a fresh copy. Callers can therefore chain getters
// without checking presence at each step.
TEST(MessageModel, AbsentSubMessagesReadAsDefaultInstancesAllTheWayDown) {
  // Being const, the message offers only reading accessors. A mutable call would create the
  // sub-message and spoil the test.
  const ims::Request request;
  EXPECT_EQ(&request.request_make_call(), &ims::Request_RequestMakeCall::default_instance());
  // The first getter yields the default MakeCall, whose own AdditionalContents is absent, so the
  // second getter falls back in the same way.
  EXPECT_EQ(&request.request_make_call().additional_contents(),
            &ims::AdditionalContents::default_instance());
  // The chain also works when it starts at a default instance, whose sub-messages lead to further
  // default instances.
  EXPECT_EQ(&ims::Request::default_instance().request_ua_creation().media_config(),
            &ims::Request_RequestUACreation_MediaConfig::default_instance());

  const ims::Notify notify;
  EXPECT_EQ(&notify.dump_message(), &ims::Notify_DumpMessage::default_instance());
  // There is one default instance for each type, not one for each field: info has the type
  // ImConfInfoUpdated and therefore leads to that type's instance.
  EXPECT_EQ(&notify.group_chat_info_updated().info(),
            &ims::Notify_ImConfInfoUpdated::default_instance());
  EXPECT_EQ(&notify.session_started().im_error(), &ims::ImError::default_instance());
  // Reading the default instances never makes anything present.
  EXPECT_FALSE(notify.has_dump_message());
  EXPECT_EQ(notify.ByteSizeLong(), 0u);
  // Default instances carry the non-zero defaults too. A reader that goes through an absent
  // WarningHdr gets -1, and through an absent SSConfig gets call waiting as true, with nothing
  // sent.
  EXPECT_EQ(ims::WarningHdr::default_instance().code(), -1);
  EXPECT_TRUE(ims::Request_RequestUpdateCommonConfig_SSConfig::default_instance().call_waiting());
}

// One row of the validity table. It holds a function and not a finished message because a vector
// copies its rows from the initialiser list, and a row owning a unique_ptr could not be copied.
struct InitCase {
  const char* name;
  // Each call builds a new message, returned as the base class so that rows of different message
  // types fit in one table.
  std::function<std::unique_ptr<MessageLite>()> build;
  bool initialized;
};

// These four fields are enough to make a MakeCall complete. Rows that need an incomplete one start
// from here and remove a field, so the cause of the failure is known.
void FillMakeCall(ims::Request_RequestMakeCall* call) {
  call->set_handle(1);
  call->set_peeruri("sip:bob@example.org");
  call->set_call_type(ims::CALL_TYPE_0);
  call->set_codec(ims::CODEC_TYPE_0);
}

// Sets the 19 required fields and nothing else. A new required field in the schema must be added
// here, or the row that expects a complete UACreation fails.
void FillUaCreation(ims::Request_RequestUACreation* ua) {
  ua->set_interface("rmnet0");
  ua->set_pdn("ims");
  ua->set_impu("sip:alice@example.org");
  ua->set_impi("alice@example.org");
  ua->set_domain("example.org");
  // The false values are set on purpose. An unset flag would also read false, but it would be
  // absent and leave the message incomplete.
  ua->set_is_sip_outbound(false);
  ua->set_q_param(1);
  ua->set_trans_type("UDP");
  ua->set_is_emergency_support(false);
  ua->set_is_ipsec(true);
  ua->set_register_algo("AKAv1-MD5");
  ua->set_pref_id("1");
  ua->set_remote_uri_type("tel");
  ua->set_instance_id("<urn:gsma:imei:1>");
  ua->set_is_softphone_enabled(false);
  ua->set_ringback_timer(180);
  ua->set_ringing_timer(90);
  ua->set_profile_id(1);
  ua->set_subscriber_timer(600000);
}

void FillImError(ims::ImError* error) {
  error->set_error_type(ims::ImError::SUCCESS);
  // Zero has to be set explicitly, because a required field counts by presence and not by value.
  error->set_error_code(0);
}

// An Element three levels deep whose innermost child lacks its Name.
void FillDeepElement(ims::Element* outer) {
  // The two outer levels are named, so the innermost element is the only possible reason for a
  // failure.
  outer->set_name("outer");
  ims::Element* middle = outer->add_elements();
  middle->set_name("middle");
  // The new child is left untouched. Adding it is enough to make it part of the tree, and it has
  // no Name.
  middle->add_elements();
}

void FillEndpoint(ims::ImConfUserEndpoint* endpoint, bool with_status) {
  endpoint->set_entity("sip:carol@example.org");
  // Status is the single difference between the rejected user and the accepted one in the table
  // below.
  if (with_status) endpoint->set_status("connected");
}

// The table is built at the first call and shared afterwards. Many rows come in near-identical
// pairs with opposite results, so that the one differing field explains the result; keep such a
// pair in step when changing either row.
const std::vector<InitCase>& InitCases() {
  static const std::vector<InitCase> cases = {
      {"Request without Reqid", [] { return Make<ims::Request>([](auto&) {}); }, false},
      {"Request with Reqid and no sub-message",
       [] { return Make<ims::Request>([](auto& m) { m.set_reqid(ims::REQ_MAKE_CALL); }); }, true},
      {"Request with a MakeCall lacking Peeruri",
       [] {
         return Make<ims::Request>([](auto& m) {
           m.set_reqid(ims::REQ_MAKE_CALL);
           FillMakeCall(m.mutable_request_make_call());
           // This removes one field from an otherwise complete call. Reqid is set as well, so the
           // failure can only come from inside the sub-message.
           m.mutable_request_make_call()->clear_peeruri();
         });
       },
       false},
      {"Request with a complete MakeCall",
       [] {
         return Make<ims::Request>([](auto& m) {
           m.set_reqid(ims::REQ_MAKE_CALL);
           FillMakeCall(m.mutable_request_make_call());
         });
       },
       true},
      {"MakeCall whose AdditionalContents lacks its required fields",
       [] {
         return Make<ims::Request_RequestMakeCall>([](auto& m) {
           FillMakeCall(&m);
           // Setting any field through the mutable accessor makes AdditionalContents present, and
           // from then on its own required fields count. Leaving it out altogether is fine, as the
           // complete MakeCall above shows.
           m.mutable_additional_contents()->set_raw_contents("x");
         });
       },
       false},
      {"AdditionalContents with MimeType and Contents",
       [] {
         return Make<ims::AdditionalContents>([](auto& m) {
           m.set_mime_type("text/plain");
           // An empty string that was set satisfies a required field.
           m.set_contents("");
         });
       },
       true},
      {"UACreation with its 19 required fields",
       [] { return Make<ims::Request_RequestUACreation>([](auto& m) { FillUaCreation(&m); }); },
       true},
      {"UACreation without SubscriberTimer (field 71)",
       [] {
         return Make<ims::Request_RequestUACreation>([](auto& m) {
           FillUaCreation(&m);
           // 18 of the 19 required fields remain, and a single gap is enough to fail.
           m.clear_subscriber_timer();
         });
       },
       false},
      {"UACreation without InstanceId (field 35)",
       [] {
         return Make<ims::Request_RequestUACreation>([](auto& m) {
           FillUaCreation(&m);
           m.clear_instance_id();
         });
       },
       false},
      {"Element whose grandchild lacks Name",
       [] { return Make<ims::Element>([](auto& m) { FillDeepElement(&m); }); }, false},
      {"PresencePublish holding that Element in a service tuple",
       [] {
         return Make<ims::Request_RequestPresencePublish>([](auto& m) {
           m.set_handle(1);
           m.set_expire_time(3600);
           ims::ServiceTuple* tuple = m.add_service_tuples();
           // Status must be made present here, because a tuple without it is incomplete in itself
           // and would hide what this row is meant to test.
           tuple->mutable_status();
           // The missing Name lies four levels below the publish message: tuple, outer, middle and
           // the unnamed child. The check has to pass through three repeated fields to find it.
           FillDeepElement(tuple->add_extensions());
         });
       },
       false},
      {"ServiceTuple without Status", [] { return Make<ims::ServiceTuple>([](auto&) {}); }, false},
      {"ServiceTuple with an empty Status",
       [] { return Make<ims::ServiceTuple>([](auto& m) { m.mutable_status(); }); }, true},
      {"FtPayloadParam whose FileAttr lacks Size",
       [] {
         // Setting the path makes FileAttr present with Size still missing.
         return Make<ims::FtPayloadParam>([](auto& m) { m.mutable_file_attr()->set_path("/f"); });
       },
       false},
      {"FtPayloadParam whose present IconAttr lacks Path",
       [] {
         return Make<ims::FtPayloadParam>([](auto& m) {
           m.mutable_file_attr()->set_path("/f");
           // FileAttr is completed first, so that only IconAttr can make this row fail.
           m.mutable_file_attr()->set_size(1);
           m.mutable_icon_attr()->set_size(1);
         });
       },
       false},
      {"ImConfInfoUpdated with a user whose Endpoint lacks Status",
       [] {
         return Make<ims::Notify_ImConfInfoUpdated>([](auto& m) {
           m.set_session_id(1);
           m.set_state("full");
           m.set_max_user_cnt(10);
           ims::ImConfUser* user = m.add_users();
           user->set_entity("sip:carol@example.org");
           user->set_state("connected");
           // The user and the outer message are filled, which leaves the Endpoint's Status as the
           // only gap.
           FillEndpoint(user->mutable_endpoint(), false);
         });
       },
       false},
      {"GroupChatInfoUpdated carrying a complete ImConfInfoUpdated",
       [] {
         return Make<ims::Notify_GroupChatInfoUpdated>([](auto& m) {
           m.set_uri("sip:group@example.org");
           ims::Notify_ImConfInfoUpdated* info = m.mutable_info();
           info->set_session_id(1);
           info->set_state("full");
           info->set_max_user_cnt(10);
           ims::ImConfUser* user = info->add_users();
           user->set_entity("sip:carol@example.org");
           user->set_state("connected");
           // The same user with Status added, now one message deeper. It passes, which confirms
           // that Status alone decided the row above.
           FillEndpoint(user->mutable_endpoint(), true);
         });
       },
       true},
      {"Notify without Notifyid", [] { return Make<ims::Notify>([](auto&) {}); }, false},
      {"Notify with an empty X509CertVerifyRequest (no required fields)",
       [] {
         return Make<ims::Notify>([](auto& m) {
           m.set_notifyid(ims::NOTI_X509_CERT_VERIFY_REQUEST);
           // The returned pointer is not needed: the call itself makes the empty sub-message
           // present.
           m.mutable_x509_cert_verify_request();
         });
       },
       true},
      {"Notify with an empty DumpMessage",
       [] {
         return Make<ims::Notify>([](auto& m) {
           m.set_notifyid(ims::NOTI_DUMP_MESSAGE);
           // Built in the same way as the previous row, but an empty DumpMessage is incomplete, so
           // its presence makes the whole Notify invalid.
           m.mutable_dump_message();
         });
       },
       false},
      {"EcholocateMsg with an empty RTP part",
       [] {
         return Make<ims::Notify_EcholocateMsg>([](auto& m) {
           m.set_handle(1);
           m.set_msgtype(ims::ECHOLOCATE_TYPE_0);
           m.mutable_echolocate_rtp_data();
         });
       },
       false},
      {"SessionStarted with an empty WarningHdr (no required fields)",
       [] {
         return Make<ims::Notify_SessionStarted>([](auto& m) {
           m.set_session_handle(1);
           FillImError(m.mutable_im_error());
           // This row and the next differ only in the header they add. An empty WarningHdr is
           // complete and an empty RetryHdr is not.
           m.mutable_warning_hdr();
         });
       },
       true},
      {"SessionStarted with an empty RetryHdr",
       [] {
         return Make<ims::Notify_SessionStarted>([](auto& m) {
           m.set_session_handle(1);
           FillImError(m.mutable_im_error());
           m.mutable_retry_hdr();
         });
       },
       false},
      {"SessionStarted whose ImError lacks ErrorCode",
       [] {
         return Make<ims::Notify_SessionStarted>([](auto& m) {
           m.set_session_handle(1);
           // The error code would read as a number even now, but it was never set, so the ImError
           // is incomplete.
           m.mutable_im_error()->set_error_type(ims::ImError::SIP_ERROR);
         });
       },
       false},
      {"Response whose XDM result item lacks Value",
       [] {
         return Make<ims::Response>([](auto& m) {
           m.set_resid(ims::REQ_XDM_FETCH_DOCUMENT);
           ims::Response_XdmGeneralResponse* xdm = m.mutable_xdm_general_response();
           xdm->set_rid(1);
           xdm->set_success(true);
           xdm->set_status_code(200);
           // The response fields above are filled, so the failure comes from the one result item,
           // which has a key and no value.
           xdm->add_result()->set_key("etag");
         });
       },
       false},
      {"ContactDownloadNotify with a contact lacking ContactId",
       [] {
         return Make<ims::Notify_ContactDownloadNotify>([](auto& m) {
           m.set_rid(1);
           // An element counts as soon as it is added, even with nothing set in it.
           m.add_contacts();
         });
       },
       false},
      {"GeneralResponse with nothing set",
       [] { return Make<ims::Response_GeneralResponse>([](auto&) {}); }, true},
  };
  return cases;
}

TEST(MessageModel, IsInitializedChecksRequiredFieldsAtAnyDepth) {
  for (const InitCase& row : InitCases()) {
    SCOPED_TRACE(row.name);
    // IsInitialized only reports, so incomplete messages can be tested without an abort. EXPECT
    // lets the loop go on, and one failing row does not hide the later ones.
    EXPECT_EQ(row.build()->IsInitialized(), row.initialized);
  }
}

// Nested types join their names with underscores in C++ but with dots in the type name, so
// Request_RequestMakeCall must report imsCommonStruc.Request.RequestMakeCall.
TEST(MessageModel, TypeNamesAreTheDottedNamesInThePackage) {
  struct Row {
    std::unique_ptr<MessageLite> message;
    const char* name;
  };
  // A plain array is used because each row owns its message and cannot be copied, which filling a
  // vector from a list would need.
  Row rows[] = {
      {std::make_unique<ims::Request>(), "imsCommonStruc.Request"},
      {std::make_unique<ims::Response>(), "imsCommonStruc.Response"},
      {std::make_unique<ims::Notify>(), "imsCommonStruc.Notify"},
      {std::make_unique<ims::Request_RequestMakeCall>(), "imsCommonStruc.Request.RequestMakeCall"},
      {std::make_unique<ims::Request_RequestUpdateCommonConfig_SSConfig_Pair>(),
       "imsCommonStruc.Request.RequestUpdateCommonConfig.SSConfig.Pair"},
      {std::make_unique<ims::Response_ResponseSSbarrInfo>(),
       "imsCommonStruc.Response.ResponseSSbarrInfo"},
      {std::make_unique<ims::Notify_ConfCallChanged_Participant>(),
       "imsCommonStruc.Notify.ConfCallChanged.Participant"},
      {std::make_unique<ims::ExtraHeader_Pair>(), "imsCommonStruc.ExtraHeader.Pair"},
      {std::make_unique<ims::Request_CpimNamespace>(), "imsCommonStruc.Request.CpimNamespace"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.message->GetTypeName(), row.name);
    // New returns an object that the caller must delete, so it goes straight into a unique_ptr.
    // The call is made through the base class and must still give the concrete type.
    std::unique_ptr<MessageLite> fresh(row.message->New());
    EXPECT_EQ(fresh->GetTypeName(), row.name) << "New makes the same class";
  }
}

TEST(MessageModel, EnumerationsAcceptExactlyTheirDeclaredValues) {
  struct Row {
    const char* name;
    bool (*valid)(int);
    std::vector<int> accepted;
    std::vector<int> rejected;
  };
  // Plain numbers are used because rejected values have no enumerator. Id has gaps: 101 and 1300
  // are accepted while 111 and 509 between them are not, so comparing against a lowest and highest
  // value would be wrong.
  const Row rows[] = {
      {"Id",
       ims::Id_IsValid,
       {0, 101, 1300, 10001, 20010, 19000},
       {1, 99, 111, 509, 1301, 20011, -1}},
      {"SubscriptionState", ims::SubscriptionState_IsValid, {1, 2, 3, 4}, {0, 5}},
      {"SubscriptionFailureReason", ims::SubscriptionFailureReason_IsValid, {1, 6}, {0, 7}},
      {"Notify.BearerState", ims::Notify_BearerState_IsValid, {1, 2, 3}, {0, 4}},
      {"Notify.RrcEvent", ims::Notify_RrcEvent_IsValid, {1, 2}, {0, 3}},
      {"MNO", ims::MNO_IsValid, {0, 105}, {106, -1}},
      {"Media", ims::Media_IsValid, {0, 5}, {6}},
      {"FeatureTag", ims::FeatureTag_IsValid, {0, 34}, {35}},
      {"ImError.Type", ims::ImError_Type_IsValid, {0, 9}, {10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int v : row.accepted) EXPECT_TRUE(row.valid(v)) << v;
    for (int v : row.rejected) EXPECT_FALSE(row.valid(v)) << v;
  }
  EXPECT_EQ(ims::Participant::CopyControl_MIN, ims::Participant::TO);
  EXPECT_EQ(ims::Participant::CopyControl_MAX, ims::Participant::BCC);
  // The array size is the highest value plus one, here 2 + 1 = 3, so that a table can be indexed
  // directly by the value.
  EXPECT_EQ(ims::Participant::CopyControl_ARRAYSIZE, 3);
  EXPECT_EQ(ims::Notify_RegInfoChanged::State_MIN, 0);
  EXPECT_EQ(ims::Notify_RegInfoChanged::State_MAX, 2);
  EXPECT_EQ(ims::Notify_RegInfoChanged::State_ARRAYSIZE, 3);
  // This enumeration starts at 1, so slot 0 of a table indexed by its values would stay unused.
  EXPECT_EQ(ims::Notify::BearerState_MIN, 1);
  EXPECT_EQ(ims::Notify::RrcEvent_MAX, 2);
}

TEST(MessageModel, SwapExchangesContentAndSwappingWithItselfChangesNothing) {
  ims::Notify a;
  a.set_notifyid(ims::NOTI_DUMP_MESSAGE);
  // Only the tag is filled. The partial serialisation below skips the check of required fields, so
  // the comparison does not depend on these messages being complete.
  a.mutable_dump_message()->set_tag("t");
  ims::Notify b;
  b.set_notifyid(ims::NOTI_10020);
  // The bytes are taken before any swap and serve as the reference for both messages afterwards.
  const std::string a_bytes = a.SerializePartialAsString();
  const std::string b_bytes = b.SerializePartialAsString();

  // Swapping with itself comes first, while the expected content is still a's own. An
  // implementation that emptied its target would be caught here.
  a.Swap(&a);
  EXPECT_EQ(a.SerializePartialAsString(), a_bytes);
  a.Swap(&b);
  EXPECT_EQ(a.SerializePartialAsString(), b_bytes);
  EXPECT_EQ(b.SerializePartialAsString(), a_bytes);
  // Presence has to move along with the content: only a had a DumpMessage at the start, and now
  // only b does.
  EXPECT_FALSE(a.has_dump_message());
  EXPECT_TRUE(b.has_dump_message());
}

}  // namespace
}  // namespace imsbridge::schema
