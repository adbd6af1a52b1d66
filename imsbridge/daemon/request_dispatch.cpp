// Decoding and dispatch of request records (request_dispatch.h).
#include "request_dispatch.h"

#include <pthread.h>

#include <cstdlib>

#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "imsbridge/schema/message_decoder.h"
#include "scratch_message.h"

namespace telbridged {
namespace {

std::map<int, CommandInfo>& commandMap() {
  // Never destroyed: stack threads may still look answers up while the process exits.
  static auto* map = new std::map<int, CommandInfo>();
  return *map;
}

// The remembered requests: nothing reads them, so a fixed ring keeps the daemon's memory bounded
// however long the client runs.
pthread_mutex_t g_pendingMutex = PTHREAD_MUTEX_INITIALIZER;
RequestInfo ImsPendingRequests[kPendingRequestSlots];
size_t g_pendingNext = 0;

RequestInfo* rememberRequest(const CommandInfo* command) {
  pthread_mutex_lock(&g_pendingMutex);
  RequestInfo* info = &ImsPendingRequests[g_pendingNext];
  g_pendingNext = (g_pendingNext + 1) % kPendingRequestSlots;
  *info = RequestInfo{command, 0};
  pthread_mutex_unlock(&g_pendingMutex);
  return info;
}

}  // namespace

bool ImsFreshMessages() {
  static const bool fresh = [] {
    const char* text = std::getenv("TELBRIDGED_FRESH_MESSAGES");
    return text != nullptr && *text != '\0' && *text != '0';
  }();
  return fresh;
}

const std::map<int, CommandInfo>& ImsCommandMap() { return commandMap(); }

void BuildCommandMap() {
  std::map<int, CommandInfo>& map = commandMap();
  map.clear();
  for (size_t i = 0; i < ImsCommandTableSize; ++i) map[ImsCommandTable[i].requestCode] = ImsCommandTable[i];
}

const CommandInfo* FindCommand(int requestCode) {
  const std::map<int, CommandInfo>& map = commandMap();
  auto it = map.find(requestCode);
  return it == map.end() ? nullptr : &it->second;
}

int ImsProcessRequestRecord(void* record, int length) {
  if (length < 8) {
    // Without a whole token there is nothing the daemon could answer to.
    IMS_LOGE("request record of %d bytes has no token, dropped", length);
    return 0;
  }
  const auto* bytes = static_cast<const uint8_t*>(record);
  // The first word is ignored; the second is the token, little-endian.
  const uint32_t token = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
  // The dispatch thread's Request (scratch_message.h), cleared by the decode. Handlers copy what they
  // keep.
  ScratchMessage<imsCommonStruc::Request> scratch(/*cleared=*/true);
  imsCommonStruc::Request& request = scratch.get();
  // A Request lacking required fields, or cut short by a fault, is still dispatched with what it
  // holds; the handler reads defaults for the rest.
  const size_t payload = static_cast<size_t>(length) - 8;
  (void)imsbridge::schema::DecodeRequest(bytes + 8, payload, &request);
  scratch.Count(payload);

  const int code = request.reqid();
  const CommandInfo* command = FindCommand(code);
  if (command == nullptr || command->handler == nullptr) {
    IMS_LOGE("unsupported request code %d", code);
    return 0;
  }
  command->handler(token, request, rememberRequest(command));
  return 0;
}

const char* RequestToString(int requestCode) {
  return requestCode == 104 ? "REGI_START" : "<unknown request>";
}

}  // namespace telbridged
