/* The layer between the Java natives and the engine: it owns everything that lives between calls (the
 * model container image, the one engine block, the UTF-16 output buffer and the symbol report) in one
 * process-global state, and logs every failure under "KWEQ_JNI_DEBUG". Not locked: the Java side calls
 * it one call at a time. */
#ifndef MATH_JNI_EQ_REC_STUB_H
#define MATH_JNI_EQ_REC_STUB_H

#include <stddef.h>
#include <stdint.h>

#include "math/core/hmc_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  EQ_OUTPUT_UNITS = 5120,  /* 10,240 bytes */
  EQ_PATH_CHARS = 256,
  EQ_IMAGE_SLOTS = 2,
};

/* Reads "<directory>hwr_equation.dat" (the directory must end with its separator) and starts the
 * engine on it. 3 when the file cannot be read or the path does not fit 256 characters, else the
 * engine's start-up and writing-area results. */
int EqRecStub_Init(const char* directory, int32_t engineSize, int32_t width, int32_t height, int32_t dotsPerCm);
/* Copies size bytes of container image and starts the engine on the copy; 3 without data. */
int EqRecStub_InitWithData(const void* data, int32_t size, int32_t engineSize, int32_t width, int32_t height,
                           int32_t dotsPerCm);
/* Starts the engine on the image already held. */
int EqRecStub_InitCommon(int32_t engineSize, int32_t width, int32_t height, int32_t dotsPerCm);
/* Recognizes count pairs into output (5,120 units) and the held symbol report. */
int EqRecStub_Recog(uint16_t* output, const uint16_t* points, int32_t count);
/* Frees everything held; harmless at any time. */
void EqRecStub_Close(void);
/* Reads path whole into image slot (0 or 1), and the dictionary file into its slot when it opens. 0, or 3. */
short ReadDataFile(const char* path, const char* dictionaryPath, int slot);

int EqStrLenUni(const uint16_t* s);
uint16_t* EqStrCpyUni(uint16_t* destination, const uint16_t* source);
int EqStrSetUni(uint16_t* s, uint16_t unit);
int EqStrSetMBCS(char* s, char byte);

#ifdef __cplusplus
}

namespace eqrec {

constexpr const char* kTag = "KWEQ_JNI_DEBUG";

// What the natives read between calls: the output buffer, the symbol report and its count (null
// before an init).
uint16_t* outputBuffer();
const HMC_CHAR_INFO* symbolReport();
int16_t symbolCount();

// The image held in slot 0 and its size, for tests (null when none).
const void* containerImage(size_t* bytes);

}  // namespace eqrec
#endif

#endif /* MATH_JNI_EQ_REC_STUB_H */
