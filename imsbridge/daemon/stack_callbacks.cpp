// IMS_onResponse, IMS_onNotify and the frame they write (stack_callbacks.h).
#include "stack_callbacks.h"

#include "control_socket.h"
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "imsbridge/schema/message_encoder.h"
#include "request_dispatch.h"
#include "scratch_message.h"

namespace telbridged {
namespace {

std::map<int, NotifyInfo>& ImsNotifyMap() {
  // Never destroyed: stack threads may still look events up while the process exits.
  static auto* map = new std::map<int, NotifyInfo>();
  return *map;
}

void putLittleEndian32(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
  out[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace

IMS_Env ImsEnvCallbacks = {IMS_onResponse, IMS_onNotify};

void BuildNotifyMap() {
  std::map<int, NotifyInfo>& map = ImsNotifyMap();
  map.clear();
  for (size_t i = 0; i < ImsNotifyTableSize; ++i) map[ImsNotifyTable[i].notifyId] = ImsNotifyTable[i];
}

const NotifyInfo* FindNotify(int notifyId) {
  const std::map<int, NotifyInfo>& map = ImsNotifyMap();
  auto it = map.find(notifyId);
  return it == map.end() ? nullptr : &it->second;
}

int ImsSendFrame(uint32_t type, uint32_t token, const google::protobuf::MessageLite& message) {
  const size_t measured = imsbridge::schema::MeasureMessage(message);
  if (measured > kMaxFrameBytes - kFrameHeaderBytes) {
    // Never built: ImsWriteToClient drops it by its length (and says so when a client is there).
    const size_t total = measured + kFrameHeaderBytes;
    return ImsWriteToClient(nullptr, total > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(total));
  }
  // The frame lives on the calling thread's stack: its size is bounded, and no heap is needed.
  uint8_t frame[kMaxFrameBytes];
  putLittleEndian32(frame, static_cast<uint32_t>(measured + 8));
  putLittleEndian32(frame + 4, type);
  putLittleEndian32(frame + 8, token);
  if (imsbridge::schema::EncodeMeasured(message, measured, frame + kFrameHeaderBytes,
                                        sizeof frame - kFrameHeaderBytes) != measured)
    return -1;
  return ImsWriteToClient(frame, static_cast<unsigned>(measured + kFrameHeaderBytes));
}

void IMS_onResponse(unsigned int token, ImsData* answer) {
  if (answer == nullptr) {
    // Nothing tells which request this answers; the client gets no frame.
    IMS_LOGE("%s() null answer for token %u", "IMS_onResponse", token);
    return;
  }
  const int id = answer->GetId();
  IMS_LOGE("%s() Resp Id:%d", "IMS_onResponse", id);
  ScratchMessage<imsCommonStruc::Response> scratch;
  imsCommonStruc::Response& response = scratch.get();
  const CommandInfo* command = FindCommand(id);
  if (command == nullptr || command->builder == nullptr || command->builder(token, response, answer) < 0) {
    IMS_LOGE("Response function failure: %d", id);
    scratch.Count(imsbridge::schema::MeasureMessage(response));  // a refused builder may have filled some
    return;
  }
  (void)ImsSendFrame(kFrameTypeResponse, token, response);
  scratch.Count(static_cast<size_t>(response.GetCachedSize()));  // as the frame measured it
}

void IMS_onNotify(ImsData* event) {
  if (event == nullptr) {
    IMS_LOGE("%s() null notification", "IMS_onNotify");
    return;
  }
  if (logLevel > 1) IMS_LOGD("%s() Notify Id:%d", "IMS_onNotify", event->GetId());
  ScratchMessage<imsCommonStruc::Notify> scratch;
  imsCommonStruc::Notify& notify = scratch.get();
  const int id = event->GetId();
  event->SetId(id);
  const NotifyInfo* info = FindNotify(id);
  if (info == nullptr || info->builder == nullptr || info->builder(notify, event) < 0) {
    IMS_LOGE("Response function failure: %d", id);
    scratch.Count(imsbridge::schema::MeasureMessage(notify));
    return;
  }
  (void)ImsSendFrame(kFrameTypeNotify, 0, notify);
  scratch.Count(static_cast<size_t>(notify.GetCachedSize()));
}

}  // namespace telbridged
