// The stack's configuration and user-agent profile requests: objects its client constructs and then
// fills through setters. The stand-in records the constructor's arguments and every setter call, in
// order, so that a test sees which setters ran and with what.
#ifndef PLATFORM_IMSSTACK_CONFIG_REQUESTS_H
#define PLATFORM_IMSSTACK_CONFIG_REQUESTS_H

#include <map>
#include <string>
#include <vector>

#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/standin_text.h"

// Turns configuration calls into text that can be compared afterwards. Each setter starts a
// CallText with its own name, appends its arguments in parameter order through a method for each
// kind (s for strings, b for bools, i for signed and unsigned numbers, map for maps) and pushes
// the finished text onto calls. UAProfileData works the same way but also renders its
// constructor's arguments, into args. No setting is kept as a typed value or acted upon, and no
// setter depends on another having run, so the sequence in calls is the sole trace of what the
// client did.
class ConfigData : public ImsData {
 public:
  // Groups the RCS settings so that SetRcsConfig takes one argument. Members the client leaves
  // alone are recorded with these defaults, so the text cannot show whether a 0 or false was set
  // on purpose.
  struct RcsConfig {
    int ftChunkSize = 0;
    int ishChunkSize = 0;
    std::string confUri;
    bool msrpCema = false;
    std::string downloadsPath;
    bool confSubscribeEnabled = false;
    bool closedGroupChat = false;
    std::string exploderUri;
    int pagerModeSizeLimit = 0;
  };

  explicit ConfigData(int id) : ImsData(id) {}

  // The chain has to follow the parameter list exactly, because the text holds values without
  // parameter names. For instance, authProxyPort must directly follow authProxyServer, and
  // bsfServerPort must follow bsfServer, or an expected text would match the wrong fields.
  void SetXDMConfig(bool enabled, const std::string& httpUserName, const std::string& httpPassword,
                    const std::string& xcapRootUri, const std::string& authProxyServer,
                    unsigned authProxyPort, const std::string& bsfServer, unsigned bsfServerPort,
                    const std::string& userAgent, int mno, const std::string& impu,
                    const std::string& impi, bool enableGba) {
    calls.push_back(imsstack_standin::CallText("SetXDMConfig")
                        .b(enabled).s(httpUserName).s(httpPassword).s(xcapRootUri).s(authProxyServer)
                        .i(authProxyPort).s(bsfServer).i(bsfServerPort).s(userAgent).i(mno).s(impu)
                        .s(impi).b(enableGba).str());
  }
  void SetRegiConfig(const std::string& imei, const std::string& supported, const std::string& privacy) {
    calls.push_back(imsstack_standin::CallText("SetRegiConfig").s(imei).s(supported).s(privacy).str());
  }
  // Four bools, two numbers, five more bools and a map. Neighbouring bools can be swapped without
  // a compile error, and the mistake would show up only as two exchanged values in the recorded
  // text.
  void SetSSConfig(bool callWaiting, bool supportTls, bool ssMode, bool ssCbMode, unsigned mediaType,
                   unsigned ipVersion, bool supportMultiDns, bool supportRetry, bool supportCpElement,
                   bool supportSsElement, bool supportSimservsRetry,
                   std::map<std::string, std::string> ruleIds) {
    calls.push_back(imsstack_standin::CallText("SetSSConfig")
                        .b(callWaiting).b(supportTls).b(ssMode).b(ssCbMode).i(mediaType).i(ipVersion)
                        .b(supportMultiDns).b(supportRetry).b(supportCpElement).b(supportSsElement)
                        .b(supportSimservsRetry).map(ruleIds).str());
  }
  void SetCallConfig(bool ttySessionRequired) {
    calls.push_back(imsstack_standin::CallText("SetCallConfig").b(ttySessionRequired).str());
  }
  void SetSrvccConfig(int version) {
    calls.push_back(imsstack_standin::CallText("SetSrvccConfig").i(version).str());
  }
  // Writes the struct's members in their declaration order; a member added to RcsConfig has to be
  // appended to this chain too, or tests will not see it.
  void SetRcsConfig(const RcsConfig& rcs) {
    calls.push_back(imsstack_standin::CallText("SetRcsConfig")
                        .i(rcs.ftChunkSize).i(rcs.ishChunkSize).s(rcs.confUri).b(rcs.msrpCema)
                        .s(rcs.downloadsPath).b(rcs.confSubscribeEnabled).b(rcs.closedGroupChat)
                        .s(rcs.exploderUri).i(rcs.pagerModeSizeLimit).str());
  }
  // Records one entry for the whole map, even when it is empty, so a call without features still
  // differs from no call at all.
  void SetFeatureConfig(std::map<std::string, std::string> features) {
    calls.push_back(imsstack_standin::CallText("SetFeatureConfig").map(features).str());
  }

