/* The engine block of the math recognizer, with its fixed regions, the header of the model container
 * "hwr_equation.dat", and the two result records of one recognition.
 *
 * The block keeps the 32-bit target's region offsets and its total size of 272,316 bytes on every
 * host. Its first 512 bytes hold four pointers and the two model bindings; with 8-byte pointers they
 * still fit there (the bindings' reserved room doubles). The block is packed to 4 bytes so its size
 * stays 272,316; it must be allocated with at least 8-byte alignment on a 64-bit host (malloc and new
 * do). The DBN work-area region starts at byte 232,316, which is not 8-aligned: on a 64-bit host the
 * work area inside it starts 4 bytes later (hmcDbnWorkArea). */
#ifndef MATH_CORE_HMC_ENGINE_H
#define MATH_CORE_HMC_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#include "math/core/hmc_segment.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Room for the model bindings (HMC_GMM_MODEL, SGM_REL): their 32-bit sizes, doubled for 8-byte
 * pointers. */
#if UINTPTR_MAX > 0xFFFFFFFFu
#define HMC_GMM_MODEL_BYTES 96
#define HMC_RELATION_MODEL_BYTES 344
#else
#define HMC_GMM_MODEL_BYTES 48
#define HMC_RELATION_MODEL_BYTES 172
#endif
#define HMC_ENGINE_HEAD_USED (4 * sizeof(void*) + HMC_GMM_MODEL_BYTES + HMC_RELATION_MODEL_BYTES + 8)

enum {
  HMC_ENGINE_BYTES = 272316,
  HMC_CHAR_AREA_OFFSET = 512,
  HMC_CHAR_AREA_BYTES = 11008,
  HMC_HYPOTHESES_OFFSET = 11520,
  HMC_STROKES_OFFSET = 70976,
  HMC_EXPR_TREE_OFFSET = 91200,
  HMC_EXPR_TREE_BYTES = 23306,
  HMC_DBN_AREA_OFFSET = 232316,
  HMC_DBN_AREA_BYTES = 40000,
};

#pragma pack(push, 4)
typedef struct HMC_ENGINE {
  void* recogLibrary; /* the recognition library inside the container (container + 44) */
  void* charWorkArea; /* the character work area below */
  void* dbnLibrary;   /* the DBN library inside the container */
  void* dbnWorkArea;  /* the DBN work area (the last region) */
  unsigned char gmmModel[HMC_GMM_MODEL_BYTES];
  unsigned char relationModel[HMC_RELATION_MODEL_BYTES];
  uint16_t width, height; /* the writing area */
  uint16_t headerWord10;  /* low 16 bits of container header word 10 */
  uint16_t ready;         /* 1 once a start-up bound every model; recognition refuses a block without it */
  unsigned char reserved0[512 - HMC_ENGINE_HEAD_USED];
  unsigned char charArea[HMC_CHAR_AREA_BYTES];
  HMC_SEG_HYPOTHESIS hypotheses[HMC_MAX_HYPOTHESES];
  HMC_STROKE strokes[HMC_MAX_STROKES];
  unsigned char reserved1[16384];
  unsigned char exprTree[HMC_EXPR_TREE_BYTES];
  unsigned char reserved2[HMC_DBN_AREA_OFFSET - HMC_EXPR_TREE_OFFSET - HMC_EXPR_TREE_BYTES];
  unsigned char dbnArea[HMC_DBN_AREA_BYTES];
} HMC_ENGINE;
#pragma pack(pop)

/* The first 44 bytes of the model container: eleven little-endian u32 words. */
typedef struct HMC_DATA_HEADER {
  uint32_t mark;           /* must be 40 */
  uint32_t libraryOffset;  /* must be 44: the recognition library follows the header */
  uint32_t gmmOffset;      /* symbol-GMM block; 0 (none) is an error */
  uint32_t relationOffset; /* spatial-relation model */
  uint32_t dbnOffset;      /* DBN library; 0 keeps the engine's current one */
  uint32_t unused[5];
  uint32_t headerWord10; /* low 16 bits go into the engine */
} HMC_DATA_HEADER;

enum { HMC_DATA_HEADER_BYTES = 44, HMC_DATA_MARK = 40 };

/* Decodes the header of a container image of `size` bytes. 0 on success, -1 when the image is null or
 * shorter than the header. Checks of the values belong to the engine's start-up. */
int hmcReadDataHeader(const void* image, size_t size, HMC_DATA_HEADER* header);

/* The DBN work area inside the engine's last region, aligned for its pointers, and its usable size. */
void* hmcDbnWorkArea(HMC_ENGINE* engine, int32_t* size);

typedef struct HMC_LATEX_RESULT {
  char latex[8][512];         /* best first, each zero-terminated */
  int16_t hypothesisIndex[8]; /* hypothesis each candidate was built from */
  int16_t count;              /* valid entries of latex */
} HMC_LATEX_RESULT;

/* Per-symbol report; the caller's report buffer holds 128 of them. */
typedef struct HMC_CHAR_INFO {
  int16_t strokes[20]; /* writing-order numbers of the symbol's strokes */
  int16_t strokeCount;
  int16_t left, right, top, bottom; /* input coordinates */
} HMC_CHAR_INFO;

#ifdef __cplusplus
}
static_assert(sizeof(HMC_ENGINE) == HMC_ENGINE_BYTES, "engine block size is fixed");
static_assert(offsetof(HMC_ENGINE, charArea) == HMC_CHAR_AREA_OFFSET, "engine region offsets are fixed");
static_assert(offsetof(HMC_ENGINE, hypotheses) == HMC_HYPOTHESES_OFFSET, "engine region offsets are fixed");
static_assert(offsetof(HMC_ENGINE, strokes) == HMC_STROKES_OFFSET, "engine region offsets are fixed");
static_assert(offsetof(HMC_ENGINE, exprTree) == HMC_EXPR_TREE_OFFSET, "engine region offsets are fixed");
static_assert(offsetof(HMC_ENGINE, dbnArea) == HMC_DBN_AREA_OFFSET, "engine region offsets are fixed");
static_assert(sizeof(HMC_DATA_HEADER) == HMC_DATA_HEADER_BYTES, "container header is 44 bytes");
static_assert(sizeof(HMC_CHAR_INFO) == 50, "25 i16 values");
#endif

#endif /* MATH_CORE_HMC_ENGINE_H */
