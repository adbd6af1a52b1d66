// The notification builders of registration, SIP, call and media events (notify_builders.h).
#include "notify_builders.h"

#include "notify_support.h"

namespace telbridged {
namespace {

// NotifyRegiStatus and NotifyStackUpdatePaniNoti fill one layout, each under its own name.
template <typename Record>
int buildRegistrationStatus(const char* name, Notify& notify, ImsData* event) {
  // Every lambda handed to buildNotify in this file returns nothing, so buildNotify returns 0 once
  // the null and class tests pass; a record is refused only by those two tests. buildNotify calls
  // the lambda before it returns, which is why capturing notify and name by reference is sound. On
  // either refusal notify is left untouched, since notifyid is set after both tests.
  return buildNotify<Record>(name, ANDROID_LOG_VERBOSE, notify, event, [&](const Record& record) {
    // mutable_registration_status() creates the sub-message on first use, so it is present in the
    // frame even when every field of the record is zero or empty.
    Notify::RegistrationStatus* out = notify.mutable_registration_status();
    out->set_handle(record.handle);
    // The cast carries the stack's number over as it is, so the stack and the message must number
    // the registration types alike. The same holds for the other enum casts in these builders.
    out->set_regi_type(static_cast<imsCommonStruc::RegiType>(record.registrationType));
    // add_service_list appends, and so does add_impu_list: order and duplicates of the record are
    // kept. This relies on the caller passing an empty Notify, because a reused one would keep its
    // earlier entries in front of the new ones.
    for (const std::string& service : record.services) out->add_service_list(service);
    for (const std::string& impu : record.impus) out->add_impu_list(impu);
    // Logged after both loops because the size is read back from the message. It counts the impus
    // alone: 2 services and 3 impus give "size:3".
    IMS_LOGV("%s() size:%d", name, out->impu_list_size());
    out->set_resp_code(record.responseCode);
    out->set_resp_reason(record.responseReason);
    out->set_retry_after(record.retryAfter);
    out->set_ecmp_mode(record.ecmpMode);
  });
}

}  // namespace

// __func__ is taken here, outside the template and its lambda, so that the log shows this
// builder's name; inside the lambda it would name the lambda's call operator.
int NotifyRegiStatus(Notify& notify, ImsData* event) {
  // The template argument decides which class the dynamic_cast in buildNotify accepts:
  // RegiStatusNotification or a class derived from it. Any other record gives -1.
  return buildRegistrationStatus<RegiStatusNotification>(__func__, notify, event);
}

// The sub-message is the same registration_status that NotifyRegiStatus fills, so a client can
// tell the two apart only by notifyid, which buildNotify takes from the event.
int NotifyStackUpdatePaniNoti(Notify& notify, ImsData* event) {
  // PaniUpdateNotification must keep the member names that buildRegistrationStatus reads, such as
  // services, impus and retryAfter; renaming one there breaks this instantiation at compile time.
  return buildRegistrationStatus<PaniUpdateNotification>(__func__, notify, event);
}

int NotifyRegiAuth(Notify& notify, ImsData* event) {
  return buildNotify<RegiAuthNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // The nonce is a secret of the running authentication: its length is all the log may show.
    if (logLevel >= 2) IMS_LOGD("nonce length %zu", record.nonce.size());
    Notify::RegistrationAuth* out = notify.mutable_registration_auth();
    // asUnsigned keeps the bits, so a negative handle survives the trip: -1 is sent as 4294967295,
    // and a client that casts it back to a 32-bit int reads -1 again.
    out->set_handle(asUnsigned(record.handle));
    // The nonce goes to the client complete; only the log line above is limited to its length.
    out->set_nonce(record.nonce);
    out->set_recv_mng(asUnsigned(record.receiver));
  });
}

