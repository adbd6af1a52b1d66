// The notification builders of chat, file-transfer, standalone-message, delivery, composing,
// group-chat and conference events (notify_builders.h).
//
// A record whose message, session or payload pointer is null is refused (no frame) where the
// client's message requires the part it would fill, and sent without that part where the part is
// optional: the pointer is never followed.
#include "data_translation.h"
#include "notify_builders.h"
#include "notify_support.h"

namespace telbridged {
namespace {

using protobuf_data_translation::translateCpimNamespace;
using protobuf_data_translation::translateStackImdnData;
using protobuf_data_translation::translateStackImdnNoti;
using protobuf_data_translation::translateStackImMessage;

// The prefix is worked out at the first call and kept in a function-local static, whose
// initialisation C++ makes thread-safe. Later calls return the same string, so callers may keep
// the reference.
const std::string& ftIncomingPrefix() {
  static const std::string prefix = methodName("int PrepareNotifyFtIncomingSession(imsCommonStruc::Notify&, ImsData*)");
  return prefix;
}

const std::string& messageReportPrefix() {
  static const std::string prefix =
      methodName("int PrepareNotifyImMessageReportReceived(imsCommonStruc::Notify&, ImsData*)");
  return prefix;
}

// Fills one conference message for two callers: NotifyImConferenceInfoUpdate passes the
// notification's own part, NotifyGroupInfoUpdate the info nested in its part. add_users appends,
// so out has to come without users or the list would mix old and new ones.
void fillConferenceInfo(Notify::ImConfInfoUpdated* out, int sessionId, const std::string& state,
                        const std::string& subject, int maxUserCount, const std::vector<ConferenceUser>& users) {
  out->set_session_id(asUnsigned(sessionId));
  out->set_state(state);
  out->set_subject(subject);
  out->set_max_user_cnt(asUnsigned(maxUserCount));
  for (const ConferenceUser& user : users) {
    imsCommonStruc::ImConfUser* entry = out->add_users();
    entry->set_entity(user.entity);
    entry->set_state(user.state);
    entry->set_your_own(user.ownUser);
    entry->set_roles(user.roles);
    entry->set_user_alias(user.userAlias);
    // Each user gets exactly one endpoint, created here even when the record's endpoint members
    // are empty.
    imsCommonStruc::ImConfUserEndpoint* endpoint = entry->mutable_endpoint();
    endpoint->set_entity(user.endpointEntity);
    endpoint->set_status(user.endpointStatus);
    // An empty method is left unset, and the when fields below follow the same rule. A user with
    // no method and no times thus gets an endpoint holding two infos with nothing in them.
    if (!user.disconnectionMethod.empty()) endpoint->set_disconnect_method(user.disconnectionMethod);
    // Both infos go out even without a time: the client looks for them in every endpoint.
    imsCommonStruc::ImConfUserJoiningInfo* joining = endpoint->mutable_joininginfo();
    if (!user.joining.when.empty()) joining->set_when(user.joining.when);
    imsCommonStruc::ImConfUserDisconnectionInfo* disconnection = endpoint->mutable_disconnectioninfo();
    if (!user.disconnection.when.empty()) disconnection->set_when(user.disconnection.when);
  }
}

// Copies the members without tests, so zeros and empty strings are set too.
// PrepareNotifyFtIncomingSession uses it for the file but not for the icon, of which just the path
// and size are sent.
void fillFileAttributes(imsCommonStruc::ImFileAttr* out, const FileAttributes& file) {
  out->set_name(file.name);
  out->set_path(file.path);
  out->set_content_type(file.contentType);
  out->set_size(file.size);
  out->set_start(file.start);
  out->set_end(file.end);
  out->set_time_duration(file.duration);
}

}  // namespace

// buildNotify is given the record type, a name and priority for logging, and a lambda that fills
// notify from the typed record; the last argument is the text for a null event. The other builders
// here follow this pattern, some without a null text of their own.
int NotifySessionStarted(Notify& notify, ImsData* event) {
  return buildNotify<SessionStartedNotification>(
      __func__, ANDROID_LOG_VERBOSE, notify, event,
      [&](const auto& record) {
        Notify::SessionStarted* out = notify.mutable_session_started();
        out->set_session_handle(asUnsigned(record.sessionHandle));
        // mutable_im_error creates the error part whatever the outcome, so its presence alone does
        // not mean that the start failed.
        SetImError(out->mutable_im_error(), record.error);
        out->set_session_uri(record.sessionUri);
        // -1 is how the stack says that a header is absent.
        if (record.retry.retryTimer != -1) SetRetryHdr(out->mutable_retry_hdr(), record.retry);
        // The test must come before the call: mutable_warning_hdr by itself would already create
        // the header, and the client would see one the stack did not report. Retry and warning are
        // tested apart, so either, both or neither may be sent.
        if (record.warning.code != -1) SetWarningHdr(out->mutable_warning_hdr(), record.warning);
      },
      "invalid notify: NULL");
}

// Takes a reason header where NotifySessionStarted has retry and warning. A reason code of -1
// leaves it out; any other value, 0 included, sends it.
int NotifySessionClosed(Notify& notify, ImsData* event) {
  return buildNotify<SessionClosedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::SessionClosed* out = notify.mutable_session_closed();
    out->set_session_handle(asUnsigned(record.sessionHandle));
    SetImError(out->mutable_im_error(), record.error);
    if (record.reason.code != -1) SetReasonHdr(out->mutable_reason_hdr(), record.reason);
  });
}

