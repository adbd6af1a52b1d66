// The stages of the special-symbol detection: the stroke table, the direction codes, the candidates,
// the wave counts, and the tests a window of strokes passes before it reaches the classifier.
#include "symbol/hwr/sfinder_stages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "symbol/hwr/global_preproc.h"
#include "symbol/hwr/hwr_math.h"
#include "symbol/hwr/last_error.h"
#include "turn_pruning.h"

namespace HWR {
namespace sfinder {
namespace {

// An x of this value ends a stroke. Points are widened to int, so the tests compare with 65535,
// and a real point cannot have that x.
constexpr unsigned kMark = 0xFFFF;
constexpr const char* kLabel = "SFindSymForCJK::Dectect";
constexpr int kLookAhead = 14;  // strokes the pre-segmentation examines after each stroke
constexpr int kMaxTurns = 126;
constexpr int kGrid = 64;
// Larger than any cell index, so the first cell drawn replaces it through min and a row or column
// without ink stays recognisable. Only the left and top profiles hold it; right and bottom start
// at 0.
constexpr unsigned char kEmpty = 255;

void fail(int type, const char* label) { LastError::Record(static_cast<LastError::Type>(type), label); }

// Direction codes by start quadrant (top-left, top-right, bottom-right, bottom-left) and end quadrant
// (top-left, top-right, bottom-left, bottom-right).
constexpr std::int16_t kDirection[4][4] = {{7, 17, 9, 22}, {18, 12, 23, 14}, {24, 15, 21, 13}, {10, 25, 8, 20}};

// The quadrant of p around c in the start order above, -1 on a centre line.
int startQuadrant(int x, int y, int cx, int cy) {
  // A point on a centre line belongs to no quadrant. A purely horizontal stroke has centreY equal
  // to its y, so it ends up without a direction code.
  if (x == cx || y == cy) return -1;
  if (y < cy) return x < cx ? 0 : 1;
  return x > cx ? 2 : 3;
}

// The same quadrant as a column of the table.
int endColumn(int quadrant) {
  static constexpr int kColumn[4] = {0, 1, 3, 2};
  return quadrant < 0 ? -1 : kColumn[quadrant];
}

struct Point {
  int x, y;
};

// The (x, y) of pair i.
Point at(const unsigned short* p, int i) { return {p[2 * i], p[2 * i + 1]}; }

// Integer distance: the square root of squared distances of 2 and more, 0 and 1 as they are.
int distance(Point a, Point b) {
  // 64 bits are needed: two differences of 65535 give squares that sum to 8,589,672,450, past 32
  // bits. The sum is then capped so that it fits the unsigned argument of the root.
  const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
  const auto sq = static_cast<unsigned>(std::min<std::int64_t>(dx * dx + dy * dy, 0xFFFFFFFFLL));
  return sq < 2 ? static_cast<int>(sq) : HWRMath::FastSqrt(sq);
}

// Trimmed profiles and their counts.
struct Profiles {
  unsigned short firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
  int width = 0, height = 0;
  int emptyRows = 0, emptyCols = 0, openRows = 0, openCols = 0;
};

// Starts from the full drawn extent and lets ModifyBoundary move the four limits through the
// pointers, then counts within them. The limits are inclusive. A row is open when its span covers
// at least three cells: left 4 and right 6 pass, left 4 and right 5 do not.
Profiles trim(GridDrawing& g) {
  Profiles t;
  t.lastCol = static_cast<unsigned short>(std::max(g.width - 1, 0));
  t.lastRow = static_cast<unsigned short>(std::max(g.height - 1, 0));
  GlobalPreproc::ModifyBoundary(g.left, g.right, g.top, g.bottom, &t.firstCol, &t.lastCol, &t.firstRow, &t.lastRow);
  t.width = t.lastCol - t.firstCol + 1;
  t.height = t.lastRow - t.firstRow + 1;
  for (int r = t.firstRow; r <= t.lastRow; ++r) {
    t.emptyRows += g.left[r] == kEmpty;
    t.openRows += g.left[r] != kEmpty && g.left[r] + 1 < g.right[r];
  }
  for (int c = t.firstCol; c <= t.lastCol; ++c) {
    t.emptyCols += g.top[c] == kEmpty;
    t.openCols += g.top[c] != kEmpty && g.top[c] + 1 < g.bottom[c];
  }
  return t;
}

// Neither side may exceed three times the other: 20 by 60 passes, 20 by 61 fails.
bool extentsBalanced(const Profiles& t) { return 3 * t.height >= t.width && 3 * t.width >= t.height; }

// The fill test: rows and then columns must enclose enough of the box.
bool fillPasses(const GridDrawing& g, const Profiles& t) {
  static_assert(kGrid * kGrid <= 4096, "grid");
  unsigned char inside[kGrid][kGrid] = {};
  const int area = t.width * t.height;
  // Mean span of the rows or columns that hold ink, rounded down, and 0 when none does. It stands
  // in for the span of an empty line, so that gaps raise the total the enclosed cells are measured
  // against.
  auto meanSpan = [](const unsigned char* nearP, const unsigned char* farP, int first, int last) {
    int sum = 0, n = 0;
    for (int i = first; i <= last; ++i)
      if (nearP[i] != kEmpty) sum += farP[i] - nearP[i] + 1, ++n;
    return n > 0 ? sum / n : 0;
  };
  int total = 0, count = 0;
  const int rowMean = meanSpan(g.left, g.right, t.firstRow, t.lastRow);
  for (int r = t.firstRow; r <= t.lastRow; ++r) {
    if (g.left[r] == kEmpty) {
      total += rowMean;
    } else if (g.left[r] + 1 < g.right[r]) {
      total += g.right[r] - g.left[r] + 1;
      // A cell is enclosed when it lies within the span of its row and of its column. An empty
      // column has top 255 and bottom 0, so it encloses nothing.
      for (int c = g.left[r]; c <= g.right[r]; ++c)
        if (g.top[c] <= r && r <= g.bottom[c]) inside[r][c] = 1, ++count;
    }
  }
  // Fails when less than half of the summed spans is enclosed, or less than a fifth of the box. An
  // L filling 10 by 10 cells has one open row: total 10 and count 10 pass the first test, but 5 *
  // 10 is below 100.
  if (total > 2 * count || 5 * count < area) return false;
  total = count = 0;
  const int colMean = meanSpan(g.top, g.bottom, t.firstCol, t.lastCol);
  for (int c = t.firstCol; c <= t.lastCol; ++c) {
    if (g.top[c] == kEmpty) {
      total += colMean;
    } else if (g.top[c] + 1 < g.bottom[c]) {
      total += g.bottom[c] - g.top[c] + 1;
      // Counts the cells marked in the row pass, so a cell must lie in an open row as well as in
      // this open column.
      for (int r = g.top[c]; r <= g.bottom[c]; ++r) count += inside[r][c];
    }
  }
  return 2 * count >= total && 5 * count >= area;
}

}  // namespace

// Gathers points until a mark arrives and stores the stroke there, so points after the last mark
// give no entry. Two marks in a row are an empty stroke and an error; the pairs passed must
// therefore stop before an end-of-ink mark that follows a stroke's own. On an error the strokes
// stored so far stay in the vector.
int BuildStrokeTable(const unsigned short* points, int pairs, std::vector<SFinderStroke>& strokes) {
  strokes.clear();
  SFinderStroke s{};
  std::int64_t sumX = 0, sumY = 0;
  int count = 0;
  for (int i = 0; i < pairs; ++i) {
    const Point p = at(points, i);
    if (unsigned(p.x) != kMark) {
      if (count == 0) {
        s = SFinderStroke{};
        s.minX = s.maxX = s.firstX = p.x;
        s.minY = s.maxY = s.firstY = p.y;
        // The index must fit 16 bits, which holds for a run of at most 32,767 pairs. SetWaveCounts
        // uses it to find the stroke's points again.
        s.firstPair = static_cast<std::int16_t>(i);
        sumX = sumY = 0;
      }
      s.minX = std::min(s.minX, p.x), s.maxX = std::max(s.maxX, p.x);
      s.minY = std::min(s.minY, p.y), s.maxY = std::max(s.maxY, p.y);
      s.lastX = p.x, s.lastY = p.y;
      sumX += p.x, sumY += p.y;
      ++count;
      continue;
    }
    if (count == 0) {
      fail(1, kLabel);
      return SFindSymForCJK::kEmptyStroke;
    }
    if (static_cast<int>(strokes.size()) == SFindSymForCJK::kMaxStrokes) {
      fail(1, kLabel);
      return SFindSymForCJK::kTooManyStrokes;
    }
    s.pointCount = static_cast<std::int16_t>(count);
    // Sizes count both edges, so a single dot is 1 by 1.
    s.height = static_cast<std::int16_t>(s.maxY - s.minY + 1);
    s.width = static_cast<std::int16_t>(s.maxX - s.minX + 1);
    s.centreX = (s.minX + s.maxX) >> 1;
    s.centreY = (s.minY + s.maxY) >> 1;
    s.meanX = static_cast<std::int32_t>(sumX / count);
    s.meanY = static_cast<std::int32_t>(sumY / count);
    // This field is shared: SetDirectionCodes writes a direction code here and SetWaveCounts later
    // overwrites it with a wave count, so the codes must be read before the waves are counted.
    s.shape = kNoCode;
    strokes.push_back(s);
    count = 0;
  }
  return 0;
}

// Places the first and last points in quadrants around the centre of the stroke's box. From (0, 0)
// to (10, 8) with centre (5, 4), the start is row 0, the end is quadrant 2 and so column 3, and
// the code is 22.
void SetDirectionCodes(std::vector<SFinderStroke>& strokes) {
  for (SFinderStroke& s : strokes) {
    const int start = startQuadrant(s.firstX, s.firstY, s.centreX, s.centreY);
    const int end = endColumn(startQuadrant(s.lastX, s.lastY, s.centreX, s.centreY));
    s.shape = start < 0 || end < 0 ? kNoCode : kDirection[start][end];
  }
}

// Begins with a cut in each gap, then lets each stroke look ahead and close the gaps up to strokes
// that overlap it suitably. The runs left between cuts become the candidates, so they are
// consecutive strokes in writing order and do not overlap. When joins is given, it receives the
// letter of the rule that closed each gap, or 0 for a cut.
std::vector<SFinderCandidate> PreSegment(const std::vector<SFinderStroke>& st, std::vector<char>* joins) {
  const int n = static_cast<int>(st.size());
  std::vector<bool> split(n > 0 ? n - 1 : 0, true);  // gap i lies between strokes i and i + 1
  if (joins != nullptr) joins->assign(split.size(), 0);
  for (int z = 0; z < n; ++z) {
    Box group{st[z].minX, st[z].maxX, st[z].minY, st[z].maxY};
    // Covers the strokes looked at so far, joined or not, while group covers those up to the last
    // join. A join copies running into group, which takes in the strokes skipped on the way.
    Box running = group;
    int last = z;
    for (int t = z + 1; t <= std::min(z + kLookAhead, n - 1); ++t) {
      const SFinderStroke& s = st[t];
      const SFinderStroke& m = st[last];
      running.minX = std::min(running.minX, s.minX), running.maxX = std::max(running.maxX, s.maxX);
      running.minY = std::min(running.minY, s.minY), running.maxY = std::max(running.maxY, s.maxY);
      const bool coversLast = s.minX <= m.minX && m.minX <= s.maxX && s.minX < m.maxX && m.maxX < s.maxX;
      // The stroke must begin in the left 40 percent of the group and its top must lie strictly
      // inside the group's height. For a group from x 100 to 200, a minX of 140 passes and 141
      // fails.
      const bool startsInside = group.minX <= s.minX && s.minX <= group.maxX &&
                                10 * (group.maxX - s.minX) >= 6 * (group.maxX - group.minX) &&
                                group.minY < s.minY && s.minY < group.maxY;
      const bool coversFirst =
          s.minX < st[z].minX && st[z].minX < s.maxX && s.minX < st[z].maxX && st[z].maxX < s.maxX;
      const bool joined = coversLast || startsInside || coversFirst;
      if (joined) {
        const char rule = coversLast ? 'a' : startsInside ? 'b' : 'c';
        // Closes the gaps of skipped strokes too: with last 2 and t 5, gaps 2, 3 and 4 are closed,
        // since a candidate cannot leave out a stroke in its middle.
        for (int g = last; g < t; ++g) {
          split[g] = false;
          if (joins != nullptr) (*joins)[g] = rule;
        }
        last = t;
      }
      const int e = std::max({group.maxX - group.minX, group.maxY - group.minY, int(s.width), int(s.height)});
      // The look-ahead ends when the stroke reaches too far sideways from the one before it, or
      // when it is unjoined, lies below the group and is more than one and a half extents away.
      // The cut overrides a join made just above or from an earlier z, though a later z may close
      // the gap again.
      if (std::abs(st[t - 1].minX - s.maxX) > e ||
          (!joined && 2 * std::abs(group.minX - s.maxX) > 3 * e && s.minY > group.maxY)) {
        split[t - 1] = true;
        if (joins != nullptr) (*joins)[t - 1] = 0;
        break;
      }
      if (joined) group = running;
    }
  }
  std::vector<SFinderCandidate> candidates;
  int first = 0;
  for (int s = 0; s < n; ++s) {
    if (s < n - 1 && !split[s]) continue;
    SFinderCandidate c{};
    c.minX = st[first].minX, c.maxX = st[first].maxX, c.minY = st[first].minY, c.maxY = st[first].maxY;
    std::int64_t sumX = 0, sumY = 0;
    int points = 0;
    for (int k = first; k <= s; ++k) {
      c.minX = std::min(c.minX, st[k].minX), c.maxX = std::max(c.maxX, st[k].maxX);
      c.minY = std::min(c.minY, st[k].minY), c.maxY = std::max(c.maxY, st[k].maxY);
      // Stroke means are weighted by their point counts: a mean of 10 over 2 points and of 40 over
      // 4 points give 180 / 6 = 30, not 25.
      sumX += std::int64_t(st[k].meanX) * st[k].pointCount;
      sumY += std::int64_t(st[k].meanY) * st[k].pointCount;
      points += st[k].pointCount;
    }
    c.strokeCount = static_cast<std::int16_t>(s - first + 1);
    c.height = c.maxY - c.minY + 1;
    c.width = c.maxX - c.minX + 1;
    if (points > 0) {
      c.meanX = static_cast<std::int32_t>(sumX / points);
      c.meanY = static_cast<std::int32_t>(sumY / points);
    }
    c.pointCount = static_cast<std::int16_t>(points);
    c.firstStroke = static_cast<std::int16_t>(first);
    candidates.push_back(c);
    first = s + 1;
    // Reaching the cap records the errors but still returns the candidates built; strokes after
    // the last of them belong to no candidate.
    if (static_cast<int>(candidates.size()) == SFindSymForCJK::kMaxCandidates) {
      fail(1, "StrokeMergForCJK");
      fail(1, "TempGenerateForCJK");
      fail(1, "PreSegmentChnKorJap");
      break;
    }
  }
  return candidates;
}

// The smallest swing that counts as a wave, scaled to the ink. With ink 200 high, a tallest stroke
// of 60 gives 60 / 4 = 15, while one of 150 exceeds half the ink and gives 201 / 10 = 20.
int WaveThreshold(const std::vector<SFinderStroke>& st) {
  if (st.empty()) return 0;
  int top = st[0].minY, bottom = st[0].maxY, tallest = 0;
  for (const SFinderStroke& s : st) {
    top = std::min(top, s.minY), bottom = std::max(bottom, s.maxY);
    tallest = std::max(tallest, int(s.height));
  }
  const int inkHeight = bottom - top;
  return 2 * tallest <= inkHeight ? tallest / 4 : (inkHeight + 1) / 10;
}

// Lists the points where y reverses, framed by the first and last points, prunes swings of at most
// t, and counts the bottom turns left. Heights 0, 10, 0, 10, 0 with t 2 keep both bottoms and give
// 2, unless the second lies too far left. At least one pair is required.
int WaveCount(const unsigned short* p, int count, int t, bool* full) {
  *full = false;
  struct Entry {
    int x, y;
    int type;  // 1 top turning point (smallest y), 2 bottom turning point
  };
  std::vector<Entry> list;
  list.reserve(kMaxTurns + 2);
  list.push_back({p[0], p[1], 0});
  Point pendingMax{}, pendingMin{};
  bool hasMax = false, hasMin = false;
  int end = count - 1;
  for (int i = 1; i < count; ++i) {
    const Point q = at(p, i);
    const int previous = p[2 * i - 1];
    if (q.y > previous) {
      // A reversal is known only once y moves the other way, so the extreme is held as pending and
      // listed then. Equal heights change nothing, which keeps the first point of a flat turn.
      if (hasMin) {
        list.push_back({pendingMin.x, pendingMin.y, 1});
        hasMin = false;
        pendingMax = q, hasMax = true;
      } else if (!hasMax || q.y > pendingMax.y) {
        pendingMax = q, hasMax = true;
      }
    } else if (q.y < previous) {
      if (hasMax) {
        list.push_back({pendingMax.x, pendingMax.y, 2});
        hasMax = false;
        pendingMin = q, hasMin = true;
      } else if (!hasMin || q.y < pendingMin.y) {
        pendingMin = q, hasMin = true;
      }
    }
    // The list is full at 126 turns; the closing frame is then the pair before the one that
    // revealed the last turn.
    if (static_cast<int>(list.size()) - 1 == kMaxTurns) {
      end = i - 1;
      break;
    }
  }
  // A stroke whose y does not reverse has no turns, and the code below needs list[1] to exist.
  if (list.size() == 1) return 0;
  // Turn types alternate, so a frame takes the type opposite to its neighbour: 3 - 2 = 1 and 3 - 1
  // = 2.
  list[0].type = 3 - list[1].type;
  list.push_back({p[2 * end], p[2 * end + 1], 3 - list.back().type});
  // Includes both frames, so full is reported from 124 turns on, slightly before the list stops
  // growing.
  const int n = static_cast<int>(list.size());
  *full = n >= kMaxTurns;

  const std::vector<bool> present = PruneTurns(n, t, [&](int a, int b) { return std::abs(list[a].y - list[b].y); });
  int waves = 0;
  bool counted = false;
  int rightmost = 0;
  for (int i = 1; i < n; ++i) {
    if (!present[i] || list[i].type != 2) continue;
    // Skips a bottom lying 2 * t or more to the left of the rightmost one counted, so a stroke
    // running back does not add waves. With t 5 and rightmost 50, x 40 is skipped and x 41 counts.
    if (counted && list[i].x + 2 * t <= rightmost) continue;
    rightmost = counted ? std::max(rightmost, list[i].x) : list[i].x;
    counted = true;
    ++waves;
  }
  return waves;
}

// The points must be the array the stroke table was built from, as firstPair indexes it. Strokes
// too short or too flat to hold a wave get 0.
void SetWaveCounts(const unsigned short* points, std::vector<SFinderStroke>& strokes, int t) {
  for (SFinderStroke& s : strokes) {
    if (s.pointCount < 2 || s.maxY - s.minY + 2 < t) {
      s.shape = 0;
      continue;
    }
    bool full = false;
    s.shape = static_cast<std::int16_t>(WaveCount(points + 2 * s.firstPair, s.pointCount, t, &full));
    // Strokes after one with a full list are not counted and keep the shape they had before the
    // call.
    if (full) break;
  }
}

// Puts points about two units apart along the stroke, so that long segments weigh more than short
// ones in HookBends. Repeated points are dropped, and the output stops at kMaxHookPoints.
std::vector<std::int32_t> ResampleHook(const unsigned short* p, int count) {
  std::vector<std::int32_t> out;  // x, y
  auto full = [&] { return static_cast<int>(out.size()) / 2 >= kMaxHookPoints; };
  auto add = [&](int x, int y) {
    out.push_back(x);
    out.push_back(y);
  };
  add(p[0], p[1]);
  for (int i = 0; i + 1 < count && !full(); ++i) {
    const Point a = at(p, i), b = at(p, i + 1);
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int n = std::max(std::abs(dx), std::abs(dy)) / 2;
    // Integer steps can fall short, so the segment's real end is added afterwards. From (0, 0) to
    // (10, 4), n is 5 and the step (2, 0), which reaches (10, 0) before (10, 4) is added. With n 0
    // the loop does not run and nothing is divided.
    for (int k = 0; k < n && !full(); ++k) add(out[out.size() - 2] + dx / n, out[out.size() - 1] + dy / n);
    if (!full() && (out[out.size() - 2] != b.x || out[out.size() - 1] != b.y)) add(b.x, b.y);
  }
  return out;
}

// Tests on which side of the line from first to last point the inner points lie. For a hook drawn
// left to right, points above that line are positive. Six positive against two negative pass, five
// against two fail; points on the line count for neither, and fewer than three points pass.
bool HookBends(const unsigned short* points, int count) {
  const std::vector<std::int32_t> r = ResampleHook(points, count);
  const int m = static_cast<int>(r.size()) / 2;
  if (m < 3) return true;
  const std::int64_t fx = r[0], fy = r[1], lx = r[2 * m - 2], ly = r[2 * m - 1];
  int positive = 0, negative = 0;
  for (int i = 1; i < m - 1; ++i) {
    const std::int64_t px = r[2 * i], py = r[2 * i + 1];
    const std::int64_t cross = (lx - px) * (fy - py) - (ly - py) * (fx - px);
    positive += cross > 0;
    negative += cross < 0;
  }
  return positive >= 3 * negative;
}

// Scales the ink by the longer side of the box, which keeps its proportions, and records the
// outermost cell of each row and column. The profiles need the marks: the last point of a stroke
// is drawn when its mark is met.
GridDrawing DrawOnGrid(const unsigned short* points, int pairs, const Box& box) {
  GridDrawing g;
  std::memset(g.left, kEmpty, sizeof g.left);
  std::memset(g.top, kEmpty, sizeof g.top);
  std::memset(g.right, 0, sizeof g.right);
  std::memset(g.bottom, 0, sizeof g.bottom);
  const int side = std::max(box.width(), box.height());
  const GridScale scale(side);
  std::vector<Point> scaled(pairs);
  int maxX = 0, maxY = 0, minX = kGrid, minY = kGrid;
  for (int i = 0; i < pairs; ++i) {
    const Point p = at(points, i);
    if (unsigned(p.x) == kMark) {
      scaled[i] = p;
      continue;
    }
    scaled[i] = {scale.cell(p.x - box.minX), scale.cell(p.y - box.minY)};
    minX = std::min(minX, scaled[i].x), maxX = std::max(maxX, scaled[i].x);
    minY = std::min(minY, scaled[i].y), maxY = std::max(maxY, scaled[i].y);
  }
  // Without a single real point the minima stay above the maxima, and the empty profiles are
  // returned.
  if (maxX < minX) return g;
  g.width = maxX - minX + 1;
  g.height = maxY - minY + 1;
  // Starting at 1 keeps the ratios in within3 meaningful for a quarter without ink: 1 against 3
  // still passes, 1 against 4 does not.
  int topLeft = 1, topRight = 1, bottomLeft = 1, bottomRight = 1;
  // The halves overlap in the middle, so ink there counts for both. With a width of 64, x up to 40
  // is left and x from 25 is right.
  const int leftEnd = 5 * g.width / 8, rightStart = 3 * g.width / 8;
  const int topEnd = 5 * g.height / 8, bottomStart = 3 * g.height / 8;
  auto draw = [&](int x, int y) {
    if (x < 0 || x >= kGrid || y < 0 || y >= kGrid) return;
    g.left[y] = static_cast<unsigned char>(std::min<int>(g.left[y], x));
    g.right[y] = static_cast<unsigned char>(std::max<int>(g.right[y], x));
    g.top[x] = static_cast<unsigned char>(std::min<int>(g.top[x], y));
    g.bottom[x] = static_cast<unsigned char>(std::max<int>(g.bottom[x], y));
    const bool left = x <= leftEnd, right = x > rightStart;
    const bool top = y <= topEnd, bottom = y > bottomStart && y <= maxY;
    topLeft += left && top, topRight += right && top;
    bottomLeft += left && bottom, bottomRight += right && bottom;
  };
  bool open = false;
  Point previous{};
  for (int i = 0; i < pairs; ++i) {
    const Point p = scaled[i];
    if (unsigned(p.x) == kMark) {
      if (open) draw(previous.x, previous.y);
      open = false;
      continue;
    }
    if (open) {
      const int dx = p.x - previous.x, dy = p.y - previous.y;
      // Steps along the longer axis so the line has no gaps, and leaves out its end, which the
      // next segment or the mark draws. From (0, 0) to (4, 2) the cells are (0, 0), (1, 0), (2, 1)
      // and (3, 1). A repeated point takes the other branch with no steps, so there is no division
      // by zero.
      if (std::abs(dy) < std::abs(dx)) {
        const int step = dx > 0 ? 1 : -1;
        for (int c = 0, x = previous.x; c < std::abs(dx); ++c, x += step)
          draw(x, (dx * previous.y + (x - previous.x) * dy) / dx);
      } else {
        const int step = dy > 0 ? 1 : -1;
        for (int c = 0, y = previous.y; c < std::abs(dy); ++c, y += step)
          draw((dy * previous.x + (y - previous.y) * dx) / dy, y);
      }
    }
    previous = p;
    open = true;
  }
  auto within3 = [](int a, int b) { return std::max(a, b) <= 3 * std::min(a, b); };
  g.balanced = within3(topLeft, topRight) || within3(bottomLeft, bottomRight);
  return g;
}

// Runs the cheap profile counts first and leaves the fill and smoothness tests to windows that
// pass them. A result of 0 from IsBoundarySmooth is what passes here.
bool PassesGridTests(const unsigned short* points, int pairs, const Box& box, int waveSum) {
  GridDrawing g = DrawOnGrid(points, pairs, box);
  if (!g.balanced) return false;
  const Profiles t = trim(g);
  if (!extentsBalanced(t)) return false;
  if (t.height < 10 * t.emptyRows || t.width < 10 * t.emptyCols) return false;
  // Rows and columns are pooled: in a 40 by 40 box, 20 open rows and 40 open columns just pass.
  // IsOutlineRejected tests them apart and would reject the same window for its rows.
  if (4 * (t.openRows + t.openCols) < 3 * (t.width + t.height)) return false;
  if (!fillPasses(g, t)) return false;
  return GlobalPreproc::IsBoundarySmooth(g.left, g.right, g.top, g.bottom, t.firstCol, t.lastCol, t.firstRow,
                                         t.lastRow, waveSum) == 0;
}

// The sense is the reverse of PassesGridTests: true means the window fails.
bool IsOutlineRejected(const unsigned short* points, int pairs, const Box& box) {
  GridDrawing g = DrawOnGrid(points, pairs, box);
  if (!g.balanced) return true;
  const Profiles t = trim(g);
  if (!extentsBalanced(t)) return true;
  if (t.height < 10 * t.emptyRows || 4 * t.openRows < 3 * t.height) return true;
  return t.width < 10 * t.emptyCols || 4 * t.openCols < 3 * t.width;
}

// Joins the two nearest chain ends again and again until one chain is left, then closes it into a
// ring. For a box 40 wide and 60 high, no gap may exceed 20 and the gaps together may not exceed
// 40.
bool IsChainClosed(const unsigned short* points, int pairs, const Box& box) {
  struct Chain {
    std::vector<Point> ends;  // two per stroke, in the chain's order
    std::vector<int> junctions;
  };
  std::vector<Chain> chains;
  bool open = false;
  for (int i = 0; i < pairs; ++i) {
    const Point p = at(points, i);
    if (unsigned(p.x) == kMark) {
      open = false;
      continue;
    }
    // Both ends start as the first point, so a stroke of one point still has two ends.
    if (!open) chains.push_back({{p, p}, {}});
    chains.back().ends[1] = p;
    open = true;
  }
  if (chains.empty()) return false;
  const int halfW = box.width() / 2, halfH = box.height() / 2;
  int gaps = 0;
  while (chains.size() > 1) {
    int best = -1;
    std::size_t bestA = 0, bestB = 0;
    int bestEnds = 0;  // 0 first-first, 1 first-last, 2 last-first, 3 last-last
    for (std::size_t a = 0; a < chains.size(); ++a) {
      for (std::size_t b = a + 1; b < chains.size(); ++b) {
        const Point ends[4][2] = {{chains[a].ends.front(), chains[b].ends.front()},
                                  {chains[a].ends.front(), chains[b].ends.back()},
                                  {chains[a].ends.back(), chains[b].ends.front()},
                                  {chains[a].ends.back(), chains[b].ends.back()}};
        for (int e = 0; e < 4; ++e) {
          const int d = distance(ends[e][0], ends[e][1]);
          // The strict comparison keeps the first pair found among equal distances, so the result
          // depends on stroke order.
          if (best < 0 || d < best) best = d, bestA = a, bestB = b, bestEnds = e;
        }
      }
    }
    Chain a = chains[bestA], b = chains[bestB];
    // Orient so that a's joined end is its last and b's joined end is its first.
    if (bestEnds < 2) {
      std::reverse(a.ends.begin(), a.ends.end());
      std::reverse(a.junctions.begin(), a.junctions.end());
    }
    if (bestEnds % 2 == 1) {
      std::reverse(b.ends.begin(), b.ends.end());
      std::reverse(b.junctions.begin(), b.junctions.end());
    }
    a.ends.insert(a.ends.end(), b.ends.begin(), b.ends.end());
    a.junctions.push_back(best);
    a.junctions.insert(a.junctions.end(), b.junctions.begin(), b.junctions.end());
    gaps += best;
    chains[bestA] = std::move(a);
    // bestB is greater than bestA, so erasing it does not shift the merged chain.
    chains.erase(chains.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
  const Chain& c = chains.front();
  const int closing = distance(c.ends.back(), c.ends.front());
  gaps += closing;
  if (closing > halfW || closing > halfH) return false;
  for (int j : c.junctions)
    if (j > halfW || j > halfH) return false;
  return gaps <= box.width() && gaps <= box.height();
}

// Counts how often the strokes cross each row of the box and passes when at most 65 percent of the
// rows have more than two crossings: for 40 rows, up to 26.
bool HeartRowsPass(const unsigned short* points, int pairs, const Box& box) {
  const int rows = box.height();
  if (rows <= 0) return false;
  std::vector<int> crossings(rows, 0);
  auto add = [&](int y) {
    if (y >= box.minY && y <= box.maxY) ++crossings[y - box.minY];
  };
  bool open = false;
  int previous = 0;
  for (int i = 0; i < pairs; ++i) {
    const Point p = at(points, i);
    if (unsigned(p.x) == kMark) {
      if (unsigned(p.y) == kMark) break;
      if (open) add(previous);
      open = false;
      continue;
    }
    if (open) {
      // Counts from the previous row up to but not including the new one, so a point shared by two
      // segments is not counted twice. A horizontal segment adds nothing; the stroke's last row is
      // added at its mark.
      for (int y = previous; y < p.y; ++y) add(y);
      for (int y = previous; y > p.y; --y) add(y);
    }
    previous = p.y;
    open = true;
  }
  const auto over = std::count_if(crossings.begin(), crossings.end(), [](int c) { return c > 2; });
  return 100 * over <= 65 * rows;
}

}  // namespace sfinder
}  // namespace HWR