// The message text is copied whole into the frame and is not written to the log here; the only
// trace is the entry line that buildNotify prints.
int NotifySipMessage(Notify& notify, ImsData* event) {
  return buildNotify<SipMessageNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::SipMessage* out = notify.mutable_sip_message();
    out->set_handle(asUnsigned(record.handle));
    // Direction and origin are two separate enums in imsCommonStruc, each cast from its own int,
    // so exchanging the two record members would still compile.
    out->set_direction(static_cast<imsCommonStruc::SipDirection>(record.direction));
    out->set_origin(static_cast<imsCommonStruc::SipOrigin>(record.origin));
    out->set_sip_message(record.sipMessage);
  });
}

int NotifyRegInfoChanged(Notify& notify, ImsData* event) {
  return buildNotify<RegInfoChangedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::RegInfoChanged* out = notify.mutable_reg_info_changed();
    out->set_handle(asUnsigned(record.handle));
    // Each contact becomes one entry, in the record's order. A record without contacts is not
    // refused: the frame then carries the handle and an empty list, and the result is 0.
    for (const RegContact& contact : record.contacts) {
      // add_contacts() returns a pointer to an entry that the message owns, so it is filled in
      // place and must not be deleted.
      Notify::RegInfoChanged::Contact* entry = out->add_contacts();
      entry->set_uri(contact.uri);
      entry->set_display_name(contact.displayName);
      // state and event use enums nested in RegInfoChanged, not the shared ones of imsCommonStruc,
      // so a change of numbering in that message affects this builder alone.
      entry->set_state(static_cast<Notify::RegInfoChanged::State>(contact.state));
      entry->set_event(static_cast<Notify::RegInfoChanged::Event>(contact.event));
    }
  });
}

int NotifyUpdateRouteTable(Notify& notify, ImsData* event) {
  return buildNotify<RouteTableNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::UpdateRouteTable* out = notify.mutable_update_route_table();
    out->set_handle(asUnsigned(record.handle));
    // The operation tells the client what to do with the address; both come from the same record
    // and are passed on without being interpreted here.
    out->set_operation(static_cast<Notify::UpdateRouteTable::Operation>(record.operation));
    out->set_address(record.address);
  });
}

int NotifySubscribeStatus(Notify& notify, ImsData* event) {
  return buildNotify<SubscribeStatusNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::SubscribeStatus* out = notify.mutable_subscribe_status();
    out->set_handle(asUnsigned(record.handle));
    // The response code goes through asUnsigned as a plain number, with no test against a range of
    // valid codes; the reason text beside it is copied even when it is empty.
    out->set_resp_code(asUnsigned(record.responseCode));
    out->set_resp_reason(record.responseReason);
  });
}

int NotifyXCapMessage(Notify& notify, ImsData* event) {
  return buildNotify<XCapMessageNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::XCapMessage* out = notify.mutable_xcap_message();
    out->set_handle(asUnsigned(record.handle));
    // XCapDirection is an enum of its own, apart from the SipDirection used by NotifySipMessage,
    // so the two casts cannot be shared even though the builders look alike.
    out->set_direction(static_cast<imsCommonStruc::XCapDirection>(record.direction));
    out->set_xcap_message(record.xcapMessage);
  });
}

int NotifySsRequestGenKey(Notify& notify, ImsData* event) {
  return buildNotify<SsGenKeyNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // ck and ik are key material. They are copied into the frame for the client and nothing of
    // them is logged; keep it so when adding a log line here.
    Notify::SSGetGbaKey* out = notify.mutable_ss_get_gba_key();
    out->set_gbatype(record.gbaType);
    out->set_ck(record.ck);
    out->set_ik(record.ik);
    out->set_nonce(record.nonce);
    out->set_lifetime(record.lifetime);
    out->set_btid(record.btid);
  });
}

