// The notification builders of presence, XDM, capability, image and video share, SMS, alarm, dialog
// and device-service events (notify_builders.h).
#include "notify_builders.h"
#include "notify_support.h"

namespace telbridged {
namespace {

// Turns event records from the stack into protobuf Notify messages, one builder for each kind of
// event. A builder names the record type it expects as the template argument of buildNotify and
// passes a lambda that copies the record into the matching sub-message, which the mutable_ call
// creates. Most lambdas return nothing; those for contact downloads and dialog events return an
// int, so that they can refuse a record lacking a required part before any sub-message exists.
// Contact downloads go through fillContact and setNonEmpty for the nested address-book entries.
// The only state kept here between calls is the cached log prefix.
const std::string& contactDownloadPrefix() {
  // A function-local static is built once, on the first call, and its initialization is
  // thread-safe, so later calls return the same string without running methodName again.
  static const std::string prefix = methodName("int NotifyXdmContactDownload(imsCommonStruc::Notify&, ImsData*)");
  return prefix;
}

// Address-book strings go out only when they hold something.
template <typename Setter>
void setNonEmpty(const std::string& value, Setter set) {
  // The setter runs only for a non-empty value, so an empty source string leaves the protobuf
  // field untouched instead of setting it to an empty string.
  if (!value.empty()) set(value);
}

// Two types named Contact meet here. The parameter is the stack's record, while the using
// declaration in the body makes Contact mean the protobuf class from there on. So
// Contact::ContactName is the message type and plain ContactName is still the stack's struct.
void fillContact(imsCommonStruc::Contact* out, const Contact& contact) {
  using imsCommonStruc::Contact;
  // The id is set without the emptiness test that the strings below go through.
  out->set_contact_id(contact.contactId);
  // An output entry is added for each source entry before its strings are looked at, so the counts
  // and the order match. A name holding only a given name becomes an entry with one field set, and
  // a name with nothing in it still becomes an empty entry.
  for (const ContactName& n : contact.names) {
    // The lambdas capture this element pointer by value. It points into the repeated field, which
    // owns the element, so nothing here frees it.
    Contact::ContactName* e = out->add_contact_names();
    setNonEmpty(n.title, [e](const std::string& v) { e->set_title(v); });
    setNonEmpty(n.givenName, [e](const std::string& v) { e->set_given_name(v); });
    setNonEmpty(n.middleName, [e](const std::string& v) { e->set_middle_name(v); });
    setNonEmpty(n.familyName, [e](const std::string& v) { e->set_family_name(v); });
    setNonEmpty(n.generationId, [e](const std::string& v) { e->set_generation_id(v); });
    setNonEmpty(n.displayName, [e](const std::string& v) { e->set_display_name(v); });
  }
  for (const ContactAddress& a : contact.addresses) {
    Contact::ContactAddress* e = out->add_contact_addresses();
    setNonEmpty(a.type, [e](const std::string& v) { e->set_type(v); });
    setNonEmpty(a.label, [e](const std::string& v) { e->set_label(v); });
    // The names differ on the two sides: the source's address goes into addr_str.
    setNonEmpty(a.address, [e](const std::string& v) { e->set_addr_str(v); });
    setNonEmpty(a.country, [e](const std::string& v) { e->set_country(v); });
    setNonEmpty(a.region, [e](const std::string& v) { e->set_region(v); });
    setNonEmpty(a.locality, [e](const std::string& v) { e->set_locality(v); });
    setNonEmpty(a.street, [e](const std::string& v) { e->set_street(v); });
    setNonEmpty(a.postCode, [e](const std::string& v) { e->set_post_code(v); });
  }
  for (const ContactNumber& n : contact.numbers) {
    Contact::ContactNumber* e = out->add_contact_numbers();
    setNonEmpty(n.number, [e](const std::string& v) { e->set_number(v); });
    setNonEmpty(n.type, [e](const std::string& v) { e->set_type(v); });
    setNonEmpty(n.label, [e](const std::string& v) { e->set_label(v); });
  }
  for (const ContactUri& u : contact.uris) {
    Contact::ContactUri* e = out->add_contact_uris();
    setNonEmpty(u.uri, [e](const std::string& v) { e->set_uri(v); });
    setNonEmpty(u.type, [e](const std::string& v) { e->set_type(v); });
    setNonEmpty(u.label, [e](const std::string& v) { e->set_label(v); });
  }
  // Organizations follow the same pattern as the lists above: the entry is added in any case, its
  // strings only when they hold something.
  for (const ContactOrg& o : contact.orgs) {
    Contact::ContactOrg* e = out->add_contact_orgs();
    setNonEmpty(o.displayName, [e](const std::string& v) { e->set_display_name(v); });
    setNonEmpty(o.entity, [e](const std::string& v) { e->set_entity(v); });
    setNonEmpty(o.unit, [e](const std::string& v) { e->set_unit(v); });
  }
}

}  // namespace

// Flattens nothing: the record's tree of contacts, their services and the services' media
// capabilities is rebuilt level by level in the message, in the same order. A record without
// contacts still gives a notification with its handle and subscription id.
int NotifyPresenceSubscribe(Notify& notify, ImsData* event) {
  // Here __func__ is evaluated in the builder itself and gives its name. Inside the lambda it
  // would name the lambda's operator(), which is why log and refusal calls within lambdas spell
  // the builder's name out.
  return buildNotify<PresenceNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::NewPresenceInfo* out = notify.mutable_new_presence_info();
    out->set_handle(asUnsigned(record.handle));
    out->set_subscription_id(record.subscriptionId);
    for (const auto& contact : record.contacts) {
      imsCommonStruc::ContactInfo* info = out->add_contact_info();
      info->set_uri(contact->uri);
      info->set_subscription_state(contact->subscriptionState);
      // The failure reason, like the raw PIDF below, is set only when there is one; the other
      // fields of the contact are set in any case.
      if (!contact->failureReason.empty()) info->set_subscription_failure_reason(contact->failureReason);
      for (const auto& service : contact->services) {
        imsCommonStruc::PresenceServiceStatus* status = info->add_service_status();
        status->set_service_id(service->serviceId);
        status->set_version(service->version);
        status->set_status(service->status);
        // Written at every log level: which services a contact offers is what presence is about.
        IMS_LOGD("%s() %s %s %s", "NotifyPresenceSubscribe", service->serviceId.c_str(), service->version.c_str(),
                 service->status.c_str());
        // Capabilities are appended one by one, so a service without them leaves the list empty
        // but keeps its status entry.
        for (const std::string& capability : service->mediaCapabilities) status->add_media_capabilities(capability);
      }
      if (!contact->rawPidf.empty()) info->set_raw_pidf(contact->rawPidf);
    }
  });
}

