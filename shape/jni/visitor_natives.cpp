// Java visitors of scene objects. Each Java SceneObjectVisitor is represented natively by one
// SwigDirector_SceneObjectVisitor, whose visit overloads call up into the Java object through the
// static callbacks of RecognitionEngineJNI; this is the only place where native code calls Java.
#include <cstdint>

#include "shape/beautifier/scene_object.h"
#include "jni_frame.h"
#include "natives.h"

namespace Swig {

// What every director shares: the virtual machine, the reference to its Java object (weak unless the
// native side keeps the Java object alive) and the handshakes on that reference.
class Director {
public:
    explicit Director(JNIEnv* env);
    virtual ~Director();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    JavaVM* vm() const { return javaVm; }

    // Take: Java owns the native object, so the reference becomes weak. Release: the native side keeps
    // the Java object alive with a global reference.
    void changeJavaOwnership(JNIEnv* env, jobject javaObject, bool take);

    // A new local reference to the Java object, or null when there is none (a collected object gives
    // a reference that is the same object as null).
    jobject localSelf(JNIEnv* env) const;

protected:
    // Sets `self` once; false when a Java object was already connected.
    bool setSelf(JNIEnv* env, jobject javaObject, bool javaOwns, bool weakWanted);
    // Tells a live Java object that its native side goes away, through its no-argument method.
    void disconnectJavaSelf(const char* methodName);

private:
    void releaseSelf();

    JavaVM* javaVm = nullptr;
    jobject self = nullptr;
    bool weakSelf = true;
};

// The current thread's JNI environment for the duration of one director operation: a thread the
// virtual machine does not know is attached on entry and detached again on exit.
class JniEnvScope {
public:
    explicit JniEnvScope(const Director* director);
    ~JniEnvScope();

    JniEnvScope(const JniEnvScope&) = delete;
    JniEnvScope& operator=(const JniEnvScope&) = delete;

    JNIEnv* env() const { return jenv; }

private:
    const Director* director;
    JNIEnv* jenv = nullptr;
    jint envStatus = JNI_OK;
};

JniEnvScope::JniEnvScope(const Director* d) : director(d)
{
    JavaVM* vm = director->vm();
    void* found = nullptr;
    envStatus = vm->GetEnv(&found, JNI_VERSION_1_2);
    vm->AttachCurrentThread(reinterpret_cast<void**>(&jenv), nullptr);
}

JniEnvScope::~JniEnvScope()
{
    if (envStatus == JNI_EDETACHED) {
        director->vm()->DetachCurrentThread();
    }
}

Director::Director(JNIEnv* env)
{
    env->GetJavaVM(&javaVm);
}

Director::~Director() { releaseSelf(); }

bool Director::setSelf(JNIEnv* env, jobject javaObject, bool javaOwns, bool weakWanted)
{
    if (self != nullptr) {
        return false;
    }
    weakSelf = !javaOwns || weakWanted;
    if (javaObject != nullptr) {
        self = weakSelf ? env->NewWeakGlobalRef(javaObject) : env->NewGlobalRef(javaObject);
    }
    return true;
}

void Director::changeJavaOwnership(JNIEnv* env, jobject javaObject, bool take)
{
    if (take) {
        if (weakSelf) {
            return;
        }
        env->DeleteGlobalRef(self);
        self = env->NewWeakGlobalRef(javaObject);
        weakSelf = true;
    } else {
        if (!weakSelf) {
            return;
        }
        env->DeleteWeakGlobalRef(self);
        self = env->NewGlobalRef(javaObject);
        weakSelf = false;
    }
}

jobject Director::localSelf(JNIEnv* env) const
{
    return self == nullptr ? nullptr : env->NewLocalRef(self);
}

void Director::disconnectJavaSelf(const char* methodName)
{
    JniEnvScope scope(this);
    JNIEnv* env = scope.env();
    jobject local = localSelf(env);
    if (local == nullptr) {
        return;
    }
    if (!env->IsSameObject(local, nullptr)) {
        jclass cls = env->GetObjectClass(local);
        jmethodID method = env->GetMethodID(cls, methodName, "()V");
        if (method != nullptr) {
            env->CallVoidMethod(local, method);
        }
        env->DeleteLocalRef(cls);
    }
    env->DeleteLocalRef(local);
}

void Director::releaseSelf()
{
    if (self == nullptr) {
        return;
    }
    JniEnvScope scope(this);
    JNIEnv* env = scope.env();
    if (!weakSelf) {
        env->DeleteGlobalRef(self);
    } else if (!env->IsSameObject(self, nullptr)) {
        env->DeleteWeakGlobalRef(self);
    }
    self = nullptr;
    weakSelf = true;
}

}  // namespace Swig

