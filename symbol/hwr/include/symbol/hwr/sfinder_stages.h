// The stages of the special-symbol detection, one function each, so that each can be checked alone.
// sfinder_stages.cpp defines them; the detection (sfinder.cpp) runs them in this order.
#ifndef SYMBOL_HWR_SFINDER_STAGES_H
#define SYMBOL_HWR_SFINDER_STAGES_H

#include <cstdint>
#include <vector>

#include "symbol/hwr/sfinder.h"

namespace HWR {
namespace sfinder {

constexpr int kNoCode = 2;  // shape field of a stroke whose direction is not judged

// Stage 1: the stroke table of pairs ink pairs. 0, kEmptyStroke or kTooManyStrokes (recorded).
int BuildStrokeTable(const unsigned short* points, int pairs, std::vector<SFinderStroke>& strokes);
// Stage 2: the direction code of each stroke into its shape field.
void SetDirectionCodes(std::vector<SFinderStroke>& strokes);
// Stage 3: candidates of neighbouring strokes, at most kMaxCandidates (kTooManyCandidates recorded).
// With `joins`, also which joining rule last cleared each gap between strokes i and i + 1 ('a' a stroke
// covering the last member's x-range, 'b' one starting inside the group's x-range, 0.6 of its width to
// its right, and y-range, 'c' one covering the group's first stroke), 0 where the gap stays a split.
std::vector<SFinderCandidate> PreSegment(const std::vector<SFinderStroke>& strokes, std::vector<char>* joins = nullptr);
// Stage 4: the wave threshold of the page.
int WaveThreshold(const std::vector<SFinderStroke>& strokes);
// Stage 5: the wave count of each stroke into its shape field (until a stroke's turning list is full).
void SetWaveCounts(const unsigned short* points, std::vector<SFinderStroke>& strokes, int threshold);
// The wave count of one stroke of count points (x, y) with threshold t; *full is set when the framed
// turning list had 126 entries or more.
int WaveCount(const unsigned short* points, int count, int threshold, bool* full);

// Window tests. A window's points: pairs ink pairs from its first stroke's first point, stroke end
// pairs included. Its box: minX, maxX, minY, maxY.
struct Box {
  int minX = 0, maxX = -1, minY = 0, maxY = -1;
  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
};

// The hook of a question mark bends (resampled, at most kMaxHookPoints points).
constexpr int kMaxHookPoints = 32768;
bool HookBends(const unsigned short* points, int count);
// The resampled hook (exposed for its limit).
std::vector<std::int32_t> ResampleHook(const unsigned short* points, int count);

// The 64 x 64 grid drawing of a window with its four profiles, and what the tests read of it.
struct GridDrawing {
  unsigned char left[64], right[64], top[64], bottom[64];
  bool balanced = false;
  int width = 0, height = 0;  // scaled extents
};
// The grid cell of a point's offset from the box's corner, offset * 64 / side in integers, without
// a division a point; offsets of 16-bit coordinates (|offset| < 65,536), side at most 65,536.
class GridScale {
 public:
  explicit GridScale(int side) : side(side), reciprocal(side > 0 ? 1.0 / side : 0.0) {}
  int cell(int offset) const {
    const int a = offset * 64;
    if (a < 0 || side <= 0) return a / side;
    // (a + 0.5) / side lies at least 0.5 / side (2^-17) from any whole number, and the product's
    // rounding error stays under 2^-29 for a below 2^22, so truncating it gives the exact quotient.
    return static_cast<int>((a + 0.5) * reciprocal);
  }

 private:
  int side;
  double reciprocal;
};
GridDrawing DrawOnGrid(const unsigned short* points, int pairs, const Box& box);
// The cascade from the grid to the smoothness test: true when the window may go to the classifier.
bool PassesGridTests(const unsigned short* points, int pairs, const Box& box, int waveSum);
// The star's and heart's confirmation tests.
bool IsChainClosed(const unsigned short* points, int pairs, const Box& box);
bool IsOutlineRejected(const unsigned short* points, int pairs, const Box& box);
bool HeartRowsPass(const unsigned short* points, int pairs, const Box& box);

}  // namespace sfinder
}  // namespace HWR

#endif  // SYMBOL_HWR_SFINDER_STAGES_H
