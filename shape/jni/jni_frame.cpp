// The exception routine, the translation of native exceptions and the module cache of libinkshape.
#include "jni_frame.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace inkshape_jni {
namespace {

// A row pairs a code with a class name in the slash-separated form that FindClass takes.
struct ExceptionClass {
    int code;
    const char* className;
};

// Rows are found by code, not by position, so their order is free. Two codes may share a class, as
// PureVirtualCall and RuntimeException do.
const ExceptionClass exceptionClasses[] = {
    {OutOfMemoryError, "java/lang/OutOfMemoryError"},
    {IOException, "java/io/IOException"},
    {RuntimeException, "java/lang/RuntimeException"},
    {IndexOutOfBoundsException, "java/lang/IndexOutOfBoundsException"},
    {ArithmeticException, "java/lang/ArithmeticException"},
    {IllegalArgumentException, "java/lang/IllegalArgumentException"},
    {NullPointerException, "java/lang/NullPointerException"},
    {PureVirtualCall, "java/lang/RuntimeException"},
    {UnknownError, "java/lang/UnknownError"},
};

// The static methods of RecognitionEngineJNI through which a native visit reaches the Java visitor,
// in the order shape, polyline, polygon, connector.
const char* const visitCallbackNames[4] = {
    "SwigDirector_SceneObjectVisitor_visit__SWIG_0",
    "SwigDirector_SceneObjectVisitor_visit__SWIG_1",
    "SwigDirector_SceneObjectVisitor_visit__SWIG_2",
    "SwigDirector_SceneObjectVisitor_visit__SWIG_3",
};
// All four callbacks take the visitor and a jlong and return void; the lookup fails unless the
// Java declarations match this exactly.
const char visitCallbackSignature[] = "(Lcom/velmora/android/sdk/handwriting/shape/impl/tools/SceneObjectVisitor;J)V";

ModuleCache cache;

}  // namespace

const char* javaExceptionClassName(int code)
{
    for (const ExceptionClass& e : exceptionClasses) {
        if (e.code == code) {
            return e.className;
        }
    }
    return "java/lang/UnknownError";
}

void throwJavaException(JNIEnv* env, int code, const char* message)
{
    const char* name = javaExceptionClassName(code);
    // FindClass must not be called while an exception is pending.
    env->ExceptionClear();
    jclass cls = env->FindClass(name);
    if (cls != nullptr) {
        env->ThrowNew(cls, message);
        env->DeleteLocalRef(cls);
    }
}

TranslatedException translateException(std::exception_ptr error)
{
    // Rethrowing lets the handlers select by dynamic type. The specific ones must precede
    // std::exception, their base, or it would take them all. For example, the std::out_of_range
    // from removeBendPoint gives code 4, raised as IndexOutOfBoundsException.
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc& e) {
        return {OutOfMemoryError, e.what()};
    } catch (const std::length_error& e) {
        return {IllegalArgumentException, e.what()};
    } catch (const std::invalid_argument& e) {
        return {IllegalArgumentException, e.what()};
    } catch (const std::out_of_range& e) {
        return {IndexOutOfBoundsException, e.what()};
    } catch (const std::exception& e) {
        return {RuntimeException, e.what()};
    } catch (...) {
        return {UnknownError, "unknown native exception"};
    }
}

jstring toJavaString(JNIEnv* env, const std::string& text)
{
    return env->NewStringUTF(text.c_str());
}

const ModuleCache& moduleCache() { return cache; }

void initModule(JNIEnv* env, jclass engineClass)
{
    // Starting from an empty cache means that a lookup failing at index 2 leaves ids 2 and 3 null.
    cache = ModuleCache();
    // The class reference passed in is local to this native call; the global one outlives it and
    // keeps the class loaded, so the method ids stay valid.
    cache.engineClass = static_cast<jclass>(env->NewGlobalRef(engineClass));
    if (cache.engineClass == nullptr) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        cache.visitCallbackIds[i] = env->GetStaticMethodID(engineClass, visitCallbackNames[i], visitCallbackSignature);
        if (cache.visitCallbackIds[i] == nullptr) {
            return;
        }
    }
}

}  // namespace inkshape_jni
