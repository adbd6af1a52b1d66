// Pen events as the pens read them, built from a Java MotionEvent or made synthetically, and the list
// of recorded events. Event times are in microseconds (see README.md).
#ifndef PLATFORM_PENENGINE_PEN_EVENT_H
#define PLATFORM_PENENGINE_PEN_EVENT_H

#include <jni.h>

#include <cstdint>
#include <vector>

namespace Quill {

class PenEvent {
 public:
  enum Action { ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2 };

  // A synthetic event with no history; orientation may be NaN.
  bool Construct(int action, float x, float y, float pressure, float orientation, int64_t time);
  // A synthetic event with no history: action, tool type, down and event times, the point, its raw
  // (screen) position, pressure, tilt and orientation.
  bool Construct(int action, int toolType, int64_t downTime, int64_t eventTime, float x, float y, float rawX,
                 float rawY, float pressure, float tilt, float orientation);
  // Appends one historical sample (older than the current point).
  void AddHistory(float x, float y, float pressure, float tilt = 0, float orientation = 0, int64_t time = 0);

  int getAction() const { return action_; }
  float getX() const { return x_; }
  float getY() const { return y_; }
  float getRawX() const { return rawX_; }
  float getRawY() const { return rawY_; }
  float getPressure() const { return pressure_; }
  float getTilt() const { return tilt_; }
  float getOrientation() const { return orientation_; }
  int getToolType() const { return toolType_; }
  int getSource() const { return source_; }
  int64_t getEventTime() const { return time_; }
  // In microseconds, or in milliseconds (truncated) when asked.
  int64_t getEventTime(bool milliseconds) const { return milliseconds ? time_ / 1000 : time_; }
  int64_t getDownTime() const { return downTime_; }
  int getReplayOffset() const { return replayOffset_; }
  // Where a replayed stroke is drawn relative to where it was recorded.
  float getDeltaXPosition() const { return deltaX_; }
  float getDeltaYPosition() const { return deltaY_; }
  int getHistorySize() const { return static_cast<int>(history_.size()); }
  float getHistoricalX(int i) const { return sample(i).x; }
  float getHistoricalY(int i) const { return sample(i).y; }
  float getHistoricalPressure(int i) const { return sample(i).pressure; }
  float getHistoricalTilt(int i) const { return sample(i).tilt; }
  float getHistoricalOrientation(int i) const { return sample(i).orientation; }
  int64_t getHistoricalEventTime(int i) const { return sample(i).time; }

  void setPressure(float pressure) { pressure_ = pressure; }
  void setTilt(float tilt) { tilt_ = tilt; }
  void setToolType(int toolType) { toolType_ = toolType; }
  void setSource(int source) { source_ = source; }
  void setDeltaPosition(float dx, float dy) {
    deltaX_ = dx;
    deltaY_ = dy;
  }
  void setHistoricalPressure(int i, float pressure) { history_[static_cast<size_t>(i)].pressure = pressure; }
  void setHistoricalTilt(int i, float tilt) { history_[static_cast<size_t>(i)].tilt = tilt; }

 private:
  struct Sample {
    float x, y, pressure, tilt, orientation;
    int64_t time;
  };
  const Sample& sample(int i) const { return history_[static_cast<size_t>(i)]; }
  friend bool getPenEvent(JNIEnv*, jobject, PenEvent*, int);
  int action_ = -1;
  float x_ = 0, y_ = 0, rawX_ = 0, rawY_ = 0, pressure_ = 0, tilt_ = 0, orientation_ = 0;
  float deltaX_ = 0, deltaY_ = 0;
  int toolType_ = 0, source_ = 0, replayOffset_ = 0;
  int64_t time_ = 0, downTime_ = 0;
  std::vector<Sample> history_;
};

// Fills `event` from a Java android.view.MotionEvent; false for a null object.
bool getPenEvent(JNIEnv* env, jobject motionEvent, PenEvent* event, int replayOffset);

// Recorded events, for replays.
class List {
 public:
  int GetCount() const { return static_cast<int>(items_.size()); }
  void* Get(int i) const { return i >= 0 && i < GetCount() ? items_[static_cast<size_t>(i)] : nullptr; }
  void Add(void* item) { items_.push_back(item); }

 private:
  std::vector<void*> items_;
};

class Bundle {};

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_PEN_EVENT_H
