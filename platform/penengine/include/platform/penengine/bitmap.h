// Bitmaps as the pens see them: the wrapper of a Java bitmap, and the engine's GL bitmap made of tiles,
// each tile its own frame buffer, drawn on one GL thread.
#ifndef PLATFORM_PENENGINE_BITMAP_H
#define PLATFORM_PENENGINE_BITMAP_H

#include <jni.h>

#include <vector>

#include "platform/penengine/gl_queue.h"
#include "platform/penengine/gl_wrappers.h"
#include "platform/penengine/quill_types.h"

namespace Quill {

// A grid of tiles covering width x height; tile i's rectangle is in bitmap coordinates. Made, used and
// destroyed on its GL thread (the accessors that read only the layout may be called anywhere).
class BitmapGL {
 public:
  BitmapGL(IGLMsgQueue* queue, int width, int height, int tileWidth, int tileHeight);
  ~BitmapGL();
  BitmapGL(const BitmapGL&) = delete;
  BitmapGL& operator=(const BitmapGL&) = delete;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetFBOCount() const { return static_cast<int>(tiles_.size()); }
  FrameBuffer* GetFBO(int i) const { return tiles_[static_cast<size_t>(i)].fbo; }
  RectF GetFBORect(int i) const { return tiles_[static_cast<size_t>(i)].rect; }
  int GetFBOWidth(int i) const { return tiles_[static_cast<size_t>(i)].width; }
  int GetFBOHeight(int i) const { return tiles_[static_cast<size_t>(i)].height; }
  // The queue of the GL thread that owns the tiles.
  IGLMsgQueue* GetQueue() const { return queue_; }

 private:
  struct Tile {
    FrameBuffer* fbo;
    RectF rect;
    int width;
    int height;
  };
  IGLMsgQueue* queue_;
  int width_;
  int height_;
  std::vector<Tile> tiles_;
};

// A local wrapper of a Java bitmap. Type 0 is a CPU pixel bitmap, type 1 a GL bitmap.
class Bitmap {
 public:
  Bitmap() = default;
  virtual ~Bitmap() = default;
  bool Construct(int width, int height, int type, BitmapGL* gl);
  // A CPU bitmap over pixels owned elsewhere (format 1: premultiplied 8888, bytes R, G, B, A); the
  // two flags are not used by this stand-in. False for null pixels, a size below 0 or rows too short.
  bool Construct(void* buffer, int width, int height, int rowBytes, int format, bool, bool);
  int GetType() const { return type_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  BitmapGL* GetBitmapGL() const { return gl_; }
  void* GetBuffer() const { return buffer_; }
  int GetRowBytes() const { return rowBytes_; }
  int GetFormat() const { return format_; }

 private:
  int type_ = 0;
  int width_ = 0;
  int height_ = 0;
  BitmapGL* gl_ = nullptr;
  void* buffer_ = nullptr;
  int rowBytes_ = 0;
  int format_ = 0;
};

// Wraps the Java android.graphics.Bitmap stand-in (fields mWidth, mHeight, mNativeGL, mBuffer): a GL
// bitmap when mNativeGL is set, else a CPU bitmap over mBuffer's pixels; false for null.
bool getBitmap(JNIEnv* env, jobject javaBitmap, Bitmap* bitmap, bool lockPixels);
// Writes the rectangle into the fields left, top, right, bottom of a Java android.graphics.RectF.
void RectToJRect(JNIEnv* env, const RectF& rect, jobject javaRect);

}  // namespace Quill

#endif  // PLATFORM_PENENGINE_BITMAP_H
