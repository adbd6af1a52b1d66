// Natives of inkshapetest.InkshapeProbe for the Java tests of libinkshape: they read and mark the
// elements that the vector natives hand out (Java has no accessors for most element types yet), drive
// the frame's exception routine and boundary, and call libinkshape's own natives in states that Java
// cannot produce (an exception already pending, a foreign class given to module initialisation).
#include <dlfcn.h>
#include <jni.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "shape/beautifier/connector_info.h"
#include "shape/beautifier/scene_object.h"
#include "shape/beautifier/scene_stroke.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_info.h"
#include "jni_frame.h"
#include "shape/recognition/recognition_result.h"
#include "shape/recognition/shape_recognizer.h"

namespace {

using NRR::PointF;
using NRR::PointFVector;
using NRR::Beautifier::SceneStroke;
using NRR::Beautifier::SceneStrokeVector;
using NRR::Recognition::ConnectorInfo;
using NRR::Recognition::ConnectorRecognitionResult;
using NRR::Recognition::RecognitionResult;
using NRR::Recognition::ShapeInfo;
using NRR::Recognition::ShapeInfoVector;

// Text forms that show every field a copy must carry over.
void put(std::ostream& out, const PointF& p) { out << '(' << p.x << ',' << p.y << ')'; }
void put(std::ostream& out, const ShapeInfo& s)
{
    out << "shape " << NRR::Recognition::shapeTypeId(s.getShapeType()) << " relevance " << s.getRelevance()
        << " trace '" << s.getTrace() << "' points " << s.getRecognizedPoints().size();
}
void put(std::ostream& out, std::size_t value) { out << value; }
void put(std::ostream& out, const ConnectorInfo& c)
{
    out << "connector " << c.getConnectorType() << ' ';
    put(out, c.getBeginPoint());
    put(out, c.getEndPoint());
    out << " ends " << c.getBeginPointType() << ',' << c.getEndPointType() << " bends ";
    for (const PointF& p : c.bendPoints()) {
        put(out, p);
    }
}
void put(std::ostream& out, const SceneStroke& s)
{
    out << "stroke style " << s.style.getWidth() << ',' << s.style.getColor() << ',' << s.style.getPen() << ' ';
    for (const PointF& p : s.points) {
        put(out, p);
    }
}
template <typename T>
void put(std::ostream& out, const std::vector<T>& v)
{
    out << '[';
    for (const T& e : v) {
        put(out, e);
        out << ';';
    }
    out << ']';
}
void put(std::ostream& out, const RecognitionResult& r)
{
    out << "result ";
    put(out, r.shapeInfos);
    put(out, r.indexesOfGestures);
}
void put(std::ostream& out, const ConnectorRecognitionResult& r)
{
    out << "connector result ";
    put(out, r.getConnectorInfo());
    put(out, r.getIndexesOfGestures());
}

// Distinctive contents derived from the seed.
void fill(PointF& p, int seed) { p = PointF(static_cast<float>(seed), static_cast<float>(seed) + 0.5f); }
void fill(ShapeInfo& s, int seed)
{
    s.setRelevance(static_cast<float>(seed) / 4.0f);
    s.setTrace("trace " + std::to_string(seed));
}
void fill(ConnectorInfo& c, int seed)
{
    const float f = static_cast<float>(seed);
    c = ConnectorInfo(2, PointF(f, 1.0f), PointF(2.0f, f), 1, 2, PointFVector{PointF(f, f)});
}
void fill(SceneStroke& s, int seed)
{
    s.points = PointFVector{PointF(static_cast<float>(seed), 3.0f)};
    s.style.setWidth(seed);
    s.style.setColor(seed + 1);
    s.style.setPen(seed + 2);
}
void fill(RecognitionResult& r, int seed)
{
    ShapeInfo s;
    fill(s, seed);
    r = RecognitionResult(ShapeInfoVector{s}, NRR::SizeTVector{static_cast<std::size_t>(seed), 1});
}
void fill(ConnectorRecognitionResult& r, int seed)
{
    ConnectorInfo c;
    fill(c, seed);
    r = ConnectorRecognitionResult(c, NRR::SizeTVector{static_cast<std::size_t>(seed)});
}
template <typename T>
void fill(std::vector<T>& v, int seed)
{
    v.assign(2, T());
    fill(v[0], seed);
    fill(v[1], seed + 1);
}

struct ElementKind {
    const char* vectorClass;
    std::string (*describe)(jlong element);
    std::string (*describeDefault)();
    void (*mark)(jlong element, int seed);
};

template <typename T>
std::string describeElement(jlong element)
{
    std::ostringstream out;
    put(out, *inkshape_jni::fromHandle<T>(element));
    return out.str();
}

template <typename T>
std::string describeDefaultElement()
{
    std::ostringstream out;
    put(out, T());
    return out.str();
}

template <typename T>
void markElement(jlong element, int seed)
{
    fill(*inkshape_jni::fromHandle<T>(element), seed);
}

template <typename T>
ElementKind kind(const char* vectorClass)
{
    return {vectorClass, describeElement<T>, describeDefaultElement<T>, markElement<T>};
}

const ElementKind* findKind(JNIEnv* env, jstring vectorClass)
{
    static const ElementKind kinds[] = {
        kind<PointF>("PointFVector"),
        kind<PointFVector>("VectorPointFVectors"),
        kind<ShapeInfo>("ShapeInfoVector"),
        kind<ShapeInfoVector>("VectorShapeInfoVectors"),
        kind<RecognitionResult>("RecognitionResultVector"),
        kind<ConnectorInfo>("ConnectorInfoVector"),
        kind<ConnectorRecognitionResult>("ConnectorRecognitionResultVector"),
        kind<SceneStroke>("SceneStrokeVector"),
        kind<SceneStrokeVector>("VectorSceneStrokeVector"),
    };
    const char* name = env->GetStringUTFChars(vectorClass, nullptr);
    if (name == nullptr) {
        return nullptr;
    }
    const ElementKind* found = nullptr;
    for (const ElementKind& k : kinds) {
        if (std::strcmp(k.vectorClass, name) == 0) {
            found = &k;
        }
    }
    env->ReleaseStringUTFChars(vectorClass, name);
    if (found == nullptr) {
        inkshape_jni::throwJavaException(env, inkshape_jni::IllegalArgumentException, "no such vector class");
    }
    return found;
}

// A native of the loaded libinkshape, by its exported name; null with IllegalStateException raised
// when the library is not loaded yet or lacks it.
void* engineNative(JNIEnv* env, const char* suffix)
{
    void* library = dlopen("libinkshape.so", RTLD_NOW | RTLD_NOLOAD);
    void* native = nullptr;
    if (library != nullptr) {
        const std::string name = std::string("Java_com_velmora_android_sdk_handwriting_shape_impl_tools_"
                                             "RecognitionEngineJNI_") + suffix;
        native = dlsym(library, name.c_str());
        dlclose(library);
    }
    if (native == nullptr) {
        inkshape_jni::throwJavaException(env, inkshape_jni::RuntimeException, "libinkshape native not found");
    }
    return native;
}

std::int32_t bits(float value)
{
    std::int32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

}  // namespace

#define PROBE_NATIVE(result, name) extern "C" JNIEXPORT result JNICALL Java_inkshapetest_InkshapeProbe_##name

PROBE_NATIVE(jstring, describe)(JNIEnv* env, jclass, jstring vectorClass, jlong element)
{
    const ElementKind* k = findKind(env, vectorClass);
    return k == nullptr ? nullptr : env->NewStringUTF(k->describe(element).c_str());
}

PROBE_NATIVE(jstring, describeDefault)(JNIEnv* env, jclass, jstring vectorClass)
{
    const ElementKind* k = findKind(env, vectorClass);
    return k == nullptr ? nullptr : env->NewStringUTF(k->describeDefault().c_str());
}

PROBE_NATIVE(void, mark)(JNIEnv* env, jclass, jstring vectorClass, jlong element, jint seed)
{
    if (const ElementKind* k = findKind(env, vectorClass)) {
        k->mark(element, seed);
    }
}

// The identity of a ShapeInfo's shared geometry object.
PROBE_NATIVE(jlong, propertiesId)(JNIEnv*, jclass, jlong shapeInfo)
{
    return inkshape_jni::toHandle(inkshape_jni::fromHandle<ShapeInfo>(shapeInfo)->properties().get());
}

PROBE_NATIVE(void, raise)(JNIEnv* env, jclass, jint code, jstring message)
{
    const char* text = env->GetStringUTFChars(message, nullptr);
    if (text == nullptr) {
        return;
    }
    const std::string copy(text);
    env->ReleaseStringUTFChars(message, text);
    inkshape_jni::throwJavaException(env, code, copy.c_str());
}

// Throws a native exception of the given kind inside the natives' boundary.
PROBE_NATIVE(void, throwNative)(JNIEnv* env, jclass, jint kind)
{
    inkshape_jni::guardedVoid(env, [kind] {
        switch (kind) {
        case 0: throw std::bad_alloc();
        case 1: throw std::length_error("too long");
        case 2: throw std::out_of_range("out of range");
        case 3: throw std::invalid_argument("bad argument");
        case 4: throw std::runtime_error("failed");
        default: throw kind;
        }
    });
}

// libinkshape's PointFVector_get called while another exception is already pending.
PROBE_NATIVE(jlong, getWithPendingException)(JNIEnv* env, jclass, jlong vector, jint index)
{
    using Get = jlong (*)(JNIEnv*, jclass, jlong, jobject, jint);
    auto get = reinterpret_cast<Get>(engineNative(env, "PointFVector_1get"));
    if (get == nullptr) {
        return 0;
    }
    jclass pending = env->FindClass("java/lang/IllegalStateException");
    if (pending == nullptr) {
        return 0;
    }
    env->ThrowNew(pending, "pending before the native");
    env->DeleteLocalRef(pending);
    return get(env, nullptr, vector, nullptr, index);
}

// libinkshape's own module initialisation, on the given class.
PROBE_NATIVE(void, moduleInit)(JNIEnv* env, jclass, jclass engineClass)
{
    using Init = void (*)(JNIEnv*, jclass);
    if (auto init = reinterpret_cast<Init>(engineNative(env, "swig_1module_1init"))) {
        init(env, engineClass);
    }
}

// The frame's module initialisation in the probe's own copy, whose cache moduleCacheMask reads.
PROBE_NATIVE(void, moduleInitCopy)(JNIEnv* env, jclass, jclass engineClass)
{
    inkshape_jni::initModule(env, engineClass);
}

// Bit 0: the class is cached; bits 1 to 4: the four callback ids.
PROBE_NATIVE(jint, moduleCacheMask)(JNIEnv*, jclass)
{
    const inkshape_jni::ModuleCache& cache = inkshape_jni::moduleCache();
    jint mask = cache.engineClass != nullptr ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        if (cache.visitCallbackIds[i] != nullptr) {
            mask |= 2 << i;
        }
    }
    return mask;
}

