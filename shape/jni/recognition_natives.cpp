// The natives of RecognitionContext, ShapeInfo, RecognitionResult and ShapeRecognizerV2: the road
// from Java strokes to recognized shapes and back. Pixels per inch cross as a Java int and are stored
// as the float the engine works with; shape types cross as their int ids.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/recognition_context.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/shape_type.h"
#include "jni_frame.h"
#include "natives.h"
#include "shape/recognition/recognition_result.h"
#include "shape/recognition/shape_recognizer.h"

namespace inkshape_jni {
namespace {

using NRR::PointF;
using NRR::PointFVector;
using NRR::RectF;
using NRR::SizeTVector;
using NRR::VectorPointFVectors;
using NRR::Recognition::RecognitionContext;
using NRR::Recognition::RecognitionResult;
using NRR::Recognition::ShapeInfo;
using NRR::Recognition::ShapeInfoVector;
using NRR::Recognition::ShapeRecognizerV2;
using NRR::Recognition::ShapeTypeVector;
using NRR::Recognition::shapeTypeFromId;

const char contextName[] = "NRR::Recognition::RecognitionContext";
const char shapeInfoName[] = "NRR::Recognition::ShapeInfo";
const char resultName[] = "NRR::Recognition::RecognitionResult";
const char recognizerName[] = "NRR::Recognition::ShapeRecognizerV2";

const char typesArgText[] = "NRR::Recognition::ShapeTypeVector const & reference is null";
const char contextArgText[] = "NRR::Recognition::RecognitionContext const & reference is null";
const char pointsArgText[] = "NRR::PointFVector const & reference is null";
const char rectArgText[] = "NRR::RectF const & reference is null";
const char shapeInfoArgText[] = "NRR::Recognition::ShapeInfo const & reference is null";
const char centerArgText[] = "Attempt to dereference null NRR::PointF const";
const char shapeInfosArgText[] = "NRR::Recognition::ShapeInfoVector const & reference is null";
const char indexesArgText[] = "NRR::SizeTVector const & reference is null";
const char resultArgText[] = "NRR::Recognition::RecognitionResult const & reference is null";
const char strokesArgText[] = "NRR::VectorPointFVectors const & reference is null";

// The stored resolution as Java's int. Ints up to 2^24 in size come back unchanged (larger ones were
// rounded when stored as a float); a value beyond the int range, which an int near the limits becomes
// when rounded, is clamped instead of overflowing the cast.
jint ppiToJava(float ppi)
{
    if (!(ppi < 2147483648.0f)) {
        return ppi != ppi ? 0 : INT_MAX;
    }
    if (ppi < -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<jint>(ppi);
}

jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

}  // namespace
}  // namespace inkshape_jni

using namespace inkshape_jni;

// ---- RecognitionContext

// public final static native long new_RecognitionContext__SWIG_0(int ppi);
INKSHAPE_NATIVE(jlong, new_1RecognitionContext_1_1SWIG_10)(JNIEnv* env, jclass, jint ppi)
{
    return guarded<jlong>(env, 0, [ppi] { return toHandle(new RecognitionContext(static_cast<float>(ppi))); });
}

// public final static native long new_RecognitionContext__SWIG_1(int ppi, long types, ShapeTypeVector
//                                                                types_, int mode);
INKSHAPE_NATIVE(jlong, new_1RecognitionContext_1_1SWIG_11)(JNIEnv* env, jclass, jint ppi, jlong types, jobject,
                                                            jint mode)
{
    if (nullArgument(env, types, typesArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new RecognitionContext(static_cast<float>(ppi), *fromHandle<ShapeTypeVector>(types), mode));
    });
}

// public final static native long new_RecognitionContext__SWIG_2(int ppi, long types, ShapeTypeVector types_);
INKSHAPE_NATIVE(jlong, new_1RecognitionContext_1_1SWIG_12)(JNIEnv* env, jclass, jint ppi, jlong types, jobject)
{
    if (nullArgument(env, types, typesArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new RecognitionContext(static_cast<float>(ppi), *fromHandle<ShapeTypeVector>(types), 0));
    });
}

