// The stand-in stack's line format with its test driver: space-separated tokens, where a token that
// starts with a double quote is a string with \\, \" and \xNN escapes (so any bytes travel).
#ifndef PLATFORM_IMSSTACK_STANDIN_TEXT_H
#define PLATFORM_IMSSTACK_STANDIN_TEXT_H

#include <string>
#include <vector>

#include "imsstack/ims_data.h"

namespace imsstack_standin {

// The quoted form of any bytes.
std::string Quote(const std::string& bytes);
// Splits a line into tokens, unquoting quoted ones. False when a quote is left open or an escape is
// malformed.
bool SplitTokens(const std::string& line, std::vector<std::string>* tokens);

// One line naming an object's class, its id and then every member or constructor argument that the
// stack received, in order: "Class#id(arg, arg, ...)". Strings are quoted, lists are [a, b], maps
// are {k: v, ...}, a missing owned object is null. Tests compare these lines whole.
std::string Describe(const ImsData* object);

}  // namespace imsstack_standin

#endif  // PLATFORM_IMSSTACK_STANDIN_TEXT_H