// Copies the outcome of a publish field by field. The SIP error code and phrase are copied
// whatever the success flag says, so a reader has to look at is_success first.
int NotifyPresencePublishStatus(Notify& notify, ImsData* event) {
  return buildNotify<PublishStatusNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::PresencePublishStatus* out = notify.mutable_presence_publish_status();
    out->set_handle(asUnsigned(record.handle));
    out->set_is_success(record.success);
    out->set_sip_error_code(asUnsigned(record.sipErrorCode));
    out->set_sip_error_phrase(record.sipErrorPhrase);
    out->set_min_expires(asUnsigned(record.minExpiry));
    out->set_remote_expires(asUnsigned(record.remoteExpiry));
    out->set_etag(record.etag);
    out->set_is_refresh(record.refresh);
    out->set_retry_after(asUnsigned(record.retryAfter));
  });
}

// The counterpart of the publish status for a subscription: it carries the subscription id, by
// which the result can be matched to its subscription, and has no etag, refresh flag or retry
// time.
int NotifyPresenceSubscribeStatus(Notify& notify, ImsData* event) {
  return buildNotify<PresenceSubscribeStatusNotification>(
      __func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
        Notify::PresenceSubscribeStatus* out = notify.mutable_presence_subscribe_status();
        out->set_handle(asUnsigned(record.handle));
        out->set_is_success(record.success);
        out->set_sip_error_code(asUnsigned(record.sipErrorCode));
        out->set_sip_error_phrase(record.sipErrorPhrase);
        out->set_subscription_id(record.subscriptionId);
        out->set_min_expires(asUnsigned(record.minExpiry));
      });
}

int NotifyXdmGbaKey(Notify& notify, ImsData* event) {
  return buildNotify<XdmGbaKeyNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::XdmReqGbaData* out = notify.mutable_xdm_req_gba_data();
    // The request id goes out as rid, the same field name that the store and contact download
    // notifications use for theirs.
    out->set_rid(asUnsigned(record.requestId));
    out->set_naf_fqdn(record.nafFqdn);
    out->set_hex_protocol_id(record.hexProtocolId);
  });
}

