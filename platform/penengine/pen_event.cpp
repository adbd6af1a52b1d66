// Reading the Java MotionEvent stand-in (fields action, x, y, pressure, tilt, orientation, toolType,
// source, eventTime and the history arrays historyX, historyY, historyPressure).
#include "pen_event.h"

#include <algorithm>
#include <utility>

namespace Quill {
namespace {

float floatField(JNIEnv* env, jobject object, jclass cls, const char* name) {
  return env->GetFloatField(object, env->GetFieldID(cls, name, "F"));
}

std::vector<float> floatArrayField(JNIEnv* env, jobject object, jclass cls, const char* name) {
  auto array = static_cast<jfloatArray>(env->GetObjectField(object, env->GetFieldID(cls, name, "[F")));
  std::vector<float> values;
  if (array != nullptr) {
    values.resize(static_cast<size_t>(env->GetArrayLength(array)));
    if (!values.empty()) env->GetFloatArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    env->DeleteLocalRef(array);
  }
  return values;
}

}  // namespace

bool PenEvent::Construct(int action, float x, float y, float pressure, float orientation, int64_t time) {
  action_ = action;
  x_ = x;
  y_ = y;
  pressure_ = pressure;
  orientation_ = orientation;
  time_ = time;
  historyX_.clear();
  historyY_.clear();
  historyPressure_.clear();
  return true;
}

void PenEvent::AddHistory(float x, float y, float pressure) {
  historyX_.push_back(x);
  historyY_.push_back(y);
  historyPressure_.push_back(pressure);
}

bool getPenEvent(JNIEnv* env, jobject motionEvent, PenEvent* event, int replayOffset) {
  if (motionEvent == nullptr || event == nullptr) return false;
  jclass cls = env->GetObjectClass(motionEvent);
  event->action_ = env->GetIntField(motionEvent, env->GetFieldID(cls, "action", "I"));
  event->x_ = floatField(env, motionEvent, cls, "x");
  event->y_ = floatField(env, motionEvent, cls, "y");
  event->pressure_ = floatField(env, motionEvent, cls, "pressure");
  event->tilt_ = floatField(env, motionEvent, cls, "tilt");
  event->orientation_ = floatField(env, motionEvent, cls, "orientation");
  event->toolType_ = env->GetIntField(motionEvent, env->GetFieldID(cls, "toolType", "I"));
  event->source_ = env->GetIntField(motionEvent, env->GetFieldID(cls, "source", "I"));
  event->time_ = env->GetLongField(motionEvent, env->GetFieldID(cls, "eventTime", "J"));
  event->replayOffset_ = replayOffset;
  std::vector<float> xs = floatArrayField(env, motionEvent, cls, "historyX");
  std::vector<float> ys = floatArrayField(env, motionEvent, cls, "historyY");
  std::vector<float> pressures = floatArrayField(env, motionEvent, cls, "historyPressure");
  // A history is as long as its shortest coordinate array; missing pressures read as 1.
  const size_t n = std::min(xs.size(), ys.size());
  xs.resize(n);
  ys.resize(n);
  pressures.resize(n, 1.0f);
  event->historyX_ = std::move(xs);
  event->historyY_ = std::move(ys);
  event->historyPressure_ = std::move(pressures);
  env->DeleteLocalRef(cls);
  return true;
}

}  // namespace Quill
