// Loop deletion at virtual points, cutting the border at crossings and y turns, and the winding
// test that finds the pieces lying inside the outline.
#include "contour/border_segmentation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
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

float foldAngle(float a) {
  a = std::fabs(a);
  return a > kPi ? 2.0f * kPi - a : a;
}

void writeBack(MyArray<ssTagPOINTf>& points, int* count, const ScratchVector<ssTagPOINTf>& list) {
  if (list.size() > points.capacity) {
    // Every element of new storage is written below: the old ones need no copying, nor it clearing.
    if (list.size() > size_t(unsigned(-1))) throw std::bad_alloc();
    MyArray<ssTagPOINTf> grown;
    grown.data = static_cast<ssTagPOINTf*>(TakeScratchBlock(list.size() * sizeof(ssTagPOINTf)));
    grown.capacity = unsigned(list.size());
    points = std::move(grown);
  }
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

namespace {

// The crossings that can decide a virtual point: a cut is made only at a crossing whose loop around
// the point has at most kLongestCutLoop segments, and the shortest such crossing (the earliest of
// equals in the list) wins, so longer crossings never matter. A scribble's border crosses itself
// thousands of times, nearly always far along the border, so the list holds only the crossings
// close along it; here they are filed by first segment (those that can enclose a point from
// inside within the limit) and apart (those short around the border's ends), so that each point
// looks at the few that can hold it rather than the whole list.
class LocalCrossings {
 public:
  LocalCrossings(const Line_Intersection_Point* crossings, int n, int count)
      : crossings_(crossings), count_(count), bySegment_(size_t(count > 0 ? count : 0) + 1, 0) {
    for (int i = 0; i < n; ++i) {
      const int s1 = crossings[i].segment1, s2 = crossings[i].segment2;
      if (insideShort(s1, s2)) ++bySegment_[size_t(s1) + 1];
      if (count + s1 - s2 - 1 <= kLongestCutLoop) around_.push_back(i);
    }
    for (size_t s = 1; s < bySegment_.size(); ++s) bySegment_[s] += bySegment_[s - 1];
    inside_.resize(size_t(bySegment_.back()));
    ScratchVector<int> fill(bySegment_.begin(), bySegment_.end() - 1);
    for (int i = 0; i < n; ++i)  // in list order within each segment
      if (insideShort(crossings[i].segment1, crossings[i].segment2))
        inside_[size_t(fill[size_t(crossings[i].segment1)]++)] = i;
  }

  // getShortestLIPOINTcontainingVirtual's choice for point j whenever its length is at most
  // kLongestCutLoop; otherwise -1 or a crossing longer than that.
  int shortest(int j, bool& wraps, int* length) const {
    int best = -1, bestLength = 65535;
    auto consider = [&](int i) {
      const int s1 = crossings_[i].segment1, s2 = crossings_[i].segment2;
      if (s1 == j || s2 == j) return;
      const bool inside = s1 < j && j < s2;
      const int l = inside ? s2 - s1 : count_ + s1 - s2 - 1;
      if (l < bestLength || (l == bestLength && i < best)) {
        bestLength = l;
        best = i;
        wraps = !inside;
      }
    };
    // A crossing that encloses j from inside within the limit starts at most kLongestCutLoop - 1
    // segments before it.
    const int from = std::max(0, j - (kLongestCutLoop - 1)), to = std::min(j, count_);
    if (from < to)
      for (int k = bySegment_[size_t(from)]; k < bySegment_[size_t(to)]; ++k) consider(inside_[size_t(k)]);
    for (int i : around_) consider(i);
    *length = bestLength;
    return best;
  }

 private:
  bool insideShort(int s1, int s2) const { return s1 >= 0 && s1 < count_ && s2 - s1 >= 2 && s2 - s1 <= kLongestCutLoop; }

  const Line_Intersection_Point* crossings_;
  int count_;
  ScratchVector<int> bySegment_, inside_, around_;
};

}  // namespace

void deleteLoopContainingVirtual(MyArray<ssTagPOINTf>& points, int* count, MyArray<int>& flags) {
  const int n = *count;
  if (n < 2) return;
  PoolScratch scratch;
  Line_Intersection_Point* cuts = scratch.take<Line_Intersection_Point>(unsigned(n));
  // Only crossings this close along the border, or around its ends, can be chosen.
  const std::vector<Line_Intersection_Point> nearby =
      getLineLocalSelfIntersectPoint(points.data, n, kLongestCutLoop, n - 1 - kLongestCutLoop);
  const Line_Intersection_Point* crossings = nearby.data();
  const LocalCrossings local(crossings, int(nearby.size()), n);
  int cutCount = 0;
  for (int j = 0; j < n && unsigned(j) < flags.capacity; ++j) {
    const int flag = flags.data[j];
    if (flag == 0) continue;
    bool wraps = false;
    int length = 0;
    const int c = local.shortest(j, wraps, &length);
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
  ScratchVector<ssTagPointListNode> nodes(static_cast<size_t>(total + n));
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
      ScratchVector<ssTagPointListNode*> as{nj}, bs{nj1};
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
  ScratchVector<ssTagPOINTf> out;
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

namespace {

// Where a crossing cuts the border: the crossing point on one of its two segments, at a distance
// from that segment's start.
struct Cut {
  Cut() {}  // left unset when made: the lists of cuts are written before they are read
  Cut(const ssTagPOINTf& at, int onSegment, float along) : point(at), segment(onSegment), distance(along) {}
  ssTagPOINTf point;
  int segment;
  float distance;
};

// The cuts of a closed border at its self-crossings, by segment and then by distance along it
// (equal ones in the order made), a cut repeating the one before on its segment left out.
ScratchVector<Cut> bordersCuts(const ssTagPOINTf* border, int n) {
  const ScratchVector<Line_Intersection_Point> crossings = getAllLineSelfIntersectPoints(border, n);
  // A crossing found twice through a shared vertex (neighbouring segments, same point) counts once.
  ScratchVector<Line_Intersection_Point> kept;
  kept.reserve(crossings.size());
  for (const Line_Intersection_Point& c : crossings) {
    if (!kept.empty()) {
      const Line_Intersection_Point& last = kept.back();
      const bool neighbour = (c.segment1 == last.segment1 && std::abs(c.segment2 - last.segment2) == 1) ||
                             (c.segment2 == last.segment2 && std::abs(c.segment1 - last.segment1) == 1);
      if (neighbour && !IsSamePoint(get_Self_Cross_Point(border, n, c.segment1, c.segment2),
                                    get_Self_Cross_Point(border, n, last.segment1, last.segment2)))
        continue;
    }
    kept.push_back(c);
  }

  ScratchVector<Cut> cuts(2 * kept.size());  // written in place, then cut to the number made
  size_t made = 0;
  bool ordered = true;  // no NaN distance, so that segment and distance order the cuts
  for (const Line_Intersection_Point& c : kept) {
    if (c.segment1 == 0 && c.segment2 == n - 2) continue;  // where the closed border joins itself
    const ssTagPOINTf x = get_Self_Cross_Point(border, n, c.segment1, c.segment2);
    if (x.x == float(kNoPointCoord)) continue;
    const float d1 = get_Distance(border[c.segment1], x), d2 = get_Distance(border[c.segment2], x);
    cuts[made++] = {x, c.segment1, d1};
    cuts[made++] = {x, c.segment2, d2};
    ordered = ordered && d1 == d1 && d2 == d2;
  }
  cuts.resize(made);
  auto byDistance = [](const Cut& a, const Cut& b) { return a.distance < b.distance; };
  if (ordered) {
    // Grouped by segment (segments are border indices) by counting, then each group by distance:
    // most hold one or two cuts, a long segment across a scribble hundreds.
    ScratchVector<int> first(size_t(n) + 1, 0);
    for (const Cut& c : cuts) ++first[size_t(c.segment) + 1];
    for (int k = 0; k < n; ++k) first[size_t(k) + 1] += first[size_t(k)];
    ScratchVector<Cut> bySegment(cuts.size());
    {
      ScratchVector<int> fill(first.begin(), first.end() - 1);
      for (const Cut& c : cuts) bySegment[size_t(fill[size_t(c.segment)]++)] = c;
    }
    // A long group is sorted through 64-bit words, a distance's bits above the cut's place in the
    // group: distances are not negative (nor -0), so their bits order as they do, and equal ones
    // keep the order made, as a stable sort keeps it.
    ScratchVector<uint64_t> words;
    ScratchVector<Cut> group;
    for (int k = 0; k < n; ++k) {
      Cut* from = bySegment.data() + first[size_t(k)];
      Cut* to = bySegment.data() + first[size_t(k) + 1];
      if (to - from > 16) {
        const size_t m = size_t(to - from);
        words.resize(m);
        bool plain = true;
        for (size_t j = 0; j < m; ++j) {
          uint32_t bits;
          std::memcpy(&bits, &from[j].distance, sizeof bits);
          plain = plain && (bits & 0x80000000u) == 0;
          words[j] = uint64_t(bits) << 32 | uint32_t(j);
        }
        if (!plain) {
          std::stable_sort(from, to, byDistance);
          continue;
        }
        std::sort(words.begin(), words.end());
        group.assign(from, to);
        for (size_t j = 0; j < m; ++j) from[j] = group[size_t(uint32_t(words[j]))];
        continue;
      }
      for (Cut* i = from + 1; i < to; ++i)
        for (Cut* j = i; j > from && j->distance < (j - 1)->distance; --j) std::swap(*j, *(j - 1));
    }
    cuts.swap(bySegment);
  } else {
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
      return a.segment != b.segment ? a.segment < b.segment : a.distance < b.distance;
    });
  }
  size_t merged = 0;
  for (const Cut& c : cuts)
    if (merged == 0 || cuts[merged - 1].segment != c.segment || !pointsEqual(cuts[merged - 1].point, c.point))
      cuts[merged++] = c;
  cuts.resize(merged);
  return cuts;
}

// The cut border, written point by point into a sink: each border point, each cut as the crossing
// point, a marker and the crossing point again, and a closing marker; a point that repeats the last
// one written (within pointsEqual) is left out unless a marker follows it; a piece of a single
// point is left out with its marker.
template <typename Sink>
void writeCutBorder(const ssTagPOINTf* border, int n, const ScratchVector<Cut>& cuts, Sink& sink) {
  // The sequence before cleaning, one point ahead.
  size_t cut = 0;  // next cut
  int k = 0;       // next border point
  int step = 0;    // within a cut: 0 its point, 1 the marker, 2 its point again
  bool closed = false;
  auto next = [&](ssTagPOINTf* p) {
    if (k < n || cut < cuts.size()) {
      if (step == 0 && (cut >= cuts.size() || cuts[cut].segment >= k)) {
        if (k < n) {
          *p = border[k++];
          return true;
        }
      }
      if (cut < cuts.size() && cuts[cut].segment < k) {
        *p = step == 1 ? kMarker : cuts[cut].point;
        if (++step == 3) {
          step = 0;
          ++cut;
        }
        return true;
      }
    }
    if (closed) return false;
    closed = true;
    *p = kMarker;
    return true;
  };
  ssTagPOINTf current{}, following{};
  bool more = next(&current);
  bool currentIsMarker = more && IsSegmentMarker(current);  // each point classified once
  bool haveLast = false;
  ssTagPOINTf last{};
  // A piece's first point waits until the piece proves longer than one point.
  bool holding = false;
  ssTagPOINTf held{};
  int pieceLength = 0;
  while (more) {
    const bool hasFollowing = next(&following);
    const bool beforeMarker = hasFollowing && IsSegmentMarker(following);
    if (!(haveLast && pointsEqual(current, last) && !beforeMarker)) {
      last = current;
      haveLast = true;
      if (currentIsMarker) {
        if (pieceLength != 1) {
          if (holding) sink(held);
          sink(current);
        }
        holding = false;
        pieceLength = 0;
      } else if (pieceLength++ == 0) {
        held = current;
        holding = true;
      } else {
        if (holding) sink(held);
        holding = false;
        sink(current);
      }
    }
    current = following;
    currentIsMarker = beforeMarker;
    more = hasFollowing;
  }
  if (holding) sink(held);  // a last piece without a marker stays
}

// FurtherBreakSegmentsToSegments as a stage: each point passed on, a marker and the point before
// inserted where a piece's y direction turns.
template <typename Sink>
struct TurnCutter {
  Sink& sink;
  bool havePrevious = false;
  bool previousIsMarker = false;
  ssTagPOINTf previous{};
  int sign = 0;
  void operator()(const ssTagPOINTf& p) {
    const bool marker = IsSegmentMarker(p);
    if (marker) {
      sink(p);
      sign = 0;
    } else {
      if (havePrevious && !previousIsMarker) {
        const float dy = p.y - previous.y;
        const int s = dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0);
        if (s != 0) {
          if (sign != 0 && s != sign) {
            sink(kMarker);
            sink(previous);
          }
          sign = s;
        }
      }
      sink(p);
    }
    previous = p;
    previousIsMarker = marker;
    havePrevious = true;
  }
};

// Runs a stage into a list (room for about expected points) and writes the list back.
template <typename Stage>
void rewrite(MyArray<ssTagPOINTf>& points, int* count, size_t expected, Stage stage) {
  ScratchVector<ssTagPOINTf> out;
  out.reserve(expected);
  auto append = [&](const ssTagPOINTf& p) { out.push_back(p); };
  stage(append);
  writeBack(points, count, out);
}

}  // namespace