namespace {

using NRR::Beautifier::SceneObject;
using NRR::Beautifier::SceneObjectConnector;
using NRR::Beautifier::SceneObjectPolygon;
using NRR::Beautifier::SceneObjectPolyline;
using NRR::Beautifier::SceneObjectShape;
using NRR::Beautifier::SceneObjectVisitor;
using namespace inkshape_jni;

// The Java base class and its four visit methods, in the order shape, polyline, polygon, connector;
// filled by the first connection and shared by every director.
struct VisitMethod {
    const char* name;
    const char* descriptor;
    jmethodID base;
};

jclass visitorBaseClass = nullptr;
VisitMethod visitMethods[4] = {
    {"visit", "(Lcom/velmora/android/sdk/handwriting/shape/impl/tools/SceneObjectShape;)V", nullptr},
    {"visit", "(Lcom/velmora/android/sdk/handwriting/shape/impl/tools/SceneObjectPolyline;)V", nullptr},
    {"visit", "(Lcom/velmora/android/sdk/handwriting/shape/impl/tools/SceneObjectPolygon;)V", nullptr},
    {"visit", "(Lcom/velmora/android/sdk/handwriting/shape/impl/tools/SceneObjectConnector;)V", nullptr},
};
const char visitorBaseClassName[] = "com/velmora/android/sdk/handwriting/shape/impl/tools/SceneObjectVisitor";

const char pureVirtualText[] = "Attempted to invoke pure virtual method NRR::Beautifier::SceneObjectVisitor::visit.";
const char noUpcallObjectText[] = "null upcall object";
const char noCallbackText[] = "no visit callback: RecognitionEngineJNI was not initialised";

}  // namespace

class SwigDirector_SceneObjectVisitor : public SceneObjectVisitor, public Swig::Director {
public:
    explicit SwigDirector_SceneObjectVisitor(JNIEnv* env) : Swig::Director(env) {}
    ~SwigDirector_SceneObjectVisitor() override { disconnectJavaSelf("swigDirectorDisconnect"); }

    void connectDirector(JNIEnv* env, jobject javaObject, jclass javaClass, bool javaOwns, bool weakWanted);

    void visit(SceneObjectShape& object) override { upcall(0, toHandle(&object)); }
    void visit(SceneObjectPolyline& object) override { upcall(1, toHandle(&object)); }
    void visit(SceneObjectPolygon& object) override { upcall(2, toHandle(&object)); }
    void visit(SceneObjectConnector& object) override { upcall(3, toHandle(&object)); }

private:
    void upcall(int index, jlong object);

    bool overridden[4] = {false, false, false, false};
};

void SwigDirector_SceneObjectVisitor::connectDirector(JNIEnv* env, jobject javaObject, jclass javaClass, bool javaOwns,
                                                      bool weakWanted)
{
    if (!setSelf(env, javaObject, javaOwns, weakWanted)) {
        return;
    }
    if (visitorBaseClass == nullptr) {
        jclass base = env->FindClass(visitorBaseClassName);
        if (base == nullptr) {
            return;
        }
        visitorBaseClass = static_cast<jclass>(env->NewGlobalRef(base));
        env->DeleteLocalRef(base);
    }
    const bool derived = !env->IsSameObject(javaClass, visitorBaseClass);
    for (int i = 0; i < 4; ++i) {
        VisitMethod& m = visitMethods[i];
        if (m.base == nullptr) {
            m.base = env->GetMethodID(visitorBaseClass, m.name, m.descriptor);
            if (m.base == nullptr) {
                return;
            }
        }
        overridden[i] = false;
        if (derived) {
            const jmethodID own = env->GetMethodID(javaClass, m.name, m.descriptor);
            overridden[i] = own != m.base;
            env->ExceptionClear();
        }
    }
}

// An upcall is refused, with the Java exception raised on this thread, when the Java class does not
// override the visit, when the module cache lacks the callback, or when the Java object is gone.
void SwigDirector_SceneObjectVisitor::upcall(int index, jlong object)
{
    Swig::JniEnvScope scope(this);
    JNIEnv* env = scope.env();
    if (!overridden[index]) {
        throwJavaException(env, PureVirtualCall, pureVirtualText);
        return;
    }
    const ModuleCache& cache = moduleCache();
    if (cache.engineClass == nullptr || cache.visitCallbackIds[index] == nullptr) {
        throwJavaException(env, RuntimeException, noCallbackText);
        return;
    }
    jobject local = localSelf(env);
    if (local == nullptr || env->IsSameObject(local, nullptr)) {
        throwJavaException(env, NullPointerException, noUpcallObjectText);
        if (local != nullptr) {
            env->DeleteLocalRef(local);
        }
        return;
    }
    env->CallStaticVoidMethod(cache.engineClass, cache.visitCallbackIds[index], local, object);
    // A Java exception from the visit stays pending for the Java caller that started the visit.
    env->DeleteLocalRef(local);
}