// public final static native long new_RecognitionContext__SWIG_3(long other, RecognitionContext other_);
INKSHAPE_NATIVE(jlong, new_1RecognitionContext_1_1SWIG_13)(JNIEnv* env, jclass, jlong other, jobject)
{
    if (nullArgument(env, other, contextArgText)) {
        return 0;
    }
    return owned(env, *fromHandle<const RecognitionContext>(other));
}

// public final static native void delete_RecognitionContext(long self);
INKSHAPE_NATIVE(void, delete_1RecognitionContext)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<RecognitionContext>(self);
}

// public final static native int RecognitionContext_getPPI(long self, RecognitionContext self_);
INKSHAPE_NATIVE(jint, RecognitionContext_1getPPI)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<RecognitionContext>(env, self, contextName);
    return c == nullptr ? 0 : ppiToJava(c->getPPI());
}

// public final static native int RecognitionContext_getRecognitionMode(long self, RecognitionContext self_);
INKSHAPE_NATIVE(jint, RecognitionContext_1getRecognitionMode)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<RecognitionContext>(env, self, contextName);
    return c == nullptr ? 0 : c->getRecognitionMode();
}

// public final static native boolean RecognitionContext_isShapeAvailable(long self, RecognitionContext self_,
//                                                                         int type);
INKSHAPE_NATIVE(jboolean, RecognitionContext_1isShapeAvailable)(JNIEnv* env, jclass, jlong self, jobject, jint type)
{
    const auto* c = receiver<RecognitionContext>(env, self, contextName);
    return toJava(c != nullptr && c->isShapeAvailable(shapeTypeFromId(type)));
}

// public final static native boolean RecognitionContext_shouldRecognize(long self, RecognitionContext self_,
//                                                                        int type);
INKSHAPE_NATIVE(jboolean, RecognitionContext_1shouldRecognize)(JNIEnv* env, jclass, jlong self, jobject, jint type)
{
    const auto* c = receiver<RecognitionContext>(env, self, contextName);
    return toJava(c != nullptr && c->shouldRecognize(shapeTypeFromId(type)));
}

// ---- ShapeInfo

// public final static native float ShapeInfo_DefaultRelevance_get();
INKSHAPE_NATIVE(jfloat, ShapeInfo_1DefaultRelevance_1get)(JNIEnv*, jclass)
{
    return ShapeInfo::DefaultRelevance;
}

// public final static native long new_ShapeInfo__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1ShapeInfo_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new ShapeInfo()); });
}

// public final static native long new_ShapeInfo__SWIG_1(int type, long points, PointFVector points_,
//                                                       float relevance);
INKSHAPE_NATIVE(jlong, new_1ShapeInfo_1_1SWIG_11)(JNIEnv* env, jclass, jint type, jlong points, jobject,
                                                   jfloat relevance)
{
    if (nullArgument(env, points, pointsArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new ShapeInfo(shapeTypeFromId(type), *fromHandle<PointFVector>(points), relevance));
    });
}

// public final static native long new_ShapeInfo__SWIG_2(int type, long points, PointFVector points_);
INKSHAPE_NATIVE(jlong, new_1ShapeInfo_1_1SWIG_12)(JNIEnv* env, jclass, jint type, jlong points, jobject)
{
    if (nullArgument(env, points, pointsArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new ShapeInfo(shapeTypeFromId(type), *fromHandle<PointFVector>(points)));
    });
}

// public final static native long new_ShapeInfo__SWIG_3(int type, long points, PointFVector points_,
//                                                       int parameter, float relevance);
// The integer parameter reaches the factory's creation that takes one (the figure's angle).
INKSHAPE_NATIVE(jlong, new_1ShapeInfo_1_1SWIG_13)(JNIEnv* env, jclass, jint type, jlong points, jobject,
                                                   jint parameter, jfloat relevance)
{
    if (nullArgument(env, points, pointsArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new ShapeInfo(shapeTypeFromId(type), *fromHandle<PointFVector>(points),
                                      static_cast<float>(parameter), relevance));
    });
}

