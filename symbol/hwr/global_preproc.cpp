// Stroke-level preprocessing. All arithmetic is integer except the dash test's aspect ratio.
#include "symbol/hwr/global_preproc.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "symbol/hwr/last_error.h"
#include "turn_pruning.h"

namespace HWR {
namespace {

constexpr unsigned kMark = 0xFFFF;
constexpr int kEmpty = 255;

// One stroke of ink: its box and where its points lie.
struct InkStroke {
  int minX = 0xFFFF, maxX = -1, minY = 0xFFFF, maxY = -1;
  int first = 0;   // pair index of its first point
  int points = 0;
  int width() const { return maxX - minX; }
  int height() const { return maxY - minY; }
  // Twice the centre, so that half units stay exact.
  int centre2X() const { return minX + maxX; }
  int centre2Y() const { return minY + maxY; }
  void add(int x, int y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    ++points;
  }
};

// The strokes of the first n pairs (a stroke ends at (0xFFFF, 0), the ink at (0xFFFF, 0xFFFF));
// a stroke without points takes no entry.
std::vector<InkStroke> strokesOf(const unsigned short* p, int n, std::size_t limit = SIZE_MAX) {
  std::vector<InkStroke> strokes;
  InkStroke current;
  for (int i = 0; i < n && strokes.size() < limit; ++i) {
    const unsigned x = p[2 * i], y = p[2 * i + 1];
    if (x == kMark) {
      if (current.points > 0) strokes.push_back(current);
      current = InkStroke();
      if (y == kMark) return strokes;
      continue;
    }
    if (current.points == 0) current.first = i;
    current.add(int(x), int(y));
  }
  if (current.points > 0 && strokes.size() < limit) strokes.push_back(current);
  return strokes;
}

bool thin(const unsigned char* nearProfile, const unsigned char* farProfile, int i) {
  return nearProfile[i] + 1 >= farProfile[i];
}

// Trims one range of a pair of profiles (see ModifyBoundary).
void trimRange(const unsigned char* nearProfile, const unsigned char* farProfile, unsigned short* first,
               unsigned short* last) {
  int start = *first, end = *last;
  const int n = end - start + 1;
  if (n <= 0) return;
  if (thin(nearProfile, farProfile, start)) {
    int run = 0;
    while (start + run <= end && thin(nearProfile, farProfile, start + run)) ++run;
    if (8 * run < n) start += run;
  }
  int run = 0;
  while (end - run >= start && thin(nearProfile, farProfile, end - run)) ++run;
  if (8 * run < n) end -= run;
  *first = static_cast<unsigned short>(start);
  *last = static_cast<unsigned short>(end);
}

bool codeWantsDots(short code) { return code <= 2 || (code >= 83 && code <= 85); }

// Colon: exactly two strokes of at most 2 points and at most 2 units each way, the first above the
// second, centres less than size / 2 apart in x and less than 2 size in y.
bool colonTest(const unsigned short* p, int n, int size) {
  if (n < 1 || n > 192) return false;
  const std::vector<InkStroke> s = strokesOf(p, n);
  if (s.size() != 2) return false;
  for (const InkStroke& k : s)
    if (k.points > 2 || k.width() > 2 || k.height() > 2) return false;
  if (s[0].centre2Y() >= s[1].centre2Y()) return false;
  return std::abs(s[0].centre2X() - s[1].centre2X()) < size && std::abs(s[0].centre2Y() - s[1].centre2Y()) < 4 * size;
}

// Dots in a row: each stroke less than size / 4 each way and wholly left of the next, neighbouring
// centres less than size apart in x and less than size / 4 in y.
bool dotsInARow(const std::vector<InkStroke>& s, int size, bool eachLeftOfNext) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (4 * s[i].width() >= size || 4 * s[i].height() >= size) return false;
    if (i == 0) continue;
    if (eachLeftOfNext && s[i - 1].maxX >= s[i].minX) return false;
    if (std::abs(s[i].centre2X() - s[i - 1].centre2X()) >= 2 * size) return false;
    if (2 * std::abs(s[i].centre2Y() - s[i - 1].centre2Y()) >= size) return false;
  }
  return true;
}