void BreakWholeBorderToSegments(MyArray<ssTagPOINTf>& points, int* count) {
  const int n = *count;
  if (n <= 0) return;
  const ssTagPOINTf* border = points.data;  // read only until the cut border is written back
  const ScratchVector<Cut> cuts = bordersCuts(border, n);
  rewrite(points, count, size_t(n) + 3 * cuts.size() + 1, [&](auto& sink) { writeCutBorder(border, n, cuts, sink); });
}

void FurtherBreakSegmentsToSegments(MyArray<ssTagPOINTf>& points, int* count) {
  const int n = *count;
  if (n <= 0) return;
  const ssTagPOINTf* in = points.data;
  rewrite(points, count, size_t(n) + size_t(n) / 8 + 16, [&](auto& sink) {
    TurnCutter<std::remove_reference_t<decltype(sink)>> turns{sink};
    for (int i = 0; i < n; ++i) turns(in[i]);
  });
}

void BreakBorderIntoMonotonePieces(MyArray<ssTagPOINTf>& points, int* count) {
  const int n = *count;
  if (n <= 0) return;
  const ssTagPOINTf* border = points.data;
  const ScratchVector<Cut> cuts = bordersCuts(border, n);
  const size_t cutCount = size_t(n) + 3 * cuts.size() + 1;
  rewrite(points, count, cutCount + cutCount / 8, [&](auto& sink) {
    TurnCutter<std::remove_reference_t<decltype(sink)>> turns{sink};
    writeCutBorder(border, n, cuts, turns);
  });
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

// Relative slack, against the coordinates' size, by which a crossing's x may stray outside the x
// range of its edge: the x is interpolated between the edge's end x's in double precision, so it
// strays by a few rounding steps at most, far inside this.
constexpr double kRightMargin = 1e-9;

// floor(t) held to 0 .. count - 1 (0 for a NaN t), without calling floor for every test point: t
// and floor(t) lie on the same side of 0 and of the whole number count, and a t that is not
// negative truncates to its floor.
inline int clampedFloor(double t, int count) {
  if (!(t >= 0.0)) return 0;
  if (!(t < double(count))) return count - 1;
  return int(t);
}

// std::upper_bound(lefts, lefts + n, x) over sorted, finite left ends, each halving made by a
// select rather than a branch: the comparisons fall either way alike, so a branch on them is
// mispredicted about every other step. The same index, also for a NaN x (none is above it).
inline int firstLeftAbove(const double* lefts, int n, double x) {
  if (n == 0) return 0;
  const double* base = lefts;
  while (n > 1) {
    const int half = n / 2;
    base = x < base[half] ? base : base + half;
    n -= half;
  }
  return int(base - lefts) + (x < *base ? 0 : 1);
}

// firstLeftAbove from a guess of the index, trying it and its neighbour before searching: the
// test points of a slab come in border order, each a short way along the border from the one
// before, and so often a step from its index. A place is the answer when the left end
// before it is not above x and its own is (the same index, as the left ends are sorted).
inline int firstLeftAboveNear(const double* lefts, int n, double x, int guess) {
  int i = guess < n ? guess : n;
  for (int step = 0; step < 2; ++step) {
    if (i < n && !(x < lefts[i])) ++i;
    else if (i > 0 && x < lefts[i - 1]) --i;
    else return i;
  }
  return firstLeftAbove(lefts, n, x);
}

// std::upper_bound(maxima, maxima + end, x) over running maxima, searched back from end: the
// ranges a point's x falls in are few, so the first maximum above x lies a step or two before end.
inline int firstAbove(const double* maxima, int end, double x) {
  int i = end;
  while (i > 0 && x < maxima[i - 1]) --i;
  return i;
}

// Buckets of equal height over a y range, each item filed in every bucket from its lowest to its
// highest y, so that a line at y finds in bucketOf(y) every item whose y extent holds it.
class YBuckets {
 public:
  // count items with extents [low(i), high(i)]: perItemHeight buckets to an average item's
  // height, at most perItemHeight buckets per item.
  template <typename Low, typename High>
  void build(size_t count, Low low, High high, double perItemHeight = 1.0) {
    if (count == 0) return;
    double lo = low(0), hi = high(0), spans = 0.0;
    for (size_t i = 0; i < count; ++i) {
      lo = std::min(lo, double(low(i)));
      hi = std::max(hi, double(high(i)));
      spans += double(high(i)) - double(low(i));
    }
    const double range = hi - lo, items = double(count);
    int buckets = 1;
    if (std::isfinite(range) && range > 0.0) {
      const double byItemHeight = perItemHeight * (spans > 0.0 ? range * items / spans : items);
      buckets = int(std::max(1.0, std::min(byItemHeight, perItemHeight * items)));
    }
    low_ = lo;
    high_ = hi;
    scale_ = buckets > 1 ? double(buckets) / range : 0.0;
    buckets_ = buckets;
    // Counting pass, then filling.
    start_.assign(size_t(buckets) + 1, 0);
    for (size_t i = 0; i < count; ++i)
      for (int b = bucketOf(low(i)), e = bucketOf(high(i)); b <= e; ++b) ++start_[size_t(b) + 1];
    for (int b = 0; b < buckets; ++b) start_[size_t(b) + 1] += start_[size_t(b)];
    items_.resize(size_t(start_[size_t(buckets)]));
    ScratchVector<int> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < count; ++i)
      for (int b = bucketOf(low(i)), e = bucketOf(high(i)); b <= e; ++b) items_[size_t(fill[size_t(b)]++)] = int(i);
  }

  // Non-decreasing in y, so a y within an item's extent falls in one of the item's buckets.
  int bucketOf(double y) const { return clampedFloor((y - low_) * scale_, buckets_); }
  int buckets() const { return buckets_; }
  double low() const { return low_; }
  double high() const { return high_; }
  // The nominal y range of bucket b (the first and last also take the lines beyond).
  double lowerEdge(int b) const { return b == 0 ? low_ : low_ + double(b) / scale_; }
  double upperEdge(int b) const { return b == buckets_ - 1 ? high_ : low_ + double(b + 1) / scale_; }
  // The items of bucket b.
  const int* begin(int b) const { return items_.data() + start_[size_t(b)]; }
  const int* end(int b) const { return items_.data() + start_[size_t(b) + 1]; }
  // Items filed over all buckets (an item counted once for each of its buckets).
  size_t filed() const { return items_.size(); }

 private:
  double low_ = 0.0, high_ = 0.0, scale_ = 0.0;
  int buckets_ = 1;
  ScratchVector<int> start_{0, 0}, items_;
};

