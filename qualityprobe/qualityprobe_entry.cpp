// The JNI entry of the JPEG quality estimator for com.velmora.image.qualityprobe.utils.QualityProbe.
#include <jni.h>

#include "qualityprobe/file_operation.h"
#include "platform/log/platform_log.h"
#include "qualityprobe/qualityprobe.h"

namespace {

constexpr const char* kTag = "Qualiprobe";
// The reference sums never change once built. Concurrent first calls may both build them, writing the
// same values, so a plain flag is enough.
bool g_referenceBuilt = false;

}  // namespace

// Writes a message to the Android log at ERROR under the library's tag.
void log_message(const char* message) { platform_log::write(ANDROID_LOG_ERROR, kTag, message); }

// public static native int ProcessFile(String inputFile);
extern "C" JNIEXPORT jint JNICALL Java_com_velmora_image_qualityprobe_utils_QualityProbe_ProcessFile(
    JNIEnv* env, jclass, jstring inputFile) {
  if (inputFile == nullptr) return 1;  // nothing to open
  const char* path = env->GetStringUTFChars(inputFile, nullptr);
  if (path == nullptr) return 1;  // OutOfMemoryError pending
  platform_log::print(ANDROID_LOG_VERBOSE, kTag, "file=%s", path);
  if (!g_referenceBuilt) {
    generate_sum_value_qt_for_all_Q();
    g_referenceBuilt = true;
    log_message("reference table generated");
  }
  const int result = process_file(path);
  platform_log::print(ANDROID_LOG_VERBOSE, kTag, "quality=%d", result);
  env->ReleaseStringUTFChars(inputFile, path);
  return result;
}
