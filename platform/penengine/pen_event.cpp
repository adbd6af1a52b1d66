// Reading the Java MotionEvent stand-in (fields action, x, y, pressure, tilt, orientation, toolType,
// source, eventTime, downTime, deltaX, deltaY and the history arrays historyX, historyY,
// historyPressure, historyTilt, historyOrientation, historyTime).
#include "platform/penengine/pen_event.h"

#include <algorithm>
#include <utility>

namespace Quill {
namespace {

// The name must be an instance field declared float in cls: "F" is the JNI signature for that
// type, and JNI looks fields up by name and signature together.
float floatField(JNIEnv* env, jobject object, jclass cls, const char* name) {
  return env->GetFloatField(object, env->GetFieldID(cls, name, "F"));
}

// Copies a primitive Java array field into a vector. The JNI reader for the element type is passed
// as a member pointer, so float and long arrays share this code; signature, Array and read must
// all agree on the type. A null field gives an empty vector.
template <class Array, class Value>
std::vector<Value> arrayField(JNIEnv* env, jobject object, jclass cls, const char* name, const char* signature,
                              void (JNIEnv::*read)(Array, jsize, jsize, Value*)) {
  auto array = static_cast<Array>(env->GetObjectField(object, env->GetFieldID(cls, name, signature)));
  std::vector<Value> values;
  if (array != nullptr) {
    values.resize(static_cast<size_t>(env->GetArrayLength(array)));
    // An empty array is not read, as data() of an empty vector may be null.
    if (!values.empty()) (env->*read)(array, 0, static_cast<jsize>(values.size()), values.data());
    // getPenEvent() reads six arrays for each event; releasing each reference at once keeps them
    // from piling up until the native call returns.
    env->DeleteLocalRef(array);
  }
  return values;
}

std::vector<float> floatArrayField(JNIEnv* env, jobject object, jclass cls, const char* name) {
  return arrayField<jfloatArray, jfloat>(env, object, cls, name, "[F", &JNIEnv::GetFloatArrayRegion);
}

}  // namespace

// Uses the one time as both down and event time and the position as the raw position too; tool
// type and tilt are 0.
bool PenEvent::Construct(int action, float x, float y, float pressure, float orientation, int64_t time) {
  return Construct(action, 0, time, time, x, y, x, y, pressure, 0, orientation);
}

// Starts from a fresh event, so a reused object loses its history, and fields without a parameter
// here, such as source and replay offset, return to their defaults.
bool PenEvent::Construct(int action, int toolType, int64_t downTime, int64_t eventTime, float x, float y,
                         float rawX, float rawY, float pressure, float tilt, float orientation) {
  *this = PenEvent();
  action_ = action;
  toolType_ = toolType;
  downTime_ = downTime;
  time_ = eventTime;
  x_ = x;
  y_ = y;
  rawX_ = rawX;
  rawY_ = rawY;
  pressure_ = pressure;
  tilt_ = tilt;
  orientation_ = orientation;
  return true;
}

// Appends at the end; getPenEvent() calls this in array order, so index i of the history is index
// i of the Java arrays.
void PenEvent::AddHistory(float x, float y, float pressure, float tilt, float orientation, int64_t time) {
  history_.push_back({x, y, pressure, tilt, orientation, time});
}

// A null event or output returns false before anything is written. Otherwise the whole event is
// replaced, old history included, and then filled field by field.
bool getPenEvent(JNIEnv* env, jobject motionEvent, PenEvent* event, int replayOffset) {
  if (motionEvent == nullptr || event == nullptr) return false;
  jclass cls = env->GetObjectClass(motionEvent);
  *event = PenEvent();
  event->action_ = env->GetIntField(motionEvent, env->GetFieldID(cls, "action", "I"));
  event->x_ = floatField(env, motionEvent, cls, "x");
  event->y_ = floatField(env, motionEvent, cls, "y");
  // The Java object is read for one position, so the raw coordinates repeat x and y.
  event->rawX_ = event->x_;
  event->rawY_ = event->y_;
  event->pressure_ = floatField(env, motionEvent, cls, "pressure");
  event->tilt_ = floatField(env, motionEvent, cls, "tilt");
  event->orientation_ = floatField(env, motionEvent, cls, "orientation");
  event->deltaX_ = floatField(env, motionEvent, cls, "deltaX");
  event->deltaY_ = floatField(env, motionEvent, cls, "deltaY");
  event->toolType_ = env->GetIntField(motionEvent, env->GetFieldID(cls, "toolType", "I"));
  event->source_ = env->GetIntField(motionEvent, env->GetFieldID(cls, "source", "I"));
  // "J" is the JNI signature for long; the two times need GetLongField() where action and source
  // use "I".
  event->time_ = env->GetLongField(motionEvent, env->GetFieldID(cls, "eventTime", "J"));
  event->downTime_ = env->GetLongField(motionEvent, env->GetFieldID(cls, "downTime", "J"));
  event->replayOffset_ = replayOffset;
  const std::vector<float> xs = floatArrayField(env, motionEvent, cls, "historyX");
  const std::vector<float> ys = floatArrayField(env, motionEvent, cls, "historyY");
  const std::vector<float> pressures = floatArrayField(env, motionEvent, cls, "historyPressure");
  const std::vector<float> tilts = floatArrayField(env, motionEvent, cls, "historyTilt");
  const std::vector<float> orientations = floatArrayField(env, motionEvent, cls, "historyOrientation");
  const std::vector<jlong> times =
      arrayField<jlongArray, jlong>(env, motionEvent, cls, "historyTime", "[J", &JNIEnv::GetLongArrayRegion);
  // A history is as long as its shortest coordinate array; a missing pressure reads as 1, a missing
  // tilt or orientation as 0, a missing time as the event's.
  const size_t n = std::min(xs.size(), ys.size());
  // Covers arrays shorter than the history: with three positions and one pressure, samples 1 and 2
  // get 1.0. The fallback has the element type, so both branches agree.
  auto at = [](const auto& values, size_t i, auto fallback) { return i < values.size() ? values[i] : fallback; };
  for (size_t i = 0; i < n; ++i)
    event->AddHistory(xs[i], ys[i], at(pressures, i, 1.0f), at(tilts, i, 0.0f), at(orientations, i, 0.0f),
                      at(times, i, static_cast<jlong>(event->time_)));
  env->DeleteLocalRef(cls);
  return true;
}

}  // namespace Quill