int NotifySessionEstablished(Notify& notify, ImsData* event) {
  return buildNotify<SessionEstablishedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::SessionEstablished* out = notify.mutable_session_established();
    out->set_session_handle(asUnsigned(record.sessionHandle));
    SetImError(out->mutable_im_error(), record.error);
    for (const std::string& type : record.acceptedContentTypes) out->add_accept_content(type);
  });
}

// Session parameters are required and the message is optional, so a null session is refused,
// before the invitation part is created in notify, while a null message just leaves message_param
// out.
int NotifyIncomingImChat(Notify& notify, ImsData* event) {
  return buildNotify<IncomingChatNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    const ImSessionParam* session = record.session.get();
    if (session == nullptr) return refuseMissing("NotifyIncomingImChat", record, "session parameters");
    Notify::ImSessionInvited* out = notify.mutable_im_session_invited();
    out->set_remote_msrp_addr(record.remoteMsrpAddress);
    out->set_is_deferred(record.deferred);
    out->set_is_for_stored_noti(record.storedNotification);
    imsCommonStruc::ImSessionParam* param = out->mutable_session();
    imsCommonStruc::BaseSessionData* base = param->mutable_base_session_data();
    // The handle is read from the record itself; the sessionHandle member of the session
    // parameters is not used here. PrepareNotifyFtIncomingSession, in contrast, reads the
    // session's.
    base->set_session_handle(asUnsigned(record.sessionHandle));
    base->set_id(session->id);
    base->set_is_conference(session->conference);
    base->set_session_uri(session->sessionUri);
    base->set_sdp_content_type(session->sdpContentType);
    base->set_service_id(session->serviceId);
    base->set_user_alias(session->userAlias);
    for (const std::string& receiver : session->receivers) base->add_receivers(receiver);
    base->set_contribution_id(session->contributionId);
    base->set_conversation_id(session->conversationId);
    base->set_in_reply_to_contribution_id(session->inReplyToContributionId);
    base->set_preferred_line_uri(session->preferredLineUri);
    param->set_sender(session->sender);
    param->set_subject(session->subject);
    param->set_is_closed(session->closed);
    // An invitation without a message id carries no message; neither does one without a message.
    const ImMessage* message = record.message.get();
    // The null test has to come first, as the second operand follows the pointer. A message with a
    // body but an empty messageId fails the second test, and its body is not sent.
    if (message != nullptr && !message->imdn.messageId.empty()) {
      imsCommonStruc::ImMessageParam* messageParam = out->mutable_message_param();
      // The members are picked by hand and not through translateStackImMessage as in
      // NotifyMessageReceived, so others that ImMessage has, such as deviceName and xmsMessage,
      // are not passed on.
      messageParam->set_sender(message->sender);
      messageParam->set_body(message->body);
      messageParam->set_content_type(message->contentType);
      messageParam->set_reliable_message(message->reliableMessage);
      messageParam->set_extra_ft(message->extraFt);
      translateStackImdnData(*messageParam->mutable_imdn(), message->imdn);
    }
    // The explicit 0 is needed: a lambda with a deduced return type must return the same type on
    // each path, and the refusal above returns a value.
    return 0;
  });
}

// The message is required here, so a null one is refused before the lambda writes to notify. The
// session data carries the handle alone.
int NotifyMessageReceived(Notify& notify, ImsData* event) {
  return buildNotify<MessageReceivedNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    if (record.message == nullptr) return refuseMissing("NotifyMessageReceived", record, "message");
    Notify::ImMessageReceived* out = notify.mutable_im_message_received();
    out->mutable_session_data()->set_session_handle(asUnsigned(record.sessionHandle));
    translateStackImMessage(*out->mutable_message_param(), *record.message);
    return 0;
  });
}

