// The two callbacks through which the IMS stack answers requests and reports events: each turns the
// stack's object into a Response or Notify with the builder its id selects, frames it and writes it
// to the client. They run on the stack's threads, several at once.
#ifndef IMSBRIDGE_DAEMON_STACK_CALLBACKS_H
#define IMSBRIDGE_DAEMON_STACK_CALLBACKS_H

#include <cstdint>
#include <map>

#include "platform/imsstack/orq_ims.h"

namespace google::protobuf {
class MessageLite;
}
namespace imsCommonStruc {
class Notify;
}

namespace telbridged {

// Fills a Notify from the stack's event; negative means no frame.
using NotifyBuilder = int (*)(imsCommonStruc::Notify& notify, ImsData* event);

struct NotifyInfo {
  int notifyId;
  NotifyBuilder builder;  // null: the id is not served
};

// The notification table, record 0 all zero.
extern const NotifyInfo ImsNotifyTable[];
extern const size_t ImsNotifyTableSize;
void BuildNotifyMap();
const NotifyInfo* FindNotify(int notifyId);

void IMS_onResponse(unsigned int token, ImsData* answer);
void IMS_onNotify(ImsData* event);

// The record handed to the stack; valid for the life of the process.
extern IMS_Env ImsEnvCallbacks;

// Frames message (type and token as in control_socket.h) and writes it to the client. -1 when the
// frame was not sent.
int ImsSendFrame(uint32_t type, uint32_t token, const google::protobuf::MessageLite& message);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_STACK_CALLBACKS_H
