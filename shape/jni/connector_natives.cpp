// The natives of ConnectorInfo, ConnectorRecognitionResult and ConnectorRecognizer. Connector records
// are plain values: points and bend point lists are copied in and out, so nothing Java frees or edits
// afterwards reaches a connector.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "shape/beautifier/connector_info.h"
#include "shape/beautifier/connector_recognizer.h"
#include "shape/geometry/point_vector.h"
#include "jni_frame.h"
#include "natives.h"

namespace inkshape_jni {
namespace {

using NRR::PointF;
using NRR::PointFVector;
using NRR::SizeTVector;
using NRR::VectorPointFVectors;
using NRR::Recognition::ConnectorInfo;
using NRR::Recognition::ConnectorRecognitionResult;
using NRR::Recognition::ConnectorRecognizer;

const char infoName[] = "NRR::Recognition::ConnectorInfo";
const char resultName[] = "NRR::Recognition::ConnectorRecognitionResult";
const char recognizerName[] = "NRR::Recognition::ConnectorRecognizer";

const char pointArgText[] = "NRR::PointF const & reference is null";
const char pointsArgText[] = "NRR::PointFVector const & reference is null";
const char infoArgText[] = "NRR::Recognition::ConnectorInfo const & reference is null";
const char indexesArgText[] = "NRR::SizeTVector const & reference is null";
const char resultArgText[] = "NRR::Recognition::ConnectorRecognitionResult const & reference is null";
const char strokesArgText[] = "NRR::VectorPointFVectors const & reference is null";
const char bendIndexText[] = "bend point index out of range";

jlong newPoint(JNIEnv* env, const PointF& p) { return owned(env, PointF(p)); }

}  // namespace
}  // namespace inkshape_jni

using namespace inkshape_jni;

// ---- ConnectorInfo

// public final static native long new_ConnectorInfo__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1ConnectorInfo_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new ConnectorInfo()); });
}

// public final static native long new_ConnectorInfo__SWIG_1(long begin, PointF begin_, long end, PointF end_);
INKSHAPE_NATIVE(jlong, new_1ConnectorInfo_1_1SWIG_11)(JNIEnv* env, jclass, jlong begin, jobject, jlong end, jobject)
{
    if (nullArgument(env, begin, pointArgText) || nullArgument(env, end, pointArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new ConnectorInfo(*fromHandle<const PointF>(begin), *fromHandle<const PointF>(end)));
    });
}

// public final static native long new_ConnectorInfo__SWIG_2(long begin, PointF begin_, long end, PointF end_,
//                                                           int beginPointType, int endPointType);
INKSHAPE_NATIVE(jlong, new_1ConnectorInfo_1_1SWIG_12)(JNIEnv* env, jclass, jlong begin, jobject, jlong end, jobject,
                                                       jint beginPointType, jint endPointType)
{
    if (nullArgument(env, begin, pointArgText) || nullArgument(env, end, pointArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new ConnectorInfo(*fromHandle<const PointF>(begin), *fromHandle<const PointF>(end),
                                          beginPointType, endPointType));
    });
}

// public final static native long new_ConnectorInfo__SWIG_3(int connectorType, long begin, PointF begin_,
//                                                           long end, PointF end_, int beginPointType,
//                                                           int endPointType, long bends, PointFVector bends_);
INKSHAPE_NATIVE(jlong, new_1ConnectorInfo_1_1SWIG_13)(JNIEnv* env, jclass, jint connectorType, jlong begin, jobject,
                                                       jlong end, jobject, jint beginPointType, jint endPointType,
                                                       jlong bends, jobject)
{
    if (nullArgument(env, begin, pointArgText) || nullArgument(env, end, pointArgText) ||
        nullArgument(env, bends, pointsArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new ConnectorInfo(connectorType, *fromHandle<const PointF>(begin),
                                          *fromHandle<const PointF>(end), beginPointType, endPointType,
                                          *fromHandle<const PointFVector>(bends)));
    });
}

// public final static native long new_ConnectorInfo__SWIG_4(long other, ConnectorInfo other_);
INKSHAPE_NATIVE(jlong, new_1ConnectorInfo_1_1SWIG_14)(JNIEnv* env, jclass, jlong other, jobject)
{
    if (nullArgument(env, other, infoArgText)) {
        return 0;
    }
    return owned(env, *fromHandle<const ConnectorInfo>(other));
}

