/* The exported interface of the single-character engine: work-area start-up with either classifier,
 * settings, ink conversion and recognition. Every function returns a 16-bit result code, 0 for
 * success: 10 bad argument or empty writing area, 20 area too small, 30 misaligned area or library,
 * 40 library rejected, 50 empty character, 60 classifier failed, 70 no candidate, 90 no writing area,
 * 100 argument check of the Ex entries or a library type the Ex2 entry does not take. */
#ifndef CHARENGINE_MHW_ENGINE_H
#define CHARENGINE_MHW_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#include "charengine/mhw_records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t MHW_RESULT;

enum {
  MHW_OK = 0,
  MHW_ERR_ARGUMENT = 10,
  MHW_ERR_AREA_SIZE = 20,
  MHW_ERR_ALIGNMENT = 30,
  MHW_ERR_LIBRARY = 40,
  MHW_ERR_EMPTY = 50,
  MHW_ERR_CLASSIFIER = 60,
  MHW_ERR_NO_CANDIDATE = 70,
  MHW_ERR_NO_WRITE_AREA = 90,
  MHW_ERR_EX_ARGUMENT = 100,
};

/* Minimum work-area sizes (9,776 and 34,080 bytes on 32-bit targets; the header is wider here). */
int32_t WTGetRamSize(void);
int32_t GetBufferingMemorySize(void);
int32_t WTGetRamSizeDBN(void);
int32_t GetBufferingMemorySizeDBN(void);

/* Starts an area with the prototype classifier bound to library. The Sized variants also know how
 * many bytes are really available at library and refuse a block that claims more. */
MHW_RESULT WTRecognizeInit(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library);
MHW_RESULT WTRecognizeInitSized(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library,
                                size_t libraryBytes);
MHW_RESULT WTRecognizeInitEx(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library, int16_t left,
                             int16_t top, int16_t right, int16_t bottom);
MHW_RESULT WTRecognizeInitExSized(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library,
                                  size_t libraryBytes, int16_t left, int16_t top, int16_t right, int16_t bottom);
/* Starts an area with the DBN classifier. */
MHW_RESULT WTRecognizeInitdbn(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* dbn);
MHW_RESULT WTRecognizeInitdbnSized(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* dbn, size_t dbnBytes);
MHW_RESULT WTRecognizeEnd(MHW_GLOBAL_PARAMETER_SET* area);

MHW_RESULT WTSetRange(int32_t mask, MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTSetCandidateNumber(uint16_t number, MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTSetSpeed(int level, MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTSetWriteArea(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t ignored1,
                          uint16_t ignored2, MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTSetSlantAngle(int16_t angle, int16_t certainty, MHW_GLOBAL_PARAMETER_SET* area);

/* Converts ink in place to normalised character points (aspect kept, or relative to the writing
 * area). Coordinates never reach the marker value 255. */
MHW_RESULT WTNormData(MHW_INK_POINT* ink, int32_t count, MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTNormDataEx2(MHW_INK_POINT* ink, int32_t count, MHW_GLOBAL_PARAMETER_SET* area);
/* Each axis scaled on its own into 0..254 unless the ink is very flat or tall. */
void NormalizeUShortInk(MHW_INK_POINT* ink, int32_t count);

MHW_RESULT WTRecognize(MHW_CHAR_POINT* data, int32_t count, uint16_t* codes, MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTRecognizeUShort(MHW_INK_POINT* ink, int32_t count, uint16_t* codes, MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTRecognizeEx(MHW_CHAR_POINT* data, int32_t count, int wanted, uint16_t* codes, uint16_t* values,
                         MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTRecognizeUShortEx(MHW_INK_POINT* ink, int32_t count, int wanted, uint16_t* codes, uint16_t* values,
                               MHW_GLOBAL_PARAMETER_SET* area);
MHW_RESULT WTRecognizeEx2(MHW_CHAR_POINT* data, uint16_t ignored, int32_t count, int wanted, uint16_t* codes,
                          uint16_t* values, uint16_t ignored2, uint16_t ignored3, MHW_GLOBAL_PARAMETER_SET* area);

/* Confidence of a ranked list from its first two values: 0..100, or -100 when they are out of order. */
int CalcCandidateConfidence(const MHW_CANDIDATE* list, int count);
/* Removes gesture and space codes behind the first entry, filling the tail with 0xFFFF. */
void WTRemoveControlCodes(uint16_t* codes, int count);

void* __memset__(void* p, int value, size_t length);
void* __memcpy__(void* destination, const void* source, size_t length);

/* Every non-zero result of this interface is also handed to the reporter, with the name of the
 * function that failed, when one is set: a host that keeps a last-error record per thread installs
 * one. Process-wide; set it before first use. */
typedef void (*MhwErrorReporter)(MHW_RESULT code, const char* function);
void WTSetErrorReporter(MhwErrorReporter reporter);

#ifdef __cplusplus
}
#endif

#endif /* CHARENGINE_MHW_ENGINE_H */