// The largest flat record of this file: all fields but the additional contents are set on every
// call, so zero, false and empty values are also written explicitly.
int NotifyCallStatus(Notify& notify, ImsData* event) {
  return buildNotify<CallStatusNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // Prints the state as the stack's raw int, before the cast to CallState below, so the log
    // shows the number even when the enum has no name for it.
    if (logLevel >= 2) IMS_LOGD("imsCallStatus %d", record.state);
    Notify::CallStatus* out = notify.mutable_call_status();
    out->set_handle(asUnsigned(record.handle));
    out->set_session(asUnsigned(record.session));
    out->set_call_type(static_cast<imsCommonStruc::CallType>(record.callType));
    out->set_state(static_cast<imsCommonStruc::CallState>(record.state));
    out->set_status_code(asUnsigned(record.statusCode));
    out->set_reason_phrase(record.reasonPhrase);
    out->set_remote_video_capa(record.remoteVideoCapability);
    out->set_remote_mmtel_capa(record.remoteMmtelCapability);
    out->set_audio_codec_name(record.audioCodecName);
    out->set_width(asUnsigned(record.width));
    out->set_height(asUnsigned(record.height));
    out->set_conference_support(record.conferenceSupport);
    out->set_is_focus(record.focus);
    // The four ports are widened to 32 bits, not cut to 16, so the client sees exactly what the
    // stack reported. A stack value of -1 would arrive as 4294967295.
    out->set_local_video_rtp_port(asUnsigned(record.localVideoRtpPort));
    out->set_local_video_rtcp_port(asUnsigned(record.localVideoRtcpPort));
    out->set_remote_video_rtp_port(asUnsigned(record.remoteVideoRtpPort));
    out->set_remote_video_rtcp_port(asUnsigned(record.remoteVideoRtcpPort));
    out->set_service_urn(record.serviceUrn);
    out->set_retry_after(asUnsigned(record.retryAfter));
    out->set_local_hold_tone(record.localHoldTone);
    out->set_history_info(record.historyInfo);
    out->set_cvo_enabled(record.cvoEnabled);
    // The additional contents are optional: a null pointer is a normal case and leaves the field
    // unset, with the rest of the call status still sent. That differs from refuseMissing in
    // notify_support.h, which is for parts that the message cannot do without.
    if (const AdditionalContents* contents = record.additionalContents.get()) {
      // Called inside the null test on purpose, because mutable_additional_contents() itself would
      // make the part present and the client would see an empty body where the stack sent none.
      imsCommonStruc::AdditionalContents* body = out->mutable_additional_contents();
      body->set_mime_type(contents->mimeType);
      // Set for every state. A 200-byte body in state 17 therefore travels twice, in contents and
      // in raw_contents, while in state 16 it is in contents alone. State 17 without additional
      // contents sends neither.
      body->set_contents(contents->contents);
      // The state whose body the client also wants as raw bytes.
      if (record.state == 17) body->set_raw_contents(contents->contents);
    }
  });
}

int NotifyIncomingCall(Notify& notify, ImsData* event) {
  return buildNotify<IncomingCallNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& r) {
    // The level test comes first so that the arguments, with the strings ImsLogChecker builds for
    // the peer and the referrer, are not evaluated at lower log levels.
    if (logLevel >= 2)
      IMS_LOGD("incoming call profile(%d) session(%d) type(%d) peeruri(%s) referred-by(%s) call-id(%s) "
               "mAlertInfo(%s) mPhotoRing(%s) mHistoryInfo(%s)",
               r.handle, r.session, r.callType, ImsLogChecker(r.peerUri).c_str(), ImsLogChecker(r.referredBy).c_str(),
               r.sipCallId.c_str(), r.alertInfo.c_str(), r.photoRing.c_str(), r.historyInfo.c_str());
    Notify::IncomingCall* out = notify.mutable_incoming_call();
    out->set_handle(asUnsigned(r.handle));
    out->set_session(asUnsigned(r.session));
    out->set_call_type(static_cast<imsCommonStruc::CallType>(r.callType));
    // peeruri, display_name and replaces are set without a test, so they are written even when the
    // record holds empty strings, unlike the group that follows.
    out->set_peeruri(r.peerUri);
    out->set_display_name(r.displayName);
    out->set_replaces(r.replaces);
    // From here on an empty string means that the call carried no such value, and the setter is
    // skipped. In a field that tracks presence, setting it to an empty string would make it look
    // present to the client.
    if (!r.referredBy.empty()) out->set_referred_by(r.referredBy);
    if (!r.sipCallId.empty()) out->set_sip_call_id(r.sipCallId);
    if (!r.terminatingId.empty()) out->set_terminating_id(r.terminatingId);
    if (!r.numberPlus.empty()) out->set_number_plus(r.numberPlus);
    // The raw message can be the largest part of the frame; it is left out when empty, and the log
    // line above does not include it.
    if (!r.rawSipMessage.empty()) out->set_raw_sipmsg(r.rawSipMessage);
    if (!r.alertInfo.empty()) out->set_alert_info(r.alertInfo);
    if (!r.photoRing.empty()) out->set_photo_ring(r.photoRing);
    if (!r.historyInfo.empty()) out->set_history_info(r.historyInfo);
  });
}