// public final static native void delete_ConnectorInfo(long self);
INKSHAPE_NATIVE(void, delete_1ConnectorInfo)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<ConnectorInfo>(self);
}

// public final static native int ConnectorInfo_getConnectorType(long self, ConnectorInfo self_);
INKSHAPE_NATIVE(jint, ConnectorInfo_1getConnectorType)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<ConnectorInfo>(env, self, infoName);
    return c == nullptr ? 0 : c->getConnectorType();
}

// public final static native long ConnectorInfo_getBeginPoint(long self, ConnectorInfo self_);
INKSHAPE_NATIVE(jlong, ConnectorInfo_1getBeginPoint)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<ConnectorInfo>(env, self, infoName);
    return c == nullptr ? 0 : newPoint(env, c->getBeginPoint());
}

// public final static native void ConnectorInfo_setBeginPoint(long self, ConnectorInfo self_, long point,
//                                                             PointF point_);
INKSHAPE_NATIVE(void, ConnectorInfo_1setBeginPoint)(JNIEnv* env, jclass, jlong self, jobject, jlong point, jobject)
{
    auto* c = receiver<ConnectorInfo>(env, self, infoName);
    if (c != nullptr && !nullArgument(env, point, pointArgText)) {
        c->setBeginPoint(*fromHandle<const PointF>(point));
    }
}

// public final static native long ConnectorInfo_getEndPoint(long self, ConnectorInfo self_);
INKSHAPE_NATIVE(jlong, ConnectorInfo_1getEndPoint)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<ConnectorInfo>(env, self, infoName);
    return c == nullptr ? 0 : newPoint(env, c->getEndPoint());
}

// public final static native void ConnectorInfo_setEndPoint(long self, ConnectorInfo self_, long point,
//                                                           PointF point_);
INKSHAPE_NATIVE(void, ConnectorInfo_1setEndPoint)(JNIEnv* env, jclass, jlong self, jobject, jlong point, jobject)
{
    auto* c = receiver<ConnectorInfo>(env, self, infoName);
    if (c != nullptr && !nullArgument(env, point, pointArgText)) {
        c->setEndPoint(*fromHandle<const PointF>(point));
    }
}

// public final static native int ConnectorInfo_getBeginPointType(long self, ConnectorInfo self_);
INKSHAPE_NATIVE(jint, ConnectorInfo_1getBeginPointType)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<ConnectorInfo>(env, self, infoName);
    return c == nullptr ? 0 : c->getBeginPointType();
}

// public final static native void ConnectorInfo_setBeginPointType(long self, ConnectorInfo self_, int type);
INKSHAPE_NATIVE(void, ConnectorInfo_1setBeginPointType)(JNIEnv* env, jclass, jlong self, jobject, jint type)
{
    if (auto* c = receiver<ConnectorInfo>(env, self, infoName)) {
        c->setBeginPointType(type);
    }
}

// public final static native int ConnectorInfo_getEndPointType(long self, ConnectorInfo self_);
INKSHAPE_NATIVE(jint, ConnectorInfo_1getEndPointType)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<ConnectorInfo>(env, self, infoName);
    return c == nullptr ? 0 : c->getEndPointType();
}

// public final static native void ConnectorInfo_setEndPointType(long self, ConnectorInfo self_, int type);
INKSHAPE_NATIVE(void, ConnectorInfo_1setEndPointType)(JNIEnv* env, jclass, jlong self, jobject, jint type)
{
    if (auto* c = receiver<ConnectorInfo>(env, self, infoName)) {
        c->setEndPointType(type);
    }
}

// public final static native void ConnectorInfo_setBendPoints(long self, ConnectorInfo self_, long points,
//                                                             PointFVector points_);
INKSHAPE_NATIVE(void, ConnectorInfo_1setBendPoints)(JNIEnv* env, jclass, jlong self, jobject, jlong points, jobject)
{
    auto* c = receiver<ConnectorInfo>(env, self, infoName);
    if (c != nullptr && !nullArgument(env, points, pointsArgText)) {
        guardedVoid(env, [=] { c->setBendPoints(*fromHandle<const PointFVector>(points)); });
    }
}

// public final static native void ConnectorInfo_removeBendPoint(long self, ConnectorInfo self_, long index);
// The index is the low 32 bits of the Java long, unsigned (a negative long is a large index); one at or
// past the count leaves the list as it is and is reported.
INKSHAPE_NATIVE(void, ConnectorInfo_1removeBendPoint)(JNIEnv* env, jclass, jlong self, jobject, jlong index)
{
    auto* c = receiver<ConnectorInfo>(env, self, infoName);
    if (c == nullptr) {
        return;
    }
    guardedVoid(env, [=] {
        const std::size_t i = sizeFromJava(index);
        if (i >= c->bendPoints().size()) {
            throw std::out_of_range(bendIndexText);
        }
        c->removeBendPoint(static_cast<int>(i));
    });
}

