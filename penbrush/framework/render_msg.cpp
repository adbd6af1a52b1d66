// Posting render messages and drawing a GL object into the tiles of a GL bitmap.
#include "penbrush/framework/render_msg.h"

namespace Quill {

bool GLRenderMsgQueue::enqueMsgOrDiscard(IRenderMsg* msg) {
  const bool accepted = msg != nullptr && m_queue != nullptr && m_queue->Post(msg);
  if (!accepted) delete msg;
  return accepted;
}

void PenGLRenderMsg::run() {
  if (m_impl == nullptr || m_target == nullptr) return;
  const int n = m_target->GetFBOCount();
  m_impl->update();
  for (int i = 0; i < n; ++i) {
    FrameBuffer* tile = m_target->GetFBO(i);
    if (tile->isScissorEmpty()) continue;
    const RectF r = m_target->GetFBORect(i);
    if (!IsIntersect(r, m_dirty)) continue;
    m_impl->setViewport(static_cast<int>(r.left), static_cast<int>(r.top),
                        static_cast<unsigned>(m_target->GetFBOWidth(i)), static_cast<unsigned>(m_target->GetFBOHeight(i)));
    // The reference bitmap is tiled like the target: its tile i goes with the target's tile i.
    if (m_reference != nullptr && i < m_reference->GetFBOCount()) {
      m_impl->setReferenceBitmap(m_reference->GetFBO(i));
      m_impl->setBackgroundOffset(static_cast<int>(m_referenceOffsetX), static_cast<int>(m_referenceOffsetY));
    } else {
      m_impl->setReferenceBitmap(nullptr);
      m_impl->setBackgroundOffset(0, 0);
    }
    m_impl->draw(tile);
  }
  m_impl->clear();
}

bool PostPenGLRenderMsg(IPenGLImpl* impl, BitmapGL* target, const RectF& dirty) {
  if (target == nullptr) return false;
  auto* msg = withType(new (std::nothrow) PenGLRenderMsg(), MSG_PEN_GL_RENDER);
  if (msg == nullptr) return false;
  msg->m_impl = impl;
  msg->m_target = target;
  msg->m_dirty = dirty;
  return GLRenderMsgQueue(target->GetQueue()).enqueMsgOrDiscard(msg);
}

}  // namespace Quill
