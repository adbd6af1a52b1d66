// The event loop's watch table in-process: slots, the descriptor count select is given, and the
// limit of eight watches.
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "event_loop.h"

namespace telbridged {
namespace {

void noop(int, short, void*) {}

class EventLoop : public ::testing::Test {
 protected:
  void SetUp() override { ImsEventInit(); }
  void TearDown() override {
    for (imsEvent& ev : events_) ImsEventDel(&ev);
    for (int fd : fds_) close(fd);
  }
  // Arms a watch on a fresh pipe's read end; returns its descriptor.
  int arm() {
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    fds_.push_back(p[0]);
    fds_.push_back(p[1]);
    events_.emplace_back();
    ImsEventSet(&events_.back(), p[0], true, noop, nullptr);
    ImsEventAdd(&events_.back());
    return p[0];
  }
  std::vector<int> fds_;
  std::vector<imsEvent> events_;
};

TEST_F(EventLoop, NfdsFollowsTheHighestArmedDescriptor) {
  events_.reserve(16);  // records must not move while armed
  EXPECT_EQ(ImsEventNfds(), 0);
  arm();
  int b = arm(), c = arm();
  EXPECT_EQ(ImsEventArmedCount(), 3);
  EXPECT_EQ(ImsEventNfds(), c + 1);
  ImsEventDel(&events_[2]);  // the highest: nfds falls to the next highest armed + 1
  EXPECT_EQ(ImsEventNfds(), b + 1);
  ImsEventDel(&events_[0]);  // not the highest: nfds stays
  EXPECT_EQ(ImsEventNfds(), b + 1);
  ImsEventDel(&events_[1]);
  EXPECT_EQ(ImsEventNfds(), 1);  // nothing armed
  EXPECT_EQ(ImsEventArmedCount(), 0);
  ImsEventDel(&events_[1]);  // disarming twice is harmless
  EXPECT_EQ(events_[1].index, -1);
}

TEST_F(EventLoop, ANinthWatchIsNotArmed) {
  events_.reserve(16);
  for (int i = 0; i < kMaxWatches; ++i) arm();
  EXPECT_EQ(ImsEventArmedCount(), kMaxWatches);
  arm();
  EXPECT_EQ(events_.back().index, -1);
  EXPECT_EQ(ImsEventArmedCount(), kMaxWatches);
  ImsEventDel(&events_[3]);  // a freed slot is reused
  imsEvent again;
  ImsEventSet(&again, events_[3].fd, true, noop, nullptr);
  ImsEventAdd(&again);
  EXPECT_EQ(again.index, 3);
  ImsEventDel(&again);
}

}  // namespace
}  // namespace telbridged
