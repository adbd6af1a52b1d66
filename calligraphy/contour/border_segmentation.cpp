// Loop deletion at virtual points, cutting the border at crossings and y turns, and the winding
// test that finds the pieces lying inside the outline.
#include "contour/border_segmentation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "contour/contour_records.h"
#include "contour/polyline_intersection.h"
#include "contour/pool_scratch.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr int kLongestCutLoop = 9;     // segments; a longer loop around a virtual point stays
constexpr int kLinkCandidates = 4;     // nodes tried on each side of a bypassed point
const ssTagPOINTf kMarker = {float(kNoPointCoord), float(kNoPointCoord), 0.0f, 0.0f};

// Every self-crossing of points[0..count-1] into room (capacity pairs); when there are more, into
// a heap list of the needed size.
const Line_Intersection_Point* allSelfCrossings(const ssTagPOINTf* points, int count, Line_Intersection_Point* room,
                                                int capacity, std::vector<Line_Intersection_Point>& spill,
                                                int* n) {
  const int found = getLineSelfIntersectPoint(points, count, room, n, capacity);
  if (found <= capacity) return room;
  spill.resize(static_cast<size_t>(found));
  getLineSelfIntersectPoint(points, count, spill.data(), n, found);
  return spill.data();
}

float foldAngle(float a) {
  a = std::fabs(a);
  return a > kPi ? 2.0f * kPi - a : a;
}

void writeBack(MyArray<ssTagPOINTf>& points, int* count, const std::vector<ssTagPOINTf>& list) {
  if (!list.empty()) EnsureArrayRoom(points, unsigned(list.size()));
  for (size_t i = 0; i < list.size(); ++i) points.data[i] = list[i];
  *count = int(list.size());
}

}  // namespace

int getShortestLIPOINTcontainingVirtual(const Line_Intersection_Point* crossings, int n, int point, int count,
                                        bool& wraps, int* length) {
  int best = -1, bestLength = 65535;
  for (int i = 0; i < n; ++i) {
    const int s1 = crossings[i].segment1, s2 = crossings[i].segment2;
    if (s1 == point || s2 == point) continue;
    const bool inside = s1 < point && point < s2;
    const int l = inside ? s2 - s1 : count + s1 - s2 - 1;
    if (l < bestLength) {
      bestLength = l;
      best = i;
      wraps = !inside;
    }
  }
  if (length != nullptr) *length = bestLength;
  return best;
}

void deleteLoopContainingVirtual(MyArray<ssTagPOINTf>& points, int* count, MyArray<int>& flags) {
  const int n = *count;
  if (n < 2) return;
  PoolScratch scratch;
  Line_Intersection_Point* room = scratch.take<Line_Intersection_Point>(8u * unsigned(n));
  Line_Intersection_Point* cuts = scratch.take<Line_Intersection_Point>(unsigned(n));
  std::vector<Line_Intersection_Point> spill;
  int crossingCount = 0;
  const Line_Intersection_Point* crossings = allSelfCrossings(points.data, n, room, 8 * n, spill, &crossingCount);
  int cutCount = 0;
  for (int j = 0; j < n && unsigned(j) < flags.capacity; ++j) {
    const int flag = flags.data[j];
    if (flag == 0) continue;
    bool wraps = false;
    int length = 0;
    const int c = getShortestLIPOINTcontainingVirtual(crossings, crossingCount, j, n, wraps, &length);
    if (c < 0 || length > kLongestCutLoop) {
      if (flag == 1) cuts[cutCount++] = {-1, j};
    } else if (wraps) {
      cuts[cutCount++] = {crossings[c].segment2, crossings[c].segment1};
    } else {
      cuts[cutCount++] = crossings[c];
    }
  }
  deleteLoop(points, count, cuts, cutCount);
}

ssTagPointListNode* findPreNode(ssTagPointListNode* head, ssTagPointListNode* node) {
  for (ssTagPointListNode* p = head; p != nullptr; p = p->next)
    if (p->next == node) return p;
  return nullptr;
}

float varAngle(ssTagPOINTf& p1, ssTagPOINTf& p2, ssTagPOINTf& p3) {
  const float a = std::atan2(float(int(p1.y - p2.y)), float(int(p1.x - p2.x)));
  const float b = std::atan2(float(int(p2.y - p3.y)), float(int(p2.x - p3.x)));
  return foldAngle(a - b);
}

