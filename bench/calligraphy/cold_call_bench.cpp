// The beautify call of libinkcalli, first call in a fresh process against the warm ones (see
// cold_call.h): the engine set up as the Java layer does it (a zeroed engine block and result buffer,
// the built style database, the handset's rect), then per call what the beautify native does (a copy
// of the points, the result buffer cleared, CbBeautifyHwr).
//   taskset -c 7 build/release/bench/inkcalli_cold_call_bench
//   build/release/bench/inkcalli_cold_call_bench --digests   # outputs on ~500 inputs, to compare builds
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cold_call.h"
#include "calligraphy/contour/contour_style_drawing.h"
#include "calligraphy/engine/beautify.h"
#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/engine_memory.h"
#include "calligraphy/engine/scratch_heap.h"
#include "calligraphy/engine/style_database.h"
#include "calligraphy/tests/handwriting.h"
#include "calligraphy/tests/stroke_shapes.h"

namespace {

// The engine as the Java layer holds it: the block, the result buffer (taken as the init native
// takes them) and the database copy live for the process.
struct Engine {
  CbeEngineMemory memory = CbeNewEngineMemory();
  std::string database;
  Engine() {
    InstallContourStylePath();  // as the library's load does
    std::ifstream in(INKCALLI_STYLE_DB, std::ios::binary);
    database.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (memory.block == nullptr || memory.result == nullptr || database.empty() || CbInitEngine(memory.block) != 0) {
      std::abort();
    }
    CbSetDistortLevel(2, memory.block);
    if (CbLoadPDB(int(database.size()), database.data(), memory.block) != 0) std::abort();
    if (CbSetRect(1280, 1024, 38, memory.block) != 0) std::abort();
  }
  // One beautify call as the native makes it; the digest of the result code and the output list.
  std::uint64_t beautify(int style, const std::vector<uint16_t>& input) {
    if (CbSetStyle(style, memory.block) != 0) std::abort();
    const int n = int(input.size() / 2);
    auto* list = static_cast<uint16_t*>(std::malloc(4 * size_t(n) + 4));
    std::memcpy(list, input.data(), input.size() * 2);
    CbSetBeautifyMode(0, memory.block);
    std::memset(memory.result, 0, kCbResultBytes);
    int outBytes = int(kCbResultBytes);
    const uint16_t code = CbBeautifyHwr(list, n, memory.block, memory.result, &outBytes);
    std::free(list);
    std::uint64_t d = cold_call::Digest(&code, sizeof code);
    d = cold_call::Digest(&outBytes, sizeof outBytes, d);
    return cold_call::Digest(memory.result, size_t(outBytes > 0 ? outBytes : 0), d);
  }
};

// One stroke as the engine's point list: its pairs, (0xFFFF, 0), (0xFFFF, 0xFFFF).
std::vector<uint16_t> StrokeList(StrokeShape shape, int points, uint32_t seed) {
  std::vector<uint16_t> list;
  for (const ssTagPOINT& p : MakeStroke(shape, points, seed)) {
    list.push_back(uint16_t(p.x));
    list.push_back(uint16_t(p.y));
  }
  list.insert(list.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  return list;
}

std::vector<uint16_t> GlyphList(Glyph glyph, double size, unsigned seed) {
  PenSampling pen;
  pen.size = size;
  pen.seed = seed;
  return WriteGlyph(glyph, pen).withEnd();
}

// The input is made in the measured process, untimed.
cold_call::Case OneInput(const std::string& name, int style, std::function<std::vector<uint16_t>()> make) {
  return {name, [style, make] {
            auto engine = std::make_shared<Engine>();
            auto input = std::make_shared<std::vector<uint16_t>>(make());
            return [engine, style, input](int) { return engine->beautify(style, *input); };
          }};
}

std::vector<cold_call::Case> Cases() {
  std::vector<cold_call::Case> cases;
  for (int style : {34, 35, 36, 37, 38})
    for (int n : {1000, 4000})
      cases.push_back(OneInput("style" + std::to_string(style) + "/scribble/" + std::to_string(n), style,
                               [n] { return StrokeList(StrokeShape::kScribble, n, uint32_t(n)); }));
  cases.push_back(OneInput("style25/yong", 25, [] { return GlyphList(Glyph::kYong, 400, 1); }));
  cases.push_back(OneInput("style10/yong", 10, [] { return GlyphList(Glyph::kYong, 400, 1); }));
  // The largest stroke first, then smaller ones and other styles: once the largest was seen, no
  // later call should fault.
  cases.push_back({"mixed/largest-first",
                   [] {
                     auto engine = std::make_shared<Engine>();
                     auto big = std::make_shared<std::vector<uint16_t>>(StrokeList(StrokeShape::kScribble, 4000, 4000));
                     auto small = std::make_shared<std::vector<uint16_t>>(StrokeList(StrokeShape::kScribble, 1000, 7));
                     auto glyph = std::make_shared<std::vector<uint16_t>>(GlyphList(Glyph::kXin, 300, 2));
                     return [engine, big, small, glyph](int k) {
                       static const int kStyles[] = {35, 34, 36, 38, 25, 37, 10, 35};
                       const std::vector<uint16_t>& input = k == 0 ? *big : (k % 3 == 1 ? *small : k % 3 == 2 ? *glyph : *big);
                       return engine->beautify(kStyles[k % 8], input);
                     };
                   },
                   false});
  return cases;
}

// Every shipped style on every stroke shape and glyph at a few sizes.
void Digests(const std::function<void(const cold_call::DigestEntry&)>& report) {
  Engine engine;
  static const int kStyles[] = {1, 2, 3, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33,
                                34, 35, 36, 37, 38};
  for (int style : kStyles) {
    for (Glyph glyph : kAllGlyphs)
      for (double size : {60.0, 400.0})
        report({"style" + std::to_string(style) + "/" + GlyphName(glyph) + "/" + std::to_string(int(size)),
                engine.beautify(style, GlyphList(glyph, size, 3))});
    for (StrokeShape shape : {StrokeShape::kScribble, StrokeShape::kTangle, StrokeShape::kZigzag, StrokeShape::kPlain})
      for (int n : {50, 300, 1000, 4000})
        report({"style" + std::to_string(style) + "/" + StrokeShapeName(shape) + "/" + std::to_string(n),
                engine.beautify(style, StrokeList(shape, n, uint32_t(n + style)))});
  }
  ReleaseContourScratch();
}

}  // namespace

int main(int argc, char** argv) { return cold_call::Main(argc, argv, Cases(), Digests); }
