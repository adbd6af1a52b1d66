// The page a Java caller builds stroke by stroke, and the natives' work on it, apart from JNI so that
// tests can drive it in-process. Java holds a handle as the block's address; a handle this library did
// not make, or has closed, acts as the null handle.
#ifndef SYMBOL_JNI_SFINDER_HANDLE_H
#define SYMBOL_JNI_SFINDER_HANDLE_H

#include <cstdint>
#include <string>

namespace HWR {

struct SFinderHandle {
  static constexpr int kCapacity = 262140;  // values the block holds
  static constexpr int kSymbols = 32;
  // Values a page may hold: the block less one value. One detection reads at most 32,767 pairs, so
  // a longer page is searched in runs of whole strokes (SFinderInterface::HwrRecogSymbolPage).
  static constexpr int kMaxValues = kCapacity - 1;

  std::uint16_t values[kCapacity];  // ink pairs; (0xFFFF, 0) ends a stroke, (0xFFFF, 0xFFFF) the ink
  std::int32_t start[kSymbols];     // first stroke of each symbol of the last recognition
  std::int32_t end[kSymbols];       // last stroke of each
  // 32 bits wide: a 16-bit count would wrap on a page of more than 65,535 values and lose the
  // strokes past it.
  std::uint32_t valueCount;
  std::uint16_t callCount;  // additions since the block was made, cleared or emptied by an overflow
};
static_assert(sizeof(SFinderHandle) == 524544, "the handle block is 524,544 bytes");

namespace sfinder_handle {

constexpr int kAdded = 0, kBadArgument = 2, kOverflow = 5;

// A zeroed block, registered as live; null when it cannot be allocated.
SFinderHandle* Init();
// The live block at this address, or null.
SFinderHandle* Find(std::int64_t address);
// Adds n values of one stroke: kAdded; kBadArgument for a null handle or values, or n outside
// 0..length (nothing changes); kOverflow when the page would pass kMaxValues (it is emptied).
int AddStroke(SFinderHandle* handle, const std::int16_t* values, int length, int n);
// The codes of the symbols found, one UTF-16 unit each; false when memory could not be taken.
bool Recog(SFinderHandle* handle, std::u16string& codes);
void Clear(SFinderHandle* handle);
// Frees a live block; nothing for any other address.
void Close(std::int64_t address);
// Index i of the last recognition; 0 for a null handle or i outside 0..31.
int StartIndex(const SFinderHandle* handle, int i);
int EndIndex(const SFinderHandle* handle, int i);

}  // namespace sfinder_handle
}  // namespace HWR

#endif  // SYMBOL_JNI_SFINDER_HANDLE_H
