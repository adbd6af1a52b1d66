// The digests of the one startup container this build accepts, one per file in container order. They
// are a build input (CMake variable ROOTLAUNCHER_DIGESTS: a text file of ten hexadecimal lines).
#ifndef ROOTLAUNCHER_EXPECTED_DIGESTS_H
#define ROOTLAUNCHER_EXPECTED_DIGESTS_H

#include "rootlauncher/digest.h"

namespace rootlauncher {

const DigestTable& expected_digests();

}  // namespace rootlauncher

#endif  // ROOTLAUNCHER_EXPECTED_DIGESTS_H
