// The built-in, read-only table of expected file digests, generated from the build input.
#include "expected_digests.h"

namespace rootlauncher {
namespace {

constexpr DigestTable kExpectedDigests = {{
#include "expected_digests.inc"
}};

}  // namespace

const DigestTable& expected_digests() { return kExpectedDigests; }

}  // namespace rootlauncher