bool ellipsisTest(const unsigned short* p, int n, int size) {
  const std::vector<InkStroke> s = strokesOf(p, n);
  return s.size() == 3 && dotsInARow(s, size, true);
}

// Strokes RemoveNPoint judges; more ink is left as it is.
constexpr std::size_t kMaxNoiseStrokes = 2000;

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  void add(const InkStroke& s) {
    if (empty()) {
      left = s.minX, top = s.minY, right = s.maxX, bottom = s.maxY;
      return;
    }
    left = std::min(left, s.minX), top = std::min(top, s.minY);
    right = std::max(right, s.maxX), bottom = std::max(bottom, s.maxY);
  }
};

}  // namespace

int GlobalPreproc::ResizePntData(const unsigned short* points, short count, unsigned char* out, int* outCount) {
  if (points == nullptr || out == nullptr || outCount == nullptr || count < 1) {
    LastError::Record(LastError::kInvalidArgument, "lobalPreproc::ResizePntData");
    return -1;
  }
  int minX = 0xFFFF, maxX = 0, minY = 0xFFFF, maxY = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned x = points[2 * i], y = points[2 * i + 1];
    if (x == kMark) {
      if (y == kMark) break;
      continue;
    }
    minX = std::min<int>(minX, x);
    maxX = std::max<int>(maxX, x);
    minY = std::min<int>(minY, y);
    maxY = std::max<int>(maxY, y);
  }
  const int m = std::max(maxX - minX, maxY - minY);
  for (int i = 0; i < count; ++i) {
    const int x = points[2 * i], y = points[2 * i + 1];
    if (unsigned(x) == kMark) {
      out[2 * i] = 255;
      out[2 * i + 1] = 0;
    } else if (m > 254) {
      out[2 * i] = static_cast<unsigned char>((x - minX) * 254 / m);
      out[2 * i + 1] = static_cast<unsigned char>((y - minY) * 254 / m);
    } else {
      out[2 * i] = static_cast<unsigned char>(x - minX);
      out[2 * i + 1] = static_cast<unsigned char>(y - minY);
    }
  }
  out[2 * count] = 255;
  out[2 * count + 1] = 255;
  *outCount = count + 1;
  return 0;
}

void GlobalPreproc::ModifyBoundary(unsigned char* left, unsigned char* right, unsigned char* top,
                                   unsigned char* bottom, unsigned short* firstCol, unsigned short* lastCol,
                                   unsigned short* firstRow, unsigned short* lastRow) {
  trimRange(left, right, firstRow, lastRow);
  trimRange(top, bottom, firstCol, lastCol);
}

void GlobalPreproc::ModifyBoundary2(unsigned char* nearProfile, unsigned char* farProfile, unsigned short first,
                                    unsigned short last) {
  if (first > last) return;
  std::vector<int> width(last + 1u);
  for (int i = first; i <= last; ++i) {
    if (nearProfile[i] == kEmpty) {
      width[i] = kEmpty;
      farProfile[i] = kEmpty;
    } else {
      width[i] = farProfile[i] + 1 - nearProfile[i];
    }
  }
  auto blank = [&](int i) {
    nearProfile[i] = kEmpty;
    farProfile[i] = kEmpty;
  };
  for (int i = first; i <= last; ++i) {
    if (width[i] != kEmpty) continue;
    for (int j = i - 1; j >= first && width[j] <= 2; --j) blank(j);
    for (int j = i + 1; j <= last && width[j] <= 2; ++j) blank(j);
  }
}