int NotifyConfCallChanged(Notify& notify, ImsData* event) {
  return buildNotify<ConfCallChangedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::ConfCallChanged* out = notify.mutable_conf_call_changed();
    out->set_session(asUnsigned(record.session));
    out->set_event(static_cast<Notify::ConfCallChanged::ConfEvent>(record.event));
    // One entry for each participant in the record, in its order. The builder does not compare
    // with earlier notifications, so whether the list is complete or a change is for the event
    // value and the client to settle.
    for (const ConfParticipant& participant : record.participants) {
      Notify::ConfCallChanged::Participant* entry = out->add_participants();
      entry->set_uri(participant.uri);
      entry->set_status(static_cast<Notify::ConfCallChanged::participantstatus>(participant.status));
      entry->set_participantid(asUnsigned(participant.participantId));
      // Each participant has a session id of its own, distinct from the session of the conference
      // that is set on the outer message.
      entry->set_session_id(asUnsigned(participant.sessionId));
    }
  });
}

int NotifyReferReceived(Notify& notify, ImsData* event) {
  return buildNotify<ReferReceivedNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::ReferReceived* out = notify.mutable_refer_received();
    out->set_handle(asUnsigned(record.handle));
    out->set_session(asUnsigned(record.session));
    // The message field is spelled referor_uri while the record member is referrerUri; both are
    // the same value, copied unchanged.
    out->set_referor_uri(record.referrerUri);
    out->set_target_uri(record.targetUri);
  });
}

int NotifyReferStatus(Notify& notify, ImsData* event) {
  return buildNotify<ReferStatusNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::ReferStatus* out = notify.mutable_refer_status();
    // This message identifies the call by session alone; unlike NotifyReferReceived it sets no
    // handle.
    out->set_session(asUnsigned(record.session));
    out->set_status_code(asUnsigned(record.statusCode));
  });
}

int NotifyModifyCallCnfm(Notify& notify, ImsData* event) {
  return buildNotify<ModifyCallNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::ModifyCallData* out = notify.mutable_modify_call_data();
    out->set_session(asUnsigned(record.session));
    // Old and new type are sent as plain numbers through asUnsigned, whereas NotifyCallStatus and
    // NotifyIncomingCall cast theirs to CallType. A client must convert them itself before
    // comparing.
    out->set_old_type(asUnsigned(record.oldType));
    out->set_new_type(asUnsigned(record.newType));
  });
}

int NotifyCdpnInfo(Notify& notify, ImsData* event) {
  return buildNotify<CdpnInfoNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    if (logLevel >= 2) IMS_LOGD("cdpnInfo mCalledParyNumber(%s)", record.calledPartyNumber.c_str());
    // The sub-message has a single field, so it is created and filled in one expression. It is
    // present even if the number is empty.
    notify.mutable_cdpn_info()->set_called_party_number(record.calledPartyNumber);
  });
}

