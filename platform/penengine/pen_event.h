// Pen events as the pens read them, built from a Java MotionEvent or made synthetically, and the list
// of recorded events.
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
  // Appends one historical sample (older than the current point).
  void AddHistory(float x, float y, float pressure);

  int getAction() const { return action_; }
  float getX() const { return x_; }
  float getY() const { return y_; }
  float getPressure() const { return pressure_; }
  float getTilt() const { return tilt_; }
  float getOrientation() const { return orientation_; }
  int getToolType() const { return toolType_; }
  int getSource() const { return source_; }
  int64_t getEventTime() const { return time_; }
  int getReplayOffset() const { return replayOffset_; }
  int getHistorySize() const { return static_cast<int>(historyX_.size()); }
  float getHistoricalX(int i) const { return historyX_[static_cast<size_t>(i)]; }
  float getHistoricalY(int i) const { return historyY_[static_cast<size_t>(i)]; }
  float getHistoricalPressure(int i) const { return historyPressure_[static_cast<size_t>(i)]; }

 private:
  friend bool getPenEvent(JNIEnv*, jobject, PenEvent*, int);
  int action_ = -1;
  float x_ = 0, y_ = 0, pressure_ = 0, tilt_ = 0, orientation_ = 0;
  int toolType_ = 0, source_ = 0, replayOffset_ = 0;
  int64_t time_ = 0;
  std::vector<float> historyX_, historyY_, historyPressure_;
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