float varAngle(ssTagPOINTf& p1, ssTagPOINTf& p2, ssTagPOINTf& p3, ssTagPOINTf& p4) {
  const float a = std::atan2(p1.y - p2.y, p1.x - p2.x), b = std::atan2(p2.y - p3.y, p2.x - p3.x);
  const float c = std::atan2(p3.y - p4.y, p3.x - p4.x);
  return foldAngle(a - b) + foldAngle(b - c);
}

void deleteLoop(MyArray<ssTagPOINTf>& points, int* count, const Line_Intersection_Point* cuts, int n) {
  const int total = *count;
  if (total <= 0) return;
  std::vector<ssTagPointListNode> nodes(static_cast<size_t>(total + n));
  for (int i = 0; i < total; ++i) {
    const ssTagPOINTf& p = points.data[i];
    nodes[i] = {p.x, p.y, p.width, p.pressure, i + 1 < total ? &nodes[i + 1] : nullptr};
  }
  ssTagPointListNode* head = &nodes[0];
  int inserted = total;
  auto asPoint = [](const ssTagPointListNode* node) {
    return ssTagPOINTf{node->x, node->y, node->width, node->pressure};
  };
  for (int c = 0; c < n; ++c) {
    const int s1 = cuts[c].segment1, s2 = cuts[c].segment2;
    if (s1 == -1) {
      // Bypass point s2 by the link, among nearby ones, that turns least.
      const int j = s2;
      if (j < 0 || j + 1 >= total) continue;
      ssTagPointListNode* nj = &nodes[j];
      ssTagPointListNode* nj1 = &nodes[j + 1];
      const bool noBefore = findPreNode(head, nj) == nullptr;
      const bool noAfter = nj1->next == nullptr;
      if (noBefore && noAfter) continue;
      std::vector<ssTagPointListNode*> as{nj}, bs{nj1};
      for (int k = 0; k < kLinkCandidates && !noBefore; ++k) {
        ssTagPointListNode* pre = findPreNode(head, as.back());
        if (pre == nullptr) break;
        as.push_back(pre);
      }
      for (int k = 0; k < kLinkCandidates && bs.back()->next != nullptr; ++k) bs.push_back(bs.back()->next);
      float best = 65535.0f;
      ssTagPointListNode *bestA = nullptr, *bestB = nullptr;
      auto consider = [&](float score, ssTagPointListNode* a, ssTagPointListNode* b) {
        if (score < best) {
          best = score;
          bestA = a;
          bestB = b;
        }
      };
      if (noBefore) {
        ssTagPOINTf pj = asPoint(nj);
        for (ssTagPointListNode* b : bs) {
          if (b->next == nullptr) continue;
          ssTagPOINTf pb = asPoint(b), pn = asPoint(b->next);
          consider(varAngle(pj, pb, pn), nj, b);
        }
      } else if (noAfter) {
        ssTagPOINTf pj1 = asPoint(nj1);
        for (ssTagPointListNode* a : as) {
          ssTagPointListNode* pre = findPreNode(head, a);
          if (pre == nullptr) continue;
          ssTagPOINTf pp = asPoint(pre), pa = asPoint(a);
          consider(varAngle(pp, pa, pj1), a, nj1);
        }
      } else {
        for (ssTagPointListNode* a : as) {
          ssTagPointListNode* pre = findPreNode(head, a);
          if (pre == nullptr) continue;
          for (ssTagPointListNode* b : bs) {
            if (b->next == nullptr) continue;
            ssTagPOINTf pp = asPoint(pre), pa = asPoint(a), pb = asPoint(b), pn = asPoint(b->next);
            consider(varAngle(pp, pa, pb, pn), a, b);
          }
        }
      }
      if (best < kHalfPi) bestA->next = bestB;
      continue;
    }
    if (s1 < 0 || s2 < 0 || s1 > total - 2 || s2 > total - 2) continue;
    int onFirst, onSecond;
    const ssTagPOINTf x = get_Cross_Point({points.data[s1], points.data[s1 + 1]},
                                          {points.data[s2], points.data[s2 + 1]}, &onFirst, &onSecond);
    if (x.x == float(kNoPointCoord)) continue;
    if (s1 < s2) {
      ssTagPointListNode* node = &nodes[inserted++];
      *node = {x.x, x.y, x.width, x.pressure, &nodes[s2 + 1]};
      nodes[s1].next = node;
    } else {
      // The loop runs around the ends: the list now starts and ends at the crossing.
      nodes[0] = {x.x, x.y, x.width, x.pressure, &nodes[s2 + 1]};
      nodes[s1 + 1] = {x.x, x.y, x.width, x.pressure, nullptr};
    }
  }
  // Written back without collinear middle points; the walk is bounded by the node count so that
  // no combination of links can keep it going.
  std::vector<ssTagPOINTf> out;
  size_t steps = 0;
  for (const ssTagPointListNode* node = head; node != nullptr && steps < nodes.size(); node = node->next, ++steps) {
    const ssTagPOINTf p = asPoint(node);
    if (!out.empty() && node->next != nullptr) {
      const ssTagPOINTf& last = out.back();
      const ssTagPointListNode* nx = node->next;
      if ((p.x - last.x) * (nx->y - p.y) - (p.y - last.y) * (nx->x - p.x) == 0.0f) continue;
    }
    out.push_back(p);
  }
  writeBack(points, count, out);
}

