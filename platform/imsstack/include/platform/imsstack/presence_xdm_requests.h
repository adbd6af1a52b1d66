// The stack's presence, capability and XML document management request classes, and the document
// parts its client builds for them (elements, tuples, a presentity, contacts). The stack owns every
// nested object it is handed: each class here frees what it was given.
#ifndef PLATFORM_IMSSTACK_PRESENCE_XDM_REQUESTS_H
#define PLATFORM_IMSSTACK_PRESENCE_XDM_REQUESTS_H

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/value_types.h"

// Takes the pointers of a list the client filled: the objects become the holder's.
template <typename T>
std::vector<std::unique_ptr<T>> TakeAll(std::vector<T*>& list) {
  // Entries keep their order, and a null pointer is carried over as an empty entry, so the result
  // has the same size as the list had.
  std::vector<std::unique_ptr<T>> owned;
  // emplace_back builds the unique_ptr in place; push_back would not accept a raw pointer, because
  // that conversion is explicit.
  for (T* item : list) owned.emplace_back(item);
  // Emptying the caller's list leaves the result as the one holder. A list of three items comes
  // back empty, so passing the same vector for a second parameter yields no items there instead of
  // a double delete.
  list.clear();
  return owned;
}

// A node of a document tree. It owns its attributes and child elements through unique_ptr, so
// destroying a node frees its whole subtree, a node must hang under one parent only, and it cannot
// be copied.
class Element {
 public:
  class Attribute {
   public:
    Attribute(const std::string& name, const std::string& value, const std::string& nameSpace)
        : name(name), value(value), nameSpace(nameSpace) {}
    const std::string name, value, nameSpace;
  };
  Element(const std::string& name, const std::string& value, const std::string& nameSpace)
      : name(name), value(value), nameSpace(nameSpace) {}
  const std::string name, value, nameSpace;
  std::list<std::unique_ptr<Attribute>> attributes;  // appended by the client, in order
  // A list of the class inside itself works because unique_ptr accepts a type that is still
  // incomplete at this point.
  std::list<std::unique_ptr<Element>> elements;
};

class PersonTuple {
 public:
  // Both lists are non-const references because TakeAll empties them. They must be separate
  // vectors: given one vector twice, extensions would get everything and notes nothing.
  PersonTuple(const std::string& statusIcon, std::vector<Element*>& extensions, std::vector<Element*>& notes,
              const std::string& timestamp)
      : statusIcon(statusIcon), extensions(TakeAll(extensions)), notes(TakeAll(notes)), timestamp(timestamp) {}
  const std::string statusIcon;
  // The const fixes which elements are held, not their content: an Element reached through these
  // pointers can still be given attributes and children.
  const std::vector<std::unique_ptr<Element>> extensions, notes;
  const std::string timestamp;
};

class ServiceTuple {
 public:
  class Status {
   public:
    // Virtual so that an object of a derived status can be deleted through a Status pointer.
    virtual ~Status() = default;
    std::string basic;
  };
  // Four lists of the same type follow the status, so a swapped pair compiles and files the
  // elements under the wrong heading. Only the text of the status is copied, so changing it
  // afterwards does not reach the tuple.
  ServiceTuple(const std::string& serviceId, const std::string& tupleId, const std::string& version,
               const std::string& description, Status& status, std::vector<Element*>& mediaCapabilities,
               std::vector<Element*>& contacts, std::vector<Element*>& extensions, std::vector<Element*>& notes,
               const std::string& timestamp)
      : serviceId(serviceId), tupleId(tupleId), version(version), description(description),
        basic(status.basic), mediaCapabilities(TakeAll(mediaCapabilities)), contacts(TakeAll(contacts)),
        extensions(TakeAll(extensions)), notes(TakeAll(notes)), timestamp(timestamp) {}
  const std::string serviceId, tupleId, version, description;
  const std::string basic;  // read from the status, which stays the client's
  const std::vector<std::unique_ptr<Element>> mediaCapabilities, contacts, extensions, notes;
  const std::string timestamp;
};

