// What every notification builder does alike: the entry line, the null test, the class test and
// notifyid, before it fills its own sub-message.
#ifndef IMSBRIDGE_DAEMON_NOTIFY_SUPPORT_H
#define IMSBRIDGE_DAEMON_NOTIFY_SUPPORT_H

#include <string>
#include <type_traits>

#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/notifications.h"
#include "platform/imsstack/orq_ims.h"

namespace telbridged {

using imsCommonStruc::Notify;

inline constexpr const char kNullRecord[] = "invalid response: NULL";

// The entry line "%s()" with name at priority (none when priority is 0), then the null test with
// nullLine, the class test, notifyid, and fill(record). fill may return an int: negative refuses the
// record (no frame).
//
// The class test is ours: the stack names a record's class only through its id, and reading a
// record of another class through the class the id promises would read foreign memory.
template <typename Record, typename Fill>
int buildNotify(const char* name, int priority, Notify& notify, ImsData* event, Fill fill,
                const char* nullLine = kNullRecord) {
  if (priority != 0) platform_log::print(priority, kLogTag, "%s()", name);
  if (event == nullptr) {
    IMS_LOGE("%s", nullLine);
    return -1;
  }
  const auto* record = dynamic_cast<const Record*>(event);
  if (record == nullptr) {
    IMS_LOGE("%s() notification of id %d has an unexpected class", name, event->GetId());
    return -1;
  }
  notify.set_notifyid(static_cast<imsCommonStruc::Id>(event->GetId()));
  if constexpr (std::is_void_v<decltype(fill(*record))>) {
    fill(*record);
    return 0;
  } else {
    return fill(*record);
  }
}

// A record whose pointer to a part that the client's message requires is null: no frame.
inline int refuseMissing(const char* name, const ImsData& record, const char* part) {
  IMS_LOGE("%s() notification of id %d carries no %s", name, record.GetId(), part);
  return -1;
}

// The stack's ints in the message's unsigned and enum fields: the same 32 bits, unchecked.
inline uint32_t asUnsigned(int value) { return static_cast<uint32_t>(value); }

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_NOTIFY_SUPPORT_H