int GlobalPreproc::IsBoundarySmoothEx(const unsigned char* profile, unsigned short first, unsigned short last,
                                      int* minima, int* maxima, int* gaps) {
  struct Turn {
    int value;
    int type;  // 1 maximum, 2 minimum
  };
  std::vector<Turn> list;
  // Empty entries are skipped: the walk and its frames use the first and last drawn entries, and each
  // run of empty entries counts as one gap.
  int head = first, tail = last, gapCount = 0;
  for (int i = first; i <= last; ++i)
    if (profile[i] == kEmpty && (i == first || profile[i - 1] != kEmpty)) ++gapCount;
  while (head <= last && profile[head] == kEmpty) ++head;
  while (tail >= head && profile[tail] == kEmpty) --tail;
  if (head > tail) {
    if (minima) *minima = 0;
    if (maxima) *maxima = 0;
    if (gaps) *gaps = gapCount;
    return 1;
  }
  int previous = profile[head], smallest = previous, largest = previous;
  int pendingMax = -1, pendingMin = -1;          // values, -1 for none
  int maxValue = previous, minValue = previous;  // the pending extremes' trackers
  for (int i = head + 1; i <= tail; ++i) {
    const int v = profile[i];
    if (v == kEmpty) continue;
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
    if (v > previous) {
      if (pendingMin >= 0) {
        list.push_back({pendingMin, 2});
        pendingMin = -1;
        pendingMax = maxValue = v;
      } else if (v > maxValue) {
        pendingMax = maxValue = v;
      }
    } else if (v < previous) {
      if (pendingMax >= 0) {
        list.push_back({pendingMax, 1});
        pendingMax = -1;
        pendingMin = minValue = v;
      } else if (v < minValue) {
        pendingMin = minValue = v;
      }
    }
    previous = v;
  }
  // Frame the turning points with the range's first and last drawn entries, typed opposite to their
  // neighbours (they are removed below in any case unless a swing took them first).
  const int firstType = list.empty() ? (profile[tail] > profile[head] ? 2 : 1) : 3 - list.front().type;
  list.insert(list.begin(), Turn{profile[head], firstType});
  list.push_back(Turn{profile[tail], 3 - list.back().type});

  const int n = static_cast<int>(list.size());
  int threshold = (largest - smallest + 1) / 10;
  if (threshold == 0) threshold = 1;
  const std::vector<bool> present =
      PruneTurns(n, threshold, [&](int a, int b) { return std::abs(list[a].value - list[b].value); });
  int maxCount = 0, minCount = 0;
  for (int i = 0; i < n; ++i) {
    if (!present[i]) continue;
    if (list[i].type == 1) ++maxCount;
    if (list[i].type == 2) ++minCount;
  }
  if (minima) *minima = minCount;
  if (maxima) *maxima = maxCount;
  if (gaps) *gaps = gapCount;
  return 1;
}

int GlobalPreproc::IsBoundarySmooth(unsigned char* left, unsigned char* right, unsigned char* top,
                                    unsigned char* bottom, unsigned short firstCol, unsigned short lastCol,
                                    unsigned short firstRow, unsigned short lastRow, int wave) {
  ModifyBoundary2(left, right, firstRow, lastRow);
  ModifyBoundary2(top, bottom, firstCol, lastCol);
  int unused, topMax, topGaps, leftMax, leftGaps, bottomMin, bottomGaps, rightMin, rightGaps;
  IsBoundarySmoothEx(top, firstCol, lastCol, &unused, &topMax, &topGaps);
  IsBoundarySmoothEx(left, firstRow, lastRow, &unused, &leftMax, &leftGaps);
  IsBoundarySmoothEx(bottom, firstCol, lastCol, &bottomMin, &unused, &bottomGaps);
  IsBoundarySmoothEx(right, firstRow, lastRow, &rightMin, &unused, &rightGaps);
  if (topMax + topGaps > 4 || leftMax + leftGaps > 4 || bottomMin + bottomGaps > 4 || rightMin + rightGaps > 4)
    return 1;
  const int s = leftMax + leftGaps + topMax + topGaps + bottomMin + rightMin;
  if (s > 9) return 1;
  if (s >= 7) return wave > 2 ? 1 : 0;
  return 0;
}

