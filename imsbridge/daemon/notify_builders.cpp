// The notification builders of notify_builders.h.
#include "notify_builders.h"

#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "imsstack/ims_data.h"

namespace telbridged {

int NotifyCallPublishStatus(imsCommonStruc::Notify& /*notify*/, ImsData* event) {
  IMS_LOGV("%s()", __func__);
  if (event == nullptr) {
    IMS_LOGE("invalid response: NULL");
    return -1;
  }
  return 0;
}

}  // namespace telbridged
