// The engine interface: start-up over the container's header, and one recognition request from raw
// points to candidate strings and the symbol report.
//
// A request's working data (the point copy, the item boxes, the earlier formula's codes and
// relations, the result record) live on the call's stack, about 103 KB; everything else is in the
// engine block.
#include "math/interface/hmc_interface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "charengine/mhw_engine.h"
#include "math/analysis/hmc_analysis.h"
#include "math/analysis/hmc_expr_tree.h"
#include "math/core/hmc_gmm.h"
#include "math/analysis/hmc_latex_reader.h"
#include "math/core/hmc_preproc.h"
#include "math/analysis/hmc_relation_model.h"
#include "math/core/hmc_search.h"

namespace {

constexpr uint16_t kMark = 0xFFFF;
constexpr int kMaxCandidates = 8;
// The single-character engine sees the whole 2400 x 2400 input area until a writing area is set.
constexpr int16_t kInputSide = 2400;

std::atomic<const HMC_TEST_HOOKS*> g_hooks{nullptr};
HMC_TEST_HOOKS g_hookStore;

MHW_GLOBAL_PARAMETER_SET* charArea(HMC_ENGINE* e) { return reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(e->charArea); }

// Bytes available to each block of a sized image: from its offset to the next block's or the image's
// end. Offsets of absent blocks are 0.
struct Rooms {
  size_t library = 0, gmm = 0, relation = 0, dbn = 0;
};

// Checks the block offsets of a sized image; false rejects it.
bool roomsOf(const HMC_DATA_HEADER& h, const void* image, size_t imageBytes, Rooms* rooms) {
  if (reinterpret_cast<uintptr_t>(image) % 4 != 0) return false;
  // The library's own offset is checked by the caller (it must be 44). A relation offset of 0 would
  // put the relation block over the header, so both models must be present here.
  const uint32_t offsets[4] = {h.libraryOffset, h.gmmOffset, h.relationOffset, h.dbnOffset};
  size_t room[4] = {};
  for (int k = 0; k < 4; ++k) {
    const uint32_t at = offsets[k];
    if (k == 3 && at == 0) continue;  // no DBN library in this container
    if (at < HMC_DATA_HEADER_BYTES || at % 4 != 0 || at >= imageBytes) return false;
    size_t end = imageBytes;
    for (int j = 0; j < 4; ++j) {
      if (j == k || (j == 3 && offsets[j] == 0)) continue;
      if (offsets[j] == at) return false;  // two blocks at one place
      if (offsets[j] > at) end = std::min<size_t>(end, offsets[j]);
    }
    room[k] = end - at;
  }
  if (room[1] < HMC_GMM_BLOCK_BYTES || room[2] < SGM_REL_BLOCK_BYTES) return false;
  *rooms = Rooms{room[0], room[1], room[2], room[3]};
  return true;
}

// The start-up; imageBytes is SIZE_MAX when the caller does not know the image's size.
int start(const void* image, size_t imageBytes, HMC_ENGINE* engine) {
  if (image == nullptr) return HMC_ERR_NO_IMAGE;
  if (engine == nullptr) return HMC_ERR_NO_ENGINE;
  engine->ready = 0;
  const bool sized = imageBytes != SIZE_MAX;
  HMC_DATA_HEADER h;
  if (hmcReadDataHeader(image, sized ? imageBytes : size_t{HMC_DATA_HEADER_BYTES}, &h) != 0) return HMC_ERR_CONTAINER;
  if (h.mark != HMC_DATA_MARK) return HMC_ERR_CONTAINER;
  engine->headerWord10 = static_cast<uint16_t>(h.headerWord10);
  if (h.libraryOffset != HMC_DATA_HEADER_BYTES) return HMC_ERR_CONTAINER;
  Rooms rooms;
  if (sized && !roomsOf(h, image, imageBytes, &rooms)) return HMC_ERR_CONTAINER;

  const auto* bytes = static_cast<const unsigned char*>(image);
  engine->recogLibrary = const_cast<unsigned char*>(bytes + HMC_DATA_HEADER_BYTES);
  engine->charWorkArea = engine->charArea;
  if (h.dbnOffset != 0) engine->dbnLibrary = const_cast<unsigned char*>(bytes + h.dbnOffset);
  int32_t dbnAreaBytes = 0;
  auto* dbnArea = static_cast<MHW_GLOBAL_PARAMETER_SET*>(hmcDbnWorkArea(engine, &dbnAreaBytes));
  engine->dbnWorkArea = dbnArea;

  // The DBN only refines candidate lists: without it recognition still works, so its result is not
  // checked.
  if (sized && h.dbnOffset != 0)
    WTRecognizeInitdbnSized(dbnArea, dbnAreaBytes, engine->dbnLibrary, rooms.dbn);
  else
    WTRecognizeInitdbn(dbnArea, dbnAreaBytes, engine->dbnLibrary);

  const MHW_RESULT started =
      sized ? WTRecognizeInitExSized(charArea(engine), HMC_CHAR_AREA_BYTES, engine->recogLibrary, rooms.library, 0, 0,
                                     kInputSide, kInputSide)
            : WTRecognizeInitEx(charArea(engine), HMC_CHAR_AREA_BYTES, engine->recogLibrary, 0, 0, kInputSide,
                                kInputSide);
  if (started != MHW_OK) return started;
  WTSetRange(-1, charArea(engine));  // every character class
  if (WTSetSpeed(0, charArea(engine)) != MHW_OK) return HMC_ERR_FAILED;

  auto* gmm = reinterpret_cast<HMC_GMM_MODEL*>(engine->gmmModel);
  if (h.gmmOffset == 0) {
    hmcReleaseGmmModel(gmm);
    return HMC_ERR_CONTAINER;
  }
  hmcLoadGmmModel(bytes + h.gmmOffset, gmm);
  hcrLoadSGM_REL(bytes + h.relationOffset, hmcEngineRelationModel(engine));
  engine->ready = 1;
  return HMC_OK;
}

int16_t clamp16(uint16_t v) { return static_cast<int16_t>(std::min<uint16_t>(v, 32767)); }

// Maps a working coordinate back to input units: offset + v / scale, the quotient in single precision
// truncated toward zero, the sum kept in 16 bits.
int16_t toInput(int offset, int16_t v, float scale) {
  return static_cast<int16_t>(offset + static_cast<int>(static_cast<float>(v) / scale));
}

// The per-symbol report of hypothesis h; returns the number of records written.
int16_t report(const HMC_INK_CONTEXT& ink, HMC_ENGINE* engine, int h, HMC_CHAR_INFO* out) {
  const HMC_SEG_HYPOTHESIS& hyp = engine->hypotheses[h];
  const int n = std::min<int>(hyp.symbolCount, HMC_REPORT_SYMBOLS);
  if (n <= 0) return hyp.symbolCount;
  const HMC_EXPR_TREE* tree = hmcEngineTree(engine);
  for (int i = 0; i < n; ++i) {
    HMC_RECT box = {0x7FFF, -32768, 0x7FFF, -32768};
    HMC_CHAR_INFO info{};
    bool found = false;
    for (int s = 0; s < n; ++s) {
      const HMC_SEG_SYMBOL& sym = hyp.symbols[s];
      if (sym.outputIndex != i) continue;
      found = true;
      if (sym.firstStroke == -1) {
        // A symbol of the earlier formula: its box is in the tree, behind the ink symbols.
        const int at = tree->symbolCount - n + s;
        if (at >= 0 && at < HMC_MAX_SYMBOLS) hmcUnion(&box, tree->boxes[at]);
        continue;
      }
      for (int k = std::max<int>(sym.firstStroke, 0); k <= sym.lastStroke && k < HMC_MAX_STROKES; ++k) {
        const HMC_STROKE& st = ink.strokes[k];
        hmcUnion(&box, HMC_RECT{st.left, st.right, st.top, st.bottom});
        // Merged symbols (function words, max and min, the inverse functions) may span more strokes
        // than the record holds: the first ones in stroke order are kept, the box covers them all.
        if (info.strokeCount < HMC_REPORT_STROKES) info.strokes[info.strokeCount++] = st.strokeNumber;
      }
    }
    if (!found) return static_cast<int16_t>(i);
    info.left = toInput(ink.offsetX, box.left, ink.scale);
    info.right = toInput(ink.offsetX, box.right, ink.scale);
    info.top = toInput(ink.offsetY, box.top, ink.scale);
    info.bottom = toInput(ink.offsetY, box.bottom, ink.scale);
    out[i] = info;
  }
  return static_cast<int16_t>(n);
}

}  // namespace

