// Handlers of presence publication and subscription (codes 701 to 712), the OPTIONS capability
// exchange (751) and the XML document management requests (801 to 808). Presence documents and
// contacts are converted into the stack's objects, which the stack owns with the request.
#include <memory>
#include <string>
#include <vector>

#include "data_translation.h"
#include "handler_support.h"
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "platform/imsstack/interface_data.h"
#include "platform/imsstack/orq_ims.h"
#include "platform/imsstack/presence_xdm_requests.h"
#include "platform/imsstack/stack_requests.h"
#include "request_handlers.h"
#include "startup.h"

namespace telbridged {
namespace {

using imsCommonStruc::Request;

// An element with its attributes and, depth first, its child elements. The nesting is as deep as
// the decoder let the message be.
Element* convertElement(const imsCommonStruc::Element& in) {
  // Held in a unique_ptr while it is filled, so that a throw during the copying or in a nested
  // call frees the part built so far.
  auto out = std::make_unique<Element>(in.name(), in.value(), in.name_space());
  for (const imsCommonStruc::Element::Attribute& a : in.attributes())
    out->attributes.push_back(std::make_unique<Element::Attribute>(a.name(), a.value(), a.name_space()));
  // Attributes are copied first, then each child by a recursive call, which finishes the child's
  // whole subtree before its next sibling. An element with two childless children takes three
  // calls, and stack use grows with the depth.
  for (const imsCommonStruc::Element& child : in.elements())
    out->elements.push_back(std::unique_ptr<Element>(convertElement(child)));
  // The caller takes ownership of the raw pointer: a parent wraps it in a unique_ptr at once, and
  // convertElements puts it in a list for a stack object.
  return out.release();
}

// The list hands its elements over to the stack object it is passed to.
template <typename Elements>
std::vector<Element*> convertElements(const Elements& list) {
  // The vector holds plain pointers and frees nothing when it goes out of scope, so each result
  // must be passed to an object that takes the elements over. An empty list gives an empty vector.
  std::vector<Element*> out;
  for (const imsCommonStruc::Element& e : list) out.push_back(convertElement(e));
  return out;
}

// Returns a unique_ptr so that both users fit: DispatchXdmUploadContacts keeps it in a vector and
// DispatchXdmModifyContact releases it into the request.
std::unique_ptr<Contact> convertContact(const imsCommonStruc::Contact& in) {
  auto out = std::make_unique<Contact>();
  out->contactId = in.contact_id();
  // The parts are built by position, and nearly all their members are strings. A changed member
  // order in ContactName or the other structs would still compile and put values in the wrong
  // place.
  for (const auto& n : in.contact_names())
    out->names.push_back(ContactName{n.title(), n.given_name(), n.middle_name(), n.family_name(),
                                     n.generation_id(), n.display_name()});
  // Repeated fields keep their order and may be empty; a contact with no address simply has an
  // empty list.
  for (const auto& a : in.contact_addresses())
    out->addresses.push_back(ContactAddress{a.type(), a.label(), a.addr_str(), a.country(), a.region(),
                                            a.locality(), a.street(), a.post_code()});
  for (const auto& n : in.contact_numbers()) out->numbers.push_back(ContactNumber{n.number(), n.type(), n.label()});
  for (const auto& u : in.contact_uris()) out->uris.push_back(ContactUri{u.uri(), u.type(), u.label()});
  for (const auto& o : in.contact_orgs()) out->orgs.push_back(ContactOrg{o.display_name(), o.entity(), o.unit()});
  return out;
}

// Sets what subscribing and unsubscribing have in common. The caller gets a raw pointer, fills in
// the rest and must pass it to submit.
PresenceSubscribeData* subscription(int code, uint32_t handle) {
  auto* data = new PresenceSubscribeData(code);
  data->handle = asInt(handle);
  return data;
}

}  // namespace

void DispatchPresencePublish(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // The getter returns protobuf's default instance if the client left the sub-message out, so the
  // handlers see zeros and empty lists in that case, not a null.
  const Request::RequestPresencePublish& f = request.request_presence_publish();
  // The document is built from the inside out: elements first, then the person, service and device
  // tuples that take them, and last the Presentity that takes the tuples.
  std::vector<PersonTuple*> persons;
  for (const imsCommonStruc::PersonTuple& t : f.person_tuples()) {
    std::vector<Element*> extensions = convertElements(t.extensions());
    std::vector<Element*> notes = convertElements(t.notes());
    persons.push_back(new PersonTuple(t.status_icon(), extensions, notes, t.timestamp()));
  }
  std::vector<ServiceTuple*> services;
  for (const imsCommonStruc::ServiceTuple& t : f.service_tuples()) {
    // Of the status only the basic value is carried over into the stack's structure.
    ServiceTuple::Status status;
    status.basic = t.status().basic();
    std::vector<Element*> media = convertElements(t.media_capabilities());
    std::vector<Element*> contacts = convertElements(t.contacts());
    std::vector<Element*> extensions = convertElements(t.extensions());
    std::vector<Element*> notes = convertElements(t.notes());
    // Media, contacts, extensions and notes all have the same type, so the compiler would not
    // notice two of them exchanged; keep the order in step with the ServiceTuple constructor.
    services.push_back(new ServiceTuple(t.service_id(), t.tuple_id(), t.version(), t.description(), status, media,
                                        contacts, extensions, notes, t.timestamp()));
  }
  std::vector<DeviceTuple*> devices;
  for (const imsCommonStruc::DeviceTuple& t : f.device_tuples()) {
    std::vector<Element*> capabilities = convertElements(t.device_capabilities());
    std::vector<Element*> descriptions = convertElements(t.descriptions());
    std::vector<Element*> extensions = convertElements(t.extensions());
    std::vector<Element*> notes = convertElements(t.notes());
    // The same caution as for services: four element lists of one type, told apart by position
    // only.
    devices.push_back(new DeviceTuple(t.device_id(), capabilities, descriptions, extensions, notes, t.timestamp()));
  }
  // These notes belong to the publication as a whole; the notes of each tuple were converted
  // within the loops and are already part of their tuples.
  std::vector<Element*> notes = convertElements(f.notes());
  auto* data = new PresencePublishData(701);
  data->handle = asInt(f.handle());
  // The Presentity receives the raw tuple and element pointers collected above, which must not be
  // used or freed here afterwards.
  data->presentity = std::make_unique<Presentity>(f.uri(), persons, services, devices, notes, f.timestamp());
  data->expiry = asInt(f.expire_time());
  data->eTag = f.e_tag();
  // Logged before submit, because the request belongs to the stack after that call and data must
  // no longer be read.
  IMS_LOGI("%s() profile handle %d", __func__, data->handle);
  submit(token, data);
}

void DispatchPresenceUnpublish(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  // Uses the class of a publication with code 702 and sets only the handle. Document, expiry and
  // entity tag stay as the constructor leaves them, since no document is sent.
  auto* data = new PresencePublishData(702);
  data->handle = asInt(request.request_presence_unpublish().handle());
  IMS_LOGI("%s() profile handle %d", __func__, data->handle);
  submit(token, data);
}

void DispatchPresenceSubscribe(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestPresenceSubscribe& f = request.request_presence_subscribe();
  PresenceSubscribeData* data = subscription(711, f.handle());
  // Copies all URIs of the request, so one subscription can cover several contacts; the request
  // message need not outlive the call.
  data->uris.assign(f.uri().begin(), f.uri().end());
  data->anonymous = f.is_anonymous();
  data->listSubscription = f.is_list_subscribe();
  data->subscriptionId = f.subscription_id();
  data->gzip = f.gzip_enable();
  data->expiry = asInt(f.expires());
  submit(token, data);
}

void DispatchPresenceUnsubscribe(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestPresenceUnsubscribe& f = request.request_presence_unsubscribe();
  // Only the handle, the anonymous flag and the subscription id are set; URIs, list flag, gzip and
  // expiry keep the constructor's values. The subscription id ties this request to the one made
  // with code 711.
  PresenceSubscribeData* data = subscription(712, f.handle());
  data->anonymous = true;  // what the stack expects of an unsubscription
  data->subscriptionId = f.subscription_id();
  submit(token, data);
}

void DispatchOptionsCapExchange(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestOptionsCapExchange& f = request.request_options_cap_exchange();
  std::vector<unsigned> features;
  // Protobuf yields the features as ints and the stack's object takes unsigned values. Each is
  // converted on its own, in the order of the request, with duplicates kept.
  for (int feature : f.my_features()) features.push_back(static_cast<unsigned>(feature));
  submit(token, new OptionsData(751, asInt(f.handle()), f.uri(), features));
}

void DispatchXdmUpdateGbaData(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmUpdateGbaData& f = request.request_xdm_update_gba_data();
  // rid is the client's request number; the XML document handlers below pass it on in the same
  // way.
  submit(token, new XdmGbaData(801, asInt(f.rid()), f.imsi(), f.gba_uicc_supported()));
}

void DispatchXdmUpdateAkaResp(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmUpdateAkaResp& f = request.request_xdm_update_aka_resp();
  // The response is a secret: its length is all that a log may show.
  if (logLevel > 1) IMS_LOGD("%s() response of %zu bytes", __func__, f.aka_resp().size());
  // The receiver is cast straight to the stack's enum, so the client's numbers must match
  // AKA_RESP_RECV_MANAGER. The response is the last argument, after the string that this request
  // leaves empty.
  submit(token, new RegiAuth(802, RegiAuth::AKA_RESP_RECV_MANAGER(f.recv_mng()), asInt(f.sid()), std::string(),
                             f.aka_resp()));
}

void DispatchXdmUpdateGbaKey(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmUpdateGbaKey& f = request.request_xdm_update_gba_key();
  // The key is a secret: its length is all that a log may show.
  if (logLevel > 1) IMS_LOGD("%s() key of %zu bytes", __func__, f.gba_key().size());
  submit(token, new XdmKeyData(803, asInt(f.rid()), f.btid(), f.gba_key()));
}

void DispatchXdmFetchDocument(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmFetchDocument& f = request.request_xdm_fetch_document();
  auto* data = new XdmFetchDocumentData(804, asInt(f.rid()), f.impu());
  // Goes through a translation function and not a cast, so the client's numbering of document
  // types need not equal the stack's.
  data->documentType = protobuf_data_translation::translateXdmDocType(f.type());
  data->name = f.name();
  data->accessToken = f.access_token();
  // Without a selector the request is for the document itself and the four node fields keep the
  // constructor's values. The test is needed because node_selector() would otherwise return a
  // default instance, whose empty values would overwrite them.
  if (f.has_node_selector()) {
    const imsCommonStruc::NodeSelector& n = f.node_selector();
    data->node = n.node();
    data->position = asInt(n.pos());
    data->attribute = n.attr();
    data->attributeValue = n.attr_val();
  }
  submit(token, data);
}

void DispatchXdmUploadPresRules(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmUploadPresRules& f = request.request_xdm_upload_pres_rules();
  // The rules document itself is not the stack's to upload from here.
  submit(token, new XdmPresRuleData(805, asInt(f.rid()), f.impu(), f.btid(), f.gba_key()));
}

void DispatchXdmUploadContacts(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmUploadContacts& f = request.request_xdm_upload_contacts();
  std::vector<std::unique_ptr<Contact>> contacts;
  // Each converted contact is moved into the vector, which owns it until the request object is
  // built.
  for (const imsCommonStruc::Contact& c : f.contacts()) contacts.push_back(convertContact(c));
  // The vector is passed as an lvalue and its unique_ptrs cannot be copied, so the constructor has
  // to take it by reference; do not rely on its contents afterwards.
  submit(token, new XdmContactData(806, asInt(f.rid()), f.impu(), contacts, f.uuid(), f.etag(), asInt(f.mtc())));
}

void DispatchXdmModifyContact(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmModifyContact& f = request.request_xdm_modify_contact();
  // release() gives the contact to the request. The pointer is not null even if the client sent no
  // contact, since convertContact then works on the default instance and returns an empty one.
  submit(token, new XdmModifyContactData(807, asInt(f.rid()), f.impu(), f.contact_id(), f.uuid(), f.etag(),
                                         convertContact(f.contact()).release()));
}

void DispatchXdmDeleteContact(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestXdmModifyContact& f = request.request_xdm_modify_contact();
  // The same stack class as for a modification, with code 808 and null in place of the contact:
  // the contact id alone names the entry.
  submit(token, new XdmModifyContactData(808, asInt(f.rid()), f.impu(), f.contact_id(), f.uuid(), f.etag(), nullptr));
}

}  // namespace telbridged