// The pieces of a cut border (all of them, or those a filter keeps) indexed by their y extent, so
// that the winding number at a test point visits only the pieces that a horizontal line through
// it can meet. Each visited piece is still walked edge by edge by CalNonZeroScanLineAlgNum, with
// its horizontal-edge, first-edge and repeated-crossing rules. A piece is passed over only where
// it cannot contribute:
//  - the line misses its y extent: every crossing of an edge (p, q), strict or through p, has
//    min(p.y, q.y) <= y0 <= max(p.y, q.y), and NaN coordinates take part in none;
//  - it lies wholly right of the test point: a crossing's x stays within its edge's x range up to
//    kRightMargin, and only crossings at or left of the test point count.
class PieceIndex {
 public:
  // The pieces end at markers[0], markers[1], ... (each the next marker after the one before).
  template <typename Keep>
  PieceIndex(const ssTagPOINTf* points, int count, const ScratchVector<int>& markers, Keep keep)
      : points_(points), count_(count) {
    int first = 0;
    for (const int marker : markers) {
      if (marker - first >= 2 && keep(first, marker)) addPiece(first, marker);  // one point: no edge
      first = marker + 1;
    }
    buckets_.build(pieces_.size(), [&](size_t i) { return pieces_[i].yMin; },
                   [&](size_t i) { return pieces_[i].yMax; });
  }

