// Constants of the "sbf" network model format shared by its reader and its writer. A stream holds a
// 41-byte header (tag, version, 30-byte name, record count) and that many records, each a u32 type
// code and its payload; integers are little-endian u32, reals little-endian IEEE single precision.
#ifndef DOCUMENT_SNET_FORMAT_SBF_FORMAT_H
#define DOCUMENT_SNET_FORMAT_SBF_FORMAT_H

#include <cstdint>
#include <string>

namespace snet {
namespace format {

// The tag that opens every network, without a terminator; one constant for the whole process.
extern const std::string kSbfTag;
constexpr std::uint32_t kSbfVersion = 0x100;
constexpr unsigned kSbfNameWidth = 30;

enum SbfRecord : std::uint32_t {
  kRecordEmpty = 0x0,
  kRecordDense = 0x1,       // reserved u32, matrix W, vector b
  kRecordRescale = 0x3,     // reserved u32, vector offset, vector scale
  kRecordSkipList = 0x10,   // u32 n, n u32 values that nothing reads
  kRecordLogistic = 0x100,  // reserved u32
  kRecordTanh = 0x101,      // reserved u32
  kRecordSoftmax = 0x102,   // reserved u32
  kRecordGruForward = 0x10001,
  kRecordGruBackward = 0x10002,
};

}  // namespace format
}  // namespace snet

#endif  // DOCUMENT_SNET_FORMAT_SBF_FORMAT_H
