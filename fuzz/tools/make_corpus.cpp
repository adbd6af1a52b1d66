// Writes the seed corpora of the fuzz targets that come from the project's own writers:
//   make_corpus OUTPUT_DIR
// into OUTPUT_DIR/<target>/ (folders made as needed). JPEG files and the style database come from
// make_corpus.sh, which runs this program too.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "charengine/testing/model_fixtures.h"
#include "charengine/writer/mhw_model_writer.h"
#include "geometry/tests/scribble_strokes.h"
#include "imsCommonStruc.pb.h"
#include "layout_models.h"
#include "math/interface/testing/test_model.h"
#include "tools/tzar_writer.h"

// Each corpus function builds its inputs in memory, turns them into bytes for one target and hands
// them to write, which makes the folder and the file. Two helpers put a prefix before the payload:
// writeWords one selector byte, writeIms a two-byte type index; strokes lays out a format of its
// own. The functions share g_out, so main sets it before the first of them runs. Success travels
// back as bool through chains of &&, so the first failed write ends the run; a message type
// missing from the list exits on the spot.
std::vector<tzartool::TzarEntry> fuzzStartupSet();

namespace {

namespace ims = imsCommonStruc;

std::string g_out;

// The mkdir results are ignored because an existing folder is fine; a folder that could not be
// made shows up as a failed fopen. Only one level is made each time, so the parent of OUTPUT_DIR
// must exist.
bool write(const std::string& target, const std::string& name, const void* data, size_t size) {
  const std::string dir = g_out + "/" + target;
  ::mkdir(g_out.c_str(), 0755);
  ::mkdir(dir.c_str(), 0755);
  FILE* file = std::fopen((dir + "/" + name).c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  // fclose stands first so that the file is closed even after a short write; buffered bytes may
  // also fail to reach the file only here.
  return std::fclose(file) == 0 && ok;
}

bool write(const std::string& target, const std::string& name, const std::string& bytes) {
  return write(target, name, bytes.data(), bytes.size());
}

// The words are copied as they lie in memory, in the byte order of the machine running this; 11
// uint32_t words give 1 + 44 = 45 bytes.
template <typename T>
bool writeWords(const std::string& target, const std::string& name, uint8_t selector, const std::vector<T>& words) {
  std::string bytes(1, static_cast<char>(selector));
  bytes.append(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(T));
  return write(target, name, bytes);
}

// The index the IMS target gives a type: its place in the schema's list.
uint16_t imsTypeIndex(const google::protobuf::MessageLite& prototype) {
  static const std::vector<const google::protobuf::MessageLite*> types = {
#define IMS_MESSAGE(name) &ims::name::default_instance(),
#include "ims_message_types.inc"
#undef IMS_MESSAGE
  };
  // A generated type has a single default instance, so its address identifies the type. Reordering
  // the .inc list changes the indexes, and seeds written earlier then name other types.
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i] == &prototype) return static_cast<uint16_t>(i);
  std::fprintf(stderr, "make_corpus: a message type missing from the list\n");
  std::exit(1);
}

template <typename Message>
bool writeIms(const std::string& name, const Message& message) {
  const uint16_t index = imsTypeIndex(Message::default_instance());
  // Low byte first: index 300 (0x012C) becomes 2C 01. The braces matter, since parentheses would
  // select the count-and-fill constructor.
  std::string bytes{static_cast<char>(index & 0xFF), static_cast<char>(index >> 8)};
  // The partial form skips the check for required fields, so a message filled in only in part
  // still gives a seed.
  bytes += message.SerializePartialAsString();
  return write("ims_message", name, bytes);
}

bool imsCorpus() {
  ims::Request call;
  call.set_reqid(ims::REQ_MAKE_CALL);
  call.mutable_request_make_call()->set_handle(1);
  call.mutable_request_make_call()->set_photo_ring("p");
  call.mutable_request_make_call()->set_mode(-1);
  ims::Request_RequestUACreation ua;
  ua.set_hostname("ims.example");
  ua.mutable_media_config();
  ua.set_mno(ims::MNO_5);
  ua.set_session_expires(1800);
  ims::Notify registration;
  registration.set_notifyid(ims::NOTI_REGISTRATION_STATUS);
  registration.mutable_registration_status()->set_handle(1);
  ims::Notify_RtpLossRateNoti loss;
  loss.set_interval(10);
  loss.set_lossrate(0.5f);
  loss.set_jitter(-2.0f);
  ims::Request_RequestAcceptFtSession ft;
  ft.set_start(0);
  // The smallest value that needs 33 bits; cut to 32 bits it would read 0, the same as start.
  ft.set_end(uint64_t{1} << 32);
  ims::WarningHdr warning;
  warning.set_code(-1);
  warning.set_host("");
  return writeIms("request-make-call", call) && writeIms("ua-creation", ua) &&
         writeIms("notify-registration", registration) && writeIms("rtp-loss-rate", loss) &&
         writeIms("accept-ft-session", ft) && writeIms("warning-header", warning);
}