int NotifyXdmAuth(Notify& notify, ImsData* event) {
  return buildNotify<XdmAuthNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // The nonce is a secret of the running authentication: its length is all the log may show.
    if (logLevel >= 2) IMS_LOGD("nonce length %zu", record.nonce.size());
    Notify::XdmAuth* out = notify.mutable_xdm_auth();
    out->set_session_id(asUnsigned(record.sessionId));
    // The client gets the nonce in full; the restriction to its length applies to the log line
    // only.
    out->set_nonce(record.nonce);
    // The record's receiver is sent under another name, recv_mng.
    out->set_recv_mng(asUnsigned(record.receiver));
  });
}

// Hands over the values of a bootstrapping result together with the NAF name and protocol id, the
// same pair that NotifyXdmGbaKey sends. Nonce and B-TID are copied without being logged here; keep
// it so when adding traces.
int NotifyXdmStoreGbaAndGenKey(Notify& notify, ImsData* event) {
  return buildNotify<XdmStoreGbaNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::XdmStoreGbaData* out = notify.mutable_xdm_store_gba_data();
    out->set_rid(asUnsigned(record.requestId));
    out->set_nonce(record.nonce);
    out->set_btid(record.btid);
    out->set_lifetime(record.lifetime);
    out->set_gba_type(record.gbaType);
    out->set_naf_fqdn(record.nafFqdn);
    out->set_hex_protocol_id(record.hexProtocolId);
  });
}

// Tells a missing list from an empty one: a null list is refused, while a list with no elements
// gives a notification with zero contacts. Both returns of the lambda must have the same type, so
// refuseMissing has to keep returning an int.
int NotifyXdmContactDownload(Notify& notify, ImsData* event) {
  return buildNotify<ContactDownloadNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // Without a list the download cannot be told from one that found nothing: refuse it.
    if (record.contacts == nullptr) return refuseMissing("NotifyXdmContactDownload", record, "contact list");
    // Created only after the null check, so a refused record leaves no half-filled sub-message in
    // notify.
    Notify::ContactDownloadNotify* out = notify.mutable_contact_download_notify();
    out->set_rid(asUnsigned(record.requestId));
    for (const Contact& contact : *record.contacts) fillContact(out->add_contacts(), contact);
    // ByteSizeLong walks the whole message, which is costly for a large address book, so it is
    // called only when the level asks for the line. It must come after the loop, and it measures
    // the complete Notify, not just the contact part.
    if (logLevel >= 2)
      IMS_LOGD("%s: ContactDownloadNotify size: %d", contactDownloadPrefix().c_str(),
               static_cast<int>(notify.ByteSizeLong()));
    return 0;
  });
}

int NotifyOptionsReceived(Notify& notify, ImsData* event) {
  return buildNotify<OptionsNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::OptionsReceivedInfo* out = notify.mutable_options_received_info();
    out->set_session_id(asUnsigned(record.sessionId));
    out->set_remote_uri(record.remoteUri);
    out->set_is_response(record.response);
    out->set_success(record.success);
    // The number is carried over by a plain cast, so the stack's reason values and the protobuf
    // enum have to keep the same numbering. The feature tags below depend on the same agreement.
    out->set_reason(static_cast<Notify::OptionsReceivedInfo::ErrorReason>(record.reason));
    for (unsigned tag : record.tags) out->add_tags(static_cast<imsCommonStruc::FeatureTag>(tag));
  });
}

int NotifyIshIncomingSession(Notify& notify, ImsData* event) {
  return buildNotify<IshIncomingNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::IshIncomingSession* out = notify.mutable_ish_incoming_session();
    out->set_session_id(asUnsigned(record.sessionId));
    out->set_remote_uri(record.remoteUri);
    out->set_file_name(record.fileName);
    // This is the size stated in the record; no file is opened here to check it.
    out->set_size(asUnsigned(record.size));
    out->set_content_type(record.contentType);
  });
}

int NotifyIshSessionEstablished(Notify& notify, ImsData* event) {
  return buildNotify<IshEstablishedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::IshSessionEstablished* out = notify.mutable_ish_session_established();
    out->set_session_id(asUnsigned(record.sessionId));
    // The error field is filled for every established event, so the receiver must read its value
    // to learn the outcome. The cast needs the stack's codes and CshError to agree.
    out->set_error(static_cast<imsCommonStruc::CshError>(record.error));
  });
}