int NotifyImdnReceived(Notify& notify, ImsData* event) {
  return buildNotify<ImdnReceivedNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::ImNotificationStatusReceived* out = notify.mutable_im_notification_status_received();
    out->set_session_id(asUnsigned(record.sessionId));
    out->set_uri(record.uri);
    out->set_preferred_line_uri(record.preferredLineUri);
    // The status part is created even if the record holds no notification requests; its status
    // field then stays unset. With several, each pass of the loop overwrites the one before, so
    // the last one visited is what the client gets.
    imsCommonStruc::ImNotificationParam* status = out->mutable_status();
    status->set_imdn_message_id(record.imdn.messageId);
    status->set_imdn_date_time(record.imdn.dateTime);
    // One status field for a set of requests: the largest one stays.
    for (cpmim::ImNotificationStatus request : record.imdn.notificationRequests)
      status->set_status(translateStackImdnNoti(request));
  });
}

int NotifyComposingStatusReceived(Notify& notify, ImsData* event) {
  return buildNotify<ComposingNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::ImComposingStatusReceived* out = notify.mutable_im_composing_status_received();
    out->set_session_id(asUnsigned(record.sessionId));
    out->set_uri(record.uri);
    out->set_user_alias(record.userAlias);
    imsCommonStruc::ImComposingStatus* status = out->mutable_status();
    status->set_content_type(record.contentType);
    status->set_interval(asUnsigned(record.refreshInterval));
    status->set_is_active(record.active);
  });
}

// Writes its entry line itself, under the cached prefix, and passes 0 where the builders above
// pass a log priority.
int PrepareNotifyImMessageReportReceived(Notify& notify, ImsData* event) {
  IMS_LOGV("%s: ", messageReportPrefix().c_str());
  // Built on each call, whether or not event is null. As a named local it keeps the pointer from
  // c_str valid for the whole buildNotify call.
  const std::string nullLine = messageReportPrefix() + ": invalid response: NULL";
  return buildNotify<MessageReportNotification>(
      __func__, 0, notify, event,
      [&](const auto& record) {
        Notify::ImMessageReportReceived* out = notify.mutable_im_message_report_received();
        out->set_session_id(asUnsigned(record.sessionId));
        out->set_imdn_message_id(record.imdnMessageId);
        out->set_is_chat(record.chat);
        SetImError(out->mutable_im_error(), record.error);
      },
      nullLine.c_str());
}

// The SIP error code and phrase are copied on success as well, so success is told by is_success
// and not by whether they are set.
int NotifyGroupChatSubscribeStatus(Notify& notify, ImsData* event) {
  return buildNotify<GroupChatSubscribeNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::GroupChatSubscribeStatus* out = notify.mutable_group_chat_subscribe_status();
    out->set_handle(asUnsigned(record.handle));
    out->set_is_success(record.success);
    out->set_sip_error_code(asUnsigned(record.sipErrorCode));
    out->set_sip_error_phrase(record.sipErrorPhrase);
    out->set_subscription_id(record.subscriptionId);
  });
}

// Chats are appended in the record's order. An empty list is still sent, with the version and
// increase mode alone.
int NotifyGroupListUpdate(Notify& notify, ImsData* event) {
  return buildNotify<GroupListNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::GroupChatListUpdated* out = notify.mutable_group_chat_list_updated();
    out->set_version(asUnsigned(record.version));
    out->set_increase_mode(record.increaseMode);
    for (const GroupChatRecord& chat : record.groupChats) {
      imsCommonStruc::GroupChatInfo* entry = out->add_group_chats();
      entry->set_method(chat.method);
      entry->set_uri(chat.uri);
      entry->set_conversation_id(chat.conversationId);
      entry->set_subject(chat.subject);
    }
  });
}

// The uri sits beside the nested info, which fillConferenceInfo fills just as it does for
// NotifyImConferenceInfoUpdate, where no uri is sent.
int NotifyGroupInfoUpdate(Notify& notify, ImsData* event) {
  return buildNotify<GroupInfoNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::GroupChatInfoUpdated* out = notify.mutable_group_chat_info_updated();
    out->set_uri(record.uri);
    fillConferenceInfo(out->mutable_info(), record.sessionId, record.state, record.subject, record.maxUserCount,
                       record.users);
  });
}

int NotifyImConferenceInfoUpdate(Notify& notify, ImsData* event) {
  return buildNotify<ConferenceInfoNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    fillConferenceInfo(notify.mutable_im_conf_info_updated(), record.sessionId, record.state, record.subject,
                       record.maxUserCount, record.users);
  });
}

