// The process-wide canvas with undo and redo, through its Cb wrappers, with the beautify call
// drawing in style 25.
#include "canvas_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "calligraphy/engine/beautify.h"
#include "calligraphy/tests/handwriting.h"
#include "style_db_fixture.h"

namespace {

class CanvasManagerTest : public StyledEngineTest {
 protected:
  void SetUp() override {
    StyledEngineTest::SetUp();
    CbClear();
  }
  void TearDown() override {
    CbClear();
    StyledEngineTest::TearDown();
  }

  std::vector<uint16_t> canvas() {
    std::vector<uint16_t> out(1 << 16);
    int count = -1;
    EXPECT_EQ(CbGetCurrentPointData(out.data(), &count), 0);
    out.resize(2 * size_t(count));
    return out;
  }
  // What the beautify call draws for the list on its own.
  std::vector<uint16_t> beautified(std::vector<uint16_t> list) {
    std::vector<uint16_t> out(kCbResultBytes / 2);
    int bytes = 0;
    EXPECT_EQ(CbBeautifyHwr(list.data(), int(list.size() / 2), block(), out.data(), &bytes), 0);
    out.resize(size_t(bytes) / 2);
    return out;
  }
};

struct Call {
  std::vector<uint16_t> out = std::vector<uint16_t>(kCbResultBytes / 2, 0xABCD);
  int bytes = 77;
  std::vector<uint16_t> written() const { return {out.begin(), out.begin() + bytes / 2}; }
};

// A short horizontal stroke at height y, closed by its stroke end.
std::vector<uint16_t> stroke(int y) {
  std::vector<uint16_t> s;
  for (int x = 100; x <= 400; x += 20) s.insert(s.end(), {uint16_t(x), uint16_t(y)});
  s.insert(s.end(), {0xFFFF, 0});
  return s;
}

TEST_F(CanvasManagerTest, UndoingTheOnlyStrokeDrawsNothing) {
  std::vector<uint16_t> one = stroke(200);
  CbFillStroke(one.data(), int(one.size() / 2));
  EXPECT_EQ(CbIsUndoValid(), 1);
  EXPECT_EQ(CbIsRedoValid(), 0);
  block()->style.resultMarker = 99;
  Call c;
  EXPECT_EQ(CbUndoOperation(c.out.data(), &c.bytes), 0);
  EXPECT_EQ(c.bytes, 0);
  EXPECT_EQ(c.out[0], 0xABCD);
  EXPECT_EQ(block()->style.resultMarker, 99) << "no beautify call";
  EXPECT_TRUE(canvas().empty());
  EXPECT_EQ(CbIsUndoValid(), 0);
  EXPECT_EQ(CbIsRedoValid(), 1);

  // Nothing more to undo: outBytes is still reset.
  c.bytes = 77;
  CbUndoOperation(c.out.data(), &c.bytes);
  EXPECT_EQ(c.bytes, 0);
  EXPECT_EQ(CbIsRedoValid(), 1);
}

TEST_F(CanvasManagerTest, UndoAndRedoRedrawTheCanvas) {
  const Handwriting hw = WriteGlyph(Glyph::kYong);
  ASSERT_GT(hw.strokeCount, 2);
  std::vector<uint16_t> list = hw.list;
  CbFillStroke(list.data(), hw.pairCount());

  // The last stroke comes off; the rest is drawn.
  size_t lastStart = list.size() - 2;
  while (lastStart > 0 && !(list[lastStart - 2] == 0xFFFF && list[lastStart - 1] == 0)) lastStart -= 2;
  const std::vector<uint16_t> rest(list.begin(), list.begin() + long(lastStart));
  Call undo;
  CbUndoOperation(undo.out.data(), &undo.bytes);
  EXPECT_EQ(canvas(), rest);
  EXPECT_GT(undo.bytes, 4);
  EXPECT_EQ(undo.written(), beautified(rest));

  // Redo puts it back and draws everything.
  Call redo;
  CbRedoOperation(redo.out.data(), &redo.bytes);
  EXPECT_EQ(canvas(), list);
  EXPECT_EQ(redo.written(), beautified(list));
  EXPECT_EQ(CbIsRedoValid(), 0);
  redo.bytes = 77;
  CbRedoOperation(redo.out.data(), &redo.bytes);
  EXPECT_EQ(redo.bytes, 0) << "nothing to redo";

  // Writing after an undo starts a new history.
  CbUndoOperation(undo.out.data(), &undo.bytes);
  EXPECT_EQ(CbIsRedoValid(), 1);
  std::vector<uint16_t> more = stroke(600);
  CbAppendStroke(more.data(), int(more.size() / 2));
  EXPECT_EQ(CbIsRedoValid(), 0);
  std::vector<uint16_t> expected = rest;
  expected.insert(expected.end(), more.begin(), more.end());
  EXPECT_EQ(canvas(), expected);
}

TEST_F(CanvasManagerTest, SixteenUndoneStrokesAreKept) {
  // Strokes 1..17 top to bottom; seventeen undos forget stroke 17, the first one undone.
  std::vector<uint16_t> all;
  for (int k = 1; k <= 17; ++k) {
    const std::vector<uint16_t> s = stroke(20 * k);
    all.insert(all.end(), s.begin(), s.end());
  }
  CbFillStroke(all.data(), int(all.size() / 2));
  Call c;
  for (int k = 0; k < 17; ++k) CbUndoOperation(c.out.data(), &c.bytes);
  EXPECT_EQ(CbIsUndoValid(), 0);
  int redos = 0;
  while (CbIsRedoValid() == 1) {
    CbRedoOperation(c.out.data(), &c.bytes);
    ++redos;
  }
  EXPECT_EQ(redos, 16);
  const size_t strokePairs = stroke(0).size() / 2;
  EXPECT_EQ(canvas(), std::vector<uint16_t>(all.begin(), all.begin() + long(2 * 16 * strokePairs)));
}

TEST_F(CanvasManagerTest, ACanvasThatDoesNotEndAStroke) {
  // The points after the last stroke end are the stroke that undo takes off.
  std::vector<uint16_t> list = stroke(200);
  const size_t finished = list.size();
  list.insert(list.end(), {150, 300, 170, 310, 190, 320});
  CbFillStroke(list.data(), int(list.size() / 2));
  Call c;
  CbUndoOperation(c.out.data(), &c.bytes);
  EXPECT_EQ(canvas(), std::vector<uint16_t>(list.begin(), list.begin() + long(finished)));
  CbRedoOperation(c.out.data(), &c.bytes);
  EXPECT_EQ(canvas(), list);

  // Clear forgets the canvas and the history.
  CbUndoOperation(c.out.data(), &c.bytes);
  EXPECT_EQ(CbClear(), 0);
  EXPECT_EQ(CbIsUndoValid(), 0);
  EXPECT_EQ(CbIsRedoValid(), 0);
}

}  // namespace
