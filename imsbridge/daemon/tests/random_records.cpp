// Random schema encodings of random_records.h.
#include "random_records.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace telbridged_test {
namespace {

bool chance(std::mt19937& rng, int percent) { return static_cast<int>(rng() % 100) < percent; }

// Emits seven bits per byte, lowest group first, with the top bit set on each byte but the last:
// 300 becomes ac 02. The do-while matters for zero, which still needs one byte.
void putVarint(std::string* out, uint64_t value) {
  do {
    uint8_t byte = value & 0x7f;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    out->push_back(static_cast<char>(byte));
  } while (value != 0);
}

// Has to agree with putVarint byte for byte, because the size arithmetic below relies on it: 127
// takes one byte, 128 takes two.
size_t varintLength(uint64_t value) {
  size_t n = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++n;
  }
  return n;
}

void putTag(std::string* out, int number, int wireType) {
  putVarint(out, static_cast<uint64_t>(number) << 3 | static_cast<uint64_t>(wireType));
}

void putBytes(std::string* out, const std::string& bytes) {
  putVarint(out, bytes.size());
  *out += bytes;
}

uint64_t number(std::mt19937& rng) {
  switch (rng() % 5) {
    case 0: return 0;
    case 1: return rng() % 10;
    case 2: return rng();
    // Sign extension to 64 bits makes a nonzero value here take ten varint bytes, as protobuf
    // encodes a negative int32.
    case 3: return static_cast<uint64_t>(-static_cast<int64_t>(rng() % 1000));  // a negative int32
    default: return static_cast<uint64_t>(rng()) << 32 | rng();
  }
}

// A field number that the Request does not declare (its own end below protoc's reserved range).
constexpr int kUndeclaredRequestField = 18999;

}  // namespace

// Reads tab-separated rows of message, number, word, label and type; the word is read only to
// reach the columns after it. A number that is not numeric makes std::stoi throw.
RandomMessages::RandomMessages(const std::string& fieldTable) {
  std::ifstream in(fieldTable);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string message, number, word, label, type;
    std::getline(row, message, '\t');
    std::getline(row, number, '\t');
    std::getline(row, word, '\t');
    std::getline(row, label, '\t');
    std::getline(row, type, '\t');
    messages_[message].push_back(Field{std::stoi(number), label, type});
  }
  auto isString = [](const Field& f) { return f.type == "string" || f.type == "bytes"; };
  auto messageType = [](const Field& f) { return f.type.compare(0, 8, "message:") == 0 ? f.type.substr(8) : ""; };
  // Collects the places where a string can sit inside a repeated field of a sub-message of
  // Request. A cell's third number is 0 when the repeated elements are themselves strings,
  // otherwise it is the string's field number within the element.
  for (const Field& outer : messages_["Request"]) {
    if (messageType(outer).empty()) continue;
    for (const Field& repeated : messages_[messageType(outer)]) {
      if (repeated.label != "repeated") continue;
      if (isString(repeated)) cells_.push_back({outer.number, repeated.number, 0});
      if (messageType(repeated).empty()) continue;
      for (const Field& inner : messages_[messageType(repeated)])
        if (isString(inner)) cells_.push_back({outer.number, repeated.number, inner.number});
    }
  }
}

