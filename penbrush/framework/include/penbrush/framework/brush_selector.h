// The pen selector of a brush: creates the brush's GL pen for the plain selector (Construct) and a
// second one that gets the GL thread's queue (ConstructGL). The engine's IPenSelecter owns the pens.
// Every selector also keeps the intake of its drawn events (PenSelector).
#ifndef PENBRUSH_FRAMEWORK_BRUSH_SELECTOR_H
#define PENBRUSH_FRAMEWORK_BRUSH_SELECTOR_H

#include <string>

#include "penbrush/framework/log_tags.h"
#include "penbrush/framework/pen_glue.h"
#include "platform/log/platform_log.h"
#include "platform/penengine/pen.h"
#include "penbrush/framework/stroke_intake.h"

namespace Quill {

// Every brush's selector: the engine's selector, and the stroke that the natives' drawn events make up.
class PenSelector : public IPenSelecter {
 public:
  StrokeIntake& Intake() { return m_intake; }

 private:
  StrokeIntake m_intake;
};

// Traits: kName (the brush's name); GLPen: the brush's IGLBasedPen.
template <class Traits, class GLPen>
class BrushSelector : public PenSelector {
 public:
  bool Construct() override {
    auto* pen = new GLPen();
    m_glPen = pen;
    pen->Construct();
    m_activePen = pen;
    return true;
  }

  bool ConstructGL(IGLMsgQueue* queue) override {
    static const std::string signature =
        std::string("virtual bool Quill::") + Traits::kName + "::ConstructGL(Quill::IGLMsgQueue*)";
    platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s", signature.c_str());
    auto* pen = new GLPen();
    const bool constructed = pen->Construct();
    pen->SetMsgQueue(queue);
    m_glPen = pen;
    return constructed;
  }
};

}  // namespace Quill

// The JNI entry of a plug-in whose selector is a BrushSelector over GLPen: the brush's names, the
// selector class Name (its name is in the log lines) and the entry. Used once, at file scope, in the
// plug-in's JNI source.
#define QUILL_SELECTOR_PEN_PLUGIN(Name, GLPen, strokeRectTrace)             \
  QUILL_BRUSH_NAMES(Name, strokeRectTrace)                                   \
  namespace Quill {                                                          \
  class Name : public BrushSelector<Name##Names, GLPen> {};                  \
  }                                                                          \
  QUILL_PEN_PLUGIN(Name, Name##Names, Name)

#endif  // PENBRUSH_FRAMEWORK_BRUSH_SELECTOR_H