void BreakWholeBorderToSegments(MyArray<ssTagPOINTf>& points, int* count) {
  const int n = *count;
  if (n <= 0) return;
  PoolScratch scratch;
  Line_Intersection_Point* room = scratch.take<Line_Intersection_Point>(4u * unsigned(n));
  const std::vector<ssTagPOINTf> border(points.data, points.data + n);
  std::vector<Line_Intersection_Point> spill;
  int found = 0;
  const Line_Intersection_Point* crossings = allSelfCrossings(border.data(), n, room, 4 * n, spill, &found);

  // A crossing found twice through a shared vertex (neighbouring segments, same point) counts once.
  std::vector<Line_Intersection_Point> kept;
  for (int i = 0; i < found; ++i) {
    const Line_Intersection_Point& c = crossings[i];
    if (!kept.empty()) {
      const Line_Intersection_Point& last = kept.back();
      const bool neighbour = (c.segment1 == last.segment1 && std::abs(c.segment2 - last.segment2) == 1) ||
                             (c.segment2 == last.segment2 && std::abs(c.segment1 - last.segment1) == 1);
      if (neighbour &&
          !IsSamePoint(get_Self_Cross_Point(border.data(), n, c.segment1, c.segment2),
                       get_Self_Cross_Point(border.data(), n, last.segment1, last.segment2)))
        continue;
    }
    kept.push_back(c);
  }

  struct Entry {
    ssTagPOINTf point;
    int segment;
    float distance;
  };
  std::vector<Entry> entries;
  for (const Line_Intersection_Point& c : kept) {
    if (c.segment1 == 0 && c.segment2 == n - 2) continue;  // where the closed border joins itself
    const ssTagPOINTf x = get_Self_Cross_Point(border.data(), n, c.segment1, c.segment2);
    if (x.x == float(kNoPointCoord)) continue;
    entries.push_back({x, c.segment1, get_Distance(border[c.segment1], x)});
    entries.push_back({x, c.segment2, get_Distance(border[c.segment2], x)});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.distance < b.distance;
  });
  std::vector<Entry> merged;
  for (const Entry& e : entries)
    if (merged.empty() || merged.back().segment != e.segment || !pointsEqual(merged.back().point, e.point))
      merged.push_back(e);

  std::vector<ssTagPOINTf> cut;
  size_t e = 0;
  for (int s = 0; s < n; ++s) {
    cut.push_back(border[s]);
    for (; e < merged.size() && merged[e].segment == s; ++e) {
      cut.push_back(merged[e].point);
      cut.push_back(kMarker);
      cut.push_back(merged[e].point);
    }
  }
  cut.push_back(kMarker);

  std::vector<ssTagPOINTf> clean;
  for (size_t i = 0; i < cut.size(); ++i) {
    const bool beforeMarker = i + 1 < cut.size() && IsSegmentMarker(cut[i + 1]);
    if (!clean.empty() && pointsEqual(cut[i], clean.back()) && !beforeMarker) continue;
    clean.push_back(cut[i]);
  }
  for (bool removed = true; removed;) {
    removed = false;
    std::vector<ssTagPOINTf> kept2;
    size_t i = 0;
    while (i < clean.size()) {
      size_t m = i;
      while (m < clean.size() && !IsSegmentMarker(clean[m])) ++m;
      if (m - i == 1 && m < clean.size()) {
        removed = true;  // a piece of one point and its marker
      } else {
        for (size_t k = i; k <= m && k < clean.size(); ++k) kept2.push_back(clean[k]);
      }
      i = m + 1;
    }
    clean.swap(kept2);
  }
  writeBack(points, count, clean);
}

