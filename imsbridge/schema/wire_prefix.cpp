// The prefix walk of wire_prefix.h. It follows the wire format the way the runtime's decoder does:
// sub-messages by the table generated from the schema, a length running past its enclosing bounds
// cut there, at most 100 levels of nesting, undeclared and mistyped fields skipped by wire type.
#include "imsbridge/schema/wire_prefix.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace imsbridge::schema {
namespace {

struct WireField {
  enum Kind { kMessage, kVarints };
  int number;
  Kind kind;
  int message;  // index in kWireMessages for kMessage
};

struct WireMessage {
  const char* name;
  int firstField;  // rows in kWireFields, by field number
  int fieldCount;
};

#include "imsCommonStruc.wire.inc"

constexpr int kMaxDepth = 100;     // the runtime's recursion limit
constexpr int kMaxVarintBytes = 10;
constexpr int kMaxTagBytes = 5;
constexpr int kMaxLengthBytes = 5;  // the runtime reads no longer length

const WireMessage* findMessage(std::string_view name) {
  const WireMessage* begin = std::begin(kWireMessages);
  const WireMessage* end = std::end(kWireMessages);
  const WireMessage* it = std::lower_bound(
      begin, end, name, [](const WireMessage& m, std::string_view n) { return m.name < n; });
  return it != end && it->name == name ? it : nullptr;
}

const WireField* findField(const WireMessage* message, int number) {
  if (message == nullptr) return nullptr;
  const WireField* begin = kWireFields + message->firstField;
  const WireField* end = begin + message->fieldCount;
  const WireField* it = std::lower_bound(
      begin, end, number, [](const WireField& f, int n) { return f.number < n; });
  return it != end && it->number == number ? it : nullptr;
}

class Walker {
 public:
  explicit Walker(const uint8_t* data) : data_(data) {}

  enum class Result { kEnd, kGroupEnd, kStop, kCut };

  // Walks [pos, end) as message (null: the fields of a skipped group numbered group, or of an
  // undeclared message). *after receives the position after a group's end tag.
  Result walk(const WireMessage* message, size_t pos, size_t end, int depth, int64_t group,
              size_t* after) {
    while (pos < end) {
      const size_t fieldStart = pos;
      uint64_t tag = 0;
      if (!readVarint(&pos, end, kMaxTagBytes, &tag)) return cut(fieldStart);
      tag &= 0xffffffffu;  // the runtime keeps 32 bits of a five-byte tag
      if (tag == 0) return Result::kStop;
      const int number = static_cast<int>(tag >> 3);
      switch (tag & 7) {
        case 0: {
          uint64_t value;
          if (!readVarint(&pos, end, kMaxVarintBytes, &value)) return cut(fieldStart);
          break;
        }
        case 1:
        case 5: {
          const size_t width = (tag & 7) == 1 ? 8 : 4;
          if (end - pos < width) return Result::kStop;
          pos += width;
          break;
        }
        case 2: {
          const size_t lengthAt = pos;
          uint64_t length = 0;
          if (!readVarint(&pos, end, kMaxVarintBytes, &length)) return cut(fieldStart);
          if (pos - lengthAt > kMaxLengthBytes || length > INT32_MAX) return Result::kStop;
          const bool overruns = length > end - pos;
          const size_t contentEnd = overruns ? end : pos + length;
          const WireField* field = findField(message, number);
          if (field == nullptr) {
            // A string, bytes or undeclared field: its content is no concern of the walk.
            if (overruns) return Result::kStop;
          } else {
            enclosing_.push_back({lengthAt, pos - lengthAt, pos});
            Result inner = Result::kEnd;
            if (field->kind == WireField::kMessage) {
              if (depth >= kMaxDepth) return Result::kStop;
              inner = walk(&kWireMessages[field->message], pos, contentEnd, depth + 1, -1, nullptr);
            } else {
              for (size_t at = pos; at < contentEnd && inner == Result::kEnd;) {
                const size_t element = at;
                uint64_t value;
                if (!readVarint(&at, contentEnd, kMaxVarintBytes, &value)) inner = cut(element);
              }
            }
            if (inner != Result::kEnd) return inner;
            enclosing_.pop_back();
            // Cut at the enclosing end: the enclosing message ends there too, with a fault.
            if (overruns) return Result::kStop;
          }
          pos = contentEnd;
          break;
        }
        case 3: {
          if (depth >= kMaxDepth) return Result::kStop;
          size_t groupEnd = 0;
          Result inner = walk(nullptr, pos, end, depth + 1, number, &groupEnd);
          if (inner != Result::kGroupEnd) return inner == Result::kEnd ? Result::kStop : inner;
          pos = groupEnd;
          break;
        }
        case 4:
          if (number == group) {
            *after = pos;
            return Result::kGroupEnd;
          }
          return Result::kStop;
        default:  // wire types 6 and 7
          return Result::kStop;
      }
    }
    return Result::kEnd;
  }

  // The prefix before the cut, with the enclosing lengths shortened to end there.
  std::string prefix() const {
    std::string out(reinterpret_cast<const char*>(data_), cutAt_);
    for (const Enclosing& e : enclosing_) {
      uint64_t length = cutAt_ - e.contentStart;
      // The same number of bytes as before, so that nothing moves: continuation bits on all but
      // the last byte, the value fitting since it only shrank.
      for (size_t i = 0; i < e.lengthBytes; ++i) {
        out[e.lengthAt + i] =
            static_cast<char>((length & 0x7f) | (i + 1 < e.lengthBytes ? 0x80 : 0));
        length >>= 7;
      }
    }
    return out;
  }

 private:
  struct Enclosing {
    size_t lengthAt;
    size_t lengthBytes;
    size_t contentStart;
  };

  Result cut(size_t at) {
    cutAt_ = at;
    return Result::kCut;
  }

  // Reads a varint of at most maxBytes bytes before end. False when end comes first, or it runs
  // longer.
  bool readVarint(size_t* pos, size_t end, int maxBytes, uint64_t* value) const {
    uint64_t result = 0;
    for (int i = 0; i < maxBytes; ++i) {
      if (*pos >= end) return false;
      const uint8_t byte = data_[(*pos)++];
      result |= static_cast<uint64_t>(byte & 0x7f) << (7 * i);
      if (byte < 0x80) {
        *value = result;
        return true;
      }
    }
    return false;
  }

  const uint8_t* data_;
  size_t cutAt_ = 0;
  std::vector<Enclosing> enclosing_;
};

}  // namespace

bool CutVarintPrefix(const void* data, size_t size, std::string_view typeName, std::string* prefix) {
  const WireMessage* message = findMessage(typeName);
  if (message == nullptr) return false;
  Walker walker(static_cast<const uint8_t*>(data));
  if (walker.walk(message, 0, size, 0, -1, nullptr) != Walker::Result::kCut) return false;
  *prefix = walker.prefix();
  return true;
}

}  // namespace imsbridge::schema
