// Handlers of the registration and configuration requests.
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "imsstack/interface_data.h"
#include "imsstack/orq_ims.h"
#include "request_handlers.h"
#include "startup.h"

namespace telbridged {

void DispatchUADeletion(uint32_t token, imsCommonStruc::Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const imsCommonStruc::Request::RequestUADeletion& fields = request.request_ua_deletion();
  auto* data = new PrimitiveData<int>(103);
  data->value = static_cast<int>(fields.handle());
  ImsStack()->OnRequest(token, data);
}

}  // namespace telbridged