namespace {

SwigDirector_SceneObjectVisitor* asDirector(jlong handle)
{
    return dynamic_cast<SwigDirector_SceneObjectVisitor*>(fromHandle<SceneObjectVisitor>(handle));
}

template <typename Kind>
void visitNative(JNIEnv* env, jlong self, jlong object, const char* nullText)
{
    auto* v = receiver<SceneObjectVisitor>(env, self, "NRR::Beautifier::SceneObjectVisitor");
    if (v == nullptr || nullArgument(env, object, nullText)) {
        return;
    }
    guardedVoid(env, [=] { v->visit(*fromHandle<Kind>(object)); });
}

}  // namespace

// public final static native long new_SceneObjectVisitor();
INKSHAPE_NATIVE(jlong, new_1SceneObjectVisitor)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [env] { return toHandle<SceneObjectVisitor>(new SwigDirector_SceneObjectVisitor(env)); });
}

// public final static native void delete_SceneObjectVisitor(long self);
INKSHAPE_NATIVE(void, delete_1SceneObjectVisitor)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneObjectVisitor>(self);
}

// public final static native void SceneObjectVisitor_director_connect(SceneObjectVisitor self, long handle,
//                                                                     boolean javaOwns, boolean weak);
INKSHAPE_NATIVE(void, SceneObjectVisitor_1director_1connect)(JNIEnv* env, jclass, jobject javaObject, jlong handle,
                                                             jboolean javaOwns, jboolean weak)
{
    SwigDirector_SceneObjectVisitor* director = handle == 0 ? nullptr : asDirector(handle);
    if (director == nullptr) {
        return;
    }
    jclass cls = env->GetObjectClass(javaObject);
    director->connectDirector(env, javaObject, cls, javaOwns == JNI_TRUE, weak == JNI_TRUE);
    env->DeleteLocalRef(cls);
}

// public final static native void SceneObjectVisitor_change_ownership(SceneObjectVisitor self, long handle,
//                                                                     boolean take);
INKSHAPE_NATIVE(void, SceneObjectVisitor_1change_1ownership)(JNIEnv* env, jclass, jobject javaObject, jlong handle,
                                                             jboolean take)
{
    SwigDirector_SceneObjectVisitor* director = handle == 0 ? nullptr : asDirector(handle);
    if (director != nullptr) {
        director->changeJavaOwnership(env, javaObject, take != JNI_FALSE);
    }
}

// public final static native void SceneObjectVisitor_visit__SWIG_0(long self, SceneObjectVisitor self_,
//                                                                  long object, SceneObjectShape object_);
INKSHAPE_NATIVE(void, SceneObjectVisitor_1visit_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject, jlong object,
                                                            jobject)
{
    visitNative<SceneObjectShape>(env, self, object, "NRR::Beautifier::SceneObjectShape & reference is null");
}

// public final static native void SceneObjectVisitor_visit__SWIG_1(long self, SceneObjectVisitor self_,
//                                                                  long object, SceneObjectPolyline object_);
INKSHAPE_NATIVE(void, SceneObjectVisitor_1visit_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject, jlong object,
                                                            jobject)
{
    visitNative<SceneObjectPolyline>(env, self, object, "NRR::Beautifier::SceneObjectPolyline & reference is null");
}

// public final static native void SceneObjectVisitor_visit__SWIG_2(long self, SceneObjectVisitor self_,
//                                                                  long object, SceneObjectPolygon object_);
INKSHAPE_NATIVE(void, SceneObjectVisitor_1visit_1_1SWIG_12)(JNIEnv* env, jclass, jlong self, jobject, jlong object,
                                                            jobject)
{
    visitNative<SceneObjectPolygon>(env, self, object, "NRR::Beautifier::SceneObjectPolygon & reference is null");
}

// public final static native void SceneObjectVisitor_visit__SWIG_3(long self, SceneObjectVisitor self_,
//                                                                  long object, SceneObjectConnector object_);
INKSHAPE_NATIVE(void, SceneObjectVisitor_1visit_1_1SWIG_13)(JNIEnv* env, jclass, jlong self, jobject, jlong object,
                                                            jobject)
{
    visitNative<SceneObjectConnector>(env, self, object, "NRR::Beautifier::SceneObjectConnector & reference is null");
}

// public final static native void SceneObject_accept(long self, SceneObject self_, long visitor,
//                                                    SceneObjectVisitor visitor_);
// A Java exception raised by the visit stays pending for the caller.
INKSHAPE_NATIVE(void, SceneObject_1accept)(JNIEnv* env, jclass, jlong self, jobject, jlong visitor, jobject)
{
    auto* o = receiver<SceneObject>(env, self, "NRR::Beautifier::SceneObject");
    if (o == nullptr || nullArgument(env, visitor, "NRR::Beautifier::SceneObjectVisitor & reference is null")) {
        return;
    }
    guardedVoid(env, [=] { o->accept(*fromHandle<SceneObjectVisitor>(visitor)); });
}