bool mathCorpus() {
  mhw::RecogLibraryModel plain = mhw_test::tinyLibrary();
  mhw::RecogLibraryModel subspace = plain;
  mhw_test::addSubspace(subspace);
  mhw::RecogLibraryModel mixture = plain;
  mhw_test::addMixture(mixture);
  std::vector<uint32_t> header(11, 0);
  header[0] = 40;
  header[1] = 44;
  header[2] = 100;
  header[3] = 200;
  header[10] = 0x1234;
  return writeWords("math_models", "library-plain", 0, mhw::writeRecogLibrary(plain)) &&
         writeWords("math_models", "library-subspace", 0, mhw::writeRecogLibrary(subspace)) &&
         writeWords("math_models", "library-mixture", 0, mhw::writeRecogLibrary(mixture)) &&
         writeWords("math_models", "dbn", 1, mhw::writeDbn(mhw_test::tinyDbn())) &&
         writeWords("math_models", "container-header", 2, header) &&
         writeWords("math_models", "container", 3, hmc_test::testContainer());
}

bool startupCorpus() {
  const tzartool::TzarImage image = tzartool::build_tzar(fuzzStartupSet());
  return write("startup_container", "ten-files", image.bytes.data(), image.bytes.size());
}

bool macCorpus() {
  return write("mac_text", "valid", "02:11:22:33:44:55") && write("mac_text", "valid-newline", "aa:bb:cc:dd:ee:ff\n") &&
         write("mac_text", "null-mac", "00:00:00:00:00:00") && write("mac_text", "short", "02:11:22:33:44") &&
         write("mac_text", "upper", "0A:1B:2C:3D:4E:5F");
}

// ppi, then strokes: a point count byte and that many float pairs.
std::string strokes(float ppi, const std::vector<std::vector<std::pair<float, float>>>& list) {
  std::string bytes(reinterpret_cast<const char*>(&ppi), 4);
  for (const auto& stroke : list) {
    // One byte holds the count, so a stroke may have at most 255 points; 256 would be stored as 0.
    bytes += static_cast<char>(stroke.size());
    for (const auto& [x, y] : stroke) {
      bytes.append(reinterpret_cast<const char*>(&x), 4);
      bytes.append(reinterpret_cast<const char*>(&y), 4);
    }
  }
  return bytes;
}

bool shapeCorpus() {
  std::vector<std::pair<float, float>> square, circle, line1, line2;
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < 12; ++i) {
      // t runs from 0 to 183.3 and stops short of the corner, which the next side supplies as its
      // first point; 4 * 12 points and the closing one make 49.
      const float t = 200.0f * static_cast<float>(i) / 12;
      const float xy[4][2] = {{t, 0}, {200, t}, {200 - t, 200}, {0, 200 - t}};
      square.emplace_back(10 + xy[side][0], 10 + xy[side][1]);
    }
  square.emplace_back(10, 10);
  for (int i = 0; i <= 60; ++i) {
    const double a = 2 * M_PI * i / 60;
    circle.emplace_back(static_cast<float>(300 + 80 * std::cos(a)), static_cast<float>(300 + 80 * std::sin(a)));
  }
  for (int i = 0; i <= 20; ++i) {
    line1.emplace_back(10.0f + 10 * i, 400.0f);
    line2.emplace_back(10.0f + 10 * i, 410.0f + 5 * i);
  }
  // The stroke fuzzing found reaching 7.2 million pixels out (its loop removal once took seconds).
  std::vector<std::pair<float, float>> far;
  for (const NRR::PointF& p : inkshape_test::farReachingStroke(126)) far.emplace_back(p.x, p.y);
  return write("shape_strokes", "far-reaching-stroke", strokes(160, {far})) &&
         write("shape_strokes", "square", strokes(160, {square})) &&
         write("shape_strokes", "circle-320ppi", strokes(320, {circle})) &&
         write("shape_strokes", "drawing", strokes(160, {square, circle, line1, line2}));
}

bool documentCorpus() { return write("sbf_model", "two-networks", layout_models::model()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus OUTPUT_DIR\n");
    return 2;
  }
  g_out = argv[1];
  // Files written before a failure stay in place; a rerun truncates and rewrites them.
  const bool ok = imsCorpus() && mathCorpus() && startupCorpus() && macCorpus() && shapeCorpus() && documentCorpus();
  if (!ok) std::perror("make_corpus");
  return ok ? 0 : 1;
}
