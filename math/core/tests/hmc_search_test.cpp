// Segmentation: the beam over hand-made group tables (growth, closing at six strokes, eviction at
// 62), the final ranking, the function-word merges, and whole requests through hmcSegAndRecog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "math/core/hmc_search.h"
#include "math/core/testing/segmentation_fixtures.h"

namespace {

using Partition = std::vector<int>;  // stroke count of each symbol

// Holds the inputs and the work block for one hmcBeamSearch call. The order of use is: construct,
// change groupScores or single readings where a case needs it, run, then look at the partitions.
// run stores the number of hypotheses in count, and partitions relies on it, so before run the set
// comes back empty.
struct Beam {
  // calloc zeroes the block, so group scores a test does not set are 0 and the beam starts without
  // left-over hypotheses. Memory from calloc has to go back through free, hence the explicit
  // deleter in place of the default delete.
  std::unique_ptr<HMC_SEARCH_BLOCK, void (*)(void*)> work{
      static_cast<HMC_SEARCH_BLOCK*>(std::calloc(1, sizeof(HMC_SEARCH_BLOCK))), std::free};
  // Indexed by first stroke and then by group size less one: lists[3][1] is the group of strokes 3
  // and 4.
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists{new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]};
  std::vector<HMC_STROKE_BOX> boxes;
  std::vector<HMC_STROKE> strokes;
  int count = 0;

  // Strokes with the given horizontal extents, ten points each; every group reads code.
  Beam(const std::vector<std::pair<int, int>>& extents, uint16_t code) {
    for (const auto& [left, right] : extents) {
      HMC_STROKE_BOX b{};
      b.left = static_cast<int16_t>(left);
      b.right = static_cast<int16_t>(right);
      b.top = 0;
      b.bottom = 50;
      b.meanX = static_cast<int16_t>((left + right) / 2);
      b.meanY = 25;
      b.pointCount = 10;
      boxes.push_back(b);
      HMC_STROKE s{};
      s.meanX = b.meanX;
      s.meanY = b.meanY;
      s.pointCount = 10;
      strokes.push_back(s);
    }
    // One empty box follows the last stroke's, so boxes is one longer than strokes. run takes the
    // stroke count from strokes, which keeps the extra box out of it.
    boxes.emplace_back();
    // Fills the tables for all starts and sizes, including groups that would run past the last
    // stroke, so what a group reads never depends on how many strokes the test has.
    for (int i = 0; i < HMC_MAX_STROKES; ++i)
      for (int s = 0; s < 6; ++s) read(i, s, code);
  }
  // Replaces a group's readings with a single one of score 100 and sets the remaining slots to
  // 0xFFFF. The fills have to come first, since they also cover slot 0.
  void read(int start, int sizeIndex, uint16_t code) {
    HMC_GROUP_CANDIDATES& l = lists[start][sizeIndex];
    std::fill(std::begin(l.codes), std::end(l.codes), uint16_t{0xFFFF});
    std::fill(std::begin(l.scores), std::end(l.scores), uint16_t{0xFFFF});
    l.codes[0] = code;
    l.scores[0] = 100;
  }
  // The default ref of 100 puts the width limit for ordinary groups at 2 x 100 = 200, which is
  // what the extents in the growth test are chosen around.
  int run(int ref = 100) {
    count = hmcBeamSearch(work.get(), lists.get(), boxes.data(), strokes.data(), static_cast<int>(strokes.size()), ref);
    return count;
  }
  // Reads hypothesis h as it stands in the work block now. Ranking reorders the hypotheses in
  // place, so the same h can give another partition before and after hmcRankHypotheses.
  Partition partition(int h) const {
    Partition p;
    for (int k = 0; k < work->hypotheses[h].symbolCount; ++k) p.push_back(work->hypotheses[h].symbols[k].strokeCount);
    return p;
  }
  // A set drops repeats and order. When its size equals count, no two hypotheses segment the
  // strokes in the same way.
  std::set<Partition> partitions() const {
    std::set<Partition> all;
    for (int h = 0; h < count; ++h) all.insert(partition(h));
    return all;
  }
};

// All strokes share the extent 0 to 10, so a group stays 10 wide however many strokes it takes.
// Width then never stops growth, and six strokes is the only limit left.
std::vector<std::pair<int, int>> sameSpot(int n) { return std::vector<std::pair<int, int>>(static_cast<size_t>(n), {0, 10}); }

TEST(HmcSearch, GroupsGrowWhileNarrowOrReadingALongLine) {
  {
    // Far apart (together wider than 2 x ref): only two symbols.
    Beam b({{0, 50}, {400, 450}}, 'x');
    // The two strokes together reach from 0 to 450, and 450 is more than the limit of 200, so the
    // pair is not offered as one group.
    b.run();
    EXPECT_EQ(b.partitions(), (std::set<Partition>{{1, 1}}));
  }
  {
    // Close together: both segmentations.
    Beam b({{0, 50}, {60, 110}}, 'x');
    // Here the union is 110 wide, under 200, so the second stroke may either join the first or
    // start its own symbol.
    b.run();
    EXPECT_EQ(b.partitions(), (std::set<Partition>{{1, 1}, {2}}));
  }
  {
    // A long bar in four pieces, 600 wide: grows as long as the larger group reads '-' ...
    Beam b({{0, 150}, {151, 300}, {301, 450}, {451, 600}}, '-');
    // The first two pieces are already 300 wide, past the limit of 200, so it is the '-' reading
    // and not the width that lets the group grow at any of the three steps.
    b.run();
    // Only the presence of the four-stroke group is asked for. Which other splits of the bar
    // survive is left open.
    EXPECT_EQ(b.partitions().count(Partition{4}), 1u);
    // ... and not when it reads something else.
    Beam c({{0, 150}, {151, 300}, {301, 450}, {451, 600}}, 'x');
    c.run();
    EXPECT_EQ(c.partitions(), (std::set<Partition>{{1, 1, 1, 1}}));
  }
}

TEST(HmcSearch, SevenStrokesOfOneSymbolCloseAtSix) {
  Beam b(sameSpot(7), 'x');
  // Has to be set after construction and before run. A group's score counts once per stroke, so
  // this one adds 6 x 1000 = 6000. That also protects it when the beam fills up: its score per
  // stroke is 1000 while the others have 0.
  b.work->groupScores[0][5] = 1000;  // the six-stroke group is by far the best
  b.run();
  for (const Partition& p : b.partitions()) EXPECT_LE(*std::max_element(p.begin(), p.end()), 6);
  // The beam's own order says nothing about quality; the winner is at index 0 only after ranking.
  // ASSERT stops the test here if nothing was ranked, before hypothesis 0 is read.
  ASSERT_GE(hmcRankHypotheses(b.work.get(), b.count, 7, 100), 1);
  EXPECT_EQ(b.partition(0), (Partition{6, 1}));
  EXPECT_EQ(b.work->hypotheses[0].symbols[1].strokeCount, 1);
}

