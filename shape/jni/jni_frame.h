// What every native of libinkshape shares: handles and sizes as Java passes them, the exception codes
// and the one routine that raises them, the boundary that keeps C++ exceptions out of the virtual
// machine, and the module cache through which native code finds the static Java visit callbacks.
#ifndef SHAPE_JNI_JNI_FRAME_H
#define SHAPE_JNI_JNI_FRAME_H

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace inkshape_jni {

// The codes of throwJavaException; each selects one Java exception class.
enum JavaExceptionCode {
    OutOfMemoryError = 1,
    IOException = 2,
    RuntimeException = 3,
    IndexOutOfBoundsException = 4,
    ArithmeticException = 5,
    IllegalArgumentException = 6,
    NullPointerException = 7,
    PureVirtualCall = 8,
    UnknownError = 9,
};

// The Java class a code raises; "java/lang/UnknownError" for a code outside the table.
const char* javaExceptionClassName(int code);

// Clears any pending Java exception, then raises the code's class with the message. When the class
// cannot be found, the lookup's own error is left pending instead.
void throwJavaException(JNIEnv* env, int code, const char* message);

// A handle is an address held in a jlong; 0 is the null object. Only the address-sized part is read.
template <typename T>
T* fromHandle(jlong handle)
{
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(handle));
}

template <typename T>
jlong toHandle(const T* object)
{
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(object));
}

// The shipped target's size type is 32 bits wide, and the host keeps its rule so that both behave
// alike: a count or stored size from Java keeps its low 32 bits, a size to Java is zero-extended.
inline std::size_t sizeFromJava(jlong value)
{
    return static_cast<std::size_t>(static_cast<std::uint32_t>(value));
}

inline jlong sizeToJava(std::size_t value)
{
    return static_cast<jlong>(static_cast<std::uint32_t>(value));
}

// The largest element count a vector of elements `targetElementSize` bytes wide (their size on the
// 32-bit target) can hold there: its byte count must fit a 32-bit signed difference.
constexpr std::size_t targetMaxVectorSize(std::size_t targetElementSize)
{
    return static_cast<std::size_t>(INT32_MAX) / targetElementSize;
}

// The code and message under which a native exception reaches Java.
struct TranslatedException {
    int code;
    std::string message;
};

// Maps a native exception to the Java exception that stands for it: allocation failures become
// OutOfMemoryError, refused sizes and bad arguments IllegalArgumentException, range errors
// IndexOutOfBoundsException, any other standard exception RuntimeException, anything else
// UnknownError.
TranslatedException translateException(std::exception_ptr error);

// Runs a native's body and returns its result; a C++ exception is caught here (an exception that
// unwinds into the virtual machine aborts it) and raised in Java instead, and the native returns
// `fallback`, the zero value of its result.
template <typename Result, typename Body>
Result guarded(JNIEnv* env, Result fallback, Body&& body)
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        const TranslatedException t = translateException(std::current_exception());
        throwJavaException(env, t.code, t.message.c_str());
        return fallback;
    }
}

template <typename Body>
void guardedVoid(JNIEnv* env, Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        const TranslatedException t = translateException(std::current_exception());
        throwJavaException(env, t.code, t.message.c_str());
    }
}

// Raises the NullPointerException of an argument when its handle is null; true when it did.
inline bool nullArgument(JNIEnv* env, jlong handle, const char* text)
{
    if (handle != 0) {
        return false;
    }
    throwJavaException(env, NullPointerException, text);
    return true;
}

// The object a member native runs on. A freed Java proxy hands in 0; the native must then read
// nothing, so it raises NullPointerException "<type> receiver is null" and returns.
template <typename T>
T* receiver(JNIEnv* env, jlong handle, const char* typeName)
{
    if (handle == 0) {
        const std::string text = std::string(typeName) + " receiver is null";
        throwJavaException(env, NullPointerException, text.c_str());
    }
    return fromHandle<T>(handle);
}

// Written once by swig_module_init when RecognitionEngineJNI is initialised, read by the visit
// upcalls afterwards; never released.
struct ModuleCache {
    jclass engineClass = nullptr;
    jmethodID visitCallbackIds[4] = {nullptr, nullptr, nullptr, nullptr};
};

const ModuleCache& moduleCache();

// Caches a global reference to `engineClass` and the four static visit callbacks on it, stopping at
// the first lookup that fails (its Java error stays pending).
void initModule(JNIEnv* env, jclass engineClass);

}  // namespace inkshape_jni

#endif  // SHAPE_JNI_JNI_FRAME_H
