// Binding, selection and editing of the style database.
#include "calligraphy/engine/style_database.h"

#include <cstring>

namespace {

bool isBound(const stGlobalRamCbe* block) { return CbeStyleRecords(block) != nullptr; }

bool validStyle(const stGlobalRamCbe* block, int style) {
  // The bound comes from the header count that CbLoadPDB checked against the data length, so an id
  // that passes indexes an existing record; 0, the working record, passes too.
  return style >= 0 && style < block->style.recordCount;
}

// A slot has no flag of its own: eight zeros mark a free one, and CbRemoveStyle writes exactly
// that.
bool isFree(const stStyleParamCbe& record) {
  for (uint16_t v : record.p) {
    if (v != 0) return false;
  }
  return true;
}

}  // namespace

uint16_t CbLoadPDB(int length, void* data, stGlobalRamCbe* block) {
  if (block == nullptr || data == nullptr) return kCbNoBlock;
  if (reinterpret_cast<uintptr_t>(data) % alignof(uint16_t) != 0) return kCbNoBlock;
  // The engine reads and writes records by style id up to the header's count, so the bytes must
  // hold every record the header announces, and at least the working record.
  if (length < static_cast<int>(sizeof(stPdbHeaderCbe))) return kCbNoBlock;
  stPdbHeaderCbe header;
  std::memcpy(&header, data, sizeof header);
  // length is at least the header size here, so the cast cannot turn a negative length into a huge
  // one. A count of 0 is refused because selecting a style writes record 0.
  if (header.recordCount == 0 || static_cast<size_t>(length) < CbPdbSize(header.recordCount)) {
    return kCbNoBlock;
  }
  block->style.recordCount = header.recordCount;
  block->style.firstUserSlot = header.firstUserSlot;
  block->style.usedCount = header.usedCount;
  block->style.currentStyle = kCbStyleAfterLoad;
  // The records stay in the caller's bytes just past the header, so data must outlive the binding,
  // and later edits change it in place. The running usedCount is kept in the block, not in those
  // bytes.
  CbeSetStyleRecords(block, reinterpret_cast<stStyleParamCbe*>(static_cast<uint8_t*>(data) +
                                                               sizeof(stPdbHeaderCbe)));
  return kCbOk;
}

uint16_t CbSetStyle(int style, stGlobalRamCbe* block) {
  if (block == nullptr || !isBound(block)) return kCbNoBlock;
  if (!validStyle(block, style)) return kCbBadStyle;
  stStyleParamCbe* records = CbeStyleRecords(block);
  block->style.currentStyle = static_cast<uint16_t>(style);
  // Record 0 is the working copy: CbSetStyleParam tunes it and leaves the stored style as it was.
  // Selecting a style again therefore drops the tuning, while selecting 0 keeps it.
  records[0] = records[style];
  return kCbOk;
}

uint16_t CbSetStyleParam(unsigned index, int value, stGlobalRamCbe* block) {
  if (block == nullptr || !isBound(block)) return kCbNoBlock;
  if (index >= kCbStyleParamCount) return kCbBadParamIndex;
  // Stored as 16 bits: -1 becomes 65535, and the cast to short in CbGetStyleParam reads it back as
  // -1.
  CbeStyleRecords(block)[0].p[index] = static_cast<uint16_t>(value);
  return kCbOk;
}

uint16_t CbGetStyleParam(int style, unsigned index, short* value, stGlobalRamCbe* block) {
  if (block == nullptr || value == nullptr || !isBound(block)) return kCbNoBlock;
  if (!validStyle(block, style)) return kCbBadStyle;
  if (index >= kCbStyleParamCount) return kCbBadParamIndex;
  *value = static_cast<short>(CbeStyleRecords(block)[style].p[index]);
  return kCbOk;
}

uint16_t CbGetStyleParams(int style, uint16_t params[8], int* count, stGlobalRamCbe* block) {
  if (block == nullptr || params == nullptr || count == nullptr || !isBound(block)) return kCbNoBlock;
  if (!validStyle(block, style)) return kCbBadStyle;
  std::memcpy(params, CbeStyleRecords(block)[style].p, sizeof(stStyleParamCbe));
  *count = kCbStyleParamCount;
  return kCbOk;
}

uint16_t CbAddStyle(int* style, const uint16_t params[8], stGlobalRamCbe* block) {
  if (block == nullptr || style == nullptr || params == nullptr || !isBound(block)) return kCbNoBlock;
  const int recordCount = block->style.recordCount;
  const int firstUser = block->style.firstUserSlot;
  if (firstUser + block->style.usedCount >= recordCount) return kCbStyleTableFull;
  stStyleParamCbe* records = CbeStyleRecords(block);
  // The scan runs upward, so a slot emptied between used ones is filled before higher ones.
  for (int id = firstUser; id < recordCount; ++id) {
    if (isFree(records[id])) {
      std::memcpy(records[id].p, params, sizeof(stStyleParamCbe));
      ++block->style.usedCount;
      *style = id;
      return kCbOk;
    }
  }
  return kCbStyleTableFull;
}

uint16_t CbRemoveStyle(int style, stGlobalRamCbe* block) {
  if (block == nullptr || !isBound(block)) return kCbNoBlock;
  if (!validStyle(block, style)) return kCbBadStyle;
  std::memset(CbeStyleRecords(block)[style].p, 0, sizeof(stStyleParamCbe));
  --block->style.usedCount;
  return kCbOk;
}