TEST(HmcSearch, BeamEvictsAtSixtyTwo) {
  // Seven strokes in one spot give 63 segmentations; the beam makes room at stroke 6 (index 5).
  // Expected sets worked out by hand from the eviction rule (lowest score / open-group start, first
  // of equal ones).
  std::set<Partition> all;
  {
    // Seven strokes can be cut in 2^6 = 64 ways, and the single group of seven is not allowed,
    // which leaves 63. Before stroke index 5 the beam holds 32 hypotheses; the first closes at six
    // strokes and the other 31 split, so the last split finds 62 in place and needs room.
    Beam b(sameSpot(7), 'x');
    EXPECT_EQ(b.run(), 62);
    // All scores 0: every key is 0 and the first hypothesis goes, the one holding strokes 0-5 closed.
    all = b.partitions();
    // Together with the returned 62 this shows that the kept segmentations are all different, so
    // exactly one of the 63 is gone; the next check tells which.
    EXPECT_EQ(all.size(), 62u);
    EXPECT_EQ(all.count(Partition{6, 1}), 0u);
  }
  {
    // Single strokes 0-3 cost 10 each and stroke 4 alone 1000: when room is needed, the hypothesis
    // being processed (strokes 0-4 single, stroke 5 open) has the lowest score per stroke and evicts
    // itself: it is neither split nor kept, and nothing takes its turn.
    Beam b(sameSpot(7), 'x');
    // The hypothesis with strokes 0-4 single scores -4 x 10 - 1000 = -1040, and its open group
    // starts at 5, so its key is -1040 / 5 = -208. The nearest rivals keep one pair among strokes
    // 0-3 and have -1020 / 5 = -204, so the lowest key is not shared.
    for (int i = 0; i < 4; ++i) b.work->groupScores[i][0] = -10;
    b.work->groupScores[4][0] = -1000;
    // One eviction costs two of the 63 segmentations here, because the hypothesis goes before it
    // can split: stroke 6 alone and stroke 6 joined to stroke 5 are both lost, 63 - 2 = 61.
    EXPECT_EQ(b.run(), 61);
    const std::set<Partition> kept = b.partitions();
    EXPECT_EQ(kept.count(Partition{1, 1, 1, 1, 1, 1, 1}), 0u);
    EXPECT_EQ(kept.count(Partition{1, 1, 1, 1, 1, 2}), 0u);
    // The segmentation lost in the all-zero case survives here: its key is 0, well above -208.
    EXPECT_EQ(kept.count(Partition{6, 1}), 1u);
  }
}

// The beam written over a plain list, for strokes in one spot where every group may grow to six
// strokes: grow or close each hypothesis in order, and when the beam is full give up the first of
// the lowest scores per stroke before the open group.
struct PlainHypothesis {
  // Sum over the closed groups only. The open group adds nothing until it closes, so eviction
  // compares hypotheses by what lies before openStart.
  int64_t score = 0;
  Partition sizes;
  // openSize is the open group's stroke count less one, matching the second index of groupScores;
  // -1 means that no stroke has joined yet. openStart is also the number of strokes already
  // closed, which is why it can serve as the divisor in the eviction key.
  int openStart = 0, openSize = -1;
};
// Reads only groupScores from the block, so it can run on the same block before the real search
// does. The result is in beam order, not sorted by score, because the order is what the caller
// compares.
std::vector<PlainHypothesis> plainBeam(const HMC_SEARCH_BLOCK& w, int n) {
  std::vector<PlainHypothesis> beam(1);
  for (int s = 0; s < n; ++s) {
    // Ends the open group at stroke s and sets up an empty one at s + 1. A group's score is
    // weighted by its strokes: three strokes with a group score of 20 add 60. Without the weight,
    // splits into many symbols would collect more score than large groups.
    auto close = [&](PlainHypothesis& y) {
      y.score += int64_t{y.openSize + 1} * w.groupScores[y.openStart][y.openSize];
      y.sizes.push_back(y.openSize + 1);
      y.openStart = s + 1;
      y.openSize = -1;
    };
    // Fixed before the loop, so that the splits appended during this stroke are not visited until
    // the next one. Visiting them now would give them stroke s twice.
    size_t existing = beam.size();
    for (size_t h = 0; h < existing;) {
      ++beam[h].openSize;
      // A group closes without a split when it has six strokes (openSize 5) or when no stroke is
      // left. The beam does not grow in this branch, so it needs no room and must come before the
      // eviction.
      if (beam[h].openSize >= 5 || s == n - 1) {
        close(beam[h++]);
        continue;
      }
      // Room is made only right before a split, one place at a time: 62 drops to 61 and the split
      // brings it back to 62. When the current hypothesis is itself evicted there is no split and
      // the beam stays at 61.
      if (beam.size() >= HMC_BEAM_WIDTH) {
        size_t r = 0;
        // Score per closed stroke in integer division, which rounds towards zero: -7 / 2 gives -3.
        // A hypothesis still in its first group has no closed strokes and gets 0, which also
        // avoids dividing by zero.
        auto key = [&](size_t k) { return beam[k].openStart > 0 ? beam[k].score / beam[k].openStart : 0; };
        // The strict comparison keeps the first of equal keys. With <= the last would go instead,
        // and the order would differ from the search's whenever keys tie.
        for (size_t k = 1; k < beam.size(); ++k)
          if (key(k) < key(r)) r = k;
        // Erasing moves the later entries down by one, so both loop positions need correcting.
        // With h = 10, existing = 40 and r = 3, existing becomes 39 and h becomes 9, still the
        // same hypothesis. An r among the new splits, say 45, changes neither.
        beam.erase(beam.begin() + static_cast<long>(r));
        if (r < existing) --existing;
        // The hypothesis in hand was the one given up. Index h now holds its successor, so h is
        // not advanced; advancing would skip that one and leave it without stroke s.
        if (r == h) continue;
        if (r < h) --h;
      }
      // A copy is closed and appended while beam[h] stays open in its old place. The open version
      // therefore keeps its position and the closed one goes to the end.
      PlainHypothesis split = beam[h];
      close(split);
      beam.push_back(split);
      ++h;
    }
  }
  return beam;
}

TEST(HmcSearch, BeamOrderEqualsThePlainListsUnderEviction) {
  // Random group scores over 8-24 strokes in one spot: the beam is full from stroke 6 on and gives
  // up hypotheses at every position, so every hypothesis's place in the order is checked.
  std::srand(96);
  for (int trial = 0; trial < 40; ++trial) {
    // Trials 0-16 take 8 to 24 strokes, the next 17 do so again, and the last six take 8 to 13 a
    // third time with other scores.
    const int n = 8 + trial % 17;
    Beam b(sameSpot(n), 'x');
    // Scores run from -1000 to 1000, so keys of both signs occur and the rounding towards zero is
    // exercised on either side.
    for (int i = 0; i < n; ++i)
      for (int size = 0; size < 6; ++size) b.work->groupScores[i][size] = std::rand() % 2001 - 1000;
    // Worked out before run and from the same block, so both beams see identical group scores.
    const std::vector<PlainHypothesis> want = plainBeam(*b.work, n);
    // Has to be an ASSERT: with differing counts the loop below could index past the end of want.
    ASSERT_EQ(b.run(), static_cast<int>(want.size())) << "strokes " << n;
    for (int h = 0; h < b.count; ++h) {
      SCOPED_TRACE(testing::Message() << "strokes " << n << " position " << h);
      EXPECT_EQ(b.work->hypotheses[h].score, want[static_cast<size_t>(h)].score);
      EXPECT_EQ(b.partition(h), want[static_cast<size_t>(h)].sizes);
    }
  }
}