int NotifyModifyVideo(Notify& notify, ImsData* event) {
  return buildNotify<ModifyVideoNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::ModifyVideoData* out = notify.mutable_modify_video_data();
    out->set_session(asUnsigned(record.session));
    // direction is an unsigned number in this message, not an enum as in the SIP and XCAP
    // builders, hence asUnsigned and no cast.
    out->set_direction(asUnsigned(record.direction));
    out->set_is_held_call(record.heldCall);
  });
}

int NotifyVideoEvent(Notify& notify, ImsData* event) {
  return buildNotify<VideoEventNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::NotifyVideoEventData* out = notify.mutable_notify_video_event_data();
    out->set_session(asUnsigned(record.session));
    // The event is passed on as a number, without any test that it is one the client knows.
    out->set_event(asUnsigned(record.event));
  });
}

int NotifyDedicatedBearerEvent(Notify& notify, ImsData* event) {
  return buildNotify<BearerEventNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::DedicatedBearerEvent* out = notify.mutable_dedicated_bearer_event();
    out->set_handle(asUnsigned(record.handle));
    out->set_session(asUnsigned(record.session));
    out->set_qci(asUnsigned(record.qci));
    out->set_bearer_state(static_cast<Notify::BearerState>(record.bearerState));
    // Prints the record's signed ints and not the converted fields, so a qci of -1 shows as -1
    // here while the frame carries 4294967295.
    if (logLevel >= 2)
      IMS_LOGD("NotifyDedicatedBearerEvent %d,%d,%d,%d", record.handle, record.session, record.qci, record.bearerState);
  });
}

int NotifyRrcConnectionEvent(Notify& notify, ImsData* event) {
  return buildNotify<RrcEventNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    // The record has no handle or session that is passed on: the event value is all that this
    // frame tells besides its notifyid.
    notify.mutable_rrc_connection_event()->set_event(static_cast<Notify::RrcEvent>(record.event));
    if (logLevel >= 2) IMS_LOGD("NotifyRrcConnectionEvent %d", record.event);
  });
}

// The one builder here that bypasses buildNotify. It makes the entry line and the null test
// itself, and has neither the class test nor the setting of notifyid, because it reads nothing
// from the record.
int NotifyCallPublishStatus(Notify& /*notify*/, ImsData* event) {
  IMS_LOGV("%s()", __func__);
  if (event == nullptr) {
    IMS_LOGE("%s", kNullRecord);
    return -1;
  }
  // Success with an untouched Notify: a caller must not take an empty message for a failure, only
  // a negative result.
  return 0;
}

int NotifyDtmfEvent(Notify& notify, ImsData* event) {
  return buildNotify<DtmfEventNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::DTMFDataEvent* out = notify.mutable_dtmf_param_data();
    out->set_event(asUnsigned(record.event));
    out->set_volume(asUnsigned(record.volume));
    out->set_duration(asUnsigned(record.duration));
    // The end bit travels as a number like the other three fields; volume and duration are passed
    // on in whatever unit the stack uses.
    out->set_endbit(asUnsigned(record.endBit));
    if (logLevel >= 2) IMS_LOGD("NotifyDtmfEvent %d", record.event);
  });
}

int NotifyRtpLossRateNoti(Notify& notify, ImsData* event) {
  return buildNotify<RtpLossRateNotification>(__func__, ANDROID_LOG_VERBOSE, notify, event, [&](const auto& record) {
    Notify::RtpLossRateNoti* out = notify.mutable_rtp_loss_rate_noti();
    out->set_interval(asUnsigned(record.interval));
    // Only the interval goes through asUnsigned; loss rate and jitter are handed to their setters
    // directly, so a change of their type in the record must be checked against the message's
    // field types.
    out->set_lossrate(record.lossRate);
    out->set_jitter(record.jitter);
    if (logLevel >= 2) IMS_LOGD("NotifyRtpLossRateNoti Interval : %d", record.interval);
  });
}

}  // namespace telbridged
