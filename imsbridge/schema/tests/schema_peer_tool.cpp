// The C++ end of the Python peer test: "encode DIR" writes every peer sample to DIR/<name>.cpp.bin;
// "decode DIR" reads DIR/<name>.py.bin, written by the Python side, and checks that each decodes to
// exactly the sample (no field left over as unknown bytes, same bytes when written again).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "imsbridge/schema/message_encoder.h"
#include "peer_samples.h"

namespace {

using imsbridge::schema::EncodeToString;
using imsbridge::schema::testing::PeerSample;
using imsbridge::schema::testing::PeerSamples;

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Encode(const std::string& dir) {
  int failures = 0;
  for (const PeerSample& sample : PeerSamples()) {
    std::string bytes;
    if (!EncodeToString(*sample.message, &bytes) ||
        !WriteFile(dir + "/" + sample.name + ".cpp.bin", bytes)) {
      std::fprintf(stderr, "%s: cannot encode or write\n", sample.name.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

int Decode(const std::string& dir) {
  int failures = 0;
  for (const PeerSample& sample : PeerSamples()) {
    std::string bytes;
    if (!ReadFile(dir + "/" + sample.name + ".py.bin", &bytes)) {
      std::fprintf(stderr, "%s: no bytes from the Python side\n", sample.name.c_str());
      ++failures;
      continue;
    }
    std::unique_ptr<google::protobuf::MessageLite> decoded(sample.message->New());
    std::string mine;
    std::string again;
    if (!decoded->ParsePartialFromString(bytes)) {
      std::fprintf(stderr, "%s: does not decode\n", sample.name.c_str());
      ++failures;
    } else if (!EncodeToString(*sample.message, &mine) || !EncodeToString(*decoded, &again) ||
               again != mine) {
      // Fields the schema did not recognise would be kept as unknown bytes and written back after
      // the known ones, so any disagreement on numbers or types shows up as different bytes here.
      std::fprintf(stderr, "%s: decodes to something else than the sample\n", sample.name.c_str());
      ++failures;
    } else if (decoded->IsInitialized() != sample.message->IsInitialized()) {
      std::fprintf(stderr, "%s: required fields differ\n", sample.name.c_str());
      ++failures;
    } else {
      std::printf("%s: ok (%zu bytes)\n", sample.name.c_str(), bytes.size());
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "encode") return Encode(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "decode") return Decode(argv[2]);
  if (argc == 2 && std::string(argv[1]) == "list") {
    for (const PeerSample& sample : PeerSamples()) std::printf("%s\n", sample.name.c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: %s encode|decode DIR | list\n", argv[0]);
  return 2;
}