TEST(HmcSearch, RankingKeepsTheEarlierOfEqualScoresAndTheBestTen) {
  auto work = std::unique_ptr<HMC_SEARCH_BLOCK, void (*)(void*)>(
      static_cast<HMC_SEARCH_BLOCK*>(std::calloc(1, sizeof(HMC_SEARCH_BLOCK))), std::free);
  // Hypothesis h is tagged with the letter 'a' + h, so the 9 at index 11 is 'l', the two 7s are
  // 'b' and 'c', and the 5 is 'a'. Twelve are given so that the cut to ten shows.
  const int raw[12] = {5, 7, 7, 1, 1, 1, 1, 1, 1, 1, 1, 9};
  for (int h = 0; h < 12; ++h) {
    work->hypotheses[h].score = raw[h];
    work->hypotheses[h].symbolCount = 1;
    work->hypotheses[h].symbols[0].codes[0] = static_cast<uint16_t>('a' + h);
    // With a confidence of 0 that part of the final score vanishes, and only the raw score less
    // the symbol penalty remains.
    work->hypotheses[h].symbols[0].confidence = 0;
  }
  ASSERT_EQ(hmcRankHypotheses(work.get(), 12, 1, 100), 10);
  std::string order;
  for (int h = 0; h < 10; ++h) order += static_cast<char>(work->hypotheses[h].symbols[0].codes[0]);
  // 9 first, then the two 7s in their order, then 5, then the 1s in the order selection sort leaves.
  EXPECT_EQ(order.substr(0, 4), "lbca");
  // One stroke in one symbol at a ref below 700 costs 100 x 1 x 1, so the leader ends at -91.
  EXPECT_EQ(work->hypotheses[0].score, 9 - 100);  // P x n x k = 100
  // Final score: + 10 n (sum of confidences) / k - P n k, with P = 100 - ref / 20 above 700.
  work->hypotheses[0].score = 0;
  work->hypotheses[0].symbolCount = 2;
  work->hypotheses[0].symbols[0].confidence = 180;
  work->hypotheses[0].symbols[1].confidence = 100;
  work->hypotheses[1].score = 0;
  // Three strokes at ref 800: P is 100 - 800 / 20 = 60. The first hypothesis gets 10 x 3 x 280 / 2
  // = 4200 less 60 x 3 x 2 = 360, which is 3840. The second has one symbol of confidence 0 and
  // gets -180, so the first keeps its place.
  ASSERT_EQ(hmcRankHypotheses(work.get(), 2, 3, 800), 2);
  EXPECT_EQ(work->hypotheses[0].score, 10 * 3 * 280 / 2 - 60 * 3 * 2);
}

// A merge's case: the hypothesis's symbols and the top codes the merge leaves.
struct MergeRow {
  const char* name;
  std::vector<HMC_SEARCH_SYMBOL> symbols;
  std::vector<uint16_t> codes;
};

// A symbol 40 wide and 50 high with a single reading and ten points per stroke, the same density
// the Beam strokes have. Fields not set here stay zero.
HMC_SEARCH_SYMBOL letter(uint16_t code, int left, int top, int strokes) {
  HMC_SEARCH_SYMBOL s{};
  s.codes[0] = code;
  s.scores[0] = 100;
  s.candidateCount = 1;
  s.left = static_cast<int16_t>(left);
  s.right = static_cast<int16_t>(left + 40);
  s.top = static_cast<int16_t>(top);
  s.bottom = static_cast<int16_t>(top + 50);
  s.strokeCount = static_cast<int16_t>(strokes);
  s.pointCount = static_cast<int16_t>(10 * strokes);
  s.centreX = static_cast<int16_t>(left + 20);
  s.centreY = static_cast<int16_t>(top + 25);
  return s;
}

// A hypothesis of the given symbols in order.
HMC_SEARCH_HYPOTHESIS hypothesisOf(const std::vector<HMC_SEARCH_SYMBOL>& symbols) {
  HMC_SEARCH_HYPOTHESIS h{};
  for (const HMC_SEARCH_SYMBOL& s : symbols) h.symbols[h.symbolCount++] = s;
  return h;
}

// The best codes of a hypothesis of the given symbols after one of the search's merges.
std::vector<uint16_t> topCodesAfter(void (*merge)(HMC_SEARCH_HYPOTHESIS*),
                                    const std::vector<HMC_SEARCH_SYMBOL>& symbols) {
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf(symbols);
  merge(&h);
  std::vector<uint16_t> codes;
  for (int k = 0; k < h.symbolCount; ++k) codes.push_back(h.symbols[k].codes[0]);
  return codes;
}

// The symbol a merge joined: its strokes and points summed, its box the union, one certain candidate.
void expectJoined(const HMC_SEARCH_SYMBOL& s, int strokes, int points, int left, int top, int right, int bottom) {
  EXPECT_EQ(s.strokeCount, strokes);
  EXPECT_EQ(s.pointCount, points);
  EXPECT_EQ(s.left, left);
  EXPECT_EQ(s.top, top);
  EXPECT_EQ(s.right, right);
  EXPECT_EQ(s.bottom, bottom);
  EXPECT_EQ(s.candidateCount, 1);
}