// The error goes out with each progress event, warning and reason only when their code is not -1.
// With warning code -1 and reason code 0, for instance, the client gets a reason header and no
// warning header.
int NotifyFtProgress(Notify& notify, ImsData* event) {
  return buildNotify<FtProgressNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::FtProgress* out = notify.mutable_ft_progress();
    out->set_session_handle(asUnsigned(record.sessionHandle));
    out->set_total(asUnsigned(record.total));
    out->set_transferred(asUnsigned(record.transferred));
    out->set_state(asUnsigned(record.state));
    SetImError(out->mutable_im_error(), record.error);
    if (record.warning.code != -1) SetWarningHdr(out->mutable_warning_hdr(), record.warning);
    if (record.reason.code != -1) SetReasonHdr(out->mutable_reason_hdr(), record.reason);
  });
}

int PrepareNotifyFtIncomingSession(Notify& notify, ImsData* event) {
  // The id is read only from a record that is there.
  if (logLevel >= 2 && event != nullptr) IMS_LOGD("%s: reqId = %d", ftIncomingPrefix().c_str(), event->GetId());
  const std::string nullLine = ftIncomingPrefix() + ": invalid response: NULL";
  return buildNotify<FtIncomingNotification>(
      __func__, 0, notify, event,
      [&](const auto& record) {
        const FtPayload* payload = record.payload.get();
        if (payload == nullptr) return refuseMissing("PrepareNotifyFtIncomingSession", record, "payload");
        Notify::FtIncomingSession* out = notify.mutable_ft_incoming_session();
        // The session is a member object and not a pointer, so it needs no null test as the
        // payload does.
        const FtSessionParam& session = record.session;
        imsCommonStruc::BaseSessionData* base = out->mutable_session();
        base->set_session_handle(asUnsigned(session.sessionHandle));
        base->set_session_uri(session.sessionUri);
        base->set_preferred_line_uri(session.preferredLineUri);
        base->set_sdp_content_type(session.sdpContentType);
        base->set_is_conference(session.conference);
        base->set_contribution_id(session.contributionId);
        base->set_user_alias(session.userAlias);
        base->set_conversation_id(session.conversationId);
        base->set_in_reply_to_contribution_id(session.inReplyToContributionId);
        base->set_id(session.id);
        for (const std::string& receiver : session.receivers) base->add_receivers(receiver);
        imsCommonStruc::FtPayloadParam* param = out->mutable_payload();
        fillFileAttributes(param->mutable_file_attr(), payload->file);
        param->set_device_name(payload->deviceName);
        param->set_reliable_message(payload->reliableMessage);
        param->set_extra_ft(payload->extraFt);
        param->set_is_burn_msg(payload->burnMessage);
        param->set_is_push(payload->push);
        // The path decides whether there is an icon. One with a size of 5000 but an empty path is
        // left out; one with a path is sent with path and size, without its name, type or range.
        if (!payload->icon.path.empty()) {
          imsCommonStruc::ImFileAttr* icon = param->mutable_icon_attr();
          icon->set_path(payload->icon.path);
          icon->set_size(payload->icon.size);
        }
        translateStackImdnData(*param->mutable_imdn(), payload->imdn);
        for (const CpimNamespace& ns : payload->cpimNamespaces) translateCpimNamespace(*param->add_cpim_namespaces(), ns);
        param->set_sender(payload->sender);
        param->set_receiver(payload->receiver);
        param->set_silence_supported(payload->silenceSupported);
        return 0;
      },
      nullLine.c_str());
}

// The message is required. Of the session only the line uri, handle, two ids and receivers go to
// the client; its userAlias and sessionUri, for example, are not copied.
int PrepareNotifySlmIncoming(Notify& notify, ImsData* event) {
  return buildNotify<SlmIncomingNotification>(
      __func__, ANDROID_LOG_VERBOSE, notify, event,
      [&](const auto& record) {
        if (record.message == nullptr) return refuseMissing("PrepareNotifySlmIncoming", record, "message");
        Notify::SlmMessageIncoming* out = notify.mutable_slm_message_incoming();
        imsCommonStruc::BaseSessionData* base = out->mutable_session_data();
        base->set_preferred_line_uri(record.session.preferredLineUri);
        base->set_session_handle(asUnsigned(record.session.sessionHandle));
        base->set_contribution_id(record.session.contributionId);
        base->set_conversation_id(record.session.conversationId);
        for (const std::string& receiver : record.session.receivers) base->add_receivers(receiver);
        translateStackImMessage(*out->mutable_msg(), *record.message);
        return 0;
      },
      "null notification!");
}

}  // namespace telbridged