  // The sum of CalNonZeroScanLineAlgNum over the pieces indexed.
  int winding(stVectord test) const {
    const double y0 = test.y;
    if (pieces_.empty() || y0 != y0) return 0;
    const int b = buckets_.bucketOf(y0);
    int w = 0;
    for (const int* k = buckets_.begin(b); k != buckets_.end(b); ++k) {
      const Piece& piece = pieces_[size_t(*k)];
      if (!(double(piece.yMin) <= y0 && y0 <= double(piece.yMax))) continue;
      if (test.x < piece.xMin - kRightMargin * (1.0 + piece.xScale)) continue;
      w += CalNonZeroScanLineAlgNum(test, points_, count_, piece.first, piece.marker);
    }
    return w;
  }

 private:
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

  const ssTagPOINTf* points_;
  int count_;
  ScratchVector<Piece> pieces_;
  YBuckets buckets_;
};

// The winding number of a cut border around test points, as CalScanLineNum gives it, without
// walking every piece for every point: a scribble's border has a piece for each of its thousands
// of self-crossings, and every piece is tested twice.
//
// After FurtherBreakSegmentsToSegments nearly every piece is finite and monotone in y. Such
// pieces that follow each other along the border in the same y direction, each starting at the y
// where the one before ends, form a run: one strand of the outline, whose sloped edges have open y
// ranges that do not overlap. A horizontal line at y0 that passes through no vertex starting a
// sloped edge of a run meets the run strictly inside at most one edge, and then the run's share
// of the winding number is that edge's alone: +1 upward or -1 downward when the crossing x,
// computed as CalNonZeroScanLineAlgNum computes it, is at or left of the test point and is not -1024
// (its "no crossing yet" value). Only a line at a y that a float holds can pass through a vertex;
// the vertices are listed by slab, and on a line through one every run of the slab is counted on
// its own, those with a vertex there by walking their pieces near the line. Pieces that are not
// finite or not monotone are always walked.
//
// Runs are filed in y slabs. A run that spans a slab crosses each of its lines within a known x
// range; those runs are kept sorted by the left end of that range, with running sums of their
// signs and running maxima of the right ends, so that a test point counts the runs wholly left of
// it in one sum and computes crossings only for the few whose range holds its x. Runs that end
// within a slab (or are too flat to be ranged usefully) are listed apart and checked one by one,
// and only where the sums leave the answer open: each adds 0 or its direction.
class WindingIndex {
 public:
  // markers: where the border's pieces end, in order (see PieceIndex).
  WindingIndex(const ssTagPOINTf* points, int count, const ScratchVector<int>& markers)
      : points_(points), count_(count), walked_(points, count, markers, [&](int first, int marker) {
          return !addIfMonotone(first, marker);
        }) {
    closeRun();
    fileRuns();
  }

  // The slabs, and the one a line at y falls in (0 for a NaN y or when there are none).
  int slabs() const { return runs_.empty() ? 1 : buckets_.buckets(); }
  int slabOf(double y) const { return runs_.empty() ? 0 : buckets_.bucketOf(y); }

  int winding(stVectord test) const {
    const double x0 = test.x, y0 = test.y;
    if (y0 != y0) return 0;
    int w = walked_.winding(test);
    if (runs_.empty()) return w;
    const int b = buckets_.bucketOf(y0);
    const Slab& slab = slabs_[size_t(b)];
    // On a line through vertices that start sloped edges (now stamped), their runs are walked
    // near it and every other run is counted on its own.
    if (double(float(y0)) == y0 && throughVertex(float(y0))) return w + eachOnItsOwn(slab, x0, y0);
    return w + spanning(slab, x0, y0) + ending(slab, x0, y0);
  }

  // Whether winding() is at least 1 at both test points, which lie close together (the two sides
  // of a piece). Where both lie in the same slab and neither line runs through a vertex, the
  // slab's lists are read once for both, and a run whose crossing a point needs is first only
  // noted: every run adds 0 or its direction (+1 or -1) to a winding number, so the runs known to
  // add theirs and the noted ones bound it, and the crossings are computed only where the bounds
  // leave the answer open. Deep inside a scribble they seldom do; the runs that do not span the
  // slab are read only then.
  // *near: where the search of the slab's ranges ended for the test before, a guess for this one.
  bool bothInside(stVectord a, stVectord b, int* near) const {
    const double ya = a.y, yb = b.y;
    if (ya != ya || yb != yb || a.x != a.x || b.x != b.x || runs_.empty()) return winding(a) >= 1 && winding(b) >= 1;
    const int bucket = buckets_.bucketOf(ya);
    if (buckets_.bucketOf(yb) != bucket || onVertex(ya) || onVertex(yb))
      return winding(a) >= 1 && winding(b) >= 1;
    const Slab& slab = slabs_[size_t(bucket)];
    Tally ta(a, walked_.winding(a)), tb(b, walked_.winding(b));
    spanning(slab, &ta, &tb, near);
    // Bounds with every run that does not span the slab counted as adding its direction, or not.
    auto atMost = [&](const Tally& t) { return t.known + t.rising + slab.rises; };
    auto atLeast = [&](const Tally& t) { return t.known - t.falling - slab.falls; };
    if (atMost(ta) < 1 || atMost(tb) < 1) return false;
    if (atLeast(ta) >= 1 && atLeast(tb) >= 1) return true;
    ending(slab, &ta, &tb);
    return atLeastOne(slab, ta) && atLeastOne(slab, tb);
  }