// The C++ recognizer's answer on the strokes and context at the handles, every number exact: per result
// "r" and its stroke indexes, then per shape ";" type "/" relevance "/" point count and points, floats
// as their bit patterns. The Java test writes the same text from what the natives hand out.
PROBE_NATIVE(jstring, recognizeDigest)(JNIEnv* env, jclass, jlong strokes, jlong context)
{
    const std::vector<RecognitionResult> results = NRR::Recognition::ShapeRecognizerV2().recognize(
        *inkshape_jni::fromHandle<NRR::VectorPointFVectors>(strokes),
        *inkshape_jni::fromHandle<NRR::Recognition::RecognitionContext>(context));
    std::ostringstream out;
    for (const RecognitionResult& r : results) {
        out << 'r';
        for (std::size_t index : r.getIndexesOfGestures()) {
            out << index << ',';
        }
        for (const ShapeInfo& s : r.getShapeInfos()) {
            const PointFVector& points = s.getRecognizedPointsByRef();
            out << ';' << static_cast<int>(s.getShapeType()) << '/' << bits(s.getRelevance()) << '/' << points.size();
            for (const PointF& p : points) {
                out << ' ' << bits(p.x) << ' ' << bits(p.y);
            }
        }
        out << '\n';
    }
    return env->NewStringUTF(out.str().c_str());
}

// The scene object at `object` accepts the visitor at `visitor` on a new native thread that the virtual
// machine does not know; returns that thread's GetEnv status afterwards (JNI_EDETACHED when the visit
// left it detached).
PROBE_NATIVE(jint, acceptOnNativeThread)(JNIEnv* env, jclass, jlong object, jlong visitor)
{
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    jint after = JNI_OK;
    std::thread worker([vm, object, visitor, &after] {
        auto* o = inkshape_jni::fromHandle<NRR::Beautifier::SceneObject>(object);
        o->accept(*inkshape_jni::fromHandle<NRR::Beautifier::SceneObjectVisitor>(visitor));
        void* found = nullptr;
        after = vm->GetEnv(&found, JNI_VERSION_1_2);
    });
    worker.join();
    return after;
}