int NotifyIshSessionTerminated(Notify& notify, ImsData* event) {
  return buildNotify<IshTerminatedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::IshSessionTerminated* out = notify.mutable_ish_session_terminated();
    out->set_session_id(asUnsigned(record.sessionId));
    // Termination reasons use the same CshError enum as the errors of session set-up, and video
    // share reuses it for its terminations too.
    out->set_reason(static_cast<imsCommonStruc::CshError>(record.reason));
  });
}

int NotifyIshTransferProgress(Notify& notify, ImsData* event) {
  return buildNotify<IshProgressNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::IshTransferProgress* out = notify.mutable_ish_transfer_progress();
    out->set_session_id(asUnsigned(record.sessionId));
    // Both counts are passed on as they come, with no percentage worked out and no check that
    // transferred stays within total.
    out->set_total(asUnsigned(record.total));
    out->set_transferred(asUnsigned(record.transferred));
  });
}

int NotifyVshIncomingSession(Notify& notify, ImsData* event) {
  return buildNotify<VshIncomingNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::VshIncomingSession* out = notify.mutable_vsh_incoming_session();
    out->set_session_id(asUnsigned(record.sessionId));
    out->set_remote_uri(record.remoteUri);
  });
}

int NotifyVshSessionEstablished(Notify& notify, ImsData* event) {
  return buildNotify<VshEstablishedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::VshSessionEstablished* out = notify.mutable_vsh_session_established();
    out->set_session_id(asUnsigned(record.sessionId));
    // Video share reports a resolution where image share reports an error, so the cast goes to
    // VshResolution and depends on that enum's numbering.
    out->set_resolution(static_cast<imsCommonStruc::VshResolution>(record.resolution));
  });
}

int NotifyVshSessionTerminated(Notify& notify, ImsData* event) {
  return buildNotify<VshTerminatedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::VshSessionTerminated* out = notify.mutable_vsh_session_terminated();
    out->set_session_id(asUnsigned(record.sessionId));
    out->set_reason(static_cast<imsCommonStruc::CshError>(record.reason));
  });
}

// Passes on an alarm's id and its delay. No timer is started here, and the delay goes out without
// any unit conversion.
int NotifyAlarmWakeUp(Notify& notify, ImsData* event) {
  return buildNotify<AlarmWakeUpNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::AlarmWakeUp* out = notify.mutable_alarm_wake_up();
    out->set_id(asUnsigned(record.alarmId));
    out->set_delay(asUnsigned(record.delay));
  });
}

int NotifyCancelAlarm(Notify& notify, ImsData* event) {
  return buildNotify<CancelAlarmNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // An id is all a cancellation needs, so the sub-message is created and filled in one
    // expression.
    notify.mutable_cancel_alarm()->set_id(asUnsigned(record.alarmId));
  });
}

int NotifySmsRpAck(Notify& notify, ImsData* event) {
  return buildNotify<SmsRpAckNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::SmsRpAckNotification* out = notify.mutable_sms_rp_ack();
    out->set_call_id(record.callId);
    out->set_ack_code(record.ackCode);
    // The length comes from the record and is not computed from ackCode. Code that changes the
    // acknowledgement text must therefore update the record's length as well.
    out->set_ack_len(asUnsigned(record.ackLength));
    out->set_content_type(record.contentType);
    out->set_content_sub_type(record.contentSubType);
  });
}

int NotifyReceiveSms(Notify& notify, ImsData* event) {
  return buildNotify<ReceiveSmsNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::ReceiveSmsNotification* out = notify.mutable_sms_noti();
    out->set_handle(asUnsigned(record.handle));
    out->set_call_id(record.callId);
    out->set_content(record.content);
    out->set_content_type(record.contentType);
    out->set_content_sub_type(record.contentSubType);
    // As with the acknowledgement, the length is the record's own figure and not content.size(),
    // so the two may differ when the content is an encoded form of the message.
    out->set_len(asUnsigned(record.length));
    out->set_sc_uri(record.scUri);
  });
}

int NotifyDialogEvent(Notify& notify, ImsData* event) {
  return buildNotify<DialogEventNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // A borrowed pointer: the record keeps ownership, and the strings are copied into the message
    // below.
    const AdditionalContents* contents = record.additionalContents.get();
    // Checked before the sub-message is created, so that a refusal leaves notify without a dialog
    // event. Only a missing object is refused; one with empty strings is sent.
    if (contents == nullptr) return refuseMissing("NotifyDialogEvent", record, "additional contents");
    Notify::DialogEvent* out = notify.mutable_dialog_event();
    out->set_handle(asUnsigned(record.handle));
    imsCommonStruc::AdditionalContents* body = out->mutable_additional_contents();
    body->set_mime_type(contents->mimeType);
    body->set_contents(contents->contents);
    return 0;
  });
}