// public final static native long new_ShapeInfo__SWIG_4(int type, long bounds, RectF bounds_, float relevance);
INKSHAPE_NATIVE(jlong, new_1ShapeInfo_1_1SWIG_14)(JNIEnv* env, jclass, jint type, jlong bounds, jobject,
                                                   jfloat relevance)
{
    if (nullArgument(env, bounds, rectArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new ShapeInfo(shapeTypeFromId(type), *fromHandle<RectF>(bounds), relevance));
    });
}

// public final static native long new_ShapeInfo__SWIG_5(int type, long bounds, RectF bounds_);
INKSHAPE_NATIVE(jlong, new_1ShapeInfo_1_1SWIG_15)(JNIEnv* env, jclass, jint type, jlong bounds, jobject)
{
    if (nullArgument(env, bounds, rectArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0,
                          [=] { return toHandle(new ShapeInfo(shapeTypeFromId(type), *fromHandle<RectF>(bounds))); });
}

// public final static native long new_ShapeInfo__SWIG_6(long other, ShapeInfo other_);
INKSHAPE_NATIVE(jlong, new_1ShapeInfo_1_1SWIG_16)(JNIEnv* env, jclass, jlong other, jobject)
{
    if (nullArgument(env, other, shapeInfoArgText)) {
        return 0;
    }
    return owned(env, *fromHandle<const ShapeInfo>(other));
}

// public final static native void delete_ShapeInfo(long self);
INKSHAPE_NATIVE(void, delete_1ShapeInfo)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<ShapeInfo>(self);
}

// public final static native boolean ShapeInfo_isValid(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jboolean, ShapeInfo_1isValid)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return toJava(s != nullptr && s->isValid());
}

// public final static native int ShapeInfo_getShapeType(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jint, ShapeInfo_1getShapeType)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? 0 : static_cast<jint>(s->getShapeType());
}

// public final static native long ShapeInfo_getBounds(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jlong, ShapeInfo_1getBounds)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? 0 : guarded<jlong>(env, 0, [s] { return toHandle(new RectF(s->getBounds())); });
}

// public final static native long ShapeInfo_getRecognizedPointsByRef(long self, ShapeInfo self_);
// Without geometry the list is one of the receiver's own, so growing it can reach no other shape.
INKSHAPE_NATIVE(jlong, ShapeInfo_1getRecognizedPointsByRef)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? 0 : toHandle(&s->getRecognizedPointsByRef());
}

// public final static native long ShapeInfo_getRecognizedPoints(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jlong, ShapeInfo_1getRecognizedPoints)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? 0 : guarded<jlong>(env, 0, [s] { return toHandle(new PointFVector(s->getRecognizedPoints())); });
}

// public final static native void ShapeInfo_setRecognizedPoints(long self, ShapeInfo self_, long points,
//                                                                PointFVector points_);
INKSHAPE_NATIVE(void, ShapeInfo_1setRecognizedPoints)(JNIEnv* env, jclass, jlong self, jobject, jlong points, jobject)
{
    auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    if (s == nullptr || nullArgument(env, points, pointsArgText)) {
        return;
    }
    guardedVoid(env, [=] { s->setRecognizedPoints(*fromHandle<PointFVector>(points)); });
}

// public final static native void ShapeInfo_setRelevance(long self, ShapeInfo self_, float relevance);
INKSHAPE_NATIVE(void, ShapeInfo_1setRelevance)(JNIEnv* env, jclass, jlong self, jobject, jfloat relevance)
{
    if (auto* s = receiver<ShapeInfo>(env, self, shapeInfoName)) {
        s->setRelevance(relevance);
    }
}

// public final static native float ShapeInfo_getRelevance(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jfloat, ShapeInfo_1getRelevance)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? 0.0f : s->getRelevance();
}

// public final static native String ShapeInfo_shapeTypeToString(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jstring, ShapeInfo_1shapeTypeToString)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    if (s == nullptr) {
        return nullptr;
    }
    const std::string name = guarded<std::string>(env, std::string(), [s] { return s->shapeTypeToString(); });
    return env->ExceptionCheck() ? nullptr : toJavaString(env, name);
}

