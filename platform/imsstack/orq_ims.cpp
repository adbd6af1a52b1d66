// The stand-in IMS stack: it records every request its client hands over on a test channel and
// answers or notifies, from a thread of its own, when the test tells it to.
//
// Test seams (environment, read by Init):
//   IMSSTACK_STANDIN_CONTROL      descriptor of a stream socket to the test driver (standin_channel.h)
//   IMSSTACK_STANDIN_INIT_RESULT  what Init returns (default 0)
//   IMSSTACK_STANDIN_AUTOANSWER   when set, every request is answered at once, inside OnRequest, with
//                                 a GeneralResponseData whose handle is the token
//   IMSSTACK_STANDIN_LOGLEVEL     the initial logLevel (default 1)
//   IMSSTACK_STANDIN_SHIP         "0" makes IsShipBuild() false (default true)
#include "platform/imsstack/orq_ims.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/imsstack/answers.h"
#include "platform/imsstack/standin_channel.h"
#include "platform/imsstack/standin_text.h"

namespace {

int envInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

IMS_Env* g_env = nullptr;

std::mutex g_observerMutex;
std::function<void(unsigned, const std::string&)> g_observer;

}  // namespace

void imsstack_standin::SetRequestObserver(std::function<void(unsigned, const std::string&)> observer) {
  std::lock_guard<std::mutex> lock(g_observerMutex);
  g_observer = std::move(observer);
}

int logLevel = envInt("IMSSTACK_STANDIN_LOGLEVEL", 1);

bool IsShipBuild() {
  const char* text = std::getenv("IMSSTACK_STANDIN_SHIP");
  return text == nullptr || std::strcmp(text, "0") != 0;
}

std::string methodName(const std::string& prettyFunction) {
  // "int Name(args)" and "ns::Type<...> ns::Name(args)" both give "Name".
  std::string head = prettyFunction.substr(0, prettyFunction.find('('));
  size_t start = head.find_last_of(" :");
  return start == std::string::npos ? head : head.substr(start + 1);
}

std::string ImsLogChecker(const std::string& address) { return address.empty() ? "" : "<hidden>"; }

OrqIms* OrqIms::GetInstance() {
  static OrqIms instance;
  return &instance;
}

int OrqIms::Init(IMS_Env* env) {
  const int result = envInt("IMSSTACK_STANDIN_INIT_RESULT", 0);
  imsstack_standin::Channel& channel = imsstack_standin::Channel::instance();
  channel.send("init " + std::to_string(result));
  if (result < 0) return result;
  g_env = env;
  channel.startServing(env);
  return result;
}

void OrqIms::OnRequest(unsigned int token, ImsData* request) {
  std::unique_ptr<ImsData> owned(request);  // the stack owns what it is handed
  imsstack_standin::Channel& channel = imsstack_standin::Channel::instance();
  if (channel.connected())
    channel.send("request " + std::to_string(token) + " " + imsstack_standin::Describe(request));
  {
    std::lock_guard<std::mutex> lock(g_observerMutex);
    if (g_observer) g_observer(token, imsstack_standin::Describe(request));
  }
  if (std::getenv("IMSSTACK_STANDIN_AUTOANSWER") != nullptr && g_env != nullptr) {
    GeneralResponseData answer(request->GetId());
    answer.handle = static_cast<int>(token);
    g_env->onResponse(token, &answer);
  }
}