unsigned short GlobalPreproc::CheckDot(short code, unsigned short flags, const unsigned short* points,
                                       unsigned short count, unsigned short size) {
  int n = count;
  if (n > 0 && points[2 * (n - 1)] == kMark && points[2 * (n - 1) + 1] == kMark) --n;
  if (flags & 8) {
    if (n == 2) return 46;
    if (colonTest(points, n, size)) return 58;
    if (n == 0) return 45;
    if (n <= 14) {
      int minX = 0xFFFF, maxX = -1, minY = 0xFFFF, maxY = -1;
      for (int i = 0; i < n - 1; ++i) {
        if (points[2 * i] == kMark) continue;
        minX = std::min<int>(minX, points[2 * i]);
        maxX = std::max<int>(maxX, points[2 * i]);
        minY = std::min<int>(minY, points[2 * i + 1]);
        maxY = std::max<int>(maxY, points[2 * i + 1]);
      }
      if (maxX >= 0) {
        const int height = maxY - minY;
        if (height < 20 && double(maxX - minX) / (height + 0.1) > 5) return 45;
      }
    }
  } else {
    if (n == 0) return 0xFFFF;
    if (n <= 5) {
      // A single stroke: no stroke end before the last pair.
      bool single = true;
      for (int i = 0; i < n - 1; ++i) single = single && points[2 * i] != kMark;
      const std::vector<InkStroke> s = strokesOf(points, n);
      if (single && s.size() == 1) {
        const int w = s[0].width() + 1, h = s[0].height() + 1;
        if (w <= 5 && h <= 5 && 2 * w < size && 2 * h < size) return 0xFFFF;
      }
    }
    if (colonTest(points, n, size)) return 0xFFFF;
  }
  const bool dots = codeWantsDots(code) && ellipsisTest(points, n, size);
  if (flags & 16) return dots ? 8230 : 0;
  return dots ? 0xFFFF : 0;
}

int GlobalPreproc::GetStroStruInfo(const unsigned short* points, int /*unused*/, stCursiveStrokeHcr* strokes,
                                   int* strokeCount) {
  int count = 0, first = 0;
  stCursiveStrokeHcr current{0xFFFF, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0;; ++i) {
    const unsigned x = points[2 * i], y = points[2 * i + 1];
    if (y == kMark) break;
    if (x != kMark) {
      current.minX = std::min<unsigned short>(current.minX, x);
      current.maxX = std::max<unsigned short>(current.maxX, x);
      current.minY = std::min<unsigned short>(current.minY, y);
      current.maxY = std::max<unsigned short>(current.maxY, y);
      ++current.pointCount;
      continue;
    }
    if (count == kMaxStrokes) {
      *strokeCount = kMaxStrokes + 1;
      LastError::Record(LastError::kInvalidArgument, "GlobalPreproc::GetStroStruInfo");
      return 1;
    }
    current.strokeIndex = current.strokeIndex2 = static_cast<unsigned short>(count);
    current.firstPair = static_cast<unsigned short>(first);
    strokes[count++] = current;
    first += current.pointCount + 1;
    current = stCursiveStrokeHcr{0xFFFF, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0};
  }
  *strokeCount = count;
  return 0;
}

