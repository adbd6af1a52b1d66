// Hand-made wire records decoded the way the daemon decodes them: the result, what ended up in the
// fields (shown by encoding the message again: known fields in number order, then the kept
// unknown-field bytes) and the unknown-field bytes alone. Rows marked "Runtime:" pin down a choice
// of the protobuf runtime that the daemon ships with (and that another runtime might make
// differently), so that a change of runtime that alters them is noticed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imsbridge/schema/tests/hex.h"
#include "imsCommonStruc.pb.h"
#include "imsbridge/schema/message_decoder.h"

namespace imsbridge::schema {
namespace {

using testing::FromHex;
using testing::ToHex;
namespace ims = ::imsCommonStruc;

struct Decoded {
  bool ok;
  std::string fields;   // the message encoded again
  std::string unknown;  // its unknown-field bytes
};

template <typename M>
Decoded DecodeAs(const std::string& bytes) {
  M message;
  Decoded decoded;
  decoded.ok = DecodeMessage(bytes.data(), bytes.size(), &message);
  decoded.fields = message.SerializePartialAsString();
  decoded.unknown = message.unknown_fields();
  return decoded;
}

struct DecodeCase {
  const char* name;
  Decoded (*decode)(const std::string&);
  const char* input;
  bool ok;
  const char* fields;
  const char* unknown;
};

const std::vector<DecodeCase>& Cases() {
  // Tags used below: 08 field 1 varint; A2 01 Request field 20 (RequestMakeCall); AA 01 field 21
  // (RequestEndCall); 92 EE 05 field 12002; BA EE 05 field 12007; in RequestMakeCall 08 handle,
  // 12 peeruri, 18 call_type, 20 codec, 28 mode.
  static const std::vector<DecodeCase> cases = {
      {"empty record: nothing present", DecodeAs<ims::Request>, "", true, "", ""},
      {"reqid 99 is no Id: kept as unknown bytes", DecodeAs<ims::Request>, "08 63", true, "08 63",
       "08 63"},
      // Runtime: the invalid value is kept with all 64 bits, not re-encoded as a 32-bit varint
      // (08 FF FF FF FF 0F).
      {"reqid -1 as ten bytes: unknown, in ten bytes", DecodeAs<ims::Request>,
       "08 FF FF FF FF FF FF FF FF FF 01", true, "08 FF FF FF FF FF FF FF FF FF 01",
       "08 FF FF FF FF FF FF FF FF FF 01"},
      {"valid 201 then invalid 99: 201 stays", DecodeAs<ims::Request>, "08 C9 01 08 63", true,
       "08 C9 01 08 63", "08 63"},
      {"invalid 99 then valid 201: 201", DecodeAs<ims::Request>, "08 63 08 C9 01", true,
       "08 C9 01 08 63", "08 63"},
      {"RequestMakeCall twice merges: first peeruri, second call_type", DecodeAs<ims::Request>,
       "A2 01 07 12 01 61 18 01 20 00 A2 01 02 18 02", true, "A2 01 07 12 01 61 18 02 20 00", ""},
      {"field 20 with wire type 0 is unknown", DecodeAs<ims::Request>, "08 C9 01 A0 01 05", true,
       "08 C9 01 A0 01 05", "A0 01 05"},
      {"field 10 (not in Request) is unknown", DecodeAs<ims::Request>, "08 C9 01 52 02 61 62", true,
       "08 C9 01 52 02 61 62", "52 02 61 62"},
      {"field 12002 with its three-byte tag decodes", DecodeAs<ims::Request>, "92 EE 05 02 08 00",
       true, "92 EE 05 02 08 00", ""},
      {"field 12007 (a Notify number) is unknown to Request", DecodeAs<ims::Request>, "BA EE 05 00",
       true, "BA EE 05 00", "BA EE 05 00"},
      {"two sub-messages both decode", DecodeAs<ims::Request>,
       "08 C9 01 A2 01 02 08 01 AA 01 02 08 05", true, "08 C9 01 A2 01 02 08 01 AA 01 02 08 05",
       ""},
      // Runtime: the sub-message takes the rest of the record and ends between two fields, yet the
      // decode reports a failure, with those fields decoded.
      {"sub-message longer than the record, ending between fields", DecodeAs<ims::Request>,
       "08 C9 01 A2 01 10 08 01", false, "08 C9 01 A2 01 02 08 01", ""},
      // Runtime: a string cut off at the end of the input keeps its announced length, the missing
      // bytes reading as zeros, instead of ending where the input ends.
      {"sub-message longer than the record, ending inside a string", DecodeAs<ims::Request>,
       "08 C9 01 A2 01 10 08 01 12 05 61", false, "08 C9 01 A2 01 09 08 01 12 05 61 00 00 00 00",
       ""},
      {"zero tag at the top ends the record, rest ignored", DecodeAs<ims::Request>,
       "08 C9 01 00 FF FF 08 01", true, "08 C9 01", ""},
      {"end-group tag at the top ends the record", DecodeAs<ims::Request>, "08 C9 01 0C 08 01",
       true, "08 C9 01", ""},
      // Runtime: the tag is rejected and the decode stops there, rather than skipping the field
      // into the unknown bytes and going on (reqid would become 202).
      {"tag with field number 0 stops the decode", DecodeAs<ims::Request>,
       "08 C9 01 02 00 08 CA 01", false, "08 C9 01", ""},
      // Runtime: rather than the bytes that arrived ("ab"), the string keeps its announced length
      // when the input ends within the read-ahead window, filled from that window (zeros here),
      // and keeps nothing when more is missing.
      {"string cut off by the end of the input, 3 bytes short",
       DecodeAs<ims::Request_RequestMakeCall>, "12 05 61 62", false, "12 05 61 62 00 00 00", ""},
      {"string cut off by the end of the input, 98 bytes short",
       DecodeAs<ims::Request_RequestMakeCall>, "12 64 61 62", false, "12 00", ""},
      // A varint field cut off after its tag leaves nothing, not even among the unknown bytes.
      {"unknown varint field cut off after its tag", DecodeAs<ims::Request_RequestHoldCall>,
       "08 01 18", false, "08 01", ""},
      {"wire type 6 fails", DecodeAs<ims::Request>, "08 C9 01 0E", false, "08 C9 01", ""},
      {"wire type 7 fails", DecodeAs<ims::Request>, "08 C9 01 0F", false, "08 C9 01", ""},
      {"sub-message holding a zero tag fails", DecodeAs<ims::Request>, "A2 01 02 00 00", false,
       "A2 01 00", ""},
      {"sub-message holding an end-group tag fails", DecodeAs<ims::Request>, "A2 01 01 0C", false,
       "A2 01 00", ""},
      {"sub-message of length 0 is present and empty", DecodeAs<ims::Request>, "A2 01 00", true,
       "A2 01 00", ""},
      {"resid behaves as reqid", DecodeAs<ims::Response>, "08 63 08 C9 01", true, "08 C9 01 08 63",
       "08 63"},
      {"notifyid behaves as reqid", DecodeAs<ims::Notify>, "08 A4 4E 08 01", true, "08 A4 4E 08 01",
       "08 01"},
      // Undeclared fields are re-encoded with shortest varints: F8 00 is a padded tag for field 15.
      {"unknown varint field re-encoded shortest", DecodeAs<ims::Request_RequestHoldCall>,
       "F8 00 81 00", true, "78 01", "78 01"},
      {"unknown fields written back after the known ones", DecodeAs<ims::Request_RequestHoldCall>,
       "1A 01 78 08 01 10 02", true, "08 01 10 02 1A 01 78", "1A 01 78"},
      {"string field sent as varint is unknown, not present",
       DecodeAs<ims::Request_RequestMakeCall>, "10 05", true, "10 05", "10 05"},
      {"int32 field sent length-delimited is unknown", DecodeAs<ims::Request_RequestMakeCall>,
       "2A 01 00", true, "2A 01 00", "2A 01 00"},
      {"invalid enum value in a singular field", DecodeAs<ims::Request_RequestMakeCall>,
       "12 01 61 18 63", true, "12 01 61 18 63", "18 63"},
      {"invalid enum -1 kept in ten bytes, not five (runtime)", DecodeAs<ims::Request_RequestMakeCall>,
       "18 FF FF FF FF FF FF FF FF FF 01", true, "18 FF FF FF FF FF FF FF FF FF 01",
       "18 FF FF FF FF FF FF FF FF FF 01"},
      {"unpacked repeated enum: invalid element to unknown",
       DecodeAs<ims::Request_RequestUpdateFeatureTag>, "10 01 10 63 10 02", true,
       "10 01 10 02 10 63", "10 63"},
      // Runtime: invalid packed elements are kept as unknown varint fields rather than dropped.
      {"packed repeated enum: invalid element kept as unknown",
       DecodeAs<ims::Request_RequestUpdateFeatureTag>, "12 03 01 63 02", true, "10 01 10 02 10 63",
       "10 63"},
      {"repeated enum packed and unpacked mixed, in order",
       DecodeAs<ims::Request_RequestUpdateFeatureTag>, "10 01 12 02 02 03 10 04", true,
       "10 01 10 02 10 03 10 04", ""},
      {"repeated bool packed and unpacked mixed, in order",
       DecodeAs<ims::Response_ResponseSSDivInfo>, "28 01 2A 02 00 01 28 00", true,
       "28 01 28 00 28 01 28 00", ""},
      {"bool with only bit 32 set is true", DecodeAs<ims::Request_RequestOpenSipDialog>,
       "08 80 80 80 80 10", true, "08 01", ""},
      {"int32 -5 in ten bytes", DecodeAs<ims::Request_RequestMakeCall>,
       "28 FB FF FF FF FF FF FF FF FF 01", true, "28 FB FF FF FF FF FF FF FF FF 01", ""},
      {"int32 wider than 32 bits keeps its low 32 bits", DecodeAs<ims::Request_RequestMakeCall>,
       "28 81 80 80 80 10", true, "28 01", ""},
      {"packed repeated int32", DecodeAs<ims::Request_RequestMakeConfCall>, "3A 02 01 7F 38 05",
       true, "38 01 38 7F 38 05", ""},
      {"later scalar wins", DecodeAs<ims::Request_RequestHoldCall>, "08 01 08 02", true, "08 02",
       ""},
      {"later string wins, replaced not appended", DecodeAs<ims::Request_RequestMakeCall>,
       "12 01 61 12 01 62", true, "12 01 62", ""},
      {"repeated message element of length 0", DecodeAs<ims::ExtraHeader>, "0A 00 0A 00", true,
       "0A 00 0A 00", ""},
      {"uint64 above 32 bits", DecodeAs<ims::Request_RequestAcceptFtSession>, "18 80 80 80 80 10",
       true, "18 80 80 80 80 10", ""},
      {"float bit for bit", DecodeAs<ims::Notify_RtpLossRateNoti>, "15 00 00 80 3E", true,
       "15 00 00 80 3E", ""},
      // The field whose value never arrived stays absent.
      {"a fault in the third field keeps the first two", DecodeAs<ims::Request_RequestMakeCall>,
       "08 01 12 01 61 18", false, "08 01 12 01 61", ""},
      {"varint longer than ten bytes fails, the field absent", DecodeAs<ims::Request_RequestMakeCall>,
       "08 01 28 FF FF FF FF FF FF FF FF FF FF 01", false, "08 01", ""},
      {"string of negative length fails", DecodeAs<ims::Request_RequestMakeCall>,
       "08 01 12 FF FF FF FF 0F", false, "08 01 12 00", ""},
      // Varints cut off by the end of the record or of their sub-message: the runtime alone would
      // complete the value from the bytes after the cut (zeros at the record's end, the next
      // field's bytes at a sub-message's end) and mark it present. The cut field stays absent,
      // everything before it is kept, and nothing after it is read. 22 is Request field 4
      // (RequestUADeletion, whose 08 is handle); 08 67 is reqid 103.
      {"handle cut after 1 byte at the record's end", DecodeAs<ims::Request>,
       "08 67 22 02 08 AC", false, "08 67 22 00", ""},
      {"handle cut after 2 bytes at the record's end", DecodeAs<ims::Request>,
       "08 67 22 03 08 AC 80", false, "08 67 22 00", ""},
      {"handle cut after 4 bytes, its sub-message running past the record", DecodeAs<ims::Request>,
       "08 67 22 06 08 FF FF FF FF", false, "08 67 22 00", ""},
      {"handle cut after 1 byte at its sub-message's end, a field follows", DecodeAs<ims::Request>,
       "08 67 22 02 08 AC 10 05", false, "08 67 22 00", ""},
      {"handle cut after 2 bytes at its sub-message's end, the sub-message follows again",
       DecodeAs<ims::Request>, "08 67 22 03 08 AC 80 22 02 08 05", false, "08 67 22 00", ""},
      {"handle cut after 4 bytes at its sub-message's end, reqid follows", DecodeAs<ims::Request>,
       "22 05 08 FF FF FF FF 08 67", false, "22 00", ""},
      {"fields before the cut one in its sub-message are kept", DecodeAs<ims::Request>,
       "08 C9 01 A2 01 05 08 07 28 AC 80 A2 01 02 08 09", false, "08 C9 01 A2 01 02 08 07", ""},
      {"two levels of sub-messages both shortened", DecodeAs<ims::Request>,
       "12 04 2A 02 08 AC 08 65", false, "12 02 2A 00", ""},
      {"reqid itself cut", DecodeAs<ims::Request>, "08 C9", false, "", ""},
      {"a tag cut off", DecodeAs<ims::Request>, "08 67 A2", false, "08 67", ""},
      {"a length cut off", DecodeAs<ims::Request>, "08 67 22 80", false, "08 67", ""},
      {"a packed run keeps the elements before its cut one",
       DecodeAs<ims::Request_RequestUpdateFeatureTag>, "12 03 01 02 83", false, "10 01 10 02", ""},
      {"a cut inside a skipped group keeps what was copied before it", DecodeAs<ims::Request>,
       "08 67 0B 08 01 10 AC", false, "08 67 0B 08 01", "0B 08 01"},
      // A string cut off keeps the runtime's handling (rows above); the varint before it is whole.
      {"a string cut off after a whole varint", DecodeAs<ims::Request>,
       "08 D6 01 EA 01 07 08 07 1A 05 61 62", false, "08 D6 01 EA 01 09 08 07 1A 05 61 62 00 00 00",
       ""},
  };
  return cases;
}

TEST(DecodeVectors, EveryRecordDecodesAsShipped) {
  for (const DecodeCase& row : Cases()) {
    SCOPED_TRACE(row.name);
    const Decoded decoded = row.decode(FromHex(row.input));
    EXPECT_EQ(decoded.ok, row.ok);
    EXPECT_EQ(ToHex(decoded.fields), ToHex(FromHex(row.fields)));
    EXPECT_EQ(ToHex(decoded.unknown), ToHex(FromHex(row.unknown)));
  }
}

TEST(DecodeVectors, LongSubMessageCutKeepsItsStringAndTwoByteLength) {
  // A 130-byte string then a cut varint: the sub-message's two-byte length is rewritten in its two
  // bytes (to 133), so the string before the cut comes through whole.
  const std::string text(130, 'a');
  const std::string call = FromHex("12 82 01") + text + FromHex("28 AC");
  const std::string record = FromHex("08 C9 01 A2 01 87 01") + call;
  ims::Request request;
  EXPECT_FALSE(DecodeRequest(record.data(), record.size(), &request));
  EXPECT_EQ(request.reqid(), ims::REQ_MAKE_CALL);
  ASSERT_TRUE(request.has_request_make_call());
  EXPECT_EQ(request.request_make_call().peeruri(), text);
  EXPECT_FALSE(request.request_make_call().has_mode());
}

}  // namespace
}  // namespace imsbridge::schema