TEST(HmcSearch, MergesMaxAndMinSpelledInLetters) {
  // The y before max does not stop this merge, and a letter slightly lower than the m (top 10)
  // still counts as on the line. The two geometric refusals are near misses: an x whose top, 51,
  // is just under the m's bottom, 50, and an x whose left equals the a's.
  const MergeRow rows[] = {
      {"y m a x + : max",
       {letter('y', 0, 0, 1), letter('m', 50, 0, 1), letter('a', 100, 10, 1), letter('x', 150, 0, 2), letter('+', 200, 0, 2)},
       {'y', 0x4E13, '+'}},
      {"m i n: min", {letter('m', 0, 0, 1), letter('i', 50, 0, 2), letter('n', 100, 0, 1)}, {0x4E12}},
      {"x below the line: no merge",
       {letter('m', 0, 0, 1), letter('a', 50, 0, 1), letter('x', 100, 51, 2)},
       {'m', 'a', 'x'}},
      {"lefts not increasing: no merge",
       {letter('m', 0, 0, 1), letter('a', 50, 0, 1), letter('x', 50, 0, 2)},
       {'m', 'a', 'x'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeMaxMinLetters, row.symbols), row.codes) << row.name;
  // The a is set 10 lower than its neighbours so that the union's bottom, 60, comes from the
  // middle letter, while the right edge, 140, comes from the last.
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf({letter('m', 0, 0, 1), letter('a', 50, 10, 1), letter('x', 100, 0, 2)});
  hmcMergeMaxMinLetters(&h);
  ASSERT_EQ(h.symbolCount, 1);  // three become one: the count drops by 2
  expectJoined(h.symbols[0], 4, 40, 0, 0, 140, 60);
}

// Starts from a one-stroke letter and then moves the right and bottom edges; the centre stays 20
// right of and 25 below the top left corner. A second of 0 means no second reading.
HMC_SEARCH_SYMBOL boxed(uint16_t code, int left, int top, int right, int bottom, uint16_t second = 0) {
  HMC_SEARCH_SYMBOL s = letter(code, left, top, 1);
  s.right = static_cast<int16_t>(right);
  s.bottom = static_cast<int16_t>(bottom);
  if (second != 0) {
    s.codes[1] = second;
    s.scores[1] = 120;
    s.candidateCount = 2;
  }
  return s;
}

TEST(HmcSearch, MergesTheDifferentialAfterAnIntegral) {
  // A d 100 high (top 0, bottom 100) from 100 to 160; the letter behind it starts at 165.
  const HMC_SEARCH_SYMBOL integral = boxed(0x222B, 0, -40, 60, 140), d = boxed('d', 100, 0, 160, 100),
                          x = boxed('x', 165, 45, 210, 100), plus = boxed('+', 260, 40, 300, 80);
  // The same d and x again, 300 further right (behind the plus).
  const HMC_SEARCH_SYMBOL d2 = boxed('d', 400, 0, 460, 100), x2 = boxed('x', 465, 45, 510, 100);
  // With the d 100 high, distances read directly as hundredths of its height. Pairs of rows
  // enclose the limits: a letter 110 high joins and 115 does not, one 8 above the d's top joins
  // and 15 does not, a gap of 95 joins and 102 does not. An integral must come before the d and
  // pays for one differential.
  const MergeRow rows[] = {
      {"integral d x: dx", {integral, d, x}, {0x222B, 0x4E24}},
      {"no integral: d x stay", {d, x}, {'d', 'x'}},
      {"integral after the d: d x stay", {d, x, boxed(0x222B, 260, -40, 320, 140)}, {'d', 'x', 0x222B}},
      {"d read cl first, d second: dx", {integral, boxed(0x4F12, 100, 0, 160, 100, 'd'), x}, {0x222B, 0x4E24}},
      {"d only third or later: stays", {integral, boxed(0x4F12, 100, 0, 160, 100, 'a'), x}, {0x222B, 0x4F12, 'x'}},
      {"x raised as a script: stays", {integral, d, boxed('x', 165, 0, 210, 55)}, {0x222B, 'd', 'x'}},
      {"x lowered below the line: stays", {integral, d, boxed('x', 165, 90, 210, 140)}, {0x222B, 'd', 'x'}},
      {"letter as tall as the d (a short ascender): dx",
       {integral, d, boxed('x', 165, 5, 230, 100)},
       {0x222B, 0x4E24}},
      {"letter up to 1.1 times the d's height: dx", {integral, d, boxed('x', 165, 0, 230, 110)}, {0x222B, 0x4E24}},
      {"letter taller still: stays", {integral, d, boxed('x', 165, 0, 230, 115)}, {0x222B, 'd', 'x'}},
      {"letter up to 0.1 of the d's height above its top: dx", {integral, d, boxed('x', 165, -8, 230, 85)},
       {0x222B, 0x4E24}},
      {"letter reaching further above the d: stays", {integral, d, boxed('x', 165, -15, 230, 85)}, {0x222B, 'd', 'x'}},
      {"letter a d's height away: stays", {integral, d, boxed('x', 262, 45, 307, 100)}, {0x222B, 'd', 'x'}},
      {"letter within a d's height: dx", {integral, d, boxed('x', 255, 45, 300, 100)}, {0x222B, 0x4E24}},
      {"y hanging below the line: dy", {integral, d, boxed('y', 165, 45, 210, 160)}, {0x222B, 0x4E25}},
      {"y from the ascender's top (a short ascender): dy",
       {integral, d, boxed('y', 165, 5, 210, 160)},
       {0x222B, 0x4E25}},
      {"y reaching above the d: stays", {integral, d, boxed('y', 165, -15, 210, 160)}, {0x222B, 'd', 'y'}},
      {"t: dt", {integral, d, boxed('t', 165, 25, 200, 100)}, {0x222B, 0x4E27}},
      {"contour integral d y: dy",
       {boxed(0x222E, 0, -40, 60, 140), d, boxed('y', 165, 45, 210, 160)},
       {0x222E, 0x4E25}},
      {"contour integral read d second, then a letter: the sign stays",
       {boxed(0x222E, 0, 0, 60, 100, 'd'), boxed('x', 65, 45, 110, 100)},
       {0x222E, 'x'}},
      {"d a: stays", {integral, d, boxed('a', 165, 45, 210, 100)}, {0x222B, 'd', 'a'}},
      {"x read as the times sign: dx", {integral, d, boxed(0x00D7, 165, 45, 210, 100)}, {0x222B, 0x4E24}},
      {"x read as chi: dx", {integral, d, boxed(0x03C7, 165, 45, 210, 100)}, {0x222B, 0x4E24}},
      {"d cl then a times sign: dx", {integral, boxed(0x4F12, 100, 0, 160, 100, 'd'), boxed(0x00D7, 165, 45, 210, 100)},
       {0x222B, 0x4E24}},
      {"no integral: d and times sign stay", {d, boxed(0x00D7, 165, 45, 210, 100)}, {'d', 0x00D7}},
      {"times sign raised: stays", {integral, d, boxed(0x00D7, 165, 0, 210, 55)}, {0x222B, 'd', 0x00D7}},
      {"one per integral", {integral, d, x, plus, d2, x2}, {0x222B, 0x4E24, '+', 'd', 'x'}},
      {"an integral's dx already read: no second",
       {integral, boxed(0x4E24, 100, 0, 210, 100), plus, d2, x2},
       {0x222B, 0x4E24, '+', 'd', 'x'}},
      {"two integrals, two differentials",
       {integral, boxed(0x222B, 30, -40, 90, 140), d, x, plus, d2, boxed('y', 465, 45, 510, 160)},
       {0x222B, 0x222B, 0x4E24, '+', 0x4E25}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeDifferentials, row.symbols), row.codes) << row.name;
  // A group the search already reads as dt (d second) keeps only that reading after an integral.
  const HMC_SEARCH_SYMBOL dt = boxed(0x4E27, 100, 0, 200, 100, 'd');
  // The group is the same in all three cases; only an integral before it cuts its two readings to
  // one. Alone, or with the integral behind it, both readings stay.
  for (const auto& [symbols, candidates] :
       std::vector<std::pair<std::vector<HMC_SEARCH_SYMBOL>, int>>{{{integral, dt}, 1}, {{dt}, 2}, {{dt, integral}, 2}}) {
    HMC_SEARCH_HYPOTHESIS g = hypothesisOf(symbols);
    hmcMergeDifferentials(&g);
    // Position of the dt group: index 1 when the integral leads, otherwise 0.
    const int k = symbols[0].codes[0] == 0x222B ? 1 : 0;
    EXPECT_EQ(g.symbols[k].codes[0], 0x4E27);
    EXPECT_EQ(g.symbols[k].candidateCount, candidates) << symbols.size() << " symbols, integral at " << 1 - k;
  }
  // The x gets two strokes so that the sums differ from a mere count of symbols: 1 + 2 strokes and
  // 10 + 20 points. The integral stays at index 0, so the joined symbol is at index 1.
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf({integral, d, boxed('x', 165, 45, 210, 100)});
  h.symbols[2].strokeCount = 2;
  h.symbols[2].pointCount = 20;
  hmcMergeDifferentials(&h);
  ASSERT_EQ(h.symbolCount, 2);
  expectJoined(h.symbols[1], 3, 30, 100, 0, 210, 100);  // the dx
}

TEST(HmcSearch, JoinsTheLettersOfLog) {
  // An l 100 high (top 0, bottom 100), a round at the x-height beside it and a g reaching 40 below.
  const HMC_SEARCH_SYMBOL l = boxed('l', 0, 0, 20, 100), o = boxed('o', 40, 40, 90, 100), g = boxed('g', 110, 40, 170, 140),
                          two = boxed('2', 190, 90, 220, 150);
  constexpr uint16_t kLog = 0x4E23, kRing = 0x2218;
  // Digits are the danger here, as 109 has the same shapes. A foot 40 below the l's joins, but 10
  // below or on the line does not. A ring, a 9 or an 8 in a fitting place is enough by itself,
  // while a 0 needs the o among its readings. A symbol before the word can block it; the 2 behind
  // it does not.
  const MergeRow rows[] = {
      {"l o g: log", {l, o, g, two}, {kLog, '2'}},
      {"a 1, the ring operator and a 9 reaching below: log",
       {boxed('1', 0, 0, 20, 100), boxed(kRing, 40, 40, 90, 100), boxed('9', 110, 40, 170, 140), two},
       {kLog, '2'}},
      {"a bar, a zero with the o second and a 9 with the g second: log",
       {boxed('|', 0, 0, 20, 100), boxed('0', 40, 40, 90, 100, 'o'), boxed('9', 110, 40, 170, 140, 'g')},
       {kLog}},
      {"the g's foot 0.1 of the l's height below the l's: stays", {l, o, boxed('g', 110, 40, 170, 110)}, {'l', 'o', 'g'}},
      {"109, its 9 on the line: stays",
       {boxed('1', 0, 0, 20, 100), boxed('0', 40, 0, 90, 100, 'o'), boxed('9', 110, 0, 170, 100, 'g')},
       {'1', '0', '9'}},
      {"10^{9}, its 9 raised: stays",
       {boxed('1', 0, 0, 20, 100), boxed('0', 40, 0, 90, 100, 'o'), boxed('9', 110, -60, 150, 20, 'g')},
       {'1', '0', '9'}},
      {"after a digit: stays", {boxed('2', -60, 0, -20, 100), l, o, g}, {'2', 'l', 'o', 'g'}},
      {"a zero without the o listed: stays", {l, boxed('0', 40, 40, 90, 100), g}, {'l', '0', 'g'}},
      {"a q in the g's place: stays", {l, o, boxed('q', 110, 40, 170, 140)}, {'l', 'o', 'q'}},
      {"a g read 8, its lower loop reaching below: log", {l, o, boxed('8', 110, 40, 170, 140)}, {kLog}},
      {"an 8 on the line: stays", {l, o, boxed('8', 110, 0, 170, 100)}, {'l', 'o', '8'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeLogLetters, row.symbols), row.codes) << row.name;
  // The box runs from the l's top left corner (0, 0) to the g's bottom right (170, 140), and the
  // trailing 2 moves up to index 1.
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf({l, o, g, two});
  hmcMergeLogLetters(&h);
  ASSERT_EQ(h.symbolCount, 2);
  expectJoined(h.symbols[0], 3, 30, 0, 0, 170, 140);
}

TEST(HmcSearch, JoinsTheLettersOfCos) {
  // A c 60 high (top 40, bottom 100), a round of its size beside it, an s, then an x.
  const HMC_SEARCH_SYMBOL c = boxed('c', 0, 40, 50, 100), o = boxed(0x2218, 60, 40, 110, 100),
                          s = boxed('s', 120, 40, 160, 100), x = boxed('x', 180, 40, 230, 100);
  constexpr uint16_t kCos = 0x4E02;
  // The round must be about the c's size: 60 high against 60 joins, 30 against 60 stays, since a
  // small ring between letters can be a composition. Capitals, the ring operator and sigma pass as
  // first readings; the bracket, the 0 and the 5 are given with the wanted letter second.
  const MergeRow rows[] = {
      {"c, the ring operator, s: cos", {c, o, s, x}, {kCos, 'x'}},
      {"C, a sigma, S: cos",
       {boxed('C', 0, 40, 50, 100), boxed(0x3C3, 60, 40, 110, 100), boxed('S', 120, 40, 160, 100)},
       {kCos}},
      {"a c read ( first, a zero with the o second, a 5 with the s second: cos",
       {boxed('(', 0, 40, 50, 100, 'c'), boxed('0', 60, 40, 110, 100, 'o'), boxed('5', 120, 40, 160, 100, 's')},
       {kCos}},
      {"a ring half the c's height (a composition): stays", {c, boxed(0x2218, 60, 55, 90, 85), s}, {'c', 0x2218, 's'}},
      {"after a letter: stays", {boxed('a', -60, 40, -10, 100), c, o, s}, {'a', 'c', 0x2218, 's'}},
      {"after a digit: stays", {boxed('2', -60, 0, -10, 100), c, o, s}, {'2', 'c', 0x2218, 's'}},
      {"a 5 without the s listed: stays", {c, o, boxed('5', 120, 40, 160, 100)}, {'c', 0x2218, '5'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeCosLetters, row.symbols), row.codes) << row.name;
}

TEST(HmcSearch, JoinsTheLettersOfSin) {
  // An s 60 high (top 40, bottom 100), an i from the top (0) and an n, then an x.
  const HMC_SEARCH_SYMBOL s = boxed('s', 0, 40, 40, 100), i = boxed('i', 50, 0, 60, 100),
                          n = boxed('n', 70, 40, 120, 100), x = boxed('x', 140, 40, 190, 100);
  constexpr uint16_t kSin = 0x4E01;
  // The i may be written before or after the s, but the n comes last in both orders. An L passes
  // for the i as it stands, whereas a 1 passes only with the i as its second reading. The refused
  // n starts at 110, under the s's bottom of 100.
  const MergeRow rows[] = {
      {"s i n: sin", {s, i, n, x}, {kSin, 'x'}},
      {"the i written before the s: sin", {i, s, n, x}, {kSin, 'x'}},
      {"S, an L, a tilde: sin",
       {boxed('S', 0, 40, 40, 100), boxed('L', 50, 0, 60, 100), boxed(0x223C, 70, 40, 120, 100)},
       {kSin}},
      {"a 5 with the s second, a 1 with the i second, a cap sign with the n second: sin",
       {boxed('5', 0, 40, 40, 100, 's'), boxed('1', 50, 0, 60, 100, 'i'), boxed(0x2229, 70, 40, 120, 100, 'n')},
       {kSin}},
      {"after a letter: stays", {boxed('a', -60, 40, -10, 100), s, i, n}, {'a', 's', 'i', 'n'}},
      {"a 1 for the i: stays", {s, boxed('1', 50, 0, 60, 100), n}, {'s', '1', 'n'}},
      {"the n below the line: stays", {s, i, boxed('n', 70, 110, 120, 160)}, {'s', 'i', 'n'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeSinLetters, row.symbols), row.codes) << row.name;
}

TEST(HmcSearch, JoinsMaxAndMinReadAsLookAlikes) {
  // An m 60 high (top 40, bottom 100), then x-height letters on its line, then a digit.
  const HMC_SEARCH_SYMBOL m = boxed('m', 0, 40, 50, 100), a = boxed('a', 60, 45, 100, 100),
                          x = boxed('x', 110, 45, 150, 100), seven = boxed('7', 170, 10, 210, 100);
  constexpr uint16_t kMin = 0x4E12, kMax = 0x4E13, kTimes = 0x00D7;
  // Unlike the merge for plain letters, which joined behind a y, this one leaves even a clean m,
  // a, x alone when a digit stands before it. Feet may differ a little: the chi ends 2 below the m
  // and still joins, while an a that ends 25 above the m's foot is taken as raised.
  const MergeRow rows[] = {
      {"m a times sign: max", {m, a, boxed(kTimes, 110, 45, 150, 100), seven}, {kMax, '7'}},
      {"m, a 0 with the a second, chi: max",
       {m, boxed('0', 60, 45, 100, 100, 'a'), boxed(0x3C7, 110, 45, 150, 102)},
       {kMax}},
      {"an M with the m second, i, a cap sign with the n second: min",
       {boxed('M', 0, 40, 50, 100, 'm'), boxed('i', 60, 20, 70, 100), boxed(0x2229, 80, 45, 120, 100, 'n')},
       {kMin}},
      {"after a digit: stays", {boxed('2', -50, 10, -10, 100), m, a, x}, {'2', 'm', 'a', 'x'}},
      {"the a raised off the m's line (m^{a} times): stays",
       {m, boxed('a', 55, 20, 80, 75), boxed(kTimes, 90, 45, 130, 100)},
       {'m', 'a', kTimes}},
      {"a 4 for the a: stays", {m, boxed('4', 60, 45, 100, 100), x}, {'m', '4', 'x'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeMaxMinLookAlikes, row.symbols), row.codes) << row.name;
}

TEST(HmcSearch, SpellsUnitsBehindANumber) {
  // Letters 100 high on one line (top 0, bottom 100), 60 wide, 10 apart; the number before them.
  const auto at = [](uint16_t code, int k, int top = 0, int bottom = 100) {
    // Place k starts at 100 + 70k, so k = 1 covers 170 to 230. The first letter is 40 behind the
    // number, which ends at 60.
    return boxed(code, 100 + 70 * k, top, 160 + 70 * k, bottom);
  };
  // The x has the same box as the 4, so in the row that uses it only the kind of symbol, not the
  // spacing, can prevent the merge.
  const HMC_SEARCH_SYMBOL four = boxed('4', 0, 0, 60, 100), x = boxed('x', 0, 0, 60, 100);
  // Longer spellings win: d a m gives dam and k H z gives kHz. Look-alikes of c are limited, as a
  // subset sign or [ joins but ( does not, and those of l depend on height and foot. Only the top
  // reading counts for the g: a 9 with g second stays, though the log merge accepts such a 9.
  const MergeRow rows[] = {
      {"4 k g: kg", {four, at('k', 0), at('g', 1, 40, 140)}, {'4', 0x4F15}},
      {"4 d a m: dam, not dm", {four, at('d', 0), at('a', 1, 40), at('m', 2, 40)}, {'4', 0x4F03}},
      {"4 mu m: mu m", {four, at(0x3BC, 0, 40, 140), at('m', 1, 40)}, {'4', 0x4F07}},
      {"4 k Hz: kHz", {four, at('k', 0), at(0x4F27, 1)}, {'4', 0x4F26}},
      {"4 k H z: kHz", {four, at('k', 0), at('H', 1), at('z', 2, 40)}, {'4', 0x4F26}},
      {"4 subset m: cm", {four, at(0x2282, 0, 40), at('m', 1, 40)}, {'4', 0x4F05}},
      {"4 [ g: cg", {four, at('[', 0, 40), at('g', 1, 40, 140)}, {'4', 0x4F19}},
      {"4 ( m: stays", {four, at('(', 0, 40), at('m', 1, 40)}, {'4', '(', 'm'}},
      {"4 c 1 as tall as an l: cl", {four, at('c', 0, 40), at('1', 1)}, {'4', 0x4F12}},
      {"4 mu then an i from the mu's top: mu l",
       {four, at(0x3BC, 0, 40, 140), at('i', 1, 0, 100)},
       {'4', 0x4F14}},
      {"4 c and a lowered i: stays", {four, at('c', 0, 40), at('i', 1, 70, 150)}, {'4', 'c', 'i'}},
      {"4 c and a t as tall as an l: stays", {four, at('c', 0, 40), at('t', 1)}, {'4', 'c', 't'}},
      {"4 c and a small i on its line: stays", {four, at('c', 0, 40), at('i', 1, 45)}, {'4', 'c', 'i'}},
      {"4 c and a 1 reaching far below the line: stays",
       {four, at('c', 0, 40), at('1', 1, 0, 160)},
       {'4', 'c', '1'}},
      {"4 k g after a letter: stays", {x, at('k', 0), at('g', 1, 40, 140)}, {'x', 'k', 'g'}},
      {"4 k a: stays", {four, at('k', 0), at('a', 1, 40)}, {'4', 'k', 'a'}},
      {"4 k and a g far behind: stays", {four, at('k', 0), boxed('g', 250, 40, 310, 140)}, {'4', 'k', 'g'}},
      {"4 k and a raised g: stays", {four, at('k', 0), at('g', 1, -80, 20)}, {'4', 'k', 'g'}},
      {"4 k then g read second: stays", {four, at('k', 0), boxed('9', 170, 40, 230, 140, 'g')}, {'4', 'k', '9'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeUnits, row.symbols), row.codes) << row.name;
  // The number is a condition of the merge but no part of it: it keeps index 0, and the joined box
  // starts at the k's left edge, 100.
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf({four, at('k', 0), at('g', 1, 40, 140)});
  hmcMergeUnits(&h);
  ASSERT_EQ(h.symbolCount, 2);
  expectJoined(h.symbols[1], 2, 20, 100, 0, 230, 140);  // the kg
}

TEST(HmcSearch, JoinsAFractionBarDrawnInTwoStrokes) {
  // Halves 100 long at 100-104 (the second from 102 to 202, 4 higher), sin over and cos under each.
  const HMC_SEARCH_SYMBOL left = boxed('-', 0, 100, 100, 104), right = boxed('-', 102, 96, 202, 100),
                          overLeft = boxed('s', 10, 40, 90, 90), overRight = boxed('x', 110, 40, 190, 90),
                          underLeft = boxed('c', 10, 110, 90, 160), underRight = boxed('x', 110, 110, 190, 160);
  // The halves are 2 apart and 4 off in height and join; 12 in either direction is too much. Parts
  // over both halves are what tells a broken bar from a minus in front of a fraction, where
  // nothing stands over the first stroke.
  const MergeRow rows[] = {
      {"parts over and under both halves: one bar", {overLeft, overRight, left, right, underLeft, underRight},
       {'s', 'x', '-', 'c', 'x'}},
      {"a line-extension stroke for a half: one bar",
       {overLeft, overRight, left, boxed(0x23AF, 102, 96, 202, 100), underLeft, underRight}, {'s', 'x', '-', 'c', 'x'}},
      {"nothing over the first half (a minus before a fraction): stays", {overRight, left, right, underRight},
       {'x', '-', '-', 'x'}},
      {"the second 12 past the first's end: stays",
       {overLeft, overRight, left, boxed('-', 112, 96, 212, 100), underLeft, underRight}, {'s', 'x', '-', '-', 'c', 'x'}},
      {"the second 12 higher: stays",
       {overLeft, overRight, left, boxed('-', 102, 88, 202, 92), underLeft, underRight}, {'s', 'x', '-', '-', 'c', 'x'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeBarHalves, row.symbols), row.codes) << row.name;
  // The bar takes the place of its first half, index 2 behind the two upper parts. Its box is 8
  // high, 96 to 104, because the second half lies 4 above the first.
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf({overLeft, overRight, left, right, underLeft, underRight});
  hmcMergeBarHalves(&h);
  ASSERT_EQ(h.symbolCount, 5);
  expectJoined(h.symbols[2], 2, 20, 0, 96, 202, 104);
}

TEST(HmcSearch, JoinsAPercentSignOfThreeParts) {
  // A slash 100 high (top 0, bottom 100) from 40 to 90; a ring 40 high at its top left, one at its
  // bottom right.
  const HMC_SEARCH_SYMBOL eight = boxed('8', -80, 0, -20, 100), slash = boxed('/', 40, 0, 90, 100),
                          upper = boxed('0', 20, 5, 50, 45), lower = boxed('o', 80, 55, 110, 95);
  // Both rings must overlap the slash sideways (40 to 90): the upper ends at 50 and the lower
  // starts at 80, so each overlaps it by 10, while a ring ending at 30 or starting at 100 is
  // refused. Height separates this from 0/0: rings of 40 against a slash of 100 join, rings of 70
  // do not.
  const MergeRow rows[] = {
      {"8 ring slash ring: 8%", {eight, upper, slash, lower}, {'8', '%'}},
      {"the upper ring read as the ring operator: %", {boxed(0x2218, 20, 5, 50, 45), slash, lower}, {'%'}},
      {"rings level: stays", {upper, slash, boxed('o', 80, 5, 110, 45)}, {'0', '/', 'o'}},
      {"lower ring first: stays", {boxed('0', 20, 55, 50, 95), slash, boxed('o', 80, 5, 110, 45)}, {'0', '/', 'o'}},
      {"rings as tall as the slash (0/0): stays",
       {boxed('0', 0, 0, 40, 70), slash, boxed('0', 90, 30, 130, 100)},
       {'0', '/', '0'}},
      {"an upper ring as tall as most of the slash: stays", {boxed('0', 20, 0, 60, 70), slash, lower}, {'0', '/', 'o'}},
      {"a ring the slash does not reach: stays", {upper, boxed('/', 40, 50, 90, 150), lower}, {'0', '/', 'o'}},
      {"a ring right of the slash: stays", {upper, slash, boxed('o', 100, 55, 130, 95)}, {'0', '/', 'o'}},
      {"a ring left of the slash: stays", {boxed('0', 0, 5, 30, 45), slash, lower}, {'0', '/', 'o'}},
      {"a bar between the rings: stays", {upper, boxed('|', 40, 0, 90, 100), lower}, {'0', '|', 'o'}},
      {"a digit for a ring: stays", {upper, slash, boxed('6', 80, 55, 110, 95)}, {'0', '/', '6'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergePercentParts, row.symbols), row.codes) << row.name;
  // The 8 in front stays a symbol of its own. The joined box takes its left edge from the upper
  // ring, its right edge from the lower one, and top and bottom from the slash.
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf({eight, upper, slash, lower});
  hmcMergePercentParts(&h);
  ASSERT_EQ(h.symbolCount, 2);
  expectJoined(h.symbols[1], 3, 30, 20, 0, 110, 100);
}

TEST(HmcSearch, JoinsTheTwoPartsOfALongFunctionWord) {
  // The first part is 100 high (top 0, bottom 100) and ends at 300; a close second part starts at 312.
  const HMC_SEARCH_SYMBOL lim = boxed(0x4E19, 0, 0, 300, 100), arg = boxed(0x4E14, 0, 0, 300, 100),
                          arc = boxed(0x4E28, 0, 0, 300, 100), sin = boxed(0x4E01, 0, 0, 300, 100),
                          cos = boxed(0x4E02, 0, 0, 300, 100);
  // Gaps are measured against the first part's height of 100: an h 45 behind joins and one 70
  // behind stays. Vertical play depends on the case: sup may end at 133 but not at 180, tan may
  // start 45 above arc but not 80. An h may be the second reading; a z or a lim given only as
  // second reading does not join.
  const MergeRow rows[] = {
      {"lim sup (sup lower, p below the line): limsup", {lim, boxed(0x4E18, 312, 30, 500, 133)}, {0x4E21}},
      {"lim inf: liminf", {lim, boxed(0x4E17, 312, 0, 500, 100)}, {0x4E20}},
      {"arg min (g below the line): argmin", {arg, boxed(0x4E12, 310, 0, 520, 67)}, {0x4E15}},
      {"arg max: argmax", {arg, boxed(0x4E13, 310, 0, 520, 67)}, {0x4E16}},
      {"arc tan (t above): arctan", {arc, boxed(0x4E03, 320, -45, 600, 100)}, {0x4E09}},
      {"arc sin: arcsin", {arc, boxed(0x4E01, 320, -45, 600, 100)}, {0x4E07}},
      {"arc cos: arccos", {arc, boxed(0x4E02, 320, 0, 600, 100)}, {0x4E08}},
      {"sin h: sinh", {sin, boxed('h', 312, 0, 380, 100)}, {0x4E04}},
      {"tan h read b first, h second: tanh", {boxed(0x4E03, 0, 0, 300, 100), boxed('b', 312, 0, 380, 100, 'h')}, {0x4E06}},
      {"cot h: coth", {boxed(0x4E10, 0, 0, 300, 100), boxed('h', 312, -20, 380, 100)}, {0x4E11}},
      {"cos h (h above the small letters): cosh", {cos, boxed('h', 312, -60, 380, 100)}, {0x4E05}},
      {"h an argument's gap away: stays", {sin, boxed('h', 370, 0, 440, 100)}, {0x4E01, 'h'}},
      {"h within half the word's height: sinh", {sin, boxed('h', 345, 0, 415, 100)}, {0x4E04}},
      {"h lowered as a subscript: stays", {sin, boxed('h', 312, 50, 360, 125)}, {0x4E01, 'h'}},
      {"h raised as a superscript: stays", {sin, boxed('h', 312, -50, 360, 25)}, {0x4E01, 'h'}},
      {"h only third: stays", {sin, boxed('b', 312, 0, 380, 100, 'k')}, {0x4E01, 'b'}},
      {"sup far behind lim: stays", {lim, boxed(0x4E18, 400, 30, 600, 133)}, {0x4E19, 0x4E18}},
      {"sup below lim (a limit): stays", {lim, boxed(0x4E18, 312, 160, 500, 260)}, {0x4E19, 0x4E18}},
      {"sup reaching far below the line: stays", {lim, boxed(0x4E18, 312, 40, 500, 180)}, {0x4E19, 0x4E18}},
      {"sup starting low: stays", {lim, boxed(0x4E18, 312, 60, 500, 140)}, {0x4E19, 0x4E18}},
      {"tan rising far above arc: stays", {arc, boxed(0x4E03, 320, -80, 600, 100)}, {0x4E28, 0x4E03}},
      {"sup left of lim: stays", {boxed(0x4E19, 200, 0, 300, 100), boxed(0x4E18, 150, 30, 350, 133)}, {0x4E19, 0x4E18}},
      {"lim read second only: stays", {boxed('l', 0, 0, 300, 100, 0x4E19), boxed(0x4E18, 312, 30, 500, 133)}, {'l', 0x4E18}},
      {"arc x: stays", {arc, boxed('x', 320, 0, 400, 100)}, {0x4E28, 'x'}},
      {"d then cm (dam with its a read as c): dam", {boxed('d', 0, 0, 60, 100), boxed(0x4F05, 70, 40, 200, 100)},
       {0x4F03}},
      {"cm an argument's gap behind the d: stays", {boxed('d', 0, 0, 60, 100), boxed(0x4F05, 120, 40, 250, 100)},
       {'d', 0x4F05}},
      {"H then z: Hz", {boxed('H', 0, 0, 80, 100), boxed('z', 90, 40, 140, 100)}, {0x4F27}},
      {"H then an equals sign read z second: stays", {boxed('H', 0, 0, 80, 100), boxed('=', 90, 40, 140, 70, 'z')},
       {'H', '='}},
      {"z lowered as a subscript: stays", {boxed('H', 0, 0, 80, 100), boxed('z', 90, 70, 130, 130)}, {'H', 'z'}},
      {"x sin h: the word after the letter",
       {boxed('x', -100, 0, -40, 100), sin, boxed('h', 312, 0, 380, 100), boxed('+', 500, 20, 560, 80)},
       {'x', 0x4E04, '+'}},
  };
  for (const MergeRow& row : rows) EXPECT_EQ(topCodesAfter(hmcMergeWordParts, row.symbols), row.codes) << row.name;
  // Eleven strokes come together here, more than the six a beam group may hold, so a word this
  // long can only arise from joining two groups. The bottom edge, 133, is the p of sup hanging
  // below the line.
  HMC_SEARCH_HYPOTHESIS h = hypothesisOf({lim, boxed(0x4E18, 312, 30, 500, 133)});
  h.symbols[0].strokeCount = 6;
  h.symbols[0].pointCount = 60;
  h.symbols[1].strokeCount = 5;
  h.symbols[1].pointCount = 50;
  hmcMergeWordParts(&h);
  ASSERT_EQ(h.symbolCount, 1);
  expectJoined(h.symbols[0], 11, 110, 0, 0, 500, 133);  // the limsup
}

TEST(HmcSearch, SegmentsWholeRequests) {
  // One engine serves all the requests below, while each block builds a request of its own, so
  // nothing a request stores carries over to the next.
  hmc_test::TestEngine e(hmc_test::rankedLibrary({'1', '2'}), hmc_test::unsureDbn(), hmc_test::flatGmm());
  {
    // One stroke: one hypothesis of one symbol.
    hmc_test::Request r;
    // Segmentation works on what preprocess leaves in the request, so a failure there ends the
    // test before hmcSegAndRecog is called.
    ASSERT_EQ(r.preprocess(hmc_test::inkOf({{{100, 100}, {110, 200}, {120, 300}}})), 0);
    ASSERT_EQ(hmcSegAndRecog(&r.c, e.engine.get()), 0);
    EXPECT_EQ(r.c.hypothesisCount, 1);
    const HMC_SEG_HYPOTHESIS& h = r.c.hypotheses[0];
    ASSERT_EQ(h.symbolCount, 1);
    // Stroke indices start at 0 and lastStroke is inclusive, so a one-stroke symbol has the same
    // number in both.
    EXPECT_EQ(h.symbols[0].firstStroke, 0);
    EXPECT_EQ(h.symbols[0].lastStroke, 0);
    EXPECT_GE(h.symbols[0].candidateCount, 1);
  }
  {
    // Three strokes far apart: every hypothesis covers all strokes, the first as three symbols.
    hmc_test::Request r;
    // The strokes are 5 wide and about 500 apart, so they are expected to stay three symbols.
    ASSERT_EQ(r.preprocess(hmc_test::inkOf({{{100, 100}, {105, 200}}, {{600, 100}, {605, 200}}, {{1100, 100}, {1105, 200}}})), 0);
    ASSERT_EQ(r.c.strokeCount, 3);
    ASSERT_EQ(hmcSegAndRecog(&r.c, e.engine.get()), 0);
    ASSERT_GE(r.c.hypothesisCount, 1);
    const HMC_SEG_HYPOTHESIS& h = r.c.hypotheses[0];
    ASSERT_EQ(h.symbolCount, 3);
    // The symbols come in stroke order without gaps or overlap: symbol k is exactly stroke k.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(h.symbols[k].firstStroke, k);
      EXPECT_EQ(h.symbols[k].lastStroke, k);
      EXPECT_GE(h.symbols[k].scores[0], 1);
    }
  }
  hmc_test::Request r;
  // No ink is preprocessed here; the stroke count alone is set by hand. The two refusals have
  // different results, 10 for 129 strokes and 1 for none, so a caller can tell too many strokes
  // from an empty request.
  r.c.strokeCount = 129;
  EXPECT_EQ(hmcSegAndRecog(&r.c, e.engine.get()), 10);
  r.c.strokeCount = 0;
  EXPECT_EQ(hmcSegAndRecog(&r.c, e.engine.get()), 1);
}

}  // namespace
