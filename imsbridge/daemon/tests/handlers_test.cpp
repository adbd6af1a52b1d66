// Request handlers in-process: for what a client cannot send over the socket (the decoder keeps an
// undeclared enumeration value out of its field, so only a Request built in-process can carry one),
// and for the nested objects the stack is handed, which the sanitizer build checks are all freed
// once the stack drops the request.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imsCommonStruc.pb.h"
#include "platform/imsstack/standin_channel.h"
#include "testsupport/log_recorder.h"
#include "request_handlers.h"

namespace telbridged {
namespace {

class Submitted {
 public:
  Submitted() {
    imsstack_standin::SetRequestObserver(
        [this](unsigned token, const std::string& text) { lines_.push_back(std::to_string(token) + " " + text); });
  }
  // Runs before lines_ is destroyed, so no later request can reach the observer and append to a
  // dead vector.
  ~Submitted() { imsstack_standin::SetRequestObserver(nullptr); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// A rejected request must leave both traces, an error line and no submission; checking the log
// alone would miss a handler that complains and then submits anyway.
TEST(NotificationStatus, UnsupportedStatusOrServiceIsLoggedAndNotSubmitted) {
  struct Row {
    const char* name;
    int status;
    int service;
    const char* error;  // null: submitted
  } rows[] = {
      {"status 2", 2, 0, "DispatchIMSendNotiStatus: Unsupported status!"},
      {"service 3", 1, 3, "DispatchIMSendNotiStatus: Unsupported service type!"},
      {"status 2 and service 3: the status is checked first", 2, 3, "DispatchIMSendNotiStatus: Unsupported status!"},
      {"status 1, service 2", 1, 2, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    imsCommonStruc::Request request;
    request.set_reqid(imsCommonStruc::Id(506));
    auto* f = request.mutable_request_send_im_notification_status();
    f->mutable_status()->set_status(imsCommonStruc::NotificationStatus(row.status));
    f->set_service(imsCommonStruc::ImServiceType(row.service));
    // Both observers are created anew for each row, after the request is built, so a line or
    // submission from one row cannot satisfy the next.
    testsupport::LogRecorder log;
    Submitted submitted;
    DispatchIMSendNotiStatus(7, request, nullptr);
    if (row.error != nullptr) {
      EXPECT_TRUE(log.contains(ANDROID_LOG_ERROR, "[IMS6.0]", row.error));
      EXPECT_TRUE(submitted.lines().empty());
    } else {
      ASSERT_EQ(submitted.lines().size(), 1u);
      // The 7 is the token passed to the handler. Only status and service were filled in, so the
      // lone 1 and 2 among the arguments are those values, and the rest are defaults.
      EXPECT_EQ(submitted.lines()[0],
                R"(7 RequestSendImNotiStatus#506(0, "", "", 1, [], 0, "", "", "", 2, "", ""))");
    }
  }
}

TEST(NestedObjects, EveryNestedObjectIsHandedOverAndFreedWithItsRequest) {
  imsCommonStruc::Request publish;
  auto* p = publish.mutable_request_presence_publish();
  imsCommonStruc::Element* note = p->add_notes();
  note->set_name("a");
  note->add_attributes()->set_name("x");
  // The middle element stays unnamed, giving a tree three levels deep: "a" holds an element with
  // an empty name, which holds "c". A conversion that stopped after one level would lose "c".
  note->add_elements()->add_elements()->set_name("c");
  // The person, service and device tuples are not compared by text below; they are here so that
  // their nested objects are also built and released.
  p->add_person_tuples()->add_extensions()->set_name("e");
  p->add_service_tuples()->add_contacts()->set_name("s");
  p->add_device_tuples()->add_notes()->set_name("d");
  imsCommonStruc::Request contacts;
  contacts.mutable_request_xdm_upload_contacts()->add_contacts()->add_contact_names()->set_title("t");
  imsCommonStruc::Request modify;
  modify.mutable_request_xdm_modify_contact()->mutable_contact()->set_contact_id("k");

  Submitted submitted;
  DispatchPresencePublish(1, publish, nullptr);
  DispatchXdmUploadContacts(2, contacts, nullptr);
  DispatchXdmModifyContact(3, modify, nullptr);
  // The publish request is reused because it carries neither session sub-message. Both handlers
  // must still submit, which is why five lines are expected from three filled requests.
  DispatchIMStartSession(4, publish, nullptr);  // an absent sub-message reads as all defaults
  DispatchFTStartSession(5, publish, nullptr);
  ASSERT_EQ(submitted.lines().size(), 5u);
  // Searching for a fragment ties the check to the nested part only, so the other arguments of the
  // request are not pinned here.
  EXPECT_NE(submitted.lines()[0].find(R"([Element("a", "", "", [Attribute("x", "", "")], [Element("", "", "", [], )"
                                      R"([Element("c", "", "", [], [])])])])"),
            std::string::npos)
      << submitted.lines()[0];
  EXPECT_NE(submitted.lines()[1].find(R"(ContactName("t", "", "", "", "", ""))"), std::string::npos);
  EXPECT_NE(submitted.lines()[2].find(R"(Contact("k", [], [], [], [], []))"), std::string::npos);
}

}  // namespace
}  // namespace telbridged
