// Messages per second for the control-socket messages the daemon handles most: a call request with
// extra headers and a body, and a call-state notification, each built, measured and encoded into a
// caller's buffer the way the daemon frames them; and request records decoded the way the daemon
// reads them, with the walk for cut-off varints that each decode runs measured apart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imsCommonStruc.pb.h"
#include "imsbridge/schema/message_decoder.h"
#include "imsbridge/schema/message_encoder.h"
#include "imsbridge/schema/wire_prefix.h"

namespace {

namespace ims = ::imsCommonStruc;
using imsbridge::schema::DecodeRequest;
using imsbridge::schema::EncodeMeasured;
using imsbridge::schema::MeasureMessage;

void FillCallRequest(ims::Request* request) {
  request->set_reqid(ims::REQ_MAKE_CALL);
  ims::Request_RequestMakeCall* call = request->mutable_request_make_call();
  call->set_handle(1);
  call->set_peeruri("sip:+15551234567@ims.example.org;user=phone");
  call->set_call_type(ims::CALL_TYPE_1);
  call->set_codec(ims::CODEC_TYPE_2);
  call->set_mode(0);
  call->set_direction(3);
  call->set_orig_uri("sip:+15557654321@ims.example.org");
  call->set_disp_name("Alice");
  call->set_dialed_number("15551234567");
  ims::AdditionalContents* body = call->mutable_additional_contents();
  body->set_mime_type("application/vnd.3gpp.ussd+xml");
  body->set_contents("<?xml version=\"1.0\"?><ussd-data><language>en</language></ussd-data>");
  for (int i = 0; i < 4; ++i) {
    ims::ExtraHeader_Pair* pair = call->mutable_additional_sip_headers()->add_pair();
    pair->set_key("X-Header-" + std::to_string(i));
    pair->set_value("value-" + std::to_string(i));
  }
  call->set_alert_info("<urn:alert:service:call-waiting>");
}

void FillCallNotify(ims::Notify* notify) {
  notify->set_notifyid(ims::NOTI_CALL_STATUS);
  ims::Notify_CallStatus* status = notify->mutable_call_status();
  status->set_handle(1);
  status->set_session(3);
  status->set_call_type(ims::CALL_TYPE_1);
  status->set_state(ims::CALL_STATE_4);
  status->set_status_code(200);
  status->set_reason_phrase("OK");
  status->set_audio_codec_name("AMR-WB");
  status->set_remote_mmtel_capa(true);
  status->set_history_info("<sip:+15551234567@ims.example.org>;index=1");
}

// Build, measure and encode, as the daemon does for each answer or event.
template <typename M, void (*Fill)(M*)>
void BM_BuildAndEncode(benchmark::State& state) {
  std::vector<uint8_t> buffer(4096);
  size_t bytes = 0;
  for (auto _ : state) {
    M message;
    Fill(&message);
    const size_t size = MeasureMessage(message);
    bytes = EncodeMeasured(message, size, buffer.data(), buffer.size());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Encoding alone, of a message built once.
template <typename M, void (*Fill)(M*)>
void BM_EncodeOnly(benchmark::State& state) {
  M message;
  Fill(&message);
  std::vector<uint8_t> buffer(4096);
  for (auto _ : state) {
    const size_t size = MeasureMessage(message);
    benchmark::DoNotOptimize(EncodeMeasured(message, size, buffer.data(), buffer.size()));
  }
  state.SetItemsProcessed(state.iterations());
}

// Baseline: the runtime's own partial serializer into a fresh string.
template <typename M, void (*Fill)(M*)>
void BM_RuntimeToString(benchmark::State& state) {
  M message;
  Fill(&message);
  for (auto _ : state) {
    std::string bytes;
    message.SerializePartialToString(&bytes);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations());
}

// Decoding a call request record into a fresh Request, as the dispatch thread does per record.
void BM_DecodeCallRequest(benchmark::State& state) {
  ims::Request source;
  FillCallRequest(&source);
  const std::string record = source.SerializePartialAsString();
  for (auto _ : state) {
    ims::Request request;
    benchmark::DoNotOptimize(DecodeRequest(record.data(), record.size(), &request));
    benchmark::DoNotOptimize(request.reqid());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(record.size()));
}

// The same into one Request reused for every record, whose sub-messages are then kept.
void BM_DecodeCallRequestReused(benchmark::State& state) {
  ims::Request source;
  FillCallRequest(&source);
  const std::string record = source.SerializePartialAsString();
  ims::Request request;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeRequest(record.data(), record.size(), &request));
  }
  state.SetItemsProcessed(state.iterations());
}

// The walk for cut-off varints alone, which every decode runs before handing the bytes to the runtime.
void BM_WireWalkCallRequest(benchmark::State& state) {
  ims::Request source;
  FillCallRequest(&source);
  const std::string record = source.SerializePartialAsString();
  std::string prefix;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        imsbridge::schema::CutVarintPrefix(record.data(), record.size(), "imsCommonStruc.Request", &prefix));
  }
  state.SetItemsProcessed(state.iterations());
}

// Baseline: the runtime's flat-array partial parser into a fresh Request.
void BM_RuntimeParseFromString(benchmark::State& state) {
  ims::Request source;
  FillCallRequest(&source);
  const std::string record = source.SerializePartialAsString();
  for (auto _ : state) {
    ims::Request request;
    benchmark::DoNotOptimize(request.ParsePartialFromString(record));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DecodeCallRequest);
BENCHMARK(BM_DecodeCallRequestReused);
BENCHMARK(BM_WireWalkCallRequest);
BENCHMARK(BM_RuntimeParseFromString);
BENCHMARK_TEMPLATE(BM_BuildAndEncode, ims::Request, FillCallRequest);
BENCHMARK_TEMPLATE(BM_BuildAndEncode, ims::Notify, FillCallNotify);
BENCHMARK_TEMPLATE(BM_EncodeOnly, ims::Request, FillCallRequest);
BENCHMARK_TEMPLATE(BM_EncodeOnly, ims::Notify, FillCallNotify);
BENCHMARK_TEMPLATE(BM_RuntimeToString, ims::Request, FillCallRequest);
BENCHMARK_TEMPLATE(BM_RuntimeToString, ims::Notify, FillCallNotify);

}  // namespace

BENCHMARK_MAIN();
