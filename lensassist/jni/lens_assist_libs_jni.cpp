// The natives of the Java class com.orq.lensassist.LensAssistLibs: frame set-up, NV21 conversion, the
// GPU path (threshold grid, then drawing into the current GL context) and the CPU capture path
// (threshold grid, then binarization into a Java int array). Java arrays are checked against the
// frame size before their elements are taken, so a short array is refused without touching memory.
#include <jni.h>

#include <cstdint>
#include <vector>

#include "lensassist/binarize/binarization.h"
#include "lensassist/binarize/frame_params.h"
#include "binarize/nv21_to_rgb.h"
#include "lensassist/binarize/threshold_grid.h"
#include "scoped_array_elements.h"
#include "platform/log/platform_log.h"
#include "log_tag.h"
#include "render/gles_renderer.h"

namespace lensassist {
namespace {

// True when a width x height frame can be binarized with the parameters of InitBinaryImage and the
// Java array holds the whole frame (it may hold more, like an NV21 buffer whose Y plane is the frame).
bool frameAccepted(JNIEnv* env, const char* function, jarray frame, int32_t width, int32_t height) {
  const FrameParams& params = currentFrameParams();
  if (!frameFitsParams(params, width, height)) {
    platform_log::print(ANDROID_LOG_ERROR, kLogTag, "%s()::frame %dx%d does not fit InitBinaryImage(%d, %d)",
                        function, width, height, params.nWidth, params.nHeight);
    return false;
  }
  if (frame != nullptr && !arrayHolds(env, frame, static_cast<long long>(width) * height)) {
    platform_log::print(ANDROID_LOG_ERROR, kLogTag, "%s()::array of %d elements is shorter than %dx%d", function,
                        static_cast<int>(env->GetArrayLength(frame)), width, height);
    return false;
  }
  return true;
}

const uint8_t* bytesOf(const ScopedArrayElements<jbyteArray>& array) {
  return reinterpret_cast<const uint8_t*>(array.get());
}

}  // namespace
}  // namespace lensassist

using lensassist::ScopedArrayElements;

extern "C" {

// public static native int InitBinaryImage(int width, int height);
JNIEXPORT jint JNICALL Java_com_orq_lensassist_LensAssistLibs_InitBinaryImage(JNIEnv*, jclass, jint width,
                                                                              jint height) {
  return lensassist::InitBinaryImage(width, height);
}

// public static native int InitGLES(int width, int height);
JNIEXPORT jint JNICALL Java_com_orq_lensassist_LensAssistLibs_InitGLES(JNIEnv*, jclass, jint width, jint height) {
  return lensassist::setupGraphics(width, height);
}

// public static native int ReleaseBinaryImage();
// Nothing to release: the per-frame buffers never outlive a call and the GL objects live with their
// context.
JNIEXPORT jint JNICALL Java_com_orq_lensassist_LensAssistLibs_ReleaseBinaryImage(JNIEnv*, jclass) { return 0; }

// public static native int decodeYUV420spRGB(byte[] nv21, byte[] rgb, int width, int height);
JNIEXPORT jint JNICALL Java_com_orq_lensassist_LensAssistLibs_decodeYUV420spRGB(JNIEnv* env, jclass,
                                                                                jbyteArray nv21, jbyteArray rgb,
                                                                                jint width, jint height) {
  if (width <= 0 || height <= 0) return 0;
  if (!lensassist::arrayHolds(env, nv21, lensassist::nv21FrameBytes(width, height)) ||
      !lensassist::arrayHolds(env, rgb, 3LL * width * height))
    return 0;
  ScopedArrayElements<jbyteArray> in(env, nv21);
  if (!in.ok()) return 0;
  ScopedArrayElements<jbyteArray> out(env, rgb);
  if (!out.ok()) return 0;
  lensassist::NvsLib_YUV420ToRGB_UChar(lensassist::bytesOf(in), reinterpret_cast<uint8_t*>(out.get()), width,
                                       height);
  return 1;
}

// public static native int GetBinaryImage(byte[] gray, int width, int height, int colourIndex, float angle);
JNIEXPORT jint JNICALL Java_com_orq_lensassist_LensAssistLibs_GetBinaryImage(JNIEnv* env, jclass, jbyteArray gray,
                                                                             jint width, jint height,
                                                                             jint colourIndex, jfloat angle) {
  using namespace lensassist;
  if (gray == nullptr) {
    platform_log::write(ANDROID_LOG_ERROR, kLogTag, "GetBinaryImage()::srcImgArray == NULL");
    return 0;
  }
  if (!frameAccepted(env, "GetBinaryImage", gray, width, height)) return 0;
  ScopedArrayElements<jbyteArray> pixels(env, gray);
  if (!pixels.ok()) {
    platform_log::write(ANDROID_LOG_ERROR, kLogTag, "GetBinaryImage()::srcImgArray == NULL");
    return 0;
  }
  const FrameParams& params = currentFrameParams();
  ThresholdGrid grid;
  const GridStatus status = buildThresholdGrid(params, bytesOf(pixels), grid);
  if (status != GridStatus::kOk) {
    platform_log::print(ANDROID_LOG_ERROR, kLogTag, "GetBinaryImage()::%s == NULL", gridBufferName(status));
    return 0;
  }
  const std::vector<uint8_t> thresholds =
      getThresholdImage(grid, width, height, fValK, params.step, params.winWid, params.winHei);
  if (thresholds.empty()) return 0;
  const double start = currentTimeMillis();
  renderFrame(bytesOf(pixels), width, height, params.step, thresholds.data(), angle, colourIndex);
  logSlowRender(currentTimeMillis() - start);
  return 0;
}

// public static native int CaptureImage(byte[] gray, int[] argb, int width, int height, int scheme);
JNIEXPORT jint JNICALL Java_com_orq_lensassist_LensAssistLibs_CaptureImage(JNIEnv* env, jclass, jbyteArray gray,
                                                                           jintArray argb, jint width, jint height,
                                                                           jint scheme) {
  using namespace lensassist;
  platform_log::write(ANDROID_LOG_DEBUG, kLogTag, "Start Capture Image");
  if (gray == nullptr || argb == nullptr) return 0;
  if (!frameAccepted(env, "CaptureImage", gray, width, height) ||
      !frameAccepted(env, "CaptureImage", argb, width, height))
    return 0;
  ScopedArrayElements<jbyteArray> pixels(env, gray);
  if (!pixels.ok()) return 0;
  ScopedArrayElements<jintArray> out(env, argb);
  if (!out.ok()) return 0;
  const FrameParams& params = currentFrameParams();
  ThresholdGrid grid;
  if (buildThresholdGrid(params, bytesOf(pixels), grid) != GridStatus::kOk) return 0;
  const double start = currentTimeMillis();
  MeanStdv_Binarize(grid, bytesOf(pixels), reinterpret_cast<uint32_t*>(out.get()), width, height, fValK,
                    params.step, params.winWid, params.winHei, scheme);
  platform_log::print(ANDROID_LOG_DEBUG, kLogTag, "binarize Time taken_Capture : %.2fms\n",
                      currentTimeMillis() - start);
  return 0;
}

}  // extern "C"
