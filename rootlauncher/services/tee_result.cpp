// The table from error numbers 0 to 125 to GlobalPlatform TEE result codes.
#include "tee_result.h"

#include <array>
#include <cstddef>

namespace secureos {
namespace {

constexpr int kTableSize = 126;

struct Row {
  int error;
  TEE_Result result;
};

// Every error number not listed here gives TEE_ERROR_GENERIC.
constexpr Row kRows[] = {
    {0, TEE_SUCCESS},
    {1, TEE_ERROR_ACCESS_DENIED},    {79, TEE_ERROR_ACCESS_DENIED},     // EPERM, ELIBACC
    {125, TEE_ERROR_CANCEL},                                            // ECANCELED
    {13, TEE_ERROR_ACCESS_CONFLICT}, {16, TEE_ERROR_ACCESS_CONFLICT},   // EACCES, EBUSY
    {26, TEE_ERROR_ACCESS_CONFLICT},                                    // ETXTBSY
    {7, TEE_ERROR_EXCESS_DATA},      {27, TEE_ERROR_EXCESS_DATA},       // E2BIG, EFBIG
    {90, TEE_ERROR_EXCESS_DATA},                                        // EMSGSIZE
    {8, TEE_ERROR_BAD_FORMAT},       {36, TEE_ERROR_BAD_FORMAT},        // ENOEXEC, ENAMETOOLONG
    {59, TEE_ERROR_BAD_FORMAT},                                         // EBFONT
    {14, TEE_ERROR_BAD_PARAMETERS},  {22, TEE_ERROR_BAD_PARAMETERS},    // EFAULT, EINVAL
    {117, TEE_ERROR_BAD_STATE},                                         // EUCLEAN
    {2, TEE_ERROR_ITEM_NOT_FOUND},   {3, TEE_ERROR_ITEM_NOT_FOUND},     // ENOENT, ESRCH
    {6, TEE_ERROR_ITEM_NOT_FOUND},   {19, TEE_ERROR_ITEM_NOT_FOUND},    // ENXIO, ENODEV
    {38, TEE_ERROR_NOT_IMPLEMENTED},                                    // ENOSYS
    {93, TEE_ERROR_NOT_SUPPORTED},   {94, TEE_ERROR_NOT_SUPPORTED},     // EPROTONOSUPPORT, ESOCKTNOSUPPORT
    {95, TEE_ERROR_NOT_SUPPORTED},   {96, TEE_ERROR_NOT_SUPPORTED},     // EOPNOTSUPP, EPFNOSUPPORT
    {97, TEE_ERROR_NOT_SUPPORTED},                                      // EAFNOSUPPORT
    {61, TEE_ERROR_NO_DATA},                                            // ENODATA
    {12, TEE_ERROR_OUT_OF_MEMORY},   {28, TEE_ERROR_OUT_OF_MEMORY},     // ENOMEM, ENOSPC
    {11, TEE_ERROR_BUSY},                                               // EAGAIN
    {70, TEE_ERROR_COMMUNICATION},   {98, TEE_ERROR_COMMUNICATION},     // ECOMM, EADDRINUSE
    {99, TEE_ERROR_COMMUNICATION},   {100, TEE_ERROR_COMMUNICATION},    // EADDRNOTAVAIL, ENETDOWN
    {101, TEE_ERROR_COMMUNICATION},  {102, TEE_ERROR_COMMUNICATION},    // ENETUNREACH, ENETRESET
    {103, TEE_ERROR_COMMUNICATION},  {104, TEE_ERROR_COMMUNICATION},    // ECONNABORTED, ECONNRESET
    {106, TEE_ERROR_COMMUNICATION},  {107, TEE_ERROR_COMMUNICATION},    // EISCONN, ENOTCONN
    {108, TEE_ERROR_COMMUNICATION},  {111, TEE_ERROR_COMMUNICATION},    // ESHUTDOWN, ECONNREFUSED
    {62, TEE_ERROR_TIMEOUT},         {110, TEE_ERROR_TIMEOUT},          // ETIME, ETIMEDOUT
};

constexpr std::array<TEE_Result, kTableSize> buildTable() {
  std::array<TEE_Result, kTableSize> table{};
  for (auto& entry : table) entry = TEE_ERROR_GENERIC;
  for (const Row& row : kRows) table[static_cast<std::size_t>(row.error)] = row.result;
  return table;
}

constexpr std::array<TEE_Result, kTableSize> kTable = buildTable();

}  // namespace

TEE_Result errno_to_tee_result(int error) {
  if (error < 0 || error >= kTableSize) return TEE_ERROR_GENERIC;
  return kTable[static_cast<std::size_t>(error)];
}

}  // namespace secureos
