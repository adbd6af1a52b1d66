// The stack's request classes for supplementary services, SMS, registration, presence, XDM and SIP
// dialogs, of which its client only calls the constructors (and a few setters); the argument order
// is the stack's. The stand-in keeps every argument so that a test can see what arrived.
#ifndef PLATFORM_IMSSTACK_STACK_REQUESTS_H
#define PLATFORM_IMSSTACK_STACK_REQUESTS_H

#include <string>
#include <utility>

#include "imsstack/ims_data.h"

class SendSipData : public ImsData {
 public:
  SendSipData(int id, int handle, const std::string& sipMessage)
      : ImsData(id), handle(handle), sipMessage(sipMessage) {}
  const int handle;
  const std::string sipMessage;
};

#endif  // PLATFORM_IMSSTACK_STACK_REQUESTS_H