extern "C" {

int HmcInit(const void* image, HMC_ENGINE* engine) { return start(image, SIZE_MAX, engine); }

int HmcInitSized(const void* image, size_t imageBytes, HMC_ENGINE* engine) {
  // SIZE_MAX stands for "unknown" inside; no real image comes near it.
  return start(image, std::min<size_t>(imageBytes, SIZE_MAX - 1), engine);
}

int HmcSetRect(uint16_t width, uint16_t height, uint16_t dotsPerCm, HMC_ENGINE* engine) {
  if (const HMC_TEST_HOOKS* hooks = g_hooks.load(); hooks != nullptr && hooks->setRect != nullptr)
    hooks->setRect(width, height, dotsPerCm, hooks->context);
  if (engine == nullptr) return HMC_ERR_NO_ENGINE;
  if (width < 10 || height < 10) return HMC_ERR_AREA;
  if (WTSetWriteArea(0, 0, width, height, 0, 0, static_cast<MHW_GLOBAL_PARAMETER_SET*>(engine->charWorkArea)) !=
      MHW_OK)
    return HMC_ERR_FAILED;
  engine->width = width;
  engine->height = height;
  return HMC_OK;
}

int HmcRecogForEasyEdit(const uint16_t* points, int32_t pointCount, HMC_ENGINE* engine, const char* latex,
                        const int16_t* itemBoxes, uint16_t itemCount, uint16_t* output, HMC_CHAR_INFO* reportOut,
                        int16_t* symbolCount) {
  HMC_SYMBOL_CODE codes[HMC_MAX_SYMBOLS] = {};
  int32_t relation[HMC_RELATION_SIDE][HMC_RELATION_SIDE] = {};
  const int read = hmcGetLatexRelation(latex != nullptr ? latex : "", relation, codes);

  // A block that no start-up made ready is as good as none: its models may be half bound.
  if (engine == nullptr || engine->ready != 1) return HMC_ERR_NO_ENGINE;
  if (pointCount == 0) return HMC_ERR_NO_POINTS;
  if (pointCount < 0 || pointCount > HMC_MAX_POINTS) return HMC_ERR_TOO_MANY_POINTS;
  if (itemCount != read) return HMC_ERR_ITEM_COUNT;

  // Coordinates above 32,767 would wrap in the signed stroke fields; the end marks stay as they are.
  uint16_t work[2 * HMC_MAX_POINTS];
  for (int i = 0; i < pointCount; ++i) {
    const uint16_t x = points[2 * i], y = points[2 * i + 1];
    const bool mark = x == kMark;
    work[2 * i] = mark ? x : static_cast<uint16_t>(clamp16(x));
    work[2 * i + 1] = mark ? y : static_cast<uint16_t>(clamp16(y));
  }
  HMC_RECT items[HMC_MAX_SYMBOLS];
  for (int i = 0; i < itemCount; ++i)
    items[i] = HMC_RECT{itemBoxes[4 * i], itemBoxes[4 * i + 2], itemBoxes[4 * i + 1], itemBoxes[4 * i + 3]};

  // Every request starts from the regions as a fresh block has them. Later stages read candidate slots
  // past a symbol's count and fields that segmentation leaves alone; left over from the previous
  // request, they made the reading of a formula depend on what was recognized before it.
  std::memset(engine->hypotheses, 0, sizeof engine->hypotheses);
  std::memset(engine->strokes, 0, sizeof engine->strokes);
  std::memset(engine->exprTree, 0, sizeof engine->exprTree);

  *symbolCount = 0;
  HMC_INK_CONTEXT ink{};
  ink.points = work;
  ink.strokes = engine->strokes;
  ink.hypotheses = engine->hypotheses;
  ink.pointCount = static_cast<uint16_t>(pointCount);
  const auto fail = [&](int code) {
    engine->hypotheses[0].symbolCount = 0;
    output[0] = 0;
    return code;
  };

  uint16_t items1 = itemCount;
  int r = hmcPreproc(&ink, latex, items, codes, &relation[0][0], &items1);
  if (r != 0) return fail(r);
  if (ink.strokeCount > HMC_MAX_STROKES) return fail(HMC_ERR_TOO_MANY_STROKES);
  const bool itemsKept = items1 == itemCount;
  // An erase gesture removed items: the hypotheses already hold what remains.
  if (itemsKept && (r = hmcSegAndRecog(&ink, engine)) != 0) return fail(r);
  if (ink.hypothesisCount <= 0) return fail(HMC_ERR_FAILED);

  HMC_LATEX_RESULT result{};
  hmcAnalysis(&ink, &result, engine, items, codes, relation, items1);
  if (const HMC_TEST_HOOKS* hooks = g_hooks.load(); hooks != nullptr && hooks->result != nullptr)
    hooks->result(&result, hooks->context);
  if (result.count <= 0) {
    if (itemsKept) return fail(HMC_ERR_FAILED);
    fail(HMC_OK);
    output[0] = kMark;
    output[1] = 0;
    return HMC_OK;
  }

  int at = 0;
  for (int c = 0; c < std::min<int>(result.count, kMaxCandidates); ++c) {
    for (int k = 0; k < HMC_CANDIDATE_UNITS && result.latex[c][k] != 0; ++k)
      output[at++] = static_cast<unsigned char>(result.latex[c][k]);  // Latin-1
    output[at++] = kMark;
  }
  output[at] = 0;

  // hypothesisIndex is 0-7; anything else reports no symbols.
  const int h = result.hypothesisIndex[0];
  if (h < 0 || h >= HMC_MAX_HYPOTHESES) return HMC_OK;
  *symbolCount = report(ink, engine, h, reportOut);
  return HMC_OK;
}

int HmcRecog(const uint16_t* points, int32_t pointCount, HMC_ENGINE* engine, uint16_t* output, HMC_CHAR_INFO* report,
             int16_t* symbolCount) {
  return HmcRecogForEasyEdit(points, pointCount, engine, "", nullptr, 0, output, report, symbolCount);
}

void hmcSetTestHooks(const HMC_TEST_HOOKS* hooks) {
  if (hooks == nullptr) {
    g_hooks.store(nullptr);
    return;
  }
  g_hooks.store(nullptr);
  g_hookStore = *hooks;
  g_hooks.store(&g_hookStore);
}

}  // extern "C"
