// Handlers of the registration, configuration and network-state requests (codes 101 to 110, 600,
// 601 and 1300).
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "handler_support.h"
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "platform/imsstack/interface_data.h"
#include "platform/imsstack/orq_ims.h"
#include "platform/imsstack/stack_requests.h"
#include "request_handlers.h"
#include "startup.h"

namespace telbridged {
namespace {

using imsCommonStruc::Request;

// Copies the strings of a repeated field into a vector that the stack request can own. The copy is
// needed because the Request belongs to the dispatch thread and is cleared for the next record. An
// empty field gives an empty vector.
template <typename Repeated>
std::vector<std::string> stringVector(const Repeated& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

// Turns the signed numbers of a repeated field into the unsigned tags that the stack takes,
// keeping their order and any duplicates. A negative number wraps modulo 2^32, so -1 would become
// 4294967295.
template <typename Repeated>
std::vector<unsigned> featureTags(const Repeated& list) {
  std::vector<unsigned> tags;
  for (int tag : list) tags.push_back(static_cast<unsigned>(tag));
  return tags;
}

}  // namespace

// The request carries nothing but the handle, so a plain one-value object is enough.
void DispatchUADeletion(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // The value has to be set before submit(), because the stack owns the object after that call and
  // it must not be touched again here.
  auto* data = new PrimitiveData<int>(103);
  data->value = asInt(request.request_ua_deletion().handle());
  submit(token, data);
}

void DispatchRegistration(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestRegistration& f = request.request_registration();
  // The arguments go by position, and several neighbours have the same type. Swapping the service
  // and impu lists, or the port and reg_exp, would still compile, so check the order against the
  // constructor when changing this call. The P-CSCF addresses go into a std::list, while the other
  // lists are vectors.
  submit(token, new RegiSetupData(104, asInt(f.handle()),
                                  std::list<std::string>(f.pcscf_addr_list().begin(), f.pcscf_addr_list().end()),
                                  asInt(f.pcscf_port()), stringVector(f.service_list()), asInt(f.reg_exp()),
                                  stringVector(f.impu_list()), featureTags(f.feature_tag_list()),
                                  f.is_explicit_deregi(), stringVector(f.thirdparty_feature_list()),
                                  f.access_token()));
}

void DispatchUpdateAkaResp(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdateAkaResp& f = request.request_update_aka_resp();
  // The response is a secret: its length is all that a log may show.
  if (!IsShipBuild() && logLevel > 1) IMS_LOGD("%s() response of %zu bytes", __func__, f.aka_resp().size());
  // The number in recv_mng becomes the enum value directly, so the message schema and
  // AKA_RESP_RECV_MANAGER have to number the managers alike. The response is the last argument,
  // after an empty string that fills the place before it.
  submit(token, new RegiAuth(105, RegiAuth::AKA_RESP_RECV_MANAGER(f.recv_mng()), asInt(f.handle()),
                             std::string(), f.aka_resp()));
}

// The constructor takes only the single values. The server list is filled in afterwards.
void DispatchDnsQuery(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestDnsQuery& f = request.request_dns_query();
  const int handle = asInt(f.handle());
  auto* data = new DnsQueryData(106, handle, f.interface(), f.hostname(), f.type(), f.transport(), f.family());
  // Servers are appended in the order of the request, and before submit() gives the object away.
  // With no servers in the request the list gets no additions and the query is still submitted.
  for (const std::string& server : f.dns_server_list()) data->dnsServers.push_back(server);
  submit(token, data);
}

void DispatchSetPreferredImpu(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestSetPreferredImpu& f = request.request_set_preferred_impu();
  submit(token, new UpdatePreferredImpu(107, asInt(f.handle()), f.impu()));
}

void DispatchNetworkSuspended(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestNetworkSuspended& f = request.request_network_suspended();
  submit(token, new NetworkSuspended(108, asInt(f.handle()), f.state()));
}

void DispatchDeleteTcpClientSocket(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  submit(token, new DeleteTcpClientSocket(1300, asInt(request.request_delete_tcp_client_socket().handle())));
}

void DispatchUpdateFeatureTag(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdateFeatureTag& f = request.request_update_feature_tag();
  auto* data = new PairData<int, std::vector<unsigned>>(109);
  // PairData holds a single value, so the handle and its tags travel together as one pair.
  data->value = std::make_pair(asInt(f.handle()), featureTags(f.feature_tag_list()));
  submit(token, data);
}

void DispatchUpdateVceConfig(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdateVceConfig& f = request.request_update_vce_config();
  auto* data = new VceConfigData(110);
  data->handle = asInt(f.handle());
  data->enabled = f.vce_config();
  submit(token, data);
}

void DispatchUpdatePani(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdatePani& f = request.request_update_pani();
  submit(token, new PaniData(600, asInt(f.handle()), f.pani(), f.last_pani()));
}

void DispatchUpdateGeolocation(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUpdateGeolocation& f = request.request_update_geolocation();
  // Passes an absent field on as an empty string, whatever default its getter would return. The
  // stack therefore sees no difference between a field that is absent and one that was set to an
  // empty string.
  auto text = [](bool present, const std::string& value) { return present ? value : std::string(); };
  // Seventeen strings follow the handle in a row, so the compiler can't notice two that are
  // swapped. A new field has to be put at the same position here and in the constructor.
  submit(token, new GeolocationData(
                    601, asInt(f.handle()), text(f.has_latitude(), f.latitude()),
                    text(f.has_longitude(), f.longitude()), text(f.has_altitude(), f.altitude()),
                    text(f.has_accuracy(), f.accuracy()), text(f.has_providertype(), f.providertype()),
                    text(f.has_retentionexpires(), f.retentionexpires()), text(f.has_srsname(), f.srsname()),
                    text(f.has_radiusuom(), f.radiusuom()), text(f.has_os(), f.os()),
                    text(f.has_deviceid(), f.deviceid()), text(f.has_country(), f.country()),
                    text(f.has_a1(), f.a1()), text(f.has_a3(), f.a3()), text(f.has_a6(), f.a6()),
                    text(f.has_hno(), f.hno()), text(f.has_pc(), f.pc()),
                    text(f.has_locationtime(), f.locationtime())));
}

}  // namespace telbridged