void FurtherBreakSegmentsToSegments(MyArray<ssTagPOINTf>& points, int* count) {
  const int n = *count;
  if (n <= 0) return;
  // Every point yields at most itself, a marker and its repeat: three entries of the four reserved.
  PoolScratch scratch;
  ssTagPOINTf* out = scratch.take<ssTagPOINTf>(4u * unsigned(n));
  int m = 0;
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const ssTagPOINTf& p = points.data[i];
    if (IsSegmentMarker(p)) {
      out[m++] = p;
      sign = 0;
      continue;
    }
    if (i > 0 && !IsSegmentMarker(points.data[i - 1])) {
      const float dy = p.y - points.data[i - 1].y;
      const int s = dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0);
      if (s != 0) {
        if (sign != 0 && s != sign) {
          out[m++] = kMarker;
          out[m++] = points.data[i - 1];
        }
        sign = s;
      }
    }
    out[m++] = p;
  }
  EnsureArrayRoom(points, unsigned(m));
  for (int i = 0; i < m; ++i) points.data[i] = out[i];
  *count = m;
}

int GetNextSegmentFlagIdx(int from, const ssTagPOINTf* points, int count) {
  for (int i = from < 0 ? 0 : from; i < count; ++i)
    if (IsSegmentMarker(points[i])) return i;
  return -1;
}

stVectord GetMiddlePosOfSegment(int* before, int* after, const ssTagPOINTf* points, int first, int marker) {
  const int last = marker - 1;
  auto interpolate = [&](int a, int b, double t) {
    *before = a;
    *after = b;
    return stVectord{points[a].x + (double(points[b].x) - points[a].x) * t,
                     points[a].y + (double(points[b].y) - points[a].y) * t};
  };
  if (marker - first <= 2) return interpolate(first, last, 0.5);
  double total = 0.0;
  for (int i = first + 1; i <= last; ++i) total += get_Distance(points[i - 1], points[i]);
  const double half = total / 2.0;
  double run = 0.0;
  for (int i = first + 1; i <= last; ++i) {
    const double segment = get_Distance(points[i - 1], points[i]);
    if (run + segment >= half) return interpolate(i - 1, i, segment > 0.0 ? (half - run) / segment : 0.0);
    run += segment;
  }
  return interpolate(last - 1, last, 1.0);
}

int parallelProcess(const ssTagPOINTf* points, int count, int index, int* before, int* after) {
  const float y = points[index].y;
  *before = -1;
  *after = -1;
  for (int step = 1; step < count; ++step) {
    const int i = ((index - step) % count + count) % count;
    if (!IsSegmentMarker(points[i]) && points[i].y != y) {
      *before = i;
      break;
    }
  }
  for (int step = 1; step < count; ++step) {
    const int i = (index + step) % count;
    if (!IsSegmentMarker(points[i]) && points[i].y != y) {
      *after = i;
      break;
    }
  }
  if (*before < 0 || *after < 0) return 0;
  return (points[*before].y - y) * (points[*after].y - y) < 0.0f ? 1 : 0;
}

int CalNonZeroScanLineAlgNum(stVectord test, const ssTagPOINTf* points, int count, int first, int marker) {
  const double x0 = test.x, y0 = test.y;
  int winding = 0;
  int horizontalOnLine = 0;  // counted for a debugging view; the winding ignores them
  bool seenSloped = false;
  double lastX = kNoPointCoord;
  for (int i = first; i + 1 < marker; ++i) {
    const ssTagPOINTf &p = points[i], &q = points[i + 1];
    if (p.y == q.y) {
      if (p.y == y0) ++horizontalOnLine;
      continue;
    }
    const bool firstSloped = !seenSloped;
    seenSloped = true;
    bool crosses = (p.y < y0 && y0 < q.y) || (q.y < y0 && y0 < p.y);
    if (!crosses && p.y == y0) {
      int before, after;
      crosses = !firstSloped || parallelProcess(points, count, i, &before, &after) == 1;
    }
    if (!crosses) continue;
    const double x = (y0 - p.y) * (double(q.x) - p.x) / (double(q.y) - p.y) + p.x;
    if (x0 >= x && x != lastX) {
      winding += p.y < q.y ? 1 : -1;
      lastX = x;
    }
  }
  (void)horizontalOnLine;
  return winding;
}

