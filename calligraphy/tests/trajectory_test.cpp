// The trajectory entry: the dispatch over the simulation types and the calligraphy redraw of a
// whole trajectory. The pictures of the redraw go to CALLIGRAPHY_PNG_DIR for a person to look at.
#include "trajectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calligraphy/engine/beautify.h"
#include "calligraphy/engine/mem_pool.h"
#include "pen_simulation.h"
#include "calligraphy/engine/style_database.h"
#include "calligraphy/tests/handwriting.h"
#include "outline_render.h"
#include "segment_helpers.h"
#include "style_db_fixture.h"

namespace {

class TrajectoryTest : public StyledEngineTest {
 protected:
  struct Drawn {
    uint16_t result = 0;
    int bytes = -1;
    std::vector<uint16_t> out = std::vector<uint16_t>(kCbResultBytes / 2, 0xABCD);
    std::vector<uint16_t> list() const { return {out.begin(), out.begin() + (bytes > 0 ? bytes / 2 : 0)}; }
  };
  Drawn traj(std::vector<uint16_t>& points, int type, int size = 100, int flag = 0, int room = 1 << 16) {
    Drawn d;
    d.bytes = room;
    d.result = CbBeautifyTraj(points.data(), int(points.size() / 2), type, size, flag, block(), d.out.data(),
                              &d.bytes);
    return d;
  }
};

// Outlines closed within a unit, each followed by (0xFFFF, 0), the list by (0xFFFF, 0xFFFF).
void expectOutlineList(const std::vector<uint16_t>& list) {
  ASSERT_GE(list.size(), 2u);
  ASSERT_EQ(list[list.size() - 2], 0xFFFF);
  ASSERT_EQ(list[list.size() - 1], 0xFFFF);
  size_t start = 0;
  for (size_t p = 0; p + 2 < list.size();) {
    if (list[p] != 0xFFFF) {
      p += 8;
      continue;
    }
    ASSERT_EQ(list[p + 1], 0);
    ASSERT_GT(p, start);
    ExpectClosedOutline(&list[start], int((p - start) / 8), 1);
    p += 2;
    start = p;
  }
  EXPECT_EQ(start, list.size() - 2);
}

TEST_F(TrajectoryTest, TypesWithoutASimulationGiveTheEmptyList) {
  for (int type : {3, 4, 6, -1, 9}) {
    SCOPED_TRACE(type);
    std::vector<uint16_t> points = {100, 100, 120, 110};
    const Drawn d = traj(points, type);
    EXPECT_EQ(d.result, 0);
    EXPECT_EQ(d.list(), (std::vector<uint16_t>{0xFFFF, 0xFFFF}));
  }
  // The simulation types reach their simulations with the size and flag as given.
  struct Row {
    int type;
    int (*sim)(uint16_t*, int, int, int, stGlobalRamCbe*, uint16_t*, int*);
  } rows[] = {{0, SimulatePen}, {1, SimulateWritingBrush}, {2, SimulateCrayon}, {5, SimulatePenTip},
              {8, SimulateZenBrush}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    std::vector<uint16_t> points = {100, 100, 120, 110, 126, 111};
    block()->style.penSimState[0] = 3;
    block()->style.penSimState[1] = 40;
    std::vector<uint16_t> expected(1 << 15, 0);
    int bytes = 1 << 16;
    row.sim(points.data(), 3, 30, 1, block(), expected.data(), &bytes);
    const uint16_t state[2] = {block()->style.penSimState[0], block()->style.penSimState[1]};
    block()->style.penSimState[0] = 3;
    block()->style.penSimState[1] = 40;
    const Drawn d = traj(points, row.type, 30, 1);
    EXPECT_EQ(d.result, 0);
    ASSERT_EQ(d.bytes, bytes);
    EXPECT_EQ(d.list(), std::vector<uint16_t>(expected.begin(), expected.begin() + bytes / 2));
    EXPECT_EQ(block()->style.penSimState[0], state[0]);
    EXPECT_EQ(block()->style.penSimState[1], state[1]);
  }
}

TEST_F(TrajectoryTest, CalligraphyRedrawOfGeneratedCharacters) {
  for (int style : {25, 18, 31}) {
    ASSERT_EQ(CbSetStyle(style, block()), 0);
    for (Glyph glyph : kAllGlyphs) {
      SCOPED_TRACE(std::string(GlyphName(glyph)) + " style " + std::to_string(style));
      PenSampling pen;
      pen.size = 500;
      const Handwriting hw = WriteGlyph(glyph, pen);
      std::vector<uint16_t> points = hw.withEnd();
      const Drawn d = traj(points, kCbTrajCalligraphy);
      ASSERT_EQ(d.result, 0);
      EXPECT_EQ(cb_check_mempool_point(), 0u);
      EXPECT_GT(block()->style.resultMarker, 0) << "the segment count";
      EXPECT_EQ(CbeLastSegments(block()), block()->segments);
      std::vector<uint16_t> list = d.list();
      bool separator = false;
      if (style == 31) {
        // The outer outline follows a (0xFFFF, 7) separator; check the outlines before it.
        for (size_t v = 0; v + 1 < list.size(); v += 2) {
          if (list[v] == 0xFFFF && list[v + 1] == 7) {
            separator = true;
            list.resize(v);
            list.insert(list.end(), {0xFFFF, 0xFFFF});
            break;
          }
        }
        EXPECT_TRUE(separator);
      }
      expectOutlineList(list);
      const int left = 50, top = 50, size = 600;
      EXPECT_GT(FilledShare(d.list(), left, top, size, size), 0.03);
      EXPECT_TRUE(WritePng(RenderOutlines(d.list(), hw.list, left, top, size, size),
                           OutlinePngDir() + "/" + GlyphName(glyph) + "-trajectory-style" + std::to_string(style) + ".png"));
    }
  }
}

TEST_F(TrajectoryTest, RedrawLeavesSomeStepsOfTheBeautifyCallOut) {
  PenSampling pen;
  pen.size = 500;
  // Size and flag change nothing.
  std::vector<uint16_t> a = WriteGlyph(Glyph::kYong, pen).withEnd(), b = a;
  const Drawn plain = traj(a, kCbTrajCalligraphy, 0, 0);
  const Drawn other = traj(b, kCbTrajCalligraphy, 77, 1);
  EXPECT_EQ(plain.list(), other.list());

  // A contour style goes through the segments and CalDefaultStyle: the same outline as style 25
  // with the same parameters, and the segment count as the result marker.
  ASSERT_EQ(CbSetStyle(25, block()), 0);
  a = WriteGlyph(Glyph::kShi, pen).withEnd();
  const Drawn inDefault = traj(a, kCbTrajCalligraphy);
  const int16_t segments = block()->style.resultMarker;
  ASSERT_EQ(CbSetStyle(34, block()), 0);
  for (unsigned k = 0; k < 8; ++k) {
    short v = 0;
    ASSERT_EQ(CbGetStyleParam(25, k, &v, block()), 0);
    ASSERT_EQ(CbSetStyleParam(k, v, block()), 0);
  }
  b = WriteGlyph(Glyph::kShi, pen).withEnd();
  const Drawn inContourStyle = traj(b, kCbTrajCalligraphy);
  EXPECT_EQ(inContourStyle.result, 0);
  EXPECT_EQ(inContourStyle.list(), inDefault.list());
  EXPECT_EQ(block()->style.resultMarker, segments);

  // An input within a dot's box (p4 / 2 = 50) is segmented, not drawn as the dot.
  ASSERT_EQ(CbSetStyle(25, block()), 0);
  std::vector<uint16_t> dot = {300, 300, 320, 340, 0xFFFF, 0, 0xFFFF, 0xFFFF};
  const Drawn d = traj(dot, kCbTrajCalligraphy);
  EXPECT_EQ(d.result, 0);
  expectOutlineList(d.list());
  EXPECT_NE(d.out[0], 325) << "not the dot about the first point";

  // Beautify mode 2: the fitted centre lines, as the beautify call draws them.
  ASSERT_EQ(CbSetBeautifyMode(2, block()), 0);
  a = WriteGlyph(Glyph::kShi, pen).withEnd();
  b = a;
  const Drawn fitted = traj(a, kCbTrajCalligraphy);
  std::vector<uint16_t> expected(kCbResultBytes / 2);
  int bytes = 0;
  ASSERT_EQ(CbBeautifyHwr(b.data(), int(b.size() / 2), block(), expected.data(), &bytes), 0);
  EXPECT_EQ(fitted.list(), std::vector<uint16_t>(expected.begin(), expected.begin() + bytes / 2));
}

TEST_F(TrajectoryTest, LittleWordsAreEnlargedAboutTheOrigin) {
  // A word of extent 60 (below 2 x 38 both ways): s = 6 x 38 / 60 = 3.8 about (0, 0), drawn, and
  // the outline scaled back near the word; the input stays enlarged.
  std::vector<uint16_t> word = {400, 400, 430, 401, 460, 402, 0xFFFF, 0,
                                430, 380, 431, 410, 432, 440, 0xFFFF, 0, 0xFFFF, 0xFFFF};
  const Drawn d = traj(word, kCbTrajCalligraphy);
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(word[0], 1520) << "400 x 3.8";
  EXPECT_EQ(word[8], 1634) << "430 x 3.8";
  const std::vector<uint16_t> list = d.list();
  expectOutlineList(list);
  for (size_t v = 0; v + 1 < list.size(); v += 2) {
    if (list[v] == 0xFFFF) continue;
    EXPECT_GT(list[v], 350);
    EXPECT_LT(list[v], 500);
    EXPECT_GT(list[v + 1], 330);
    EXPECT_LT(list[v + 1], 490);
  }

  // Far from the origin the enlarged word would pass 65,535 and wrap: it is drawn unscaled.
  std::vector<uint16_t> far = {20000, 20000, 20030, 20001, 20060, 20002, 0xFFFF, 0, 0xFFFF, 0xFFFF};
  const Drawn f = traj(far, kCbTrajCalligraphy);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(far[0], 20000);
  expectOutlineList(f.list());
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

}  // namespace
