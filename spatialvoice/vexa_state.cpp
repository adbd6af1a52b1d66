// Allocation and release of the renderer's processing record: one zeroed block for the record, one
// for the channel record and six channel buffers, all obtained before any processing.
#include "spatialvoice/vexa_state.h"

#include <cstring>
#include <new>

#include "vr2d_tables.h"

namespace {
constexpr std::align_val_t kLine{64};
}  // namespace

extern "C" {

Vexa2DVoiceRC_t* Auvira_2DVoiceRCSound_Init(void) {
  Vexa2DVoiceRC_t* st = new (std::nothrow) Vexa2DVoiceRC_t;
  if (!st) return nullptr;
  std::memset(st, 0, sizeof(*st));
  st->chan = new (std::nothrow) Vexa2DVoiceRCChannel_t;
  bool ok = st->chan != nullptr;
  for (int i = 0; ok && i < 6; ++i) {
    // On a cache line, like the record's own buffers.
    st->chanBuf[i] = new (kLine, std::nothrow) int32_t[VR2D_BLOCK]();
    ok = st->chanBuf[i] != nullptr;
  }
  if (!ok) {
    Auvira_2DVoiceRCSound_DeInit(st);
    return nullptr;
  }
  std::memset(st->chan, 0, sizeof(*st->chan));
  st->chan->left = st->chanBuf[0];
  st->chan->right = st->chanBuf[1];
  st->chan->centre = st->chanBuf[2];
  st->chan->surroundLeft = st->chanBuf[3];
  st->chan->surroundRight = st->chanBuf[4];
  return st;
}

void Auvira_2DVoiceRCSound_DeInit(Vexa2DVoiceRC_t* state) {
  if (!state) return;
  for (int32_t* buf : state->chanBuf) {
    if (buf) ::operator delete[](buf, kLine);
  }
  delete state->chan;
  delete state;
}

void vr2d_Table_init(Vexa2DVoiceRC_t* state) {
  state->tab = vr2d_depTab;
  state->limWindow = vr2d_limiterWindow_Q15;
}

}  // extern "C"
