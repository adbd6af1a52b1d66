// Tests of the listening command: a stereo WAV in (16-bit and 24-bit), the same format, rate and length
// out; with the bypass preset the samples come back unchanged. Malformed files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sv_test_util.h"

namespace {

// Builds a 44-byte PCM header followed by the interleaved stereo samples, so the tests below can
// patch or compare header fields at fixed offsets.
std::vector<uint8_t> makeWav(int rate, int bits, const std::vector<int32_t>& samples) {
  std::vector<uint8_t> v;
  auto put = [&v](uint32_t x, int bytes) {
    // Lowest byte first, as RIFF requires. Only the low bytes are kept, so a 24-bit -2 becomes FE
    // FF FF.
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * bits / 8);
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  put(36 + dataBytes, 4);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(rate, 4);
  put(rate * 2 * bits / 8, 4);
  put(2 * bits / 8, 2);
  put(bits, 2);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  put(dataBytes, 4);
  for (int32_t s : samples) put(static_cast<uint32_t>(s), bits / 8);
  return v;
}

std::vector<uint8_t> readFile(const std::string& path) {
  // A file that cannot be opened yields an empty vector, which then fails the comparisons.
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int runTool(const std::string& args) {
  // The shell splits args at spaces, so the paths must not contain any.
  return std::system((std::string(SV_WAVRUN_PATH) + " " + args + " > /dev/null 2>&1").c_str());
}

TEST(WavRun, KeepsFormatRateAndLength) {
  const std::string dir = ::testing::TempDir();
  for (int bits : {16, 24}) {
    for (int rate : {44100, 96000}) {
      SCOPED_TRACE(std::to_string(bits) + " " + std::to_string(rate));
      // 3001 frames are 11 blocks of 256 and 185 left over, so a length rounded to such blocks
      // would show. Both amplitudes stay inside their sample width.
      const std::vector<int32_t> samples = svtest::noise(2 * 3001, bits == 16 ? 20000 : 4000000, bits + rate);
      const std::vector<uint8_t> wav = makeWav(rate, bits, samples);
      const std::string in = dir + "/sv_in.wav", out = dir + "/sv_out.wav";
      writeFile(in, wav);
      ASSERT_EQ(runTool("-p 0 " + in + " " + out), 0);
      EXPECT_EQ(readFile(out), wav) << "bypass returns the file unchanged";
      ASSERT_EQ(runTool("-p 2 " + in + " " + out), 0);
      const std::vector<uint8_t> processed = readFile(out);
      // Must stop the test on a mismatch, since the header comparison below reads 44 bytes of
      // processed.
      ASSERT_EQ(processed.size(), wav.size());
      EXPECT_TRUE(std::equal(wav.begin(), wav.begin() + 44, processed.begin()));
      // Without this, a tool that ignored the preset and copied its input would pass.
      EXPECT_NE(processed, wav);
    }
  }
}

TEST(WavRun, RefusesMalformedFiles) {
  const std::string dir = ::testing::TempDir();
  std::vector<uint8_t> wav = makeWav(48000, 16, std::vector<int32_t>(200, 7));
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Thirty bytes end inside the byte rate field, before the format chunk is complete.
  std::vector<uint8_t> longChunk = wav, mono = wav, truncated(wav.begin(), wav.begin() + 30);
  // Offset 40 holds the low bytes of the data size: 200 samples make 400 bytes, and the patch
  // claims 65535.
  longChunk[40] = 0xFF;   // data chunk claims more bytes than the file holds
  longChunk[41] = 0xFF;
  mono[22] = 1;           // one channel
  const Row rows[] = {{"chunk past the end", longChunk}, {"mono", mono}, {"truncated header", truncated}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    writeFile(dir + "/sv_bad.wav", row.bytes);
    EXPECT_NE(runTool(dir + "/sv_bad.wav " + dir + "/sv_bad_out.wav"), 0);
  }
}

}  // namespace