// public final static native boolean ShapeInfo_isComplexShape(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jboolean, ShapeInfo_1isComplexShape)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return toJava(s != nullptr && s->isComplexShape());
}

// public final static native boolean ShapeInfo_isClosedShape(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jboolean, ShapeInfo_1isClosedShape)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return toJava(s != nullptr && s->isClosedShape());
}

// public final static native float ShapeInfo_angle(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jfloat, ShapeInfo_1angle)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? 0.0f : s->angle();
}

// public final static native void ShapeInfo_setAngle(long self, ShapeInfo self_, float angle, long center,
//                                                    PointF center_);
INKSHAPE_NATIVE(void, ShapeInfo_1setAngle)(JNIEnv* env, jclass, jlong self, jobject, jfloat angle, jlong center,
                                           jobject)
{
    auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    if (s == nullptr || nullArgument(env, center, centerArgText)) {
        return;
    }
    const PointF c = *fromHandle<PointF>(center);
    guardedVoid(env, [=] { s->setAngle(angle, c); });
}

// public final static native boolean ShapeInfo_adjustToAxis__SWIG_0(long self, ShapeInfo self_,
//                                                                   float tolerance);
INKSHAPE_NATIVE(jboolean, ShapeInfo_1adjustToAxis_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject,
                                                              jfloat tolerance)
{
    auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? JNI_FALSE : guarded<jboolean>(env, JNI_FALSE, [=] { return toJava(s->adjustToAxis(tolerance)); });
}

// public final static native boolean ShapeInfo_adjustToAxis__SWIG_1(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jboolean, ShapeInfo_1adjustToAxis_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? JNI_FALSE
                        : guarded<jboolean>(env, JNI_FALSE,
                                            [=] { return toJava(s->adjustToAxis(ShapeInfo::DefaultAxisTolerance)); });
}

// public final static native boolean ShapeInfo_compare(long self, ShapeInfo self_, long other, ShapeInfo other_);
INKSHAPE_NATIVE(jboolean, ShapeInfo_1compare)(JNIEnv* env, jclass, jlong self, jobject, jlong other, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    if (s == nullptr || nullArgument(env, other, shapeInfoArgText)) {
        return JNI_FALSE;
    }
    return guarded<jboolean>(env, JNI_FALSE,
                             [=] { return toJava(ShapeInfo::compare(*s, *fromHandle<const ShapeInfo>(other))); });
}

// public final static native void ShapeInfo_setTrace(long self, ShapeInfo self_, String trace);
INKSHAPE_NATIVE(void, ShapeInfo_1setTrace)(JNIEnv* env, jclass, jlong self, jobject, jstring trace)
{
    auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    if (s == nullptr) {
        return;
    }
    if (trace == nullptr) {
        throwJavaException(env, NullPointerException, "null string");
        return;
    }
    const char* bytes = env->GetStringUTFChars(trace, nullptr);
    if (bytes == nullptr) {
        return;  // OutOfMemoryError is pending
    }
    guardedVoid(env, [&] {
        std::string text;
        try {
            text = bytes;
        } catch (...) {
            env->ReleaseStringUTFChars(trace, bytes);
            throw;
        }
        env->ReleaseStringUTFChars(trace, bytes);
        s->setTrace(text);
    });
}

// public final static native String ShapeInfo_getTrace(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jstring, ShapeInfo_1getTrace)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    if (s == nullptr) {
        return nullptr;
    }
    const std::string trace = guarded<std::string>(env, std::string(), [s] { return s->getTrace(); });
    return env->ExceptionCheck() ? nullptr : toJavaString(env, trace);
}

// public final static native String ShapeInfo_nameByType(int type);
INKSHAPE_NATIVE(jstring, ShapeInfo_1nameByType)(JNIEnv* env, jclass, jint type)
{
    const std::string name =
        guarded<std::string>(env, std::string(), [type] { return ShapeInfo::nameByType(shapeTypeFromId(type)); });
    return env->ExceptionCheck() ? nullptr : toJavaString(env, name);
}