int CalScanLineNum(const ssTagPOINTf* points, int count, stVectord test, int, int) {
  int winding = 0;
  for (int first = 0; first < count;) {
    const int marker = GetNextSegmentFlagIdx(first, points, count);
    if (marker < 0) break;
    winding += CalNonZeroScanLineAlgNum(test, points, count, first, marker);
    first = marker + 1;
  }
  return winding;
}

namespace {

// The pieces of a cut border indexed by their y extent, so that the winding number at a test
// point visits only the pieces that a horizontal line through it can meet. A scribble's border
// has a piece for each of its self-crossings, and every piece is tested twice: walking every piece
// for every test would grow with the square of the crossings.
//
// The index changes which pieces are visited, never what a visited piece contributes: each one is
// still walked edge by edge by CalNonZeroScanLineAlgNum, with its horizontal-edge, first-edge and
// repeated-crossing rules. A piece is passed over only where it cannot contribute:
//  - the line misses its y extent: every crossing of an edge (p, q), strict or through p, has
//    min(p.y, q.y) <= y0 <= max(p.y, q.y), and NaN coordinates take part in none;
//  - it lies wholly right of the test point: a crossing's x, interpolated between p.x and q.x,
//    stays within that range up to a few rounding steps, far inside kRightMargin, and only
//    crossings at or left of the test point count.
class PieceIndex {
 public:
  PieceIndex(const ssTagPOINTf* points, int count) : points_(points), count_(count) {
    for (int first = 0; first < count;) {
      const int marker = GetNextSegmentFlagIdx(first, points, count);
      if (marker < 0) break;
      if (marker - first >= 2) addPiece(first, marker);  // a piece of one point has no edge
      first = marker + 1;
    }
    buildBuckets();
  }

  // The winding number of the border around test: CalScanLineNum's sum over the pieces met.
  int winding(stVectord test) const {
    const double y0 = test.y;
    if (pieces_.empty() || y0 != y0) return 0;
    const int b = bucketOf(y0);
    int w = 0;
    for (int k = bucketStart_[size_t(b)]; k < bucketStart_[size_t(b) + 1]; ++k) {
      const Piece& piece = pieces_[size_t(bucketPieces_[size_t(k)])];
      if (!(double(piece.yMin) <= y0 && y0 <= double(piece.yMax))) continue;
      if (test.x < piece.xMin - kRightMargin * (1.0 + piece.xScale)) continue;
      w += CalNonZeroScanLineAlgNum(test, points_, count_, piece.first, piece.marker);
    }
    return w;
  }

 private:
  static constexpr double kRightMargin = 1e-9;  // relative to the coordinates' size

  struct Piece {
    int first, marker;
    float yMin, yMax;  // over the points that are not NaN; an all-NaN piece has yMin > yMax
    double xMin;       // -infinity when an x is not finite, so that the piece is always walked
    double xScale;     // largest finite |x| of the piece
  };

  void addPiece(int first, int marker) {
    constexpr float kFloatInf = std::numeric_limits<float>::infinity();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Piece piece{first, marker, kFloatInf, -kFloatInf, kInf, 0.0};
    bool xUnknown = false;
    for (int i = first; i < marker; ++i) {
      const ssTagPOINTf& p = points_[i];
      if (p.y < piece.yMin) piece.yMin = p.y;
      if (p.y > piece.yMax) piece.yMax = p.y;
      if (!std::isfinite(p.x)) {
        xUnknown = true;
      } else {
        piece.xMin = std::min(piece.xMin, double(p.x));
        piece.xScale = std::max(piece.xScale, std::fabs(double(p.x)));
      }
    }
    if (piece.yMin > piece.yMax) return;  // all NaN: no edge can meet a line
    if (xUnknown) piece.xMin = -kInf;
    pieces_.push_back(piece);
  }

