// GlobalPlatform TEE result codes and the translation of error numbers into them.
#ifndef ROOTLAUNCHER_SERVICES_TEE_RESULT_H
#define ROOTLAUNCHER_SERVICES_TEE_RESULT_H

#include <cstdint>

namespace secureos {

using TEE_Result = uint32_t;

constexpr TEE_Result TEE_SUCCESS = 0x00000000;
constexpr TEE_Result TEE_ERROR_GENERIC = 0xFFFF0000;
constexpr TEE_Result TEE_ERROR_ACCESS_DENIED = 0xFFFF0001;
constexpr TEE_Result TEE_ERROR_CANCEL = 0xFFFF0002;
constexpr TEE_Result TEE_ERROR_ACCESS_CONFLICT = 0xFFFF0003;
constexpr TEE_Result TEE_ERROR_EXCESS_DATA = 0xFFFF0004;
constexpr TEE_Result TEE_ERROR_BAD_FORMAT = 0xFFFF0005;
constexpr TEE_Result TEE_ERROR_BAD_PARAMETERS = 0xFFFF0006;
constexpr TEE_Result TEE_ERROR_BAD_STATE = 0xFFFF0007;
constexpr TEE_Result TEE_ERROR_ITEM_NOT_FOUND = 0xFFFF0008;
constexpr TEE_Result TEE_ERROR_NOT_IMPLEMENTED = 0xFFFF0009;
constexpr TEE_Result TEE_ERROR_NOT_SUPPORTED = 0xFFFF000A;
constexpr TEE_Result TEE_ERROR_NO_DATA = 0xFFFF000B;
constexpr TEE_Result TEE_ERROR_OUT_OF_MEMORY = 0xFFFF000C;
constexpr TEE_Result TEE_ERROR_BUSY = 0xFFFF000D;
constexpr TEE_Result TEE_ERROR_COMMUNICATION = 0xFFFF000E;
constexpr TEE_Result TEE_ERROR_SECURITY = 0xFFFF000F;
constexpr TEE_Result TEE_ERROR_TIMEOUT = 0xFFFF3001;

// The result code for an error number; TEE_ERROR_GENERIC for numbers without one (and above 125).
TEE_Result errno_to_tee_result(int error);

}  // namespace secureos

#endif  // ROOTLAUNCHER_SERVICES_TEE_RESULT_H
