// Merging, clearing, copying and the default instances of the generated classes, as the daemon's
// request handlers rely on them (they copy the decoded sub-message and read the copy), and the
// decoding entry points' handling of reused messages and of nesting depth.
#include <gtest/gtest.h>

#include <string>

#include "imsbridge/schema/tests/hex.h"
#include "imsCommonStruc.pb.h"
#include "imsbridge/schema/message_decoder.h"

namespace imsbridge::schema {
namespace {

using testing::FromHex;
using testing::ToHex;
namespace ims = ::imsCommonStruc;

// Encodes with the partial variant, so messages that lack required fields can be compared too.
// Unknown bytes are part of the encoding, so equal text means equal known fields and equal unknown
// bytes.
std::string Bytes(const google::protobuf::MessageLite& message) {
  return ToHex(message.SerializePartialAsString());
}

// Fills a destination and a source that overlap in part, then checks each kind of field. A present
// scalar or string replaces, repeated fields append, sub-messages merge recursively, and what the
// source lacks stays. Presence decides, not the value: an empty string and a 0 both override.
TEST(Merge, FollowsFieldKindRules) {
  ims::Request_RequestMakeCall to;
  to.set_handle(7);
  to.set_peeruri("sip:old@example.org");
  to.set_mode(3);
  to.add_ecscf_list("a");
  to.add_ecscf_list("b");
  to.mutable_additional_contents()->set_mime_type("text/plain");
  to.mutable_additional_contents()->set_contents("kept");

  ims::Request_RequestMakeCall from;
  from.set_peeruri("");  // present and empty: replaces, does not extend
  from.set_mode(0);      // present with the default: still overrides
  from.add_ecscf_list("c");
  from.add_ecscf_list("d");
  from.mutable_additional_contents()->set_mime_type("application/sdp");

  to.MergeFrom(from);
  EXPECT_EQ(to.handle(), 7u) << "absent in the source: untouched";
  EXPECT_TRUE(to.has_peeruri());
  EXPECT_EQ(to.peeruri(), "");
  EXPECT_TRUE(to.has_mode());
  EXPECT_EQ(to.mode(), 0);
  ASSERT_EQ(to.ecscf_list_size(), 4);
  // Joining the four elements checks their content and order at once: the destination's own come
  // first, then the source's.
  EXPECT_EQ(to.ecscf_list(0) + to.ecscf_list(1) + to.ecscf_list(2) + to.ecscf_list(3), "abcd");
  EXPECT_EQ(to.additional_contents().mime_type(), "application/sdp");
  EXPECT_EQ(to.additional_contents().contents(), "kept") << "sub-messages merge field by field";

  // A sub-message present only in the source is created in the destination.
  ims::Request envelope;
  // The envelope has no such sub-message yet, so the merge has to create one. The differing
  // addresses checked below show that it is a copy and not a pointer shared with the source.
  ims::Request source;
  source.mutable_request_make_call()->set_handle(9);
  envelope.MergeFrom(source);
  EXPECT_TRUE(envelope.has_request_make_call());
  EXPECT_NE(&envelope.request_make_call(), &source.request_make_call());
  EXPECT_EQ(envelope.request_make_call().handle(), 9u);

  // An empty source changes nothing.
  const std::string before = Bytes(to);
  to.MergeFrom(ims::Request_RequestMakeCall());
  EXPECT_EQ(Bytes(to), before);
}

// Covers two things a merge carries besides plain fields: the unknown bytes, and presence bits
// spread over several words.
TEST(Merge, AppendsUnknownBytesAndReachesEveryPresenceWord) {
  ims::Request_RequestHoldCall to;
  // The temporary string lives until the decode has returned, so its pointer is valid there. Its 5
  // bytes are handle 1 and a field 3 holding "A", which RequestHoldCall doesn't declare and so
  // keeps as unknown bytes.
  ASSERT_TRUE(DecodeMessage(FromHex("08 01 1A 01 41").data(), 5, &to));
  ims::Request_RequestHoldCall from;
  ASSERT_TRUE(DecodeMessage(FromHex("10 02 22 01 42").data(), 5, &from));
  to.MergeFrom(from);
  EXPECT_EQ(ToHex(to.unknown_fields()), "1A 01 41 22 01 42");
  // Known fields from both messages come first, in number order, followed by the destination's
  // unknown bytes and then the source's.
  EXPECT_EQ(Bytes(to), "08 01 10 02 1A 01 41 22 01 42");

  // Request's fields at declaration positions 31, 63, 95 (top bits of the first three presence
  // words) and 96 (first bit of the fourth).
  ims::Request source;
  source.mutable_request_get_ss_icbinfo()->set_impu("a");
  source.mutable_request_presence_subscribe()->set_handle(2);
  source.mutable_request_alarm_wake_up()->set_id(3);
  source.mutable_request_x509_cert_verify_result()->set_result(true);
  // Starts empty, so each has_ check below can only pass through the merge. A merge that skipped
  // one 32-bit presence word would lose the field whose bit is in it.
  ims::Request merged;
  merged.MergeFrom(source);
  EXPECT_TRUE(merged.has_request_get_ss_icbinfo());
  EXPECT_TRUE(merged.has_request_presence_subscribe());
  EXPECT_TRUE(merged.has_request_alarm_wake_up());
  EXPECT_TRUE(merged.has_request_x509_cert_verify_result());
  EXPECT_EQ(Bytes(merged), Bytes(source));
}

// The runtime only checks this in debug builds; ours makes it fatal in every build, as an unchecked
// self-merge would double the unknown bytes and read repeated fields while growing them.
void MergeIntoItself(ims::Request* request) noexcept { request->MergeFrom(*request); }

// EXPECT_DEATH runs the call in a child process, so this process goes on. The failed check throws,
// and the noexcept on MergeIntoItself turns that into termination; otherwise an exception would
// leave the statement, which doesn't count as a death. The parentheses are escaped because the
// text is matched as a regular expression.
TEST(MergeDeathTest, MergingAMessageIntoItselfEndsTheProcess) {
  ims::Request request;
  request.set_reqid(ims::REQ_MAKE_CALL);
  EXPECT_DEATH(MergeIntoItself(&request), "CHECK failed: \\(&from\\) != \\(_this\\)");
}

// Clear resets values and presence but keeps the memory. The test shows this by comparing
// addresses taken before Clear with those handed out after it.
TEST(Clear, KeepsStringsSubMessagesAndElementsForReuse) {
  ims::Request_RequestMakeCall call;
  std::string* peeruri = call.mutable_peeruri();
  *peeruri = "sip:bob@example.org";
  call.Clear();
  EXPECT_FALSE(call.has_peeruri());
  EXPECT_EQ(call.peeruri(), "");
  EXPECT_EQ(call.mutable_peeruri(), peeruri) << "the field keeps its own string";

  ims::Contact contact;
  // The first of three elements. After Clear the size is 0, yet the next add must return this same
  // object, emptied.
  const ims::Contact_ContactName* first = contact.add_contact_names();
  contact.add_contact_names();
  contact.add_contact_names();
  contact.Clear();
  EXPECT_EQ(contact.contact_names_size(), 0);
  EXPECT_EQ(contact.add_contact_names(), first);
  EXPECT_FALSE(first->has_given_name());

  // Clearing an empty message changes nothing.
  ims::Request empty;
  empty.Clear();
  EXPECT_EQ(Bytes(empty), "");
}

// Builds a message with known fields, an unknown field and a deep tree, then copies it by
// constructor and by CopyFrom. Equal bytes show that nothing is lost, and differing addresses show
// that the tree is not shared.
TEST(Copy, CopiesEverythingAndSharesNothing) {
  ims::Request_RequestPresencePublish original;
  ASSERT_TRUE(
      DecodeMessage(FromHex("08 01 40 0A 7A 01 58").data(), 7, &original));  // field 15 unknown
  ims::Element* element = original.add_notes();
  // Each pass names the current element and steps into a new child, so the tree ends up 51
  // elements deep: level0 to level49, then leaf.
  for (int depth = 0; depth < 50; ++depth) {
    element->set_name("level" + std::to_string(depth));
    element = element->add_elements();
  }
  element->set_name("leaf");

  ims::Request_RequestPresencePublish copy(original);
  EXPECT_EQ(Bytes(copy), Bytes(original)) << "element tree and unknown bytes, to full depth";
  EXPECT_EQ(ToHex(copy.unknown_fields()), "7A 01 58");
  EXPECT_NE(&copy.notes(0), &original.notes(0));

  ims::Request_RequestPresencePublish assigned;
  // Must be gone after CopyFrom, which clears the destination first; a merge would have kept it,
  // as the original has no such field.
  assigned.set_e_tag("dropped");
  assigned.CopyFrom(original);
  EXPECT_EQ(Bytes(assigned), Bytes(original));
  assigned.CopyFrom(assigned);  // a no-op, never the fatal self-merge
  EXPECT_EQ(Bytes(assigned), Bytes(original));
  // Copying an empty message leaves an empty one, with the unknown bytes dropped as well.
  assigned.CopyFrom(ims::Request_RequestPresencePublish());
  EXPECT_EQ(Bytes(assigned), "");
  EXPECT_EQ(assigned.unknown_fields(), "");
}

// A default instance is shared, so neither a copy of it nor a message from New() may hand out its
// sub-messages for writing. The first mutable_ call has to create the message's own sub-message,
// and later calls return that one.
TEST(Copy, OfADefaultInstanceIsAnOrdinaryEmptyMessage) {
  ims::Request copy(ims::Request::default_instance());
  EXPECT_FALSE(copy.has_request_make_call());
  ims::Request_RequestMakeCall* call = copy.mutable_request_make_call();
  EXPECT_NE(call, &ims::Request_RequestMakeCall::default_instance());
  EXPECT_EQ(copy.mutable_request_make_call(), call);

  // New() gives an empty heap object of the same class that the caller owns, hence the unique_ptr.
  std::unique_ptr<ims::Request> fresh(ims::Request::default_instance().New());
  EXPECT_FALSE(fresh->has_request_make_call());
  EXPECT_NE(fresh->mutable_request_make_call(), &ims::Request_RequestMakeCall::default_instance());
}

// Reading an unset sub-message returns its class's one default instance, so two unset fields of
// the same class refer to the same object. Compare such fields through has_ and not by address or
// value.
TEST(DefaultInstances, AreSharedReadOnlyAndHoldTheDefaults) {
  EXPECT_EQ(&ims::Request::default_instance(), &ims::Request::default_instance());
  const ims::FtPayloadParam& payload = ims::FtPayloadParam::default_instance();
  EXPECT_EQ(&payload.file_attr(), &payload.icon_attr()) << "both read ImFileAttr's default";
  EXPECT_EQ(&payload.file_attr(), &ims::ImFileAttr::default_instance());

  const ims::Request_RequestUACreation& ua = ims::Request_RequestUACreation::default_instance();
  EXPECT_EQ(ua.minse(), 90u);
  EXPECT_EQ(ua.session_expires(), -1);
  EXPECT_TRUE(ua.is_precond_enabled());
  // The getters above return the declared defaults although nothing was set, so only has_ tells a
  // default from a value that was really given.
  EXPECT_FALSE(ua.has_minse());
  EXPECT_FALSE(ua.has_session_expires());
  EXPECT_FALSE(ua.has_is_precond_enabled());
}

// Decodes into a message that already holds other data. The old contents must not show through,
// while the sub-message object is reused, so the pointer taken before the decode is still valid
// after it.
TEST(DecodeRequest, ReusesTheMessageItDecodesInto) {
  ims::Request request;
  request.set_reqid(ims::REQ_END_CALL);
  ims::Request_RequestMakeCall* call = request.mutable_request_make_call();
  call->set_peeruri("stale");
  request.mutable_request_end_call()->set_session(4);

  const std::string record = FromHex("08 C9 01 A2 01 02 08 01");
  EXPECT_TRUE(DecodeRequest(record.data(), record.size(), &request));
  EXPECT_EQ(request.reqid(), ims::REQ_MAKE_CALL);
  EXPECT_EQ(&request.request_make_call(), call) << "cleared and refilled, not reallocated";
  EXPECT_FALSE(call->has_peeruri()) << "earlier contents are cleared first";
  EXPECT_FALSE(request.has_request_end_call());
  // The decode returned true all the same: missing required fields are not a decode failure, so a
  // caller that needs them has to check for them itself.
  EXPECT_FALSE(request.IsInitialized()) << "decoded although RequestMakeCall lacks fields";
}

// Shows what reqid reads as when the record is empty, invalid or broken. In the fault rows, a
// string announces 5 bytes inside a sub-message of 3: a code before the fault is kept, and one
// after it is never reached.
TEST(DecodeRequest, ReqidIsZeroWithoutAValidCode) {
  struct Row {
    const char* name;
    const char* record;
    bool has_reqid;
    int reqid;
  };
  const Row rows[] = {
      {"empty record", "", false, 0},
      {"only an invalid code", "08 63", false, 0},
      {"a valid code before a fault", "08 C9 01 A2 01 03 12 05 61", true, 201},
      {"a valid code after an invalid one", "08 63 08 CA 01", true, 202},
      {"a fault before any code", "A2 01 03 12 05 61 08 C9 01", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ims::Request request;
    const std::string record = FromHex(row.record);
    DecodeRequest(record.data(), record.size(), &request);  // the result does not change reqid
    EXPECT_EQ(request.has_reqid(), row.has_reqid);
    EXPECT_EQ(request.reqid(), row.reqid);
  }
}

// The tag bytes, the body's length as a varint, the body.
std::string LengthDelimited(const std::string& tag, const std::string& body) {
  std::string out = tag;
  size_t n = body.size();
  // Writes seven bits at a time, lowest first, with the top bit set while more follow: 130 gives
  // 82 01. The do-while makes an empty body still get its length byte 00.
  do {
    out.push_back(static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
    n >>= 7;
  } while (n != 0);
  return out + body;
}

// Request > RequestPresencePublish (level 1) > notes: Element (level 2) > elements ... with the
// deepest element at the given level.
std::string PresenceRecordWithElementsDownTo(int deepest_level) {
  // The literal is split before the "e" because e is a hex digit: written as one piece, \x01e
  // would be read as a single escape.
  std::string element =
      "\x0A\x01"
      "e";  // the deepest: name "e"
  // Works from the inside out, as an element's length is known only once its content is complete.
  // Each pass wraps the tree so far as field 3 of a new parent; for a deepest level of 100 that is
  // 98 passes, levels 99 to 2.
  for (int level = deepest_level - 1; level >= 2; --level) {
    element = std::string(
                  "\x0A\x01"
                  "e") +
              LengthDelimited("\x1A", element);
  }
  std::string publish = LengthDelimited("\x32", element);  // notes, field 6
  publish = std::string("\x08\x01\x40\x01") + publish;     // handle, expire_time
  return LengthDelimited("\xEA\x05", publish);             // field 93 of Request
}

// Pins the nesting limit from both sides: 100 levels decode in full, 101 fail. The failed decode
// still leaves the outer sub-message present.
TEST(DecodeDepth, ElementTreesDecodeToLevel100AndFailBelow) {
  ims::Request request;
  const std::string level100 = PresenceRecordWithElementsDownTo(100);
  EXPECT_TRUE(DecodeRequest(level100.data(), level100.size(), &request));
  const ims::Element* element = &request.request_presence_publish().notes(0);
  // notes(0) is already level 2, below RequestPresencePublish at level 1. The loop follows the
  // single child of each element until one has none.
  int depth = 2;
  while (element->elements_size() == 1) {
    element = &element->elements(0);
    ++depth;
  }
  EXPECT_EQ(depth, 100);

  const std::string level101 = PresenceRecordWithElementsDownTo(101);
  EXPECT_FALSE(DecodeRequest(level101.data(), level101.size(), &request));
  EXPECT_TRUE(request.has_request_presence_publish()) << "what was decoded stays";
}

TEST(DecodeDepth, SkippedGroupsCountAgainstTheSameLimit) {
  // RequestHoldCall (level 1) carrying an unknown group (field 3) nested n deep.
  auto record = [](int groups) {
    // 1B opens a group with field number 3 and 1C closes it, so n of each make n groups inside one
    // another with nothing in them.
    return LengthDelimited("\xCA\x01",  // field 25
                           std::string(groups, '\x1B') + std::string(groups, '\x1C'));
  };
  ims::Request request;
  const std::string ok = record(99);
  EXPECT_TRUE(DecodeRequest(ok.data(), ok.size(), &request));
  // The groups are kept byte for byte: 99 opening and 99 closing tags. With RequestHoldCall as
  // level 1 they reach level 100, and one group more goes over the limit.
  EXPECT_EQ(request.request_hold_call().unknown_fields().size(), 198u);
  const std::string too_deep = record(100);
  EXPECT_FALSE(DecodeRequest(too_deep.data(), too_deep.size(), &request));
}

}  // namespace
}  // namespace imsbridge::schema