  // Buckets of equal height over the pieces' y range, about as high as an average piece, so that
  // each piece sits in few buckets and each bucket holds few pieces that miss its lines.
  void buildBuckets() {
    if (pieces_.empty()) return;
    double low = pieces_[0].yMin, high = pieces_[0].yMax, spans = 0.0;
    for (const Piece& p : pieces_) {
      low = std::min(low, double(p.yMin));
      high = std::max(high, double(p.yMax));
      spans += double(p.yMax) - double(p.yMin);
    }
    const double range = high - low, pieceCount = double(pieces_.size());
    int buckets = 1;
    if (std::isfinite(range) && range > 0.0) {
      const double byPieceHeight = spans > 0.0 ? range * pieceCount / spans : pieceCount;
      buckets = int(std::max(1.0, std::min(byPieceHeight, pieceCount)));
    }
    low_ = low;
    scale_ = buckets > 1 ? double(buckets) / range : 0.0;
    buckets_ = buckets;
    // Counting pass, then filling: each piece in every bucket from its lowest to its highest y.
    bucketStart_.assign(size_t(buckets) + 1, 0);
    for (const Piece& p : pieces_)
      for (int b = bucketOf(p.yMin), e = bucketOf(p.yMax); b <= e; ++b) ++bucketStart_[size_t(b) + 1];
    for (int b = 0; b < buckets; ++b) bucketStart_[size_t(b) + 1] += bucketStart_[size_t(b)];
    bucketPieces_.resize(size_t(bucketStart_[size_t(buckets)]));
    std::vector<int> fill(bucketStart_.begin(), bucketStart_.end() - 1);
    for (size_t i = 0; i < pieces_.size(); ++i)
      for (int b = bucketOf(pieces_[i].yMin), e = bucketOf(pieces_[i].yMax); b <= e; ++b)
        bucketPieces_[size_t(fill[size_t(b)]++)] = int(i);
  }

  // Non-decreasing in y, so a y within a piece's extent falls in one of the piece's buckets.
  int bucketOf(double y) const {
    const double v = std::floor((y - low_) * scale_);
    if (!(v >= 0.0)) return 0;
    if (!(v < double(buckets_))) return buckets_ - 1;
    return int(v);
  }

  const ssTagPOINTf* points_;
  int count_;
  std::vector<Piece> pieces_;
  double low_ = 0.0, scale_ = 0.0;
  int buckets_ = 1;
  std::vector<int> bucketStart_, bucketPieces_;
};

}  // namespace

void CalInnerSegments(MyArray<int>& inner, int* innerCount, const ssTagPOINTf* points, int count) {
  *innerCount = 0;
  const PieceIndex index(points, count);
  for (int first = 0; first < count;) {
    const int marker = GetNextSegmentFlagIdx(first, points, count);
    if (marker < 0) break;
    if (marker > first) {
      int before, after;
      const stVectord m = GetMiddlePosOfSegment(&before, &after, points, first, marker);
      float tx = points[after].x - points[before].x, ty = points[after].y - points[before].y;
      HBLib_normalizeVec2(&tx, &ty);
      const stVectord left = {m.x + 0.0001 * ty, m.y - 0.0001 * tx};
      const stVectord right = {m.x - 0.0001 * ty, m.y + 0.0001 * tx};
      if (index.winding(left) >= 1 && index.winding(right) >= 1) {
        inner[unsigned(2 * *innerCount)] = first;
        inner[unsigned(2 * *innerCount + 1)] = marker;
        ++*innerCount;
      }
    }
    first = marker + 1;
  }
}

void RemoveInnerSegments(MyArray<ssTagPOINTf>& points, int* count, MyArray<int>& inner, int innerCount,
                         MyArray<ssTagPOINTf>& crossPoints, int* crossCount) {
  if (innerCount <= 0) return;
  EnsureArrayRoom(crossPoints, unsigned(*crossCount + 4 * innerCount));
  for (int k = innerCount - 1; k >= 0; --k) {
    const int b = inner.data[2 * k], c = inner.data[2 * k + 1];
    if (b < 0 || c >= *count || c <= b) continue;
    crossPoints.data[(*crossCount)++] = points.data[b];
    crossPoints.data[(*crossCount)++] = points.data[c - 1];
    const int removed = c - b + 1;
    for (int i = c + 1; i < *count; ++i) points.data[i - removed] = points.data[i];
    *count -= removed;
  }
}