 private:
  struct Run {
    int edgeFirst, edgeLast;    // its sloped edges, edges_[edgeFirst .. edgeLast - 1], in border order
    int pieceFirst, pieceLast;  // its pieces, pieces_[pieceFirst .. pieceLast - 1]
    int up;                     // +1 upward, -1 downward
    float yLo, yHi;             // the open y range it crosses
  };
  // A run in a slab.
  struct Entry {
    double xLo;  // no crossing x of the slab's lines is below this
    double xHi;  // every one is at or below this, and none is -1024 (else infinity)
    float yLo, yHi;
    int run;
    int edge;  // the run's first edge reaching into the slab
    int up;
  };
  // A winding number being summed at a point: the runs' shares known so far, and how many runs
  // by direction have a share (0 or their direction) that needs their crossing computed.
  struct Tally {
    Tally(stVectord at, int walkedShare) : point(at), walked(walkedShare), known(walkedShare) {}
    stVectord point;
    int walked;  // the share of the pieces that are always walked
    int known;
    int rising = 0, falling = 0;  // noted runs by direction
  };
  struct Slab {
    int spanFirst, spanLast;  // spans_[spanFirst .. spanLast - 1]: spanning runs by xLo
    int sumFirst;             // leftSum_[sumFirst + i]: the signs of the first i of them summed
    int partFirst, partLast;  // partial_[partFirst .. partLast - 1]: the other runs
    int rises, falls;         // the other runs by direction
  };
  struct PieceSpan {
    int first, marker;
  };
  struct VertexY {
    float y;  // where a sloped edge of the run starts
    int run;
  };

  static constexpr double kBucketsPerRunHeight = 16.0;  // slabs per average run height
  static constexpr double kFlatRange = 4.0;  // a run ranged wider than this times the slab's
  static constexpr double kFlatPixels = 0.5; // height, plus this, is checked on its own

  static double slack(double lo, double hi) { return kRightMargin * (1.0 + std::max(std::fabs(lo), std::fabs(hi))); }

  // The spanning runs of a slab: a sum for those wholly left of x0, a crossing each for those
  // whose range holds it (running maxima keep that window short).
  int spanning(const Slab& slab, double x0, double y0) const {
    const Entry* spans = spans_.data() + slab.spanFirst;
    const int n = slab.spanLast - slab.spanFirst;
    const double* maxHi = maxHi_.data() + slab.spanFirst;
    const int i2 = firstLeftAbove(spanXLo_.data() + slab.spanFirst, n, x0);
    const int i1 = firstAbove(maxHi, i2, x0);
    int w = leftSum_[size_t(slab.sumFirst + i1)];
    for (int i = i1; i < i2; ++i) w += x0 >= spans[i].xHi ? spans[i].up : crossing(spans[i], x0, y0);
    return w;
  }

  // Notes that a run's share at a point needs its crossing.
  static void note(Tally* t, const Entry& e) { (e.up > 0 ? t->rising : t->falling) += 1; }

  // Whether the tally's winding number is at least 1: from its bounds when they decide it, else
  // with the slab's lists read again for its point alone, the crossings computed (the bounds
  // seldom leave the answer open, so the runs noted are not kept).
  bool atLeastOne(const Slab& slab, const Tally& t) const {
    if (t.known - t.falling >= 1) return true;
    if (t.known + t.rising < 1) return false;
    const double x0 = t.point.x, y0 = t.point.y;
    return t.walked + spanning(slab, x0, y0) + ending(slab, x0, y0) >= 1;
  }

  // spanning() for two points on lines of the slab at once, into their tallies: the window runs
  // from the first range that the left point does not pass to the last that the right one
  // reaches; a range a point does not reach adds nothing for it, as beyond its own window.
  void spanning(const Slab& slab, Tally* ta, Tally* tb, int* near) const {
    const Entry* spans = spans_.data() + slab.spanFirst;
    const int n = slab.spanLast - slab.spanFirst;
    const double* maxHi = maxHi_.data() + slab.spanFirst;
    const double xa = ta->point.x, xb = tb->point.x;
    const double xMin = std::min(xa, xb), xMax = std::max(xa, xb);
    const int i2 = *near = firstLeftAboveNear(spanXLo_.data() + slab.spanFirst, n, xMax, *near);
    const int i1 = firstAbove(maxHi, i2, xMin);
    const int left = leftSum_[size_t(slab.sumFirst + i1)];
    ta->known += left;
    tb->known += left;
    for (int i = i1; i < i2; ++i) {
      const Entry& e = spans[i];
      if (xa >= e.xHi) ta->known += e.up;
      else if (!(xa < e.xLo)) note(ta, e);
      if (xb >= e.xHi) tb->known += e.up;
      else if (!(xb < e.xLo)) note(tb, e);
    }
  }

  void ending(const Slab& slab, Tally* ta, Tally* tb) const {
    const double xa = ta->point.x, ya = ta->point.y, xb = tb->point.x, yb = tb->point.y;
    for (const Entry* e = partial_.data() + slab.partFirst; e != partial_.data() + slab.partLast; ++e) {
      const double yLo = e->yLo, yHi = e->yHi;
      if (yLo < ya && ya < yHi && !(xa < e->xLo)) {
        if (xa >= e->xHi) ta->known += e->up;
        else note(ta, *e);
      }
      if (yLo < yb && yb < yHi && !(xb < e->xLo)) {
        if (xb >= e->xHi) tb->known += e->up;
        else note(tb, *e);
      }
    }
  }

  int ending(const Slab& slab, double x0, double y0) const {
    int w = 0;
    for (const Entry* e = partial_.data() + slab.partFirst; e != partial_.data() + slab.partLast; ++e) {
      if (!(double(e->yLo) < y0 && y0 < double(e->yHi)) || x0 < e->xLo) continue;
      w += x0 >= e->xHi ? e->up : crossing(*e, x0, y0);
    }
    return w;
  }