// Sends the certificates as raw byte strings, one output entry for each source entry.
int NotifyX509CertVerifyRequest(Notify& notify, ImsData* event) {
  return buildNotify<CertVerifyNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::X509CertVerifyRequest* out = notify.mutable_x509_cert_verify_request();
    for (const auto& certificate : record.certificates) {
      // A null or zero-length certificate becomes an empty entry instead of being skipped, so that
      // positions and count are kept: a list of A, null, B gives three entries with the second one
      // empty. The test also keeps the null pointer from being dereferenced in the other branch.
      if (certificate == nullptr || certificate->length == 0)
        out->add_cert(std::string());
      else
        out->add_cert(std::string(reinterpret_cast<const char*>(certificate->bytes.get()), certificate->length));
    }
  });
}

int NotifyDnsResponse(Notify& notify, ImsData* event) {
  return buildNotify<DnsResponseNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::DnsResponse* out = notify.mutable_dns_response();
    out->set_hostname(record.hostname);
    // Addresses keep their order. With none, the response still carries the hostname, port and
    // handle, so the lookup can be matched to its request.
    for (const std::string& address : record.addresses) out->add_ip_addr_list(address);
    out->set_port(asUnsigned(record.port));
    out->set_handle(asUnsigned(record.handle));
  });
}

int NotifyDialogSubscribeStatus(Notify& notify, ImsData* event) {
  return buildNotify<DialogSubscribeNotification>(__func__, ANDROID_LOG_DEBUG, notify, event, [&](const auto& record) {
    Notify::DialogSubscribeStatus* out = notify.mutable_dialog_subscribe_status();
    out->set_handle(asUnsigned(record.handle));
    // The status code and its phrase are copied together for success and failure alike; no
    // separate success flag is derived.
    out->set_status_code(asUnsigned(record.statusCode));
    out->set_reason_phrase(record.reasonPhrase);
  });
}

// One record type serves two message forms, and kind selects which one is filled. The handle is
// set first because both forms carry it.
int NotifyEcholocateMsg(Notify& notify, ImsData* event) {
  return buildNotify<EcholocateNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::EcholocateMsg* out = notify.mutable_echolocate_msg();
    out->set_handle(asUnsigned(record.handle));
    // Any value other than 0 selects the RTP form: kind 1 and kind 2 both give msgtype 1 with
    // echolocate_rtp_data, and kind 0 gives msgtype 0 with echolocate_signal_data.
    if (record.kind != 0) {
      out->set_msgtype(static_cast<imsCommonStruc::EcholocateType>(1));
      Notify::EcholocateMsg::EcholocateRtpMsg* rtp = out->mutable_echolocate_rtp_data();
      rtp->set_dir(record.direction);
      rtp->set_id(record.rtpId);
      rtp->set_lossrate(record.lossRate);
      rtp->set_delay(record.delay);
      rtp->set_jitter(record.jitter);
      rtp->set_measuredperiod(record.measuredPeriod);
      rtp->set_nwstate(record.networkState);
      // Leaving here keeps the signalling code below from overwriting msgtype with 0 and from
      // creating the second sub-message.
      return;
    }
    out->set_msgtype(static_cast<imsCommonStruc::EcholocateType>(0));
    Notify::EcholocateMsg::EcholocateSignalMsg* signal = out->mutable_echolocate_signal_data();
    signal->set_origin(record.origin);
    signal->set_line1(record.firstLine);
    signal->set_callid(record.callId);
    signal->set_cseq(record.cseq);
    signal->set_to(record.to);
    signal->set_from(record.from);
    signal->set_reason(record.reason);
    signal->set_contents(record.contents);
  });
}

int NotifyDumpMessage(Notify& notify, ImsData* event) {
  return buildNotify<DumpMessageNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::DumpMessage* out = notify.mutable_dump_message();
    out->set_tag(record.tag);
    out->set_value(record.value);
    // The flag is only handed on beside the tag and value; it does not change what is copied.
    out->set_secure(record.secure);
  });
}

}  // namespace telbridged
