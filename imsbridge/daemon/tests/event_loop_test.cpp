// The event loop in-process: slots, the descriptor count select is given, the limit of eight
// watches, and callbacks that change watches still waiting to fire.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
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

// Two watches found ready in one wake-up; the first one's callback does what a takeover does to the
// second (disarms it, prepares it on another descriptor with another parameter, arms it again). The
// loop must neither follow the second's old links nor call it with its old parameter; the second
// fires once its new descriptor is ready, and its callback then ends the loop by closing a watched
// descriptor, so that select fails with EBADF.
struct Takeover {
  imsEvent first, second, stopper;
  int takenOverFd = -1;  // read end the second is moved to
  int stopperFd = -1;    // armed, never ready; closed to end the loop
  std::vector<std::string> calls;
};
Takeover* g_takeover = nullptr;

void secondCallback(int fd, short, void* param) {
  Takeover& t = *g_takeover;
  t.calls.push_back(std::string("second:") + static_cast<const char*>(param));
  char byte;
  (void)read(fd, &byte, 1);
  if (std::string(static_cast<const char*>(param)) == "new") close(t.stopperFd);
}

void firstCallback(int fd, short, void*) {
  Takeover& t = *g_takeover;
  t.calls.push_back("first");
  char byte;
  (void)read(fd, &byte, 1);
  static char newParam[] = "new";
  ImsEventDel(&t.second);
  ImsEventSet(&t.second, t.takenOverFd, true, secondCallback, newParam);
  ImsEventAdd(&t.second);
}

TEST_F(EventLoop, CallbackThatReplacesAWatchWaitingToFireIsSafe) {
  int a[2], b[2], c[2], d[2];
  for (int* p : {a, b, c, d}) {
    ASSERT_EQ(pipe(p), 0);
    fds_.push_back(p[1]);
  }
  fds_.push_back(a[0]);
  fds_.push_back(b[0]);
  fds_.push_back(c[0]);  // d[0] is closed by the test itself
  Takeover t;
  t.takenOverFd = c[0];
  t.stopperFd = d[0];
  g_takeover = &t;
  static char oldParam[] = "old";
  ImsEventSet(&t.first, a[0], true, firstCallback, nullptr);
  ImsEventSet(&t.second, b[0], true, secondCallback, oldParam);
  ImsEventSet(&t.stopper, d[0], true, noop, nullptr);
  ImsEventAdd(&t.first);
  ImsEventAdd(&t.second);
  ImsEventAdd(&t.stopper);
  ASSERT_LT(t.first.index, t.second.index);  // the first fires first
  // Both ready before the loop looks; the new descriptor too, for the wake-up after.
  ASSERT_EQ(write(a[1], "x", 1), 1);
  ASSERT_EQ(write(b[1], "x", 1), 1);
  ASSERT_EQ(write(c[1], "x", 1), 1);

  ImsEventLoop();
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"first", "second:new"}));
  EXPECT_EQ(t.second.next, nullptr);
  ImsEventDel(&t.first);
  ImsEventDel(&t.second);
  ImsEventDel(&t.stopper);
  g_takeover = nullptr;
}

}  // namespace
}  // namespace telbridged
