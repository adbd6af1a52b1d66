// Request decoding and dispatch: every complete record from the client is decoded into a Request and
// handed to the handler of its request code, found in the command table, which also names the
// builder of the response frame for that code.
#ifndef IMSBRIDGE_DAEMON_REQUEST_DISPATCH_H
#define IMSBRIDGE_DAEMON_REQUEST_DISPATCH_H

#include <cstddef>
#include <cstdint>
#include <map>

class ImsData;
namespace imsCommonStruc {
class Request;
class Response;
}  // namespace imsCommonStruc

namespace telbridged {

struct RequestInfo;

// Builds and submits the stack request for one Request.
using RequestHandler = void (*)(uint32_t token, imsCommonStruc::Request& request, RequestInfo* info);
// Fills a Response from the stack's answer; negative means no frame.
using ResponseBuilder = int (*)(uint32_t token, imsCommonStruc::Response& response, ImsData* answer);

struct CommandInfo {
  int requestCode;
  RequestHandler handler;  // null: the code is not served
  ResponseBuilder builder;
};

// One record per dispatched request.
struct RequestInfo {
  const CommandInfo* command;
  int reserved;  // always 0
};

// The command table, record 0 all zero.
extern const CommandInfo ImsCommandTable[];
extern const size_t ImsCommandTableSize;

// Request code -> record. Filled once by the dispatch thread, read-only afterwards.
const std::map<int, CommandInfo>& ImsCommandMap();
void BuildCommandMap();
// The map record of a code, or null.
const CommandInfo* FindCommand(int requestCode);

// True when every record and every answer gets a new message object, as the reference for tests
// (TELBRIDGED_FRESH_MESSAGES set and not "0"); otherwise each thread clears and reuses one object of
// each kind within a budget (scratch_message.h), which gives the same bytes with fewer allocations.
bool ImsFreshMessages();

// Decodes and dispatches one record (the bytes after the record stream's length); always 0.
int ImsProcessRequestRecord(void* record, int length);

// "REGI_START" for 104, "<unknown request>" otherwise.
const char* RequestToString(int requestCode);

// How many recent requests are remembered; older records are reused.
inline constexpr size_t kPendingRequestSlots = 64;

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_REQUEST_DISPATCH_H
