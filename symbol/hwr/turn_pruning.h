// The pruning of a turning list: the alternating maxima and minima of a profile or of a stroke's
// heights, framed by the first and last points. Both the boundary smoothness test and the wave count
// read what is left; they differ only in what the distance between two entries is.
#ifndef SYMBOL_HWR_TURN_PRUNING_H
#define SYMBOL_HWR_TURN_PRUNING_H

#include <vector>

namespace HWR {

// Which of the n entries are left. distance(a, b) >= 0 is how far apart entries a and b lie. A swing
// from an entry that is within threshold is removed together with the entry, or the swings after it
// in pairs while each is larger than the one before; then the first and last entries still present go
// when they are the frames, or when every removed entry at an odd distance towards the frame lies
// within the threshold of them.
template <class Distance>
std::vector<bool> PruneTurns(int n, int threshold, Distance distance) {
  std::vector<bool> present(n, true);
  for (int j = 1; j < n; ++j) {
    const int anchor = j - 1;
    if (!present[anchor]) continue;
    for (int k = j;;) {
      const int d1 = distance(anchor, k);
      if (d1 > threshold) break;
      if (k + 1 >= n || distance(k, k + 1) >= d1) {
        present[anchor] = present[k] = false;
        break;
      }
      present[k] = present[k + 1] = false;
      if (k + 2 >= n) {
        present[anchor] = false;
        break;
      }
      k += 2;
    }
  }
  int front = 0;
  while (front < n && !present[front]) ++front;
  if (front < n) {
    bool flat = front % 2 == 0;
    for (int b = front - 1; flat && b >= 0; b -= 2) flat = distance(b, front) <= threshold;
    if (front == 0 || flat) present[front] = false;
  }
  int back = n - 1;
  while (back >= 0 && !present[back]) --back;
  if (back >= 0) {
    bool flat = true;
    for (int b = back + 1; flat && b < n; b += 2) flat = distance(b, back) <= threshold;
    if (back == n - 1 || flat) present[back] = false;
  }
  return present;
}

}  // namespace HWR

#endif  // SYMBOL_HWR_TURN_PRUNING_H
