// Conversions between Java objects and the engine's types for the plug-ins' natives: strings pinned
// for the duration of a call, RectF both ways, PointF in. The Java classes and member ids are looked up
// once by JNI_OnLoad (CacheJavaClasses) and read-only afterwards.
#ifndef PENBRUSH_FRAMEWORK_JNI_CONVERT_H
#define PENBRUSH_FRAMEWORK_JNI_CONVERT_H

#include <jni.h>

#include "platform/penengine/quill_types.h"

namespace Quill {

// Looks up android/graphics/RectF and android/graphics/PointF; a class that is missing keeps null ids.
void CacheJavaClasses(JNIEnv* env);
bool HasRectFClass();

// An engine string over the characters of a Java string, pinned until destruction.
class JNI_String : public String {
 public:
  explicit JNI_String(JNIEnv* env);
  ~JNI_String() override;
  // Null: error 7 and false. Otherwise pins the characters and constructs the string from them.
  bool Construct(jstring string);
  using String::Construct;
  // A new Java string, or null for a null or unconstructed string.
  static jstring ConvertToJString(JNIEnv* env, const String* string);

 private:
  JNIEnv* m_env;
  jstring m_string = nullptr;
  const jchar* m_chars = nullptr;
};

class JNI_RectF : public RectF {
 public:
  // Reads the four fields of a Java RectF (a null object reads as zeros).
  JNI_RectF(JNIEnv* env, jobject rect);
  JNI_RectF(JNIEnv* env, const RectF& rect);
  // A new Java RectF with these coordinates; null when the class was not found at load time.
  jobject GetJavaObject() const;

 private:
  JNIEnv* m_env;
};

PointF ConvertToPoint(JNIEnv* env, jobject point);

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_JNI_CONVERT_H