// n picks both the cell and the padding: with 10 cells, n = 23 gives cell 3 with two empty
// elements ahead of the string. At least one cell must exist, as the count is a divisor.
std::string RandomMessages::longStringRequest(int code, size_t n, size_t size) {
  const StringCell& cell = cells_[n % cells_.size()];
  const size_t before = n / cells_.size();  // empty elements ahead of the string's
  // The wire type fills only the low three bits, so leaving it out does not change the tag's
  // length.
  const size_t repeatedTag = varintLength(static_cast<uint64_t>(cell.repeated) << 3);
  const size_t stringTag = cell.string != 0 ? varintLength(static_cast<uint64_t>(cell.string) << 3) : 0;
  const size_t head = varintLength(1 << 3) + varintLength(static_cast<uint64_t>(code)) +
                      varintLength(static_cast<uint64_t>(cell.request) << 3);
  // The sizes of the element, the sub-message and the whole for a string of `length` bytes.
  auto element = [&](size_t length) { return cell.string != 0 ? stringTag + varintLength(length) + length : length; };
  auto inner = [&](size_t length) {
    return before * (repeatedTag + 1) + repeatedTag + varintLength(element(length)) + element(length);
  };
  auto whole = [&](size_t length) { return head + varintLength(inner(length)) + inner(length); };
  // Starts too long and cuts the excess until the whole fits. For size 200 with a 4-byte head,
  // one-byte tags and no empty elements, 200 gives 212, so 188 remains and fits exactly. Shorter
  // length prefixes can leave the result a few bytes under size, and it exceeds size only if even
  // an empty string does not fit.
  size_t length = size;
  while (length > 0 && whole(length) > size) length -= std::min(length, whole(length) - size);

  std::string out;
  out.reserve(whole(length));
  putTag(&out, 1, 0);
  putVarint(&out, static_cast<uint64_t>(code));
  putTag(&out, cell.request, 2);
  putVarint(&out, inner(length));
  for (size_t k = 0; k < before; ++k) {
    putTag(&out, cell.repeated, 2);
    putVarint(&out, 0);
  }
  putTag(&out, cell.repeated, 2);
  putVarint(&out, element(length));
  if (cell.string != 0) {
    putTag(&out, cell.string, 2);
    putVarint(&out, length);
  }
  out.append(length, 's');
  return out;
}

// The shape sets no budget, so an encoding of 30000 bytes or more is thrown away and drawn again.
std::string RandomMessages::request(int code, std::mt19937& rng) {
  const Shape small = {9, 4, std::numeric_limits<size_t>::max()};
  for (;;) {
    std::string out;
    putTag(&out, 1, 0);
    putVarint(&out, static_cast<uint64_t>(code));
    for (const Field& f : messages_["Request"]) {
      if (f.number == 1 || !chance(rng, 50)) continue;
      putValue(&out, f, rng, 1, small);
    }
    // If both tails are added, the next one's first two bytes complete this varint, but the record
    // still ends inside a field.
    if (chance(rng, 5)) out += std::string("\x08\xff\xff", 3);  // reqid again, its varint cut off
    if (chance(rng, 5)) out += std::string("\xfa\x01\x09\x08", 4);  // a sub-message longer than the rest
    if (out.size() < 30000) return out;
  }
}

// Returns size bytes, or one fewer. The fields are tried in table order starting from first and
// wrapping round, so different values of first favour different fields. size must leave room for
// the code and the padding field, or the unsigned subtractions wrap.
std::string RandomMessages::largeRequest(int code, size_t first, size_t size, std::mt19937& rng) {
  // Room kept for the unknown field that fills the rest: its tag, length and at least a few bytes.
  constexpr size_t kPadRoom = 16;
  std::string out;
  putTag(&out, 1, 0);
  putVarint(&out, static_cast<uint64_t>(code));
  const std::vector<Field>& fields = messages_["Request"];
  for (size_t k = 0; k < fields.size() && out.size() + kPadRoom < size; ++k) {
    const Field& f = fields[(first + k) % fields.size()];
    if (f.number == 1) continue;
    std::string value;
    // The budget is tested before each element, so a value can overshoot it; the check below then
    // drops that whole field.
    putValue(&value, f, rng, 1, Shape{2000, 40, size - kPadRoom - out.size()});
    if (out.size() + value.size() + kPadRoom <= size) out += value;
  }
  const size_t rest = size - out.size() - varintLength(static_cast<uint64_t>(kUndeclaredRequestField) << 3);
  // With rest = 129, a length of 128 needs a two-byte prefix and makes 130, while 127 makes 128,
  // hence the byte less.
  size_t length = rest - 1;  // where no length fills the rest exactly, one byte less
  while (varintLength(length) + length > rest) --length;
  putTag(&out, kUndeclaredRequestField, 2);
  putBytes(&out, std::string(length, 'u'));
  return out;
}

