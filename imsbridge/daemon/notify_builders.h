// The notification builders: each fills an empty Notify from one stack event and returns 0, or -1
// (no frame) for a null event.
#ifndef IMSBRIDGE_DAEMON_NOTIFY_BUILDERS_H
#define IMSBRIDGE_DAEMON_NOTIFY_BUILDERS_H

class ImsData;
namespace imsCommonStruc {
class Notify;
}

namespace telbridged {

// 10020: the client only needs to know that the publication status changed; the Notify stays empty.
int NotifyCallPublishStatus(imsCommonStruc::Notify& notify, ImsData* event);

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_NOTIFY_BUILDERS_H
