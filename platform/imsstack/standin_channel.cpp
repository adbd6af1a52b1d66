// The stand-in stack's test channel of standin_channel.h.
#include "platform/imsstack/standin_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <list>
#include <thread>

#include "platform/imsstack/answers.h"
#include "platform/imsstack/standin_text.h"

namespace imsstack_standin {
namespace {

// Turns the driver's text lines into stack callbacks and reports back when each has run. A reader
// thread cuts the socket stream into lines, run splits a line into tokens and checks it with a dry
// run, and runOnce builds the object through MakeAnswer and hands it to env. The parsing helpers
// share one cursor, pos, and return false when a token is missing or does not fit. The descriptor
// is set once in the constructor; a mutex keeps lines written by different threads whole.
bool readInt(const std::vector<std::string>& tokens, size_t* pos, int* out) {
  if (*pos >= tokens.size()) return false;
  char* end = nullptr;
  long value = std::strtol(tokens[*pos].c_str(), &end, 10);
  // Both tests are needed: the first catches a token with no digits, the second trailing text. So
  // "12" gives 12, while "12x" and "x" fail and leave pos where it was.
  if (end == tokens[*pos].c_str() || *end != '\0') return false;
  *out = static_cast<int>(value);
  ++*pos;
  return true;
}

// Accepts any token, even an empty one, and fails only at the end of the line.
bool readString(const std::vector<std::string>& tokens, size_t* pos, std::string* out) {
  if (*pos >= tokens.size()) return false;
  *out = tokens[(*pos)++];
  return true;
}

// Any non-zero number counts as true, so "2" is true, but the word "true" is not a number and
// fails.
bool readBool(const std::vector<std::string>& tokens, size_t* pos, bool* out) {
  int value = 0;
  if (!readInt(tokens, pos, &value)) return false;
  *out = value != 0;
  return true;
}

// A list token: comma-separated items, or "-" for none.
template <typename T, typename Convert>
bool readList(const std::vector<std::string>& tokens, size_t* pos, std::list<T>* out, Convert convert) {
  std::string text;
  if (!readString(tokens, pos, &text)) return false;
  out->clear();
  // Only a lone "-" means no items; an empty token yields a list with one empty item.
  if (text == "-") return true;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    // For the last item comma is npos, and substr clamps the oversized length to the rest of the
    // text. "5,7" gives "5" from position 0, then "7" from position 2.
    out->push_back(convert(text.substr(start, comma - start)));
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Takes two tokens, type then code. The type is stored only once both have parsed, while code is
// written directly.
bool readImError(const std::vector<std::string>& tokens, size_t* pos, ImError* out) {
  int type = 0;
  if (!readInt(tokens, pos, &type) || !readInt(tokens, pos, &out->code)) return false;
  out->type = static_cast<ImError::Type>(type);
  return true;
}

// List items convert leniently: atoi gives 0 for text without digits, where readInt would reject
// the token.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }
bool toBool(const std::string& text) { return std::atoi(text.c_str()) != 0; }
std::string toString(const std::string& text) { return text; }

}  // namespace

// Check *ok before using the result: when a later token fails, a partly filled object is still
// returned with *ok false, and a null result with *ok true is the deliberate null answer.
std::unique_ptr<ImsData> MakeAnswer(const std::vector<std::string>& tokens, size_t* pos, bool* ok) {
  *ok = false;
  if (*pos >= tokens.size()) return nullptr;
  const std::string kind = tokens[(*pos)++];
  int id = 0;
  // Handled before the id is read, because a null answer has none.
  if (kind == "null") {
    *ok = true;
    return nullptr;
  }
  if (!readInt(tokens, pos, &id)) return nullptr;
  if (kind == "plain") {
    *ok = true;
    return std::make_unique<ImsData>(id);
  }
  if (kind == "general") {
    // The && chain stops at the first bad token, so fields fill strictly in token order. "general
    // 7 3 0 0 none 200" gives id 7, handle 3, result 0, reason 0, errorText "none" and sipError
    // 200.
    auto answer = std::make_unique<GeneralResponseData>(id);
    *ok = readInt(tokens, pos, &answer->handle) && readInt(tokens, pos, &answer->result) &&
          readInt(tokens, pos, &answer->reason) && readString(tokens, pos, &answer->errorText) &&
          readInt(tokens, pos, &answer->sipError);
    return answer;
  }
  if (kind == "ssdiv") {
    // Each list takes exactly one token, so "1,0" for ssStatus becomes true, false and the next
    // token belongs to forwardingElements.
    auto a = std::make_unique<SSDivInfoData>(id);
    *ok = readBool(tokens, pos, &a->serviceActivation) && readInt(tokens, pos, &a->noReplyTimer) &&
          readString(tokens, pos, &a->ruleId) && readInt(tokens, pos, &a->forwardingType) &&
          readList(tokens, pos, &a->ssStatus, toBool) && readList(tokens, pos, &a->forwardingElements, toInt) &&
          readList(tokens, pos, &a->targets, toString) && readList(tokens, pos, &a->mediaTypes, toInt) &&
          readInt(tokens, pos, &a->error) && readString(tokens, pos, &a->errorText);
    return a;
  }
  if (kind == "ssbarr") {
    auto a = std::make_unique<SSBarrInfoData>(id);
    *ok = readBool(tokens, pos, &a->serviceActivation) && readString(tokens, pos, &a->ruleId) &&
          readInt(tokens, pos, &a->barringType) && readList(tokens, pos, &a->ssStatus, toBool) &&
          readList(tokens, pos, &a->mediaTypes, toInt) && readList(tokens, pos, &a->allow, toBool) &&
          readString(tokens, pos, &a->sibTarget) && readInt(tokens, pos, &a->error) &&
          readString(tokens, pos, &a->errorText);
    return a;
  }
  if (kind == "ssservice") {
    auto a = std::make_unique<SSServiceInfoData>(id);
    *ok = readBool(tokens, pos, &a->serviceActivation) && readInt(tokens, pos, &a->error) &&
          readString(tokens, pos, &a->errorText);
    return a;
  }
  if (kind == "sms") {
    auto a = std::make_unique<SendSmsResponseData>(id);
    *ok = readInt(tokens, pos, &a->handle) && readInt(tokens, pos, &a->statusCode) &&
          readString(tokens, pos, &a->callId) && readString(tokens, pos, &a->errorText) &&
          readInt(tokens, pos, &a->retryAfter);
    return a;
  }
  if (kind == "startsession") {
    // The error takes two tokens: "startsession 4 9 1 486 abc" gives session handle 9, SIP_ERROR
    // with code 486, and fwSessionId "abc".
    auto a = std::make_unique<StartSessionResponseData>(id);
    *ok = readInt(tokens, pos, &a->sessionHandle) && readImError(tokens, pos, &a->error) &&
          readString(tokens, pos, &a->fwSessionId);
    return a;
  }
  if (kind == "session") {
    auto a = std::make_unique<SessionResponseData>(id);
    *ok = readInt(tokens, pos, &a->sessionHandle) && readImError(tokens, pos, &a->error);
    return a;
  }
  if (kind == "imsend") {
    auto a = std::make_unique<ImSendMessageResponseData>(id);
    *ok = readInt(tokens, pos, &a->sessionId) && readString(tokens, pos, &a->imdnMessageId) &&
          readImError(tokens, pos, &a->error);
    return a;
  }
  if (kind == "slm") {
    // Tokens are positional, so a header marked absent with -1 must still be followed by tokens
    // for its strings.
    auto a = std::make_unique<SlmMessageResponseData>(id);
    *ok = readString(tokens, pos, &a->imdnMessageId) && readImError(tokens, pos, &a->error) &&
          readInt(tokens, pos, &a->retry.retryTimer) && readString(tokens, pos, &a->retry.contactValue) &&
          readInt(tokens, pos, &a->warning.code) && readString(tokens, pos, &a->warning.host) &&
          readString(tokens, pos, &a->warning.text);
    return a;
  }
  if (kind == "slmfile") {
    auto a = std::make_unique<SlmSendFileResponseData>(id);
    *ok = readString(tokens, pos, &a->imdnMessageId) && readImError(tokens, pos, &a->error) &&
          readInt(tokens, pos, &a->sessionHandle);
    return a;
  }
  if (kind == "xdm") {
    auto a = std::make_unique<XdmResponseData>(id);
    std::list<std::string> pairs;
    *ok = readInt(tokens, pos, &a->requestId) && readBool(tokens, pos, &a->success) &&
          readString(tokens, pos, &a->reason) && readInt(tokens, pos, &a->statusCode) &&
          readString(tokens, pos, &a->etag) && readString(tokens, pos, &a->retryAfter) &&
          readList(tokens, pos, &pairs, toString);
    // The pairs are read last, so if an earlier field fails this list is empty and the loop does
    // nothing.
    for (const std::string& pair : pairs) {
      const size_t eq = pair.find('=');
      // Splits at the first "=" only: "a=b=c" gives key "a" with value "b=c", and an item without
      // "=" becomes a key with an empty value.
      a->result[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
    }
    return a;
  }
  if (kind == "csh") {
    auto answer = std::make_unique<CshResponseData>(id);
    *ok = readInt(tokens, pos, &answer->sessionId) && readInt(tokens, pos, &answer->error);
    return answer;
  }
  if (kind == "sipdialog") {
    auto answer = std::make_unique<SipDialogResponseData>(id);
    int success = 0;
    *ok = readInt(tokens, pos, &answer->handle) && readString(tokens, pos, &answer->sipMessage) &&
          readInt(tokens, pos, &success);
    answer->success = success != 0;
    return answer;
  }
  if (kind == "call") {
    auto answer = std::make_unique<CallResponseData>(id);
    *ok = readInt(tokens, pos, &answer->handle) && readInt(tokens, pos, &answer->session) &&
          readInt(tokens, pos, &answer->result) && readInt(tokens, pos, &answer->reason) &&
          readString(tokens, pos, &answer->sipCallId);
    return answer;
  }
  // Kinds not matched above are tried as notifications, so a new answer kind with a notification's
  // name would hide that notification.
  bool known = false;
  std::unique_ptr<ImsData> notification = MakeNotification(kind, id, tokens, pos, &known, ok);
  return known ? std::move(notification) : nullptr;
}

// Built on first use, which is when the environment is read; a later change to the variable has no
// effect.
Channel& Channel::instance() {
  static Channel channel;
  return channel;
}

Channel::Channel() {
  const char* text = std::getenv("IMSSTACK_STANDIN_CONTROL");
  if (text == nullptr) return;
  char* end = nullptr;
  long fd = std::strtol(text, &end, 10);
  struct stat st;
  // The descriptor is taken only if the whole text is a non-negative number naming an open socket.
  // Otherwise fd_ stays -1 and send and startServing do nothing.
  if (end != text && *end == '\0' && fd >= 0 && fstat(static_cast<int>(fd), &st) == 0 &&
      S_ISSOCK(st.st_mode)) {
    fd_ = static_cast<int>(fd);
    // Keeps programs the process executes from inheriting the socket, which would hold the
    // connection open after this process ends.
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
  }
}

void Channel::send(const std::string& line) {
  if (fd_ < 0) return;
  const std::string text = line + "\n";
  // Held until the whole line is out, because a line may need several sends and another thread's
  // text could otherwise land in between.
  std::lock_guard<std::mutex> lock(writeMutex_);
  size_t done = 0;
  while (done < text.size()) {
    // Without MSG_NOSIGNAL, writing after the driver has closed its end would raise SIGPIPE, which
    // by default ends the process.
    ssize_t n = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void Channel::startServing(IMS_Env* env) {
  if (fd_ < 0) return;
  // The thread is never joined and uses env for each command, so env must stay valid for as long
  // as the driver can send.
  std::thread(&Channel::serve, this, env).detach();
}

void Channel::serve(IMS_Env* env) {
  std::string buffer;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the driver went away; the stack simply goes quiet
    buffer.append(chunk, static_cast<size_t>(n));
    size_t end;
    // Reads do not follow line boundaries: one may bring several lines or part of one. An
    // unfinished tail such as "notify pl" stays in buffer until the rest arrives.
    while ((end = buffer.find('\n')) != std::string::npos) {
      run(env, buffer.substr(0, end));
      buffer.erase(0, end + 1);
    }
  }
}

void Channel::run(IMS_Env* env, const std::string& line) {
  std::vector<std::string> tokens;
  bool ok = SplitTokens(line, &tokens) && !tokens.empty();
  if (ok) {
    size_t pos = 0;
    int threads = 1, count = 1;
    // "many 4 100 respond 7 null" sets threads to 4 and count to 100 and leaves pos at 3, on
    // "respond", for 400 callbacks in all.
    if (tokens[0] == "many") {
      pos = 1;
      ok = readInt(tokens, &pos, &threads) && readInt(tokens, &pos, &count);
    }
    // Checked once here, so that the threads below cannot fail half-way.
    size_t probe = pos;
    // Uses a copy of the cursor, so pos still points at the verb for the real run.
    ok = ok && runOnce(env, tokens, &probe, /*dryRun=*/true);
    if (ok && tokens[0] != "many") {
      // A single command runs on this thread, one long-lived stack thread as the real stack has.
      runOnce(env, tokens, &pos, /*dryRun=*/false);
    } else if (ok) {
      // Several stack threads call back at the same time, as the real stack may.
      std::vector<std::thread> workers;
      // The workers share tokens by reference, which holds only because they are joined before
      // this function returns; each gets its own copy of pos.
      for (int t = 0; t < threads; ++t)
        workers.emplace_back([this, env, count, pos, &tokens] {
          for (int i = 0; i < count; ++i) {
            // runOnce moves its cursor, so every repetition starts again from the verb and builds
            // a new object.
            size_t at = pos;
            runOnce(env, tokens, &at, /*dryRun=*/false);
          }
        });
      for (std::thread& worker : workers) worker.join();
    }
  }
  // Sent after the joins, so "done" tells the driver that every callback has returned. A line that
  // fails the check runs no callback and is echoed back as "bad".
  send(ok ? "done" : "bad " + Quote(line));
}

// A dry run parses and builds the object just as a real one does, but skips the callback.
bool Channel::runOnce(IMS_Env* env, const std::vector<std::string>& tokens, size_t* pos, bool dryRun) {
  if (*pos >= tokens.size()) return false;
  const std::string verb = tokens[(*pos)++];
  int token = 0;
  bool ok = false;
  if (verb == "respond" && readInt(tokens, pos, &token)) {
    std::unique_ptr<ImsData> answer = MakeAnswer(tokens, pos, &ok);
    // The answer still belongs to this block and is destroyed right after the call, so the pointer
    // is good only during the callback. It is null for the null answer.
    if (ok && !dryRun) env->onResponse(static_cast<unsigned>(token), answer.get());
  } else if (verb == "notify") {
    std::unique_ptr<ImsData> answer = MakeAnswer(tokens, pos, &ok);
    if (ok && !dryRun) env->onNotify(answer.get());
  }
  return ok;
}

}  // namespace imsstack_standin
