// Handlers of the common configuration (code 101) and the user-agent profile creation (102)
// requests, the two that fill a stack object through setters after constructing it.
#include <map>
#include <string>
#include <vector>

#include "handler_support.h"
#include "imsCommonStruc.pb.h"
#include "ims_log.h"
#include "platform/imsstack/config_requests.h"
#include "platform/imsstack/orq_ims.h"
#include "request_handlers.h"
#include "startup.h"

namespace telbridged {
namespace {

using imsCommonStruc::Request;
using CommonConfig = Request::RequestUpdateCommonConfig;

// Pairs in order; a repeated key keeps its first value.
template <typename Pairs>
std::map<std::string, std::string> pairMap(const Pairs& pairs) {
  std::map<std::string, std::string> map;
  // emplace leaves an existing entry alone, which is what makes the first value win: the pairs (a,
  // 1), (a, 2) give {a: 1}, where assignment through operator[] would give {a: 2}. The result is
  // ordered by key, so the order in which the client sent the pairs is not kept. An empty list
  // gives an empty map.
  for (const auto& pair : pairs) map.emplace(pair.key(), pair.value());
  return map;
}

}  // namespace

// Builds one heap object for code 101, lets each section that is present add its settings, and
// passes the object to submit with the token. A request with no section at all still reaches
// submit, as an object on which no setter has run.
void DispatchUpdateCommonConfig(uint32_t token, Request& request, RequestInfo* /*info*/) {
  // Only the function name is logged. The request can carry http_passwd, so its contents must stay
  // out of this line.
  IMS_LOGI("%s()", __func__);
  auto* data = new ConfigData(101);
  // c refers into request and copies nothing. If the request lacks this submessage, protobuf
  // returns its default instance, whose has_ tests are all false, so no section below runs.
  const CommonConfig& c = request.request_update_common_config();
  // Only the parts the client sent are set; the stack keeps its settings for the others.
  if (c.has_xdm_config()) {
    // Presence is tested for the section, not for its fields: a field the client left unset is
    // passed on as its protobuf default. A client that wants to change one value therefore has to
    // send the whole section.
    const CommonConfig::XDMConfig& x = c.xdm_config();
    // The arguments are matched by position and many neighbours share a type, so two swapped
    // strings would still compile. Keep the order in step with the setter's declaration.
    data->SetXDMConfig(x.enabled(), x.http_user_name(), x.http_passwd(), x.xcap_root_uri(),
                       x.auth_proxy_server(), x.auth_proxy_port(), x.bsf_server(), x.bsf_server_port(),
                       x.user_agent(), x.mno(), x.impu(), x.impi(), x.enable_gba());
  }
  if (c.has_regi_config()) {
    const CommonConfig::RegiConfig& r = c.regi_config();
    data->SetRegiConfig(r.imei(), r.supported(), r.privacy());
  }
  if (c.has_ss_config()) {
    const CommonConfig::SSConfig& s = c.ss_config();
    // The rule ids go through pairMap, so a rule id sent twice reaches the stack once, with its
    // first value.
    data->SetSSConfig(s.call_waiting(), s.support_tls(), s.ss_mode(), s.ss_cb_mode(), s.media_type(),
                      s.ip_version(), s.support_multidns(), s.support_retry(), s.support_cp_element(),
                      s.support_ss_element(), s.support_simservs_retry(), pairMap(s.rule_id()));
  }
  if (c.has_call_config()) data->SetCallConfig(c.call_config().tty_session_required());
  if (c.has_srvcc_config()) data->SetSrvccConfig(static_cast<int>(c.srvcc_config().version()));
  if (c.has_rcs_config()) {
    const CommonConfig::RcsConfig& r = c.rcs_config();
    // These settings travel in a struct filled by member name, so the order of the assignments
    // does not matter here, unlike in the positional setters above.
    ConfigData::RcsConfig rcs;
    rcs.ftChunkSize = static_cast<int>(r.rcs_ft_chunk_size());
    rcs.ishChunkSize = static_cast<int>(r.rcs_ish_chunk_size());
    rcs.confUri = r.conf_uri();
    rcs.msrpCema = r.is_msrp_cema();
    rcs.downloadsPath = r.downloads_path();
    rcs.confSubscribeEnabled = r.is_conf_subscribe_enabled();
    rcs.closedGroupChat = r.is_closed_group_chat();
    rcs.exploderUri = r.exploder_uri();
    rcs.pagerModeSizeLimit = static_cast<int>(r.pager_mode_size_limit());
    data->SetRcsConfig(rcs);
  }
  if (c.has_feature_config()) data->SetFeatureConfig(pairMap(c.feature_config().csc_feature()));
  // The handover comes last because the setters must have run before submit receives the object.
  // Nothing here deletes data or uses it afterwards.
  submit(token, data);
}

// Works in three steps: the constructor takes the identity, network and service values, SetTimer
// always follows, and SetMediaConfig runs only if the client sent a media section. The finished
// profile then goes to submit.
void DispatchUACreation(uint32_t token, Request& request, RequestInfo* /*info*/) {
  IMS_LOGI("%s()", __func__);
  const Request::RequestUACreation& f = request.request_ua_creation();
  // The repeated field is copied into a vector of the handler's own, so moving it into the
  // constructor leaves the request unchanged.
  std::vector<std::string> services(f.service_list().begin(), f.service_list().end());
  std::vector<unsigned> featureTags;
  // Tags keep their order and duplicates; only the type changes, so a tag of -1 would become
  // 4294967295 with a 32-bit unsigned.
  for (int tag : f.feature_tag_list()) featureTags.push_back(static_cast<unsigned>(tag));
  // auth_name, regdomain, is_sig_comp, the three ports, is_subscribe_reg_event and is_keep_alive
  // have no place in the stack's profile.
  auto* data = new UAProfileData(
      102, f.profile_id(), f.interface(), f.net_id(), f.pdn(), f.impu(), f.impi(), f.password(),
      f.domain(), f.is_sip_outbound(), f.q_param(), f.trans_type(), f.is_emergency_support(),
      f.is_ipsec(), f.is_sip_compact_header(), f.encr_alg(), f.auth_alg(), f.register_algo(),
      f.pref_id(), f.remote_uri_type(), f.is_precond_enabled(), f.is_precond_initial_sendrecv(),
      f.session_expires(), f.minse(), f.session_refresher(), f.mno(), f.user_agent(),
      f.display_name(), f.contact_display_name(), f.instance_id(), f.realm(), f.im_msg_tech(),
      f.is_softphone_enabled(), f.mss_size(), f.ringback_timer(), f.ringing_timer(),
      f.sip_mobility(), f.is_enable_gruu(), f.audio_engine_type(), f.cur_pani(),
      f.is_vce_config_enabled(), f.is_gcf_config_enabled(), f.is_nsds_service_enabled(),
      f.wifi_pre_condition_enabled(), f.is_msrp_bearer_used(), f.subscriber_timer(),
      f.is_subscribe_reg(), f.use_keep_alive(), f.msrp_trans_type(), f.hostname(),
      std::move(services), std::move(featureTags));
  // No presence test guards the timers: one the client left out is passed as its protobuf default.
  // As the values are matched by position, a new timer must take the same place here and in the
  // setter.
  data->SetTimer(
      f.timer1(), f.timer2(), f.timer4(), f.timer_a(), f.timer_b(), f.timer_c(), f.timer_d(),
      f.timer_e(), f.timer_f(), f.timer_g(), f.timer_h(), f.timer_i(), f.timer_j(), f.timer_k(),
      f.timer_ts());
  if (f.has_media_config()) {
    const Request::RequestUACreation::MediaConfig& m = f.media_config();
    // One positional list carries the audio, video and EVS settings, so a field inserted at the
    // wrong place shifts the ones after it, often without a compile error.
    data->SetMediaConfig(
        m.audio_port(), m.is_amr_octec_align(), m.audio_codec(), m.dtmf_mode(), m.audio_as(),
        m.audio_rs(), m.audio_rr(), m.amr_mode_change_capability(), m.amr_max_red(), m.amr_mode(),
        m.amr_wb_mode(), m.amr_payload(), m.amrbe_payload(), m.amr_wb_payload(),
        m.amrbe_wb_payload(), m.amr_open_payload(), m.dtmf_payload(), m.dtmf_wb_payload(),
        m.p_time(), m.max_time(), m.video_codec(), m.video_port(), m.frame_rate(),
        m.display_format(), m.packetization_mode(), m.h264_vga_payload(), m.h264_vgal_payload(),
        m.h264_qvga_payload(), m.h264_qvgal_payload(), m.h264_cif_payload(), m.h264_cifl_payload(),
        m.h263_qcif_payload(), m.video_as(), m.video_rs(), m.video_rr(), m.audio_avpf(),
        m.audio_srtp(), m.video_avpf(), m.video_srtp(), m.video_capabilities(), m.enable_scr(),
        m.rtp_timeout(), m.rtcp_timeout(), m.audio_rtcp_xr(), m.video_rtcp_xr(),
        m.enable_evs_codec(), m.evs_discontinuous_transmission(), m.evs_dtx_recv(),
        m.evs_header_full(), m.evs_mode_switch(), m.evs_channel_send(), m.evs_channel_recv(),
        m.evs_channel_aware_receive(), m.evs_codec_mode_request(), m.evs_bit_rate_send(),
        m.evs_bit_rate_receive(), m.evs_bandwidth_send(), m.evs_bandwidth_receive(),
        m.evs_payload(), m.evs_default_bandwidth(), m.evs_default_bitrate(),
        m.enable_rtcp_on_active_call(), m.enable_av_sync());
  }
  submit(token, data);
}

}  // namespace telbridged
