// The stand-in stack's channel to its test driver, one line per message over a stream socket.
//
// Stack to driver: "init <result>" when Init runs, "request <token> <description>" for every
// request handed over (see Describe), and "done" after each driver command has run.
// Driver to stack, each run on the channel's own thread (a thread of the stack):
//   respond <token> <answer>           IMS_onResponse(token, answer)
//   notify <answer>                    IMS_onNotify(answer)
//   many <threads> <n> <command>       the respond or notify command n times on each of <threads>
//                                      new threads at once
// with <answer> one of (booleans 0 or 1; a list is one token of comma-separated items, "-" for none)
//   null                               a null object
//   plain <id>                         a bare ImsData
//   general <id> <handle> <result> <reason> <errorText> <sipError>
//   call <id> <handle> <session> <result> <reason> <sipCallId>
//   ssdiv <id> <activation> <noReplyTimer> <ruleId> <type> <ssStatus> <elements> <targets> <media>
//         <error> <errorText>
//   ssbarr <id> <activation> <ruleId> <type> <ssStatus> <media> <allow> <sibTarget> <error> <errorText>
//   ssservice <id> <activation> <error> <errorText>
//   sms <id> <handle> <statusCode> <callId> <errorText> <retryAfter>
//   startsession <id> <sessionHandle> <errorType> <errorCode> <fwSessionId>
//   session <id> <sessionHandle> <errorType> <errorCode>
//   imsend <id> <sessionId> <imdnMessageId> <errorType> <errorCode>
//   slm <id> <imdnMessageId> <errorType> <errorCode> <retryTimer> <contact> <warningCode> <host> <text>
//   slmfile <id> <imdnMessageId> <errorType> <errorCode> <sessionHandle>
//   xdm <id> <requestId> <success> <reason> <statusCode> <etag> <retryAfter> <key=value list>
//   csh <id> <sessionId> <error>
//   sipdialog <id> <handle> <sipMessage> <success 0/1>
// or a notification record of notifications.h, "<kind> <id>" and then its members in declaration
// order, where a list is "[" items "]" (each item its members in order; a CPIM header map is a list
// of key, value strings), an owned object is "-" for null or "+" and its members, and an
// ImError is its type and code. The kinds, by class: regstatus RegiStatusNotification, pani
// PaniUpdateNotification, regauth, sipmsg, reginfo, route (RouteTableNotification), substatus
// (SubscribeStatusNotification), xcap, ssgenkey, callstatus, incomingcall, confchanged,
// referreceived, referstatus, modifycall, cdpn, modifyvideo, videoevent, bearer, rrc, dtmf, rtploss,
// sessionstarted, sessionclosed, sessionestablished, incomingchat, messagereceived, imdnreceived,
// composing, messagereport, groupsubscribe (GroupChatSubscribeNotification), grouplist, groupinfo,
// confinfo (ConferenceInfoNotification), ftprogress, ftincoming, slmincoming, presence,
// publishstatus, presencesubstatus, xdmgba, xdmauth, xdmstore, contacts
// (ContactDownloadNotification), options, ishincoming, ishestablished, ishterminated, ishprogress,
// vshincoming, vshestablished, vshterminated, alarm (AlarmWakeUpNotification), cancelalarm, rpack
// (SmsRpAckNotification), receivesms, dialogevent, certverify, dnsresponse, dialogsubscribe,
// echolocate, dump (DumpMessageNotification).
#ifndef PLATFORM_IMSSTACK_STANDIN_CHANNEL_H
#define PLATFORM_IMSSTACK_STANDIN_CHANNEL_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/imsstack/ims_data.h"
#include "platform/imsstack/orq_ims.h"

namespace imsstack_standin {

// For in-process tests: observer(token, Describe(request)) runs for every request handed to the
// stack from now on; an empty observer ends that.
void SetRequestObserver(std::function<void(unsigned, const std::string&)> observer);

// Builds the answer that tokens[pos...] describe; *ok tells whether they described one (null is a
// valid answer). Advances pos past it.
std::unique_ptr<ImsData> MakeAnswer(const std::vector<std::string>& tokens, size_t* pos, bool* ok);

// The notification record of the given kind (see above) with the given id; *known tells whether
// the kind is one, *ok whether tokens[pos...] described it.
std::unique_ptr<ImsData> MakeNotification(const std::string& kind, int id, const std::vector<std::string>& tokens,
                                          size_t* pos, bool* known, bool* ok);

class Channel {
 public:
  static Channel& instance();
  bool connected() const { return fd_ >= 0; }
  // Writes one line; does nothing without a channel.
  void send(const std::string& line);
  // Starts the thread that runs the driver's commands against env.
  void startServing(IMS_Env* env);

 private:
  Channel();
  void serve(IMS_Env* env);
  void run(IMS_Env* env, const std::string& line);
  bool runOnce(IMS_Env* env, const std::vector<std::string>& tokens, size_t* pos, bool dryRun);

  int fd_ = -1;
  std::mutex writeMutex_;
};

}  // namespace imsstack_standin

#endif  // PLATFORM_IMSSTACK_STANDIN_CHANNEL_H