std::string RandomMessages::text(std::mt19937& rng, const Shape& shape) {
  static const char kChars[] = "abcXYZ019 _-:@.%\"\\\xc3\xa9";
  std::string s(rng() % shape.textLengths, ' ');
  if (s.size() <= 16) {
    // Bytes are drawn singly, so the two bytes of the accented letter can come apart and give
    // invalid UTF-8.
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
  }
  // A long one is a piece of one random text, from a random place in it: as varied, and far cheaper.
  static const std::string kText = [] {
    // The fixed seed keeps this text the same in every run and draws nothing from the caller's
    // rng.
    std::mt19937 textRng(1);
    std::string text(8192, ' ');
    for (char& c : text) c = kChars[textRng() % (sizeof kChars - 1)];
    return text;
  }();
  // Only the first piece starts at a random place; later ones start at 0. From 8000, a 1000-byte
  // string takes 192 bytes and then 808 from the beginning.
  for (size_t at = 0, from = rng() % kText.size(); at < s.size(); from = 0) {
    const size_t piece = std::min(s.size() - at, kText.size() - from);
    s.replace(at, piece, kText, from, piece);
    at += piece;
  }
  return s;
}

void RandomMessages::putValue(std::string* out, const Field& f, std::mt19937& rng, int depth, const Shape& shape) {
  const int count = f.label == "repeated" ? static_cast<int>(rng() % shape.repeatCounts) : 1;
  for (int i = 0; i < count && out->size() < shape.budget; ++i) {
    const std::string& t = f.type;
    if (t.compare(0, 8, "message:") == 0) {
      putTag(out, f.number, 2);
      Shape inner = shape;
      // The tag just written may already have used up the budget, so the subtraction is guarded
      // against wrapping.
      inner.budget = out->size() < shape.budget ? shape.budget - out->size() : 0;
      // The depth limit ends recursion through message types that contain themselves; past it a
      // sub-message is written empty.
      putBytes(out, depth < 3 ? message(t.substr(8), rng, depth + 1, inner) : std::string());
    } else if (t == "string" || t == "bytes") {
      putTag(out, f.number, 2);
      putBytes(out, text(rng, shape));
    } else if (t == "float") {
      putTag(out, f.number, 5);
      const uint32_t bits = rng();
      out->append(reinterpret_cast<const char*>(&bits), 4);
    } else if (t.compare(0, 5, "enum:") == 0) {
      putTag(out, f.number, 0);
      putVarint(out, rng() % 12);  // past the end of the smaller enumerations
    } else if (t == "bool") {
      putTag(out, f.number, 0);
      putVarint(out, rng() % 3);
    } else if (t == "sint32") {
      putTag(out, f.number, 0);
      // Any 32-bit pattern is a valid zigzag value, so no encoding step is needed: 3 reads back as
      // -2.
      putVarint(out, rng());
    } else {
      putTag(out, f.number, 0);
      // The mask keeps a uint32 within five varint bytes; other types keep all 64 bits.
      putVarint(out, t == "uint64" ? number(rng) : (t == "uint32" ? number(rng) & 0xffffffffu : number(rng)));
    }
  }
}

std::string RandomMessages::message(const std::string& name, std::mt19937& rng, int depth, const Shape& shape) {
  std::string out;
  for (const Field& f : messages_[name]) {
    if (out.size() >= shape.budget) break;
    // Required fields are left out now and then too, so incomplete messages occur. A repeated
    // field skips the draw because putValue may itself choose a count of zero.
    const int percent = f.label == "required" ? 85 : 50;
    if (f.label == "repeated" || chance(rng, percent)) putValue(&out, f, rng, depth, shape);
  }
  return out;
}

// The length is big-endian and counts the four marker bytes, the token and the payload, but not
// itself: a 2-byte payload gives 00 00 00 0a. The token is little-endian, hence the opposite shift
// order.
std::string RawRecord(uint32_t token, const std::string& payload) {
  const uint32_t length = static_cast<uint32_t>(payload.size() + 8);
  std::string record;
  for (int shift = 24; shift >= 0; shift -= 8) record += static_cast<char>(length >> shift);
  record += std::string("\xa5\x5a\xa5\x5a", 4);
  for (int shift = 0; shift < 32; shift += 8) record += static_cast<char>(token >> shift);
  return record + payload;
}

}  // namespace telbridged_test
