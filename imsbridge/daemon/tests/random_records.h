// Random encodings of the schema's messages for the daemon's process tests, from its field table
// (schema_fields.tsv): each field present or not by its label, values of its type across their
// range, enumerations partly outside their declared values, sub-messages three levels deep.
#ifndef IMSBRIDGE_DAEMON_TESTS_RANDOM_RECORDS_H
#define IMSBRIDGE_DAEMON_TESTS_RANDOM_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace telbridged_test {

class RandomMessages {
 public:
  explicit RandomMessages(const std::string& fieldTable);

  bool loaded() const { return messages_.count("Request") != 0; }

  // A Request payload of the given code: about half of the sub-messages filled at random (so the
  // handler's own is often there), strings of up to 8 bytes and up to 3 elements in a repeated
  // field, at times with a damaged tail; under the record limit.
  std::string request(int code, std::mt19937& rng);

  // The n-th of a series of Request payloads of the given code and of `size` bytes (now and then a
  // few less) that each put one long string where none before them did: in an element of one of the
  // Request's repeated string fields (a sub-message's own, or one in the elements of its repeated
  // sub-message field), in turn round those fields, one element further along each round (the
  // elements before it are left empty).
  std::string longStringRequest(int code, size_t n, size_t size);

  // A Request payload of the given code of `size` bytes (now and then one less), as large as a client
  // may make them: the Request's sub-messages in turn from the `first`-th on, as many as fit, each
  // with long strings (up to 2,000 bytes) and long repeated fields (up to 40 elements), then an
  // unknown field to fill the rest. Successive `first` values fill other sub-messages, and other
  // sizes of the same ones.
  std::string largeRequest(int code, size_t first, size_t size, std::mt19937& rng);

 private:
  struct Field {
    int number;
    std::string label, type;
  };
  // How large values come out, and how many bytes a message may still take.
  struct Shape {
    uint32_t textLengths;    // a string takes rng() % textLengths bytes
    uint32_t repeatCounts;   // a repeated field rng() % repeatCounts elements
    size_t budget;           // a value or element starts only while the message is below this
  };

  std::string text(std::mt19937& rng, const Shape& shape);
  void putValue(std::string* out, const Field& f, std::mt19937& rng, int depth, const Shape& shape);
  std::string message(const std::string& name, std::mt19937& rng, int depth, const Shape& shape);

  // Where longStringRequest puts its string: a Request sub-message field, its repeated field, and for
  // a repeated sub-message field the string field of its elements (else 0).
  struct StringCell {
    int request, repeated, string;
  };

  std::map<std::string, std::vector<Field>> messages_;
  std::vector<StringCell> cells_;
};

// A request record: big-endian length, an ignored word, the little-endian token, the payload.
std::string RawRecord(uint32_t token, const std::string& payload);

}  // namespace telbridged_test

#endif  // IMSBRIDGE_DAEMON_TESTS_RANDOM_RECORDS_H
