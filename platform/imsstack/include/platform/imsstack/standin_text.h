// The stand-in stack's line format with its test driver: space-separated tokens, where a token that
// starts with a double quote is a string with \\, \" and \xNN escapes (so any bytes travel).
#ifndef PLATFORM_IMSSTACK_STANDIN_TEXT_H
#define PLATFORM_IMSSTACK_STANDIN_TEXT_H

#include <map>
#include <string>
#include <vector>

#include "platform/imsstack/ims_data.h"

namespace imsstack_standin {

// The quoted form of any bytes.
std::string Quote(const std::string& bytes);
// Splits a line into tokens, unquoting quoted ones. False when a quote is left open or an escape is
// malformed.
bool SplitTokens(const std::string& line, std::vector<std::string>* tokens);

// Builds "head(a, b, ...)": an object's or a call's arguments in order, strings quoted, lists as
// [a, b], maps as {k: v, ...}.
class CallText {
 public:
  explicit CallText(std::string head);
  CallText& i(long long v) { return add(std::to_string(v)); }
  CallText& u(unsigned long long v) { return add(std::to_string(v)); }
  CallText& b(bool v) { return add(v ? "true" : "false"); }
  CallText& s(const std::string& v) { return add(Quote(v)); }
  template <typename Container>
  CallText& strings(const Container& list) {
    std::string text = "[";
    for (const std::string& v : list) text += (text.size() > 1 ? ", " : "") + Quote(v);
    return add(text + "]");
  }
  template <typename Container>
  CallText& ints(const Container& list) {
    std::string text = "[";
    for (long long v : list) text += (text.size() > 1 ? ", " : "") + std::to_string(v);
    return add(text + "]");
  }
  CallText& map(const std::map<std::string, std::string>& m);
  CallText& raw(const std::string& text) { return add(text); }
  std::string str() const { return text_ + ")"; }
  // The arguments alone, without the head and the parentheses.
  std::string items() const { return text_.substr(text_.find('(') + 1); }

 private:
  CallText& add(const std::string& text);
  std::string text_;
  bool first_ = true;
};

// One line naming an object's class, its id and then every member or constructor argument that the
// stack received, in order: "Class#id(arg, arg, ...)". Strings are quoted, lists are [a, b], maps
// are {k: v, ...}, a missing owned object is null. Tests compare these lines whole.
std::string Describe(const ImsData* object);

}  // namespace imsstack_standin

#endif  // PLATFORM_IMSSTACK_STANDIN_TEXT_H
