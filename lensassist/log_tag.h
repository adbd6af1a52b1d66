// The Android log tag under which every line of the magnifier library is written.
#ifndef LENSASSIST_LOG_TAG_H
#define LENSASSIST_LOG_TAG_H

namespace lensassist {

constexpr char kLogTag[] = "Magnifier_Native";

}  // namespace lensassist

#endif  // LENSASSIST_LOG_TAG_H