  // Every run of a slab by itself, for a line through stamped runs' vertices.
  int eachOnItsOwn(const Slab& slab, double x0, double y0) const {
    int w = 0;
    auto one = [&](const Entry& e, bool spans) {
      if (stamp_[size_t(e.run)] == stamped_) return walkNear(runs_[size_t(e.run)], x0, y0);
      if (!spans && !(double(e.yLo) < y0 && y0 < double(e.yHi))) return 0;
      if (x0 < e.xLo) return 0;
      return x0 >= e.xHi ? e.up : crossing(e, x0, y0);
    };
    for (int k = slab.spanFirst; k < slab.spanLast; ++k) w += one(spans_[size_t(k)], true);
    for (int k = slab.partFirst; k < slab.partLast; ++k) w += one(partial_[size_t(k)], false);
    return w;
  }

  // Whether a line at y, which a float may hold, runs through a vertex starting a sloped edge.
  bool onVertex(double y) const { return double(float(y)) == y && vertexAt(float(y)); }
  bool vertexAt(float y) const {
    for (int v = vertexChain(y); v >= 0; v = vertexNext_[size_t(v)])
      if (vertexYs_[size_t(v)].y == y) return true;
    return false;
  }

  // Whether a sloped edge starts at y; if so the runs of all such edges are stamped.
  bool throughVertex(float y) const {
    bool any = false;
    for (int v = vertexChain(y); v >= 0; v = vertexNext_[size_t(v)]) {
      const VertexY& vertex = vertexYs_[size_t(v)];
      if (vertex.y != y) continue;
      if (!any) ++stamped_;
      any = true;
      stamp_[size_t(vertex.run)] = stamped_;
    }
    return any;
  }

  // The vertices (the start y of every sloped edge, with its run) hashed by y. Only a line at a y
  // that a float holds asks for them, a few hundred lines a border, so they are hashed when a line
  // first asks. A vertex lies in the slab of its y, so the lines through a vertex filed in the
  // line's slab are exactly those at its y.
  static uint32_t keyOf(float y) {
    uint32_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    return (bits & 0x7FFFFFFFu) == 0 ? 0u : bits;  // -0 == +0
  }
  size_t slotOf(float y) const { return size_t((keyOf(y) * 0x9E3779B1u) >> vertexShift_); }

  void hashVertices() const {
    const size_t n = edges_.size();
    int bits = 1;
    while ((size_t(1) << bits) < n) ++bits;
    vertexShift_ = 32 - bits;
    vertexHead_.resize(size_t(1) << bits);
    std::memset(vertexHead_.data(), 0xFF, vertexHead_.size() * sizeof(int));  // every chain empty: -1
    vertexYs_.resize(n);
    vertexNext_.resize(n);
    for (size_t r = 0; r < runs_.size(); ++r)
      for (int e = runs_[r].edgeFirst; e < runs_[r].edgeLast; ++e) {
        const float y = edgeY_[size_t(e)];
        int& head = vertexHead_[slotOf(y)];
        vertexYs_[size_t(e)] = {y, int(r)};
        vertexNext_[size_t(e)] = head;
        head = e;
      }
  }

  // The first vertex in y's chain (-1 at its end); the chain holds every vertex at y, among others.
  int vertexChain(float y) const {
    if (vertexHead_.empty()) hashVertices();
    return vertexHead_[slotOf(y)];
  }

  // Files a finite piece monotone in y into the runs (a piece of horizontal edges only is passed
  // over: it never adds to a winding number); false for any other piece.
  bool addIfMonotone(int first, int marker) {
    auto finite = [](const ssTagPOINTf& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    int direction = 0;
    if (!finite(points_[first])) return false;
    for (int i = first; i + 1 < marker; ++i) {  // every point finite, every edge one way
      if (!finite(points_[i + 1])) return false;
      const float dy = points_[i + 1].y - points_[i].y;
      const int s = dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0);
      if (s == 0) continue;
      if (direction != 0 && s != direction) return false;
      direction = s;
    }
    if (direction == 0) return true;
    if (edges_.capacity() == 0) {  // room for every edge of the border at once
      edges_.reserve(size_t(count_));
      edgeY_.reserve(size_t(count_));
    }
    const bool continues = open_ && direction == runUp_ && first == lastMarker_ + 1 &&
                           points_[first].y == points_[lastMarker_ - 1].y;
    if (!continues) {
      closeRun();
      open_ = true;
      runUp_ = direction;
      runEdgeFirst_ = int(edges_.size());
      runPieceFirst_ = int(pieces_.size());
    }
    pieces_.push_back({first, marker});
    for (int i = first; i + 1 < marker; ++i)
      if (points_[i].y != points_[i + 1].y) {
        edges_.push_back(i);
        edgeY_.push_back(points_[i].y);
      }
    lastMarker_ = marker;
    return true;
  }

  void closeRun() {
    if (!open_) return;
    open_ = false;
    const ssTagPOINTf& start = points_[edges_[size_t(runEdgeFirst_)]];
    const ssTagPOINTf& end = points_[edges_.back() + 1];
    runs_.push_back({runEdgeFirst_, int(edges_.size()), runPieceFirst_, int(pieces_.size()), runUp_,
                     std::min(start.y, end.y), std::max(start.y, end.y)});
  }

  // The edge of the entry's run strictly crossing the line at y0 (walking from the entry's first
  // edge, which lies at or before it), and its share as CalNonZeroScanLineAlgNum gives it; should
  // no edge cross strictly, the run's pieces near the line are walked.
  int crossing(const Entry& entry, double x0, double y0) const {
    const Run& run = runs_[size_t(entry.run)];
    const float* ys = edgeY_.data();
    int e = entry.edge;
    if (run.up > 0) while (e != run.edgeLast && !(y0 < ys[e])) ++e;
    else while (e != run.edgeLast && !(y0 > ys[e])) ++e;
    if (e != entry.edge) {
      const int i = edges_[size_t(e - 1)];
      const ssTagPOINTf &p = points_[i], &q = points_[i + 1];
      if ((p.y < y0 && y0 < q.y) || (q.y < y0 && y0 < p.y)) {
        const double x = (y0 - p.y) * (double(q.x) - p.x) / (double(q.y) - p.y) + p.x;
        return x0 >= x && x != kNoPointCoord ? run.up : 0;
      }
    }
    return walkNear(run, x0, y0);
  }

  // The run's share by walking its pieces whose y range holds y0 (no other piece has an edge that
  // starts on the line or crosses it).
  int walkNear(const Run& run, double x0, double y0) const {
    const PieceSpan* first = pieces_.data() + run.pieceFirst;
    const PieceSpan* last = pieces_.data() + run.pieceLast;
    auto startY = [&](const PieceSpan* p) { return double(points_[p->first].y); };
    auto endY = [&](const PieceSpan* p) { return double(points_[p->marker - 1].y); };
    // Along an upward run pieces rise, each starting where the one before ends; downward, they fall.
    // So the pieces ending before the line come first, and are passed over by bisection.
    const PieceSpan* p = run.up > 0 ? std::partition_point(first, last, [&](const PieceSpan& s) { return endY(&s) < y0; })
                                    : std::partition_point(first, last, [&](const PieceSpan& s) { return endY(&s) > y0; });
    int w = 0;
    for (; p != last && (run.up > 0 ? startY(p) <= y0 : startY(p) >= y0); ++p)
      w += CalNonZeroScanLineAlgNum({x0, y0}, points_, count_, p->first, p->marker);
    return w;
  }

