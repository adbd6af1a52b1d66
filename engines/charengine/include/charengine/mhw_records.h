/* Records shared by the single-character engine and its callers: the two point encodings, the
 * candidate record and the work area header. The layout follows the 32-bit target exactly; on a 64-bit
 * host only the pointer-holding header grows (see MHW_GLOBAL_PARAMETER_SET). */
#ifndef CHARENGINE_MHW_RECORDS_H
#define CHARENGINE_MHW_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Input ink: (0xFFFF, 0) ends a stroke, (0xFFFF, 0xFFFF) ends the ink, anything else is a point. */
typedef struct MHW_INK_POINT {
  uint16_t x;
  uint16_t y;
} MHW_INK_POINT;

enum { MHW_INK_MARK = 0xFFFF, MHW_INK_STROKE_END_Y = 0, MHW_INK_END_Y = 0xFFFF };

/* Normalised character point, 0..254 each: (255, 0) ends a stroke, (255, 255) ends the character.
 * Written in place over the MHW_INK_POINT list it comes from (point i at byte 2i, read at byte 4i). */
typedef struct MHW_CHAR_POINT {
  uint8_t x;
  uint8_t y;
} MHW_CHAR_POINT;

enum { MHW_CHAR_MARK = 255, MHW_CHAR_STROKE_END_Y = 0, MHW_CHAR_END_Y = 255 };

/* One ranked result: a distance (smaller is better) or a score (larger is better), by classifier. */
typedef struct MHW_CANDIDATE {
  uint16_t code;
  uint16_t value;
} MHW_CANDIDATE;

enum { MHW_MAX_CANDIDATES = 32 };

/* Room for the bound library's description (MHW_RECOG_LIB_INFO or MHW_DBN_LIB_INFO). Both are mostly
 * pointers into the library block: 152 bytes on the 32-bit target; twice the pointer width here. */
#if UINTPTR_MAX > 0xFFFFFFFFu
#define MHW_LIB_INFO_BYTES 272
#else
#define MHW_LIB_INFO_BYTES 152
#endif

/* The header of a work area; the rest of the caller's block is scratch space for the classifiers.
 * 336 bytes on the 32-bit target, fields in the order below. On a 64-bit host the library
 * description and the scratch pointer are wider, so the header is larger (MHW_HEADER_BYTES) and the
 * minimum area sizes grow by the same amount; the scratch space the classifiers need is unchanged. */
typedef struct MHW_GLOBAL_PARAMETER_SET {
  int32_t rangeMask; /* a class or cluster takes part only if its mask shares a bit with this */
#if UINTPTR_MAX > 0xFFFFFFFFu
  uint32_t alignLibInfo; /* keeps the pointers of libInfo 8-aligned */
#endif
  union {
    unsigned char bytes[MHW_LIB_INFO_BYTES];
    void* alignAsPointer;
  } libInfo;
  MHW_CANDIDATE candidates[MHW_MAX_CANDIDATES]; /* ranked result of the last recognition */
  uint16_t candidateCount;                      /* entries of candidates in use */
  uint16_t candidateNumber;                     /* candidates wanted */
  uint16_t clusterBeam;                         /* prototype clusters searched */
  uint16_t speedLimit;                          /* stored only */
  uint16_t writeAreaSide;                       /* larger of right and bottom before scaling */
  int16_t writeArea[4];                         /* left, top, right, bottom, each at most 254 */
  uint32_t reserved1[2];
  unsigned char* scratch; /* first byte after the header */
  int32_t scratchSize;    /* area size minus the header */
  uint32_t reserved2;
  uint16_t reserved3;
  uint16_t fullScreen; /* 1 once an area with a side over 254 was set */
  uint16_t reserved4[2];
  int16_t slantAngle;     /* expected slant in degrees, -50..50 */
  int16_t slantCertainty; /* 0..100 */
} MHW_GLOBAL_PARAMETER_SET;

#define MHW_HEADER_BYTES ((int32_t)sizeof(MHW_GLOBAL_PARAMETER_SET))
/* Scratch space each classifier needs beyond the header (9,776 and 34,080 bytes in all on the
 * 32-bit target). */
#define MHW_PROTOTYPE_SCRATCH_BYTES 9440
#define MHW_DBN_SCRATCH_BYTES 33744

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(MHW_INK_POINT) == 4 && sizeof(MHW_CHAR_POINT) == 2 && sizeof(MHW_CANDIDATE) == 4,
              "point and candidate records are fixed formats");
#if UINTPTR_MAX <= 0xFFFFFFFFu
static_assert(sizeof(MHW_GLOBAL_PARAMETER_SET) == 336, "work area header is 336 bytes on 32-bit targets");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, candidates) == 156, "header layout");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, scratch) == 312, "header layout");
static_assert(offsetof(MHW_GLOBAL_PARAMETER_SET, slantCertainty) == 334, "header layout");
#else
static_assert(sizeof(MHW_GLOBAL_PARAMETER_SET) <= 480, "work area header must leave the scratch room");
#endif
#endif

#endif /* CHARENGINE_MHW_RECORDS_H */
