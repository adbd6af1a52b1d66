// Java class cache and conversions of the natives.
#include "penbrush/framework/jni_convert.h"

namespace Quill {
namespace {

// Keeps global references to Android's RectF and PointF classes, with their constructor and field
// IDs, in two file-wide records, and copies rectangles and points between Java and native values
// through them. CacheJavaClasses fills the records and has to run before the conversions; until
// then rectangles and points read as zeros and GetJavaObject returns null. Strings need no cache:
// JNI_String borrows a Java string's characters and hands them back in its destructor.
struct RectFClass {
  jclass cls = nullptr;
  jmethodID init = nullptr;
  jfieldID left = nullptr, right = nullptr, top = nullptr, bottom = nullptr;
};

struct PointFClass {
  jclass cls = nullptr;
  jmethodID init = nullptr;
  jfieldID x = nullptr, y = nullptr;
};

RectFClass g_rectF;
PointFClass g_pointF;

// A global reference of the class, or null (with no pending exception) when it is missing.
jclass globalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (local == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  // FindClass gives a local reference that dies when the native call returns, so the records hold
  // a global one; it also keeps the class loaded, and with it the cached IDs valid.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

}  // namespace

void CacheJavaClasses(JNIEnv* env) {
  if (jclass cls = globalClass(env, "android/graphics/RectF")) {
    g_rectF.cls = cls;
    g_rectF.init = env->GetMethodID(cls, "<init>", "()V");
    g_rectF.left = env->GetFieldID(cls, "left", "F");
    g_rectF.right = env->GetFieldID(cls, "right", "F");
    g_rectF.top = env->GetFieldID(cls, "top", "F");
    g_rectF.bottom = env->GetFieldID(cls, "bottom", "F");
  }
  if (jclass cls = globalClass(env, "android/graphics/PointF")) {
    g_pointF.cls = cls;
    g_pointF.init = env->GetMethodID(cls, "<init>", "()V");
    g_pointF.x = env->GetFieldID(cls, "x", "F");
    g_pointF.y = env->GetFieldID(cls, "y", "F");
  }
  if (env->ExceptionCheck()) env->ExceptionClear();
}

// The constructor ID counts as well as the class, since GetJavaObject passes both to NewObject.
bool HasRectFClass() { return g_rectF.cls != nullptr && g_rectF.init != nullptr; }

JNI_String::JNI_String(JNIEnv* env) : m_env(env) {}

JNI_String::~JNI_String() {
  if (m_chars != nullptr) m_env->ReleaseStringChars(m_string, m_chars);
}

bool JNI_String::Construct(jstring string) {
  if (string == nullptr) {
    Error::SetError(7);
    return false;
  }
  // The length counts UTF-16 units, so a character stored as a surrogate pair counts as 2; it is
  // passed along because GetStringChars promises no terminating zero.
  const jsize length = m_env->GetStringLength(string);
  const jchar* chars = m_env->GetStringChars(string, nullptr);
  if (chars == nullptr) {
    Error::SetError(2);
    return false;
  }
  // Stored for the destructor, which has to release the characters with the same string they came
  // from.
  m_string = string;
  m_chars = chars;
  return String::Construct(reinterpret_cast<const uint16_t*>(chars), length);
}

jstring JNI_String::ConvertToJString(JNIEnv* env, const String* string) {
  if (string == nullptr || string->GetLength() < 0) return nullptr;
  return env->NewString(reinterpret_cast<const jchar*>(string->GetPointer()), string->GetLength());
}

JNI_RectF::JNI_RectF(JNIEnv* env, jobject rect) : RectF{0, 0, 0, 0}, m_env(env) {
  if (rect == nullptr || g_rectF.cls == nullptr) return;
  left = env->GetFloatField(rect, g_rectF.left);
  top = env->GetFloatField(rect, g_rectF.top);
  right = env->GetFloatField(rect, g_rectF.right);
  bottom = env->GetFloatField(rect, g_rectF.bottom);
}

JNI_RectF::JNI_RectF(JNIEnv* env, const RectF& rect) : RectF(rect), m_env(env) {}

jobject JNI_RectF::GetJavaObject() const {
  if (!HasRectFClass()) return nullptr;
  jobject object = m_env->NewObject(g_rectF.cls, g_rectF.init);
  // A failed NewObject leaves its Java exception pending for the caller.
  if (object == nullptr) return nullptr;
  m_env->SetFloatField(object, g_rectF.left, left);
  m_env->SetFloatField(object, g_rectF.top, top);
  m_env->SetFloatField(object, g_rectF.right, right);
  m_env->SetFloatField(object, g_rectF.bottom, bottom);
  return object;
}

PointF ConvertToPoint(JNIEnv* env, jobject point) {
  if (point == nullptr || g_pointF.cls == nullptr) return {0, 0};
  return {env->GetFloatField(point, g_pointF.x), env->GetFloatField(point, g_pointF.y)};
}

}  // namespace Quill