// public final static native long ConnectorInfo_getBendPoints(long self, ConnectorInfo self_);
INKSHAPE_NATIVE(jlong, ConnectorInfo_1getBendPoints)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* c = receiver<ConnectorInfo>(env, self, infoName);
    return c == nullptr ? 0 : guarded<jlong>(env, 0, [c] { return toHandle(new PointFVector(c->getBendPoints())); });
}

// ---- ConnectorRecognitionResult

// public final static native long new_ConnectorRecognitionResult__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1ConnectorRecognitionResult_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new ConnectorRecognitionResult()); });
}

// public final static native long new_ConnectorRecognitionResult__SWIG_1(long info, ConnectorInfo info_,
//                                                                        long indexes, SizeTVector indexes_);
INKSHAPE_NATIVE(jlong, new_1ConnectorRecognitionResult_1_1SWIG_11)(JNIEnv* env, jclass, jlong info, jobject,
                                                                    jlong indexes, jobject)
{
    if (nullArgument(env, info, infoArgText) || nullArgument(env, indexes, indexesArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(
            new ConnectorRecognitionResult(*fromHandle<const ConnectorInfo>(info), *fromHandle<const SizeTVector>(indexes)));
    });
}

// public final static native long new_ConnectorRecognitionResult__SWIG_2(long other,
//                                                                        ConnectorRecognitionResult other_);
INKSHAPE_NATIVE(jlong, new_1ConnectorRecognitionResult_1_1SWIG_12)(JNIEnv* env, jclass, jlong other, jobject)
{
    if (nullArgument(env, other, resultArgText)) {
        return 0;
    }
    return owned(env, *fromHandle<const ConnectorRecognitionResult>(other));
}

// public final static native long ConnectorRecognitionResult_getConnectorInfo__SWIG_0(long self,
//                                                                    ConnectorRecognitionResult self_);
INKSHAPE_NATIVE(jlong, ConnectorRecognitionResult_1getConnectorInfo_1_1SWIG_10)(JNIEnv* env, jclass, jlong self,
                                                                                 jobject)
{
    auto* r = receiver<ConnectorRecognitionResult>(env, self, resultName);
    return r == nullptr ? 0 : toHandle(&r->getConnectorInfo());
}

// public final static native long ConnectorRecognitionResult_getIndexesOfGestures__SWIG_0(long self,
//                                                                    ConnectorRecognitionResult self_);
INKSHAPE_NATIVE(jlong, ConnectorRecognitionResult_1getIndexesOfGestures_1_1SWIG_10)(JNIEnv* env, jclass, jlong self,
                                                                                     jobject)
{
    auto* r = receiver<ConnectorRecognitionResult>(env, self, resultName);
    return r == nullptr ? 0 : toHandle(&r->getIndexesOfGestures());
}

// public final static native void delete_ConnectorRecognitionResult(long self);
INKSHAPE_NATIVE(void, delete_1ConnectorRecognitionResult)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<ConnectorRecognitionResult>(self);
}

// ---- ConnectorRecognizer

// public final static native long new_ConnectorRecognizer();
INKSHAPE_NATIVE(jlong, new_1ConnectorRecognizer)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new ConnectorRecognizer()); });
}

// public final static native void delete_ConnectorRecognizer(long self);
INKSHAPE_NATIVE(void, delete_1ConnectorRecognizer)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<ConnectorRecognizer>(self);
}

// public final static native long ConnectorRecognizer_recognize(long self, ConnectorRecognizer self_,
//                                                               long strokes, VectorPointFVectors strokes_, int ppi);
INKSHAPE_NATIVE(jlong, ConnectorRecognizer_1recognize)(JNIEnv* env, jclass, jlong self, jobject, jlong strokes,
                                                       jobject, jint ppi)
{
    const auto* r = receiver<ConnectorRecognizer>(env, self, recognizerName);
    if (r == nullptr || nullArgument(env, strokes, strokesArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new std::vector<ConnectorRecognitionResult>(
            r->recognize(*fromHandle<const VectorPointFVectors>(strokes), static_cast<float>(ppi))));
    });
}