// public final static native long ShapeInfo_generatePoints(long self, ShapeInfo self_, long count);
// The count is the low 32 bits of the Java long, unsigned, as the geometry takes it.
INKSHAPE_NATIVE(jlong, ShapeInfo_1generatePoints)(JNIEnv* env, jclass, jlong self, jobject, jlong count)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    if (s == nullptr) {
        return 0;
    }
    return guarded<jlong>(env, 0, [s, count] {
        const auto& properties = s->properties();
        if (!properties) {
            return toHandle(new VectorPointFVectors());
        }
        return toHandle(new VectorPointFVectors(properties->generatePoints(static_cast<std::uint32_t>(count))));
    });
}

// public final static native long ShapeInfo_clone(long self, ShapeInfo self_);
INKSHAPE_NATIVE(jlong, ShapeInfo_1clone)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<ShapeInfo>(env, self, shapeInfoName);
    return s == nullptr ? 0 : guarded<jlong>(env, 0, [s] { return toHandle(new ShapeInfo(s->clone())); });
}

// ---- RecognitionResult

// public final static native long new_RecognitionResult__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1RecognitionResult_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new RecognitionResult()); });
}

// public final static native long new_RecognitionResult__SWIG_1(long infos, ShapeInfoVector infos_,
//                                                               long indexes, SizeTVector indexes_);
INKSHAPE_NATIVE(jlong, new_1RecognitionResult_1_1SWIG_11)(JNIEnv* env, jclass, jlong infos, jobject, jlong indexes,
                                                           jobject)
{
    if (nullArgument(env, infos, shapeInfosArgText) || nullArgument(env, indexes, indexesArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new RecognitionResult(*fromHandle<ShapeInfoVector>(infos), *fromHandle<SizeTVector>(indexes)));
    });
}

// public final static native long new_RecognitionResult__SWIG_2(long other, RecognitionResult other_);
INKSHAPE_NATIVE(jlong, new_1RecognitionResult_1_1SWIG_12)(JNIEnv* env, jclass, jlong other, jobject)
{
    if (nullArgument(env, other, resultArgText)) {
        return 0;
    }
    return owned(env, *fromHandle<const RecognitionResult>(other));
}

// public final static native long RecognitionResult_getShapeInfos__SWIG_0(long self, RecognitionResult self_);
INKSHAPE_NATIVE(jlong, RecognitionResult_1getShapeInfos_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* r = receiver<RecognitionResult>(env, self, resultName);
    return r == nullptr ? 0 : toHandle(&r->getShapeInfos());
}

// public final static native long RecognitionResult_getIndexesOfGestures(long self, RecognitionResult self_);
INKSHAPE_NATIVE(jlong, RecognitionResult_1getIndexesOfGestures)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* r = receiver<RecognitionResult>(env, self, resultName);
    return r == nullptr ? 0 : toHandle(&r->getIndexesOfGestures());
}

// public final static native void delete_RecognitionResult(long self);
INKSHAPE_NATIVE(void, delete_1RecognitionResult)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<RecognitionResult>(self);
}

// ---- ShapeRecognizerV2

// public final static native long new_ShapeRecognizerV2();
INKSHAPE_NATIVE(jlong, new_1ShapeRecognizerV2)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new ShapeRecognizerV2()); });
}

// public final static native void delete_ShapeRecognizerV2(long self);
INKSHAPE_NATIVE(void, delete_1ShapeRecognizerV2)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<ShapeRecognizerV2>(self);
}

// public final static native long ShapeRecognizerV2_recognize(long self, ShapeRecognizerV2 self_, long strokes,
//                                                             VectorPointFVectors strokes_, long context,
//                                                             RecognitionContext context_);
INKSHAPE_NATIVE(jlong, ShapeRecognizerV2_1recognize)(JNIEnv* env, jclass, jlong self, jobject, jlong strokes, jobject,
                                                     jlong context, jobject)
{
    const auto* r = receiver<ShapeRecognizerV2>(env, self, recognizerName);
    if (r == nullptr || nullArgument(env, strokes, strokesArgText) || nullArgument(env, context, contextArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new std::vector<RecognitionResult>(
            r->recognize(*fromHandle<const VectorPointFVectors>(strokes), *fromHandle<const RecognitionContext>(context))));
    });
}
