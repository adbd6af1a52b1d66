// GL bitmap tiles and the Java bitmap and rectangle conversions.
#include "platform/penengine/bitmap.h"

#include <algorithm>
#include <cstdint>

namespace Quill {

// Splits a GL bitmap into frame buffers and fills a Bitmap from a Java object, backed either by
// those tiles or by pixel memory. Tiles are created row by row from the top left, and those at the
// right and bottom edges are cut to what is left: a 100x60 bitmap with 64x64 tiles gets one of
// 64x60 and one of 36x60. Each tile keeps its rectangle in bitmap coordinates beside its buffer.
// The loops advance by the tile size, so both tile dimensions must be positive.
BitmapGL::BitmapGL(IGLMsgQueue* queue, int width, int height, int tileWidth, int tileHeight)
    : queue_(queue), width_(width), height_(height) {
  for (int top = 0; top < height; top += tileHeight) {
    for (int left = 0; left < width; left += tileWidth) {
      const int w = std::min(tileWidth, width - left);
      const int h = std::min(tileHeight, height - top);
      FrameBuffer* fbo = GraphicsFactory::createFrameBuffer({w, h, 0, 2, 6, 1});
      tiles_.push_back({fbo, {float(left), float(top), float(left + w), float(top + h)}, w, h});
    }
  }
}

// The tiles hold the buffers made in the constructor, and this is where they are released.
BitmapGL::~BitmapGL() {
  for (Tile& tile : tiles_) tile.fbo->release();
}

bool Bitmap::Construct(int width, int height, int type, BitmapGL* gl) {
  width_ = width;
  height_ = height;
  type_ = type;
  gl_ = gl;
  return true;
}

bool Bitmap::Construct(void* buffer, int width, int height, int rowBytes, int format, bool, bool) {
  // Checked before any field is set, so a refused call leaves the bitmap as it was. A pixel takes
  // 4 bytes: a width of 10 needs rows of at least 40, and longer, padded rows are accepted.
  if (buffer == nullptr || width < 0 || height < 0 || rowBytes < width * 4) return false;
  width_ = width;
  height_ = height;
  type_ = 0;
  gl_ = nullptr;
  buffer_ = buffer;
  rowBytes_ = rowBytes;
  format_ = format;
  return true;
}

bool getBitmap(JNIEnv* env, jobject javaBitmap, Bitmap* bitmap, bool) {
  if (javaBitmap == nullptr || bitmap == nullptr) return false;
  jclass cls = env->GetObjectClass(javaBitmap);
  const jint width = env->GetIntField(javaBitmap, env->GetFieldID(cls, "mWidth", "I"));
  const jint height = env->GetIntField(javaBitmap, env->GetFieldID(cls, "mHeight", "I"));
  const jlong gl = env->GetLongField(javaBitmap, env->GetFieldID(cls, "mNativeGL", "J"));
  jobject pixels = env->GetObjectField(javaBitmap, env->GetFieldID(cls, "mBuffer", "Ljava/nio/ByteBuffer;"));
  env->DeleteLocalRef(cls);
  auto* bitmapGL = reinterpret_cast<BitmapGL*>(static_cast<intptr_t>(gl));
  // A GL handle wins over a pixel buffer. With neither, the bitmap still gets its size, with type
  // 0 and no tiles.
  if (bitmapGL != nullptr || pixels == nullptr) return bitmap->Construct(width, height, bitmapGL != nullptr ? 1 : 0, bitmapGL);
  // A CPU bitmap: its direct buffer's address, which does not move while the Java object lives.
  void* address = env->GetDirectBufferAddress(pixels);
  const jlong capacity = env->GetDirectBufferCapacity(pixels);
  env->DeleteLocalRef(pixels);
  // The product is computed in 64 bits, since 30000 x 30000 x 4 would not fit in 32. A buffer that
  // is not direct yields a null address and is refused.
  if (address == nullptr || capacity < static_cast<jlong>(width) * height * 4) return false;
  return bitmap->Construct(address, width, height, width * 4, 1, false, false);
}

// Writes into the caller's object, whose class must have these four float fields; a null object
// means that the caller does not want the result.
void RectToJRect(JNIEnv* env, const RectF& rect, jobject javaRect) {
  if (javaRect == nullptr) return;
  jclass cls = env->GetObjectClass(javaRect);
  env->SetFloatField(javaRect, env->GetFieldID(cls, "left", "F"), rect.left);
  env->SetFloatField(javaRect, env->GetFieldID(cls, "top", "F"), rect.top);
  env->SetFloatField(javaRect, env->GetFieldID(cls, "right", "F"), rect.right);
  env->SetFloatField(javaRect, env->GetFieldID(cls, "bottom", "F"), rect.bottom);
  env->DeleteLocalRef(cls);
}

}  // namespace Quill