  // The x range of run's crossings with the lines from yFrom to yTo: over each edge that reaches
  // into them, its ends within them and its crossings with their two bounds (computed as the
  // crossings themselves are, so that the slack covers their rounding). False when no edge does.
  // *cursor: where the edge search for the run's previous slab ended; the slabs are clipped in
  // order, so the next one's edges lie a few steps on from it.
  bool clip(const Run& run, double yFrom, double yTo, Entry* entry, int* cursor) const {
    // The edges' start y's from the run's own list, not through the border: a slab clips
    // every run that reaches it, and the run's y's lie together there.
    const float* ys = edgeY_.data();
    const int first = run.edgeFirst, last = run.edgeLast;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // The first edge starting above yFrom (upward; below yTo downward): the y's are sorted along
    // the run, so the test is false and then true, and stepping to that bound from anywhere finds it.
    const bool up = run.up > 0;
    int e = *cursor;
    if (up) {
      while (e != last && !(yFrom < ys[e])) ++e;
      while (e != first && yFrom < ys[e - 1]) --e;
    } else {
      while (e != last && !(yTo > ys[e])) ++e;
      while (e != first && yTo > ys[e - 1]) --e;
    }
    *cursor = e;
    // From the edge before it, the last starting at or before the range's near end, on while
    // edges start in the range.
    if (e != first) --e;
    entry->edge = e;
    for (; e != last && (up ? double(ys[e]) <= yTo : double(ys[e]) >= yFrom); ++e) widen(edges_[size_t(e)], yFrom, yTo, &lo, &hi);
    if (!(lo <= hi)) return false;
    const double d = slack(lo, hi);
    entry->xLo = lo - d;
    entry->xHi = entry->xLo > double(kNoPointCoord) ? hi + d : std::numeric_limits<double>::infinity();
    return true;
  }
  void widen(int i, double yFrom, double yTo, double* lo, double* hi) const {
    const ssTagPOINTf &p = points_[i], &q = points_[i + 1];
    auto take = [&](double x) {
      *lo = std::min(*lo, x);
      *hi = std::max(*hi, x);
    };
    auto at = [&](double y) { return (y - p.y) * (double(q.x) - p.x) / (double(q.y) - p.y) + p.x; };
    const double yMin = std::min(p.y, q.y), yMax = std::max(p.y, q.y);
    if (yMax < yFrom || yMin > yTo) return;
    take(yMin >= yFrom && yMin <= yTo ? double(p.y == float(yMin) ? p.x : q.x) : at(yFrom));
    take(yMax >= yFrom && yMax <= yTo ? double(p.y == float(yMax) ? p.x : q.x) : at(yTo));
  }

  // Files runs into slab `index` over the lines from yFrom to yTo (bounds widened by more than
  // rounding): those spanning it with a useful range among its spans, the others among its
  // partial runs.
  void fillSlab(size_t index, const int* runs, size_t count, double yFrom, double yTo) {
    Slab& slab = slabs_[index];
    const double height = yTo - yFrom;
    ScratchVector<Entry>& spans = scratchSpans_;
    spans.clear();
    slab.partFirst = int(partial_.size());
    for (size_t k = 0; k < count; ++k) {
      const Run& run = runs_[size_t(runs[k])];
      Entry entry{0.0, 0.0, run.yLo, run.yHi, runs[k], 0, run.up};
      const bool spansSlab = double(run.yLo) < yFrom && double(run.yHi) > yTo;
      const bool ranged = clip(run, yFrom, yTo, &entry, &clipCursor_[size_t(runs[k])]);
      if (spansSlab && ranged && entry.xHi - entry.xLo <= kFlatRange * height + kFlatPixels) spans.push_back(entry);
      else if (ranged) partial_.push_back(entry);  // a run reaching no line of the slab adds nothing
    }
    slab.partLast = int(partial_.size());
    // Sorted by xLo through small keys: std::sort takes the same steps on them as on the entries
    // (it sees the same comparisons), so equal xLo's end in the same order, and moves less.
    ScratchVector<SortKey>& keys = scratchKeys_;
    keys.resize(spans.size());
    for (size_t k = 0; k < spans.size(); ++k) keys[k] = {spans[k].xLo, int(k)};
    std::sort(keys.begin(), keys.end(), [](const SortKey& l, const SortKey& r) { return l.xLo < r.xLo; });
    slab.spanFirst = int(spans_.size());
    slab.sumFirst = int(leftSum_.size());
    int sum = 0;
    double high = -std::numeric_limits<double>::infinity();
    leftSum_.push_back(0);
    for (const SortKey& key : keys) {
      const Entry& entry = spans[size_t(key.entry)];
      spans_.push_back(entry);
      spanXLo_.push_back(entry.xLo);
      leftSum_.push_back(sum += entry.up);
      maxHi_.push_back(high = std::max(high, entry.xHi));
    }
    slab.spanLast = int(spans_.size());
    slab.rises = slab.falls = 0;
    for (int k = slab.partFirst; k < slab.partLast; ++k) ++(partial_[size_t(k)].up > 0 ? slab.rises : slab.falls);
  }

  void fileRuns() {
    if (runs_.empty()) return;
    buckets_.build(runs_.size(), [&](size_t i) { return runs_[i].yLo; }, [&](size_t i) { return runs_[i].yHi; },
                   kBucketsPerRunHeight);
    const int buckets = buckets_.buckets();
    slabs_.assign(size_t(buckets), Slab{0, 0, 0, 0, 0, 0, 0});
    clipCursor_.resize(runs_.size());
    // Each run filed in a slab becomes at most one entry there: room for all of them at once.
    const size_t filed = buckets_.filed();
    spans_.reserve(filed);
    partial_.reserve(filed);
    maxHi_.reserve(filed);
    spanXLo_.reserve(filed);
    leftSum_.reserve(filed + size_t(buckets));
    for (size_t r = 0; r < runs_.size(); ++r) clipCursor_[r] = runs_[r].up > 0 ? runs_[r].edgeFirst : runs_[r].edgeLast;
    // Every line that falls in a slab lies within its bounds widened by this, by far more than
    // rounding.
    const double tolerance = 1e-9 * (1.0 + std::fabs(buckets_.low()) + std::fabs(buckets_.high()));
    for (int b = 0; b < buckets; ++b)
      fillSlab(size_t(b), buckets_.begin(b), size_t(buckets_.end(b) - buckets_.begin(b)),
               buckets_.lowerEdge(b) - tolerance, buckets_.upperEdge(b) + tolerance);
    stamp_.assign(runs_.size(), 0);
  }