  // Grows by one entry per call and is never cleared. Calling SetSrvccConfig(1) and then
  // SetSrvccConfig(2) leaves two entries, not just the later value, so repeated and misordered
  // calls stay visible.
  std::vector<std::string> calls;  // every setter call, in order
};

// The user-agent profile request, whose values arrive in two ways: most through the constructor,
// the timers and media settings through the two setters.
class UAProfileData : public ImsData {
 public:
  // Passes the id to ImsData and renders everything after it into args. The parameter types change
  // often along the list, yet runs such as pdn, impu, impi, password and domain are all strings,
  // so a slip within a run compiles and is visible only in the text.
  UAProfileData(int id, unsigned profileId, const std::string& interface, unsigned netId,
      const std::string& pdn, const std::string& impu, const std::string& impi,
      const std::string& password, const std::string& domain, bool isSipOutbound, unsigned qParam,
      const std::string& transType, bool isEmergencySupport, bool isIpsec, bool isSipCompactHeader,
      const std::string& encrAlg, const std::string& authAlg, const std::string& registerAlgo,
      const std::string& prefId, const std::string& remoteUriType, bool isPrecondEnabled,
      bool isPrecondInitialSendrecv, int sessionExpires, unsigned minse,
      const std::string& sessionRefresher, int mno, const std::string& userAgent,
      const std::string& displayName, const std::string& contactDisplayName,
      const std::string& instanceId, const std::string& realm, const std::string& imMsgTech,
      bool isSoftphoneEnabled, unsigned mssSize, unsigned ringbackTimer, unsigned ringingTimer,
      unsigned sipMobility, bool isEnableGruu, unsigned audioEngineType,
      const std::string& curPani, bool isVceConfigEnabled, bool isGcfConfigEnabled,
      bool isNsdsServiceEnabled, bool wifiPreConditionEnabled, bool isMsrpBearerUsed,
      unsigned subscriberTimer, bool isSubscribeReg, bool useKeepAlive,
      const std::string& msrpTransType, const std::string& hostname,
      std::vector<std::string> services, std::vector<unsigned> featureTags)
      : ImsData(id) {
    // Ends in items() where the setters end in str(), since this text is a list of arguments and
    // not a named call. The two vectors come last and go through strings and ints, which take
    // whole vectors.
    args = imsstack_standin::CallText("").i(profileId).s(interface).i(netId).s(pdn).s(impu).s(impi)
        .s(password).s(domain).b(isSipOutbound).i(qParam).s(transType).b(isEmergencySupport)
        .b(isIpsec).b(isSipCompactHeader).s(encrAlg).s(authAlg).s(registerAlgo).s(prefId)
        .s(remoteUriType).b(isPrecondEnabled).b(isPrecondInitialSendrecv).i(sessionExpires)
        .i(minse).s(sessionRefresher).i(mno).s(userAgent).s(displayName).s(contactDisplayName)
        .s(instanceId).s(realm).s(imMsgTech).b(isSoftphoneEnabled).i(mssSize).i(ringbackTimer)
        .i(ringingTimer).i(sipMobility).b(isEnableGruu).i(audioEngineType).s(curPani)
        .b(isVceConfigEnabled).b(isGcfConfigEnabled).b(isNsdsServiceEnabled)
        .b(wifiPreConditionEnabled).b(isMsrpBearerUsed).i(subscriberTimer).b(isSubscribeReg)
        .b(useKeepAlive).s(msrpTransType).s(hostname).strings(services).ints(featureTags).items();
  }
  // Fifteen unsigned values in a fixed order: 1, 2 and 4, then A to K, then Ts. As all have one
  // type, the position is the only thing that says which timer a number belongs to: the fourth
  // argument is timerA.
  void SetTimer(unsigned timer1, unsigned timer2, unsigned timer4, unsigned timerA,
      unsigned timerB, unsigned timerC, unsigned timerD, unsigned timerE, unsigned timerF,
      unsigned timerG, unsigned timerH, unsigned timerI, unsigned timerJ, unsigned timerK,
      unsigned timerTs) {
    calls.push_back(imsstack_standin::CallText("SetTimer").i(timer1).i(timer2).i(timer4).i(timerA)
        .i(timerB).i(timerC).i(timerD).i(timerE).i(timerF).i(timerG).i(timerH).i(timerI).i(timerJ)
        .i(timerK).i(timerTs).str());
  }
  // Similar settings do not always share a type: audioAs, audioRs and audioRr are strings, while
  // videoAs, videoRs and videoRr are unsigned. The chain therefore records the first three with s
  // and the others with i. When inserting a parameter, add its link at the same place in the
  // chain, since every later value in the text shifts by one.
  void SetMediaConfig(unsigned audioPort, bool isAmrOctecAlign, const std::string& audioCodec,
      unsigned dtmfMode, const std::string& audioAs, const std::string& audioRs,
      const std::string& audioRr, const std::string& amrModeChangeCapability,
      const std::string& amrMaxRed, const std::string& amrMode, const std::string& amrWbMode,
      unsigned amrPayload, unsigned amrbePayload, unsigned amrWbPayload, unsigned amrbeWbPayload,
      unsigned amrOpenPayload, unsigned dtmfPayload, unsigned dtmfWbPayload, unsigned pTime,
      unsigned maxTime, const std::string& videoCodec, unsigned videoPort, unsigned frameRate,
      const std::string& displayFormat, const std::string& packetizationMode,
      unsigned h264VgaPayload, unsigned h264VgalPayload, unsigned h264QvgaPayload,
      unsigned h264QvgalPayload, unsigned h264CifPayload, unsigned h264CiflPayload,
      unsigned h263QcifPayload, unsigned videoAs, unsigned videoRs, unsigned videoRr,
      bool audioAvpf, bool audioSrtp, bool videoAvpf, bool videoSrtp, bool videoCapabilities,
      bool enableScr, unsigned rtpTimeout, unsigned rtcpTimeout, bool audioRtcpXr,
      bool videoRtcpXr, bool enableEvsCodec, const std::string& evsDiscontinuousTransmission,
      const std::string& evsDtxRecv, const std::string& evsHeaderFull,
      const std::string& evsModeSwitch, const std::string& evsChannelSend,
      const std::string& evsChannelRecv, const std::string& evsChannelAwareReceive,
      const std::string& evsCodecModeRequest, const std::string& evsBitRateSend,
      const std::string& evsBitRateReceive, const std::string& evsBandwidthSend,
      const std::string& evsBandwidthReceive, unsigned evsPayload,
      const std::string& evsDefaultBandwidth, const std::string& evsDefaultBitrate,
      bool enableRtcpOnActiveCall, bool enableAvSync) {
    calls.push_back(imsstack_standin::CallText("SetMediaConfig").i(audioPort).b(isAmrOctecAlign)
        .s(audioCodec).i(dtmfMode).s(audioAs).s(audioRs).s(audioRr).s(amrModeChangeCapability)
        .s(amrMaxRed).s(amrMode).s(amrWbMode).i(amrPayload).i(amrbePayload).i(amrWbPayload)
        .i(amrbeWbPayload).i(amrOpenPayload).i(dtmfPayload).i(dtmfWbPayload).i(pTime).i(maxTime)
        .s(videoCodec).i(videoPort).i(frameRate).s(displayFormat).s(packetizationMode)
        .i(h264VgaPayload).i(h264VgalPayload).i(h264QvgaPayload).i(h264QvgalPayload)
        .i(h264CifPayload).i(h264CiflPayload).i(h263QcifPayload).i(videoAs).i(videoRs).i(videoRr)
        .b(audioAvpf).b(audioSrtp).b(videoAvpf).b(videoSrtp).b(videoCapabilities).b(enableScr)
        .i(rtpTimeout).i(rtcpTimeout).b(audioRtcpXr).b(videoRtcpXr).b(enableEvsCodec)
        .s(evsDiscontinuousTransmission).s(evsDtxRecv).s(evsHeaderFull).s(evsModeSwitch)
        .s(evsChannelSend).s(evsChannelRecv).s(evsChannelAwareReceive).s(evsCodecModeRequest)
        .s(evsBitRateSend).s(evsBitRateReceive).s(evsBandwidthSend).s(evsBandwidthReceive)
        .i(evsPayload).s(evsDefaultBandwidth).s(evsDefaultBitrate).b(enableRtcpOnActiveCall)
        .b(enableAvSync).str());
  }


  // Written once in the constructor and not touched by the setters; the id is left out because
  // GetId() already gives it.
  std::string args;                // the constructor's arguments after the id
  // Holds SetTimer and SetMediaConfig entries, told apart by the name that starts each text; it is
  // empty until one of them is called.
  std::vector<std::string> calls;  // every setter call, in order
};

#endif  // PLATFORM_IMSSTACK_CONFIG_REQUESTS_H
