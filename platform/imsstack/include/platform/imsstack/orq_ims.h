// The IMS stack's entry points as its client calls them: the one stack instance, its start with the
// client's two callbacks, and the hand-over of request objects.
#ifndef PLATFORM_IMSSTACK_ORQ_IMS_H
#define PLATFORM_IMSSTACK_ORQ_IMS_H

#include <string>

#include "platform/imsstack/ims_data.h"

// The client's callbacks, in this order; the record must outlive the stack.
struct IMS_Env {
  void (*onResponse)(unsigned int token, ImsData* answer);
  void (*onNotify)(ImsData* notification);
};

class OrqIms {
 public:
  static OrqIms* GetInstance();
  // Starts the stack with the client's callbacks. Negative when the stack failed to start.
  int Init(IMS_Env* env);
  // Takes one request object made with new; the stack owns (and frees) it from then on. An answer
  // may come back through onResponse before this returns, on the calling thread.
  void OnRequest(unsigned int token, ImsData* request);

 private:
  OrqIms() = default;
};

// The stack's verbosity: its client writes debug lines with data only above 1.
extern int logLevel;
// True on a production build, where run-time secrets must not reach any log.
bool IsShipBuild();
// The short name the stack prints for a full function signature.
std::string methodName(const std::string& prettyFunction);
// What the stack lets its client log in place of a peer's address.
std::string ImsLogChecker(const std::string& address);

#endif  // PLATFORM_IMSSTACK_ORQ_IMS_H