  const ssTagPOINTf* points_;
  int count_;
  // Building runs.
  bool open_ = false;
  int runUp_ = 0, runEdgeFirst_ = 0, runPieceFirst_ = 0, lastMarker_ = -2;
  ScratchVector<int> edges_;  // start index i of each sloped edge (i, i + 1) of the runs
  ScratchVector<float> edgeY_;  // the y where each of them starts
  ScratchVector<PieceSpan> pieces_;
  ScratchVector<Run> runs_;
  YBuckets buckets_;  // the slabs
  ScratchVector<Slab> slabs_;
  ScratchVector<Entry> spans_, partial_, scratchSpans_;
  struct SortKey {
    double xLo;
    int entry;
  };
  ScratchVector<SortKey> scratchKeys_;
  ScratchVector<int> clipCursor_;  // per run, for clip
  ScratchVector<double> maxHi_;
  ScratchVector<double> spanXLo_;  // spans_[k].xLo, searched apart from the entries
  ScratchVector<int> leftSum_;
  // Hashed on first use (vertexChain): vertexYs_[e] for sloped edge e, chained through vertexNext_
  // from vertexHead_[slotOf(y)].
  mutable ScratchVector<int> vertexHead_, vertexNext_;
  mutable ScratchVector<VertexY> vertexYs_;
  mutable int vertexShift_ = 32;
  mutable ScratchVector<int> stamp_;  // runs through whose vertices the current line runs
  mutable int stamped_ = 0;
  PieceIndex walked_;  // pieces that are not finite and monotone
};

}  // namespace

void CalInnerSegments(MyArray<int>& inner, int* innerCount, const ssTagPOINTf* points, int count) {
  *innerCount = 0;
  // The border's pieces, found once for the index and the tests: every marker ends one (as
  // GetNextSegmentFlagIdx finds them one after another).
  ScratchVector<int> markers;
  for (int i = 0; i < count; ++i)
    if (IsSegmentMarker(points[i])) markers.push_back(i);
  const WindingIndex index(points, count, markers);
  struct Test {
    stVectord left, right;
    int first, marker;
    int slab;  // the left point's
  };
  ScratchVector<Test> tests;
  tests.reserve(markers.size());
  // Tested slab by slab (by the left point's), so that a slab's lists stay in the cache while its
  // tests read them; the test points are copied into that order rather than read through it (a
  // cache miss a test). Each answer depends on its piece alone, and the list keeps border order.
  const int slabs = index.slabs();
  ScratchVector<int> start(size_t(slabs) + 1, 0);
  int first = 0;
  for (const int marker : markers) {
    if (marker > first) {
      int before, after;
      const stVectord m = GetMiddlePosOfSegment(&before, &after, points, first, marker);
      float tx = points[after].x - points[before].x, ty = points[after].y - points[before].y;
      HBLib_normalizeVec2(&tx, &ty);
      const stVectord left = {m.x + 0.0001 * ty, m.y - 0.0001 * tx};
      const int slab = index.slabOf(left.y);
      tests.push_back({left, {m.x - 0.0001 * ty, m.y + 0.0001 * tx}, first, marker, slab});
      ++start[size_t(slab) + 1];
    }
    first = marker + 1;
  }
  for (int b = 0; b < slabs; ++b) start[size_t(b) + 1] += start[size_t(b)];
  struct Sides {
    Sides() {}  // left unset when made: every one is written before it is read
    stVectord left, right;
    int test;
  };
  ScratchVector<Sides> bySlab(tests.size());
  for (size_t k = 0; k < tests.size(); ++k) {
    Sides& to = bySlab[size_t(start[size_t(tests[k].slab)]++)];
    to.left = tests[k].left;
    to.right = tests[k].right;
    to.test = int(k);
  }
  ScratchVector<char> inside(tests.size(), 0);
  int near = 0;
  for (const Sides& t : bySlab) inside[size_t(t.test)] = index.bothInside(t.left, t.right, &near) ? 1 : 0;
  for (size_t k = 0; k < tests.size(); ++k) {
    if (inside[k] == 0) continue;
    inner[unsigned(2 * *innerCount)] = tests[k].first;
    inner[unsigned(2 * *innerCount + 1)] = tests[k].marker;
    ++*innerCount;
  }
}

void RemoveInnerSegments(MyArray<ssTagPOINTf>& points, int* count, MyArray<int>& inner, int innerCount,
                         MyArray<ssTagPOINTf>& crossPoints, int* crossCount) {
  if (innerCount <= 0) return;
  // Two crossing points for each piece removed.
  unsigned removing = 0;
  for (int k = 0; k < innerCount; ++k) {
    const int b = inner.data[2 * k], c = inner.data[2 * k + 1];
    if (!(b < 0 || c >= *count || c <= b)) ++removing;
  }
  EnsureArrayRoom(crossPoints, unsigned(*crossCount) + 2 * removing);
  // Pieces are taken from the last to the first, so that removing one leaves the indices of those
  // before it as they were. Where the pieces come in order without overlapping, as CalInnerSegments
  // lists them, that is one pass that keeps what lies between them; moving the rest down after
  // each piece would cost the border's length per piece.
  bool ordered = true;
  for (int k = 0, lastEnd = -1; k < innerCount && ordered; ++k) {
    const int b = inner.data[2 * k], c = inner.data[2 * k + 1];
    if (b < 0 || c >= *count || c <= b) continue;  // never removed
    ordered = b > lastEnd;
    lastEnd = c;
  }
  if (ordered) {
    for (int k = innerCount - 1; k >= 0; --k) {
      const int b = inner.data[2 * k], c = inner.data[2 * k + 1];
      if (b < 0 || c >= *count || c <= b) continue;
      crossPoints.data[(*crossCount)++] = points.data[b];
      crossPoints.data[(*crossCount)++] = points.data[c - 1];
    }
    int kept = 0, from = 0;
    for (int k = 0; k < innerCount; ++k) {
      const int b = inner.data[2 * k], c = inner.data[2 * k + 1];
      if (b < 0 || c >= *count || c <= b) continue;
      for (int i = from; i < b; ++i) points.data[kept++] = points.data[i];
      from = c + 1;
    }
    for (int i = from; i < *count; ++i) points.data[kept++] = points.data[i];
    *count = kept;
    return;
  }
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