class DeviceTuple {
 public:
  // As in the other tuples, the four lists are emptied and their elements now belong to this
  // object.
  DeviceTuple(const std::string& deviceId, std::vector<Element*>& capabilities, std::vector<Element*>& descriptions,
              std::vector<Element*>& extensions, std::vector<Element*>& notes, const std::string& timestamp)
      : deviceId(deviceId), capabilities(TakeAll(capabilities)), descriptions(TakeAll(descriptions)),
        extensions(TakeAll(extensions)), notes(TakeAll(notes)), timestamp(timestamp) {}
  const std::string deviceId;
  const std::vector<std::unique_ptr<Element>> capabilities, descriptions, extensions, notes;
  const std::string timestamp;
};

// Root of the ownership tree: deleting it frees the tuples, which free their elements, which free
// their attributes and children. The client must keep no pointer to delete from any level.
class Presentity {
 public:
  Presentity(const std::string& uri, std::vector<PersonTuple*>& persons, std::vector<ServiceTuple*>& services,
             std::vector<DeviceTuple*>& devices, std::vector<Element*>& notes, const std::string& timestamp)
      : uri(uri), persons(TakeAll(persons)), services(TakeAll(services)), devices(TakeAll(devices)),
        notes(TakeAll(notes)), timestamp(timestamp) {}
  virtual ~Presentity() = default;
  const std::string uri;
  const std::vector<std::unique_ptr<PersonTuple>> persons;
  const std::vector<std::unique_ptr<ServiceTuple>> services;
  const std::vector<std::unique_ptr<DeviceTuple>> devices;
  const std::vector<std::unique_ptr<Element>> notes;
  const std::string timestamp;
};

class OptionsData : public ImsData {
 public:
  // The features are copied, so the caller's vector stays usable, unlike the element lists above.
  OptionsData(int id, int handle, std::string uri, const std::vector<unsigned>& features)
      : ImsData(id), handle(handle), uri(std::move(uri)), features(features) {}
  const int handle;
  const std::string uri;
  const std::vector<unsigned> features;
};

class XdmGbaData : public ImsData {
 public:
  XdmGbaData(int id, int requestId, const std::string& imsi, bool uiccSupported)
      : ImsData(id), requestId(requestId), imsi(imsi), uiccSupported(uiccSupported) {}
  const int requestId;
  const std::string imsi;
  const bool uiccSupported;
};

class XdmKeyData : public ImsData {
 public:
  // The btid comes before the key; both are strings, so the compiler does not notice an exchange.
  XdmKeyData(int id, int requestId, const std::string& btid, const std::string& key)
      : ImsData(id), requestId(requestId), btid(btid), key(key) {}
  const int requestId;
  const std::string btid, key;
};

class XdmPresRuleData : public ImsData {
 public:
  XdmPresRuleData(int id, int requestId, const std::string& impu, const std::string& btid, const std::string& key)
      : ImsData(id), requestId(requestId), impu(impu), btid(btid), key(key) {}
  const int requestId;
  const std::string impu, btid, key;
};

class XdmContactData : public ImsData {
 public:
  // The contacts arrive already wrapped in unique_ptr, so the whole vector is moved instead of
  // going through TakeAll; the caller's vector is empty afterwards.
  XdmContactData(int id, int requestId, const std::string& impu, std::vector<std::unique_ptr<Contact>>& contacts,
                 const std::string& uuid, const std::string& etag, int mtc)
      : ImsData(id), requestId(requestId), impu(impu), contacts(std::move(contacts)), uuid(uuid), etag(etag),
        mtc(mtc) {}
  const int requestId;
  const std::string impu;
  const std::vector<std::unique_ptr<Contact>> contacts;
  const std::string uuid, etag;
  const int mtc;
};

class XdmModifyContactData : public ImsData {
 public:
  // Adopts the raw contact pointer, which must come from new and must not be deleted by the
  // caller.
  XdmModifyContactData(int id, int requestId, const std::string& impu, const std::string& contactId,
                       const std::string& uuid, const std::string& etag, Contact* contact)
      : ImsData(id), requestId(requestId), impu(impu), contactId(contactId), uuid(uuid), etag(etag),
        contact(contact) {}
  const int requestId;
  const std::string impu, contactId, uuid, etag;
  // Check it before dereferencing; destroying the request with a null contact does nothing.
  const std::unique_ptr<Contact> contact;  // null when deleting
};

#endif  // PLATFORM_IMSSTACK_PRESENCE_XDM_REQUESTS_H