int GlobalPreproc::RemoveNPoint(unsigned short* points, int pairs, unsigned short* start, unsigned short* pairCount,
                               unsigned short size, short code) {
  *start = 0;
  *pairCount = static_cast<unsigned short>(pairs);
  const int limit = codeWantsDots(code) ? 12 : 3;
  const std::vector<InkStroke> s = strokesOf(points, pairs, kMaxNoiseStrokes + 1);
  const int n = static_cast<int>(s.size());
  if (n <= 2 || s.size() > kMaxNoiseStrokes) return 0;
  int h = 0;
  for (const InkStroke& k : s) h = std::max(h, k.height());
  if ((n == 3 || n == 4) && dotsInARow(s, size, false)) return 0;  // dots are written, not noise

  // Candidates: small strokes leading and trailing the ink, and pairs of far-apart neighbours between.
  auto small = [&](int i) { return s[i].width() <= limit && s[i].height() <= limit; };
  std::vector<bool> candidate(n, false);
  int lead = 0;
  while (lead < n - 1 && small(lead)) candidate[lead++] = true;
  int trail = n;
  while (trail - 1 >= lead && small(trail - 1) && !candidate[trail - 1]) candidate[--trail] = true;
  for (bool added = true; added;) {
    added = false;
    for (int i = lead; i + 1 < trail; ++i) {
      if (candidate[i] || candidate[i + 1]) continue;
      const InkStroke &a = s[i], &b = s[i + 1];
      const int m = std::max({a.width(), a.height(), b.width(), b.height()});
      const int gap = std::min(std::abs(b.minX - a.maxX), std::abs(a.minX - b.maxX));
      const int vertical = a.minY - b.maxY;
      if ((4 * m < gap && vertical > 4 * h) || vertical > 5 * m) {
        candidate[i] = candidate[i + 1] = true;
        added = true;
        if (i > lead) i -= 2;  // step back one stroke
      }
    }
  }
  Box body;
  for (int i = lead; i < trail; ++i) {
    if (candidate[i]) continue;
    if (s[i].points < 2 && s[i].width() < limit && s[i].height() < limit)
      candidate[i] = true;
    else
      body.add(s[i]);
  }
  std::vector<int> order;
  for (int i = lead - 1; i >= 0; --i) order.push_back(i);
  for (int i = lead; i < n; ++i)
    if (candidate[i]) order.push_back(i);
  if (order.empty()) return 0;

  // Confirmation: a candidate far from the body and less than a third of the tallest stroke high is
  // noise; any other joins the body, which may bring further candidates within reach.
  std::vector<bool> noise(n, false);
  const int bigD = std::min(11 * std::max<int>(size, h) / 20, 9 * std::max(h, 2 * size / 3) / 10);
  for (bool absorbed = true; absorbed && !order.empty();) {
    absorbed = false;
    std::vector<int> remaining;
    for (int i : order) {
      const InkStroke& c = s[i];
      const int d = body.empty() ? bigD : std::min(bigD, 3 * (body.bottom - body.top) / 4);
      bool far = false;
      if (!body.empty()) {
        int vertical = body.top - c.maxY;
        if (vertical <= d) vertical = c.minY - body.bottom;
        far = vertical > d || 2 * (body.left - c.maxX) > 5 * d || (i == n - 1 && 2 * (c.minX - body.right) > 5 * d) ||
              (i < n - 2 && 2 * (c.minX - body.right) > 3 * d);
      } else {
        far = true;
      }
      if (far && 3 * c.height() < h) {
        noise[i] = true;
        remaining.push_back(i);
      } else {
        noise[i] = false;
        body.add(c);
        absorbed = true;
      }
    }
    order.swap(remaining);
  }
  int removed = 0;
  for (int i = 0; i < n; ++i) removed += noise[i] ? 1 : 0;
  if (removed == 0 || removed == n) return 0;

  // Cut off leading and trailing noise; move the kept strokes between together.
  int firstKept = 0;
  while (noise[firstKept]) ++firstKept;
  int lastKept = n - 1;
  while (noise[lastKept]) --lastKept;
  int needed = 1;  // the kept strokes with their end pairs, and the ink end
  for (int i = firstKept; i <= lastKept; ++i) needed += noise[i] ? 0 : s[i].points + 1;
  // The kept ink stays where it is unless its end markers would run past the caller's pairs (ink
  // without them); then it moves to the front, into the room the removed strokes leave.
  const int origin = s[firstKept].first + needed <= pairs ? s[firstKept].first : s[0].first;
  int write = origin;
  for (int i = firstKept; i <= lastKept; ++i) {
    if (noise[i]) continue;
    for (int k = 0; k < s[i].points; ++k, ++write) {
      points[2 * write] = points[2 * (s[i].first + k)];
      points[2 * write + 1] = points[2 * (s[i].first + k) + 1];
    }
    points[2 * write] = kMark;
    points[2 * write + 1] = 0;
    ++write;
  }
  points[2 * write] = kMark;
  points[2 * write + 1] = kMark;
  ++write;
  *start = static_cast<unsigned short>(2 * origin);
  *pairCount = static_cast<unsigned short>(write - origin);
  return removed;
}

}  // namespace HWR
