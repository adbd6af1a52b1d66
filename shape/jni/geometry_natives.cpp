// The natives of PointF and RectF. The arithmetic is that of the value types' own members, so Java
// sees exactly what the engine computes; a point or rectangle handed to Java is a new heap copy.
#include <cstddef>

#include "shape/geometry/point.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/rect.h"
#include "jni_frame.h"
#include "natives.h"

namespace inkshape_jni {
namespace {

using NRR::PointF;
using NRR::RectF;

const char pointName[] = "NRR::PointF";
const char rectName[] = "NRR::RectF";
const char pointArgText[] = "NRR::Point< float > const & reference is null";
const char tolerantPointArgText[] = "NRR::Point< NRR::Float > const & reference is null";
const char pointsArgText[] = "std::vector< NRR::Point< float > > const & reference is null";
const char rectArgText[] = "NRR::Rect< float > const & reference is null";
const char tolerantRectArgText[] = "NRR::Rect< NRR::Float > const & reference is null";
const char cornerArgText[] = "NRR::Rect< float >::PointType const & reference is null";

}  // namespace
}  // namespace inkshape_jni

using namespace inkshape_jni;

// public final static native long PointF_infinitePoint();
INKSHAPE_NATIVE(jlong, PointF_1infinitePoint)(JNIEnv* env, jclass)
{
    return owned(env, PointF::infinitePoint());
}

// public final static native long new_PointF__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1PointF_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return owned(env, PointF());
}

// public final static native long new_PointF__SWIG_1(float x, float y);
INKSHAPE_NATIVE(jlong, new_1PointF_1_1SWIG_11)(JNIEnv* env, jclass, jfloat x, jfloat y)
{
    return owned(env, PointF(x, y));
}

// public final static native float PointF_getX(long self, PointF self_);
INKSHAPE_NATIVE(jfloat, PointF_1getX)(JNIEnv* env, jclass, jlong self, jobject)
{
    const PointF* p = receiver<PointF>(env, self, pointName);
    return p == nullptr ? 0.0f : p->getX();
}

// public final static native float PointF_getY(long self, PointF self_);
INKSHAPE_NATIVE(jfloat, PointF_1getY)(JNIEnv* env, jclass, jlong self, jobject)
{
    const PointF* p = receiver<PointF>(env, self, pointName);
    return p == nullptr ? 0.0f : p->getY();
}

// public final static native void PointF_setX(long self, PointF self_, float value);
INKSHAPE_NATIVE(void, PointF_1setX)(JNIEnv* env, jclass, jlong self, jobject, jfloat value)
{
    if (PointF* p = receiver<PointF>(env, self, pointName)) {
        p->setX(value);
    }
}

// public final static native void PointF_setY(long self, PointF self_, float value);
INKSHAPE_NATIVE(void, PointF_1setY)(JNIEnv* env, jclass, jlong self, jobject, jfloat value)
{
    if (PointF* p = receiver<PointF>(env, self, pointName)) {
        p->setY(value);
    }
}

// public final static native boolean PointF_isPointClose(long self, PointF self_, long other,
//                                                        PointF other_, float distance);
INKSHAPE_NATIVE(jboolean, PointF_1isPointClose)(JNIEnv* env, jclass, jlong self, jobject, jlong other, jobject,
                                                 jfloat distance)
{
    const PointF* p = receiver<PointF>(env, self, pointName);
    if (p == nullptr || nullArgument(env, other, pointArgText)) {
        return JNI_FALSE;
    }
    return p->isPointClose(*fromHandle<PointF>(other), distance) ? JNI_TRUE : JNI_FALSE;
}

// public final static native long PointF_getFarthestPointIndex(long self, PointF self_, long points,
//                                                              PointFVector points_, long first, long last);
// The member stops at the vector's last point, so a `last` at or past the size stays in bounds.
INKSHAPE_NATIVE(jlong, PointF_1getFarthestPointIndex)(JNIEnv* env, jclass, jlong self, jobject, jlong points,
                                                       jobject, jlong first, jlong last)
{
    const PointF* p = receiver<PointF>(env, self, pointName);
    if (p == nullptr || nullArgument(env, points, pointsArgText)) {
        return 0;
    }
    const std::size_t index =
        p->getFarthestPointIndex(*fromHandle<NRR::PointFVector>(points), sizeFromJava(first), sizeFromJava(last));
    return sizeToJava(index);
}

// public final static native boolean PointF_compare(long self, PointF self_, long other, PointF other_);
INKSHAPE_NATIVE(jboolean, PointF_1compare)(JNIEnv* env, jclass, jlong self, jobject, jlong other, jobject)
{
    const PointF* p = receiver<PointF>(env, self, pointName);
    if (p == nullptr || nullArgument(env, other, tolerantPointArgText)) {
        return JNI_FALSE;
    }
    return PointF::compare(*p, *fromHandle<PointF>(other)) ? JNI_TRUE : JNI_FALSE;
}

// public final static native boolean PointF_isValid(long self, PointF self_);
INKSHAPE_NATIVE(jboolean, PointF_1isValid)(JNIEnv* env, jclass, jlong self, jobject)
{
    const PointF* p = receiver<PointF>(env, self, pointName);
    return p != nullptr && p->isValid() ? JNI_TRUE : JNI_FALSE;
}

// public final static native void delete_PointF(long self);
INKSHAPE_NATIVE(void, delete_1PointF)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<PointF>(self);
}

// public final static native long new_RectF__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1RectF_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return owned(env, RectF());
}

// public final static native long new_RectF__SWIG_1(long leftTop, PointF leftTop_, long rightBottom,
//                                                   PointF rightBottom_);
INKSHAPE_NATIVE(jlong, new_1RectF_1_1SWIG_11)(JNIEnv* env, jclass, jlong leftTop, jobject, jlong rightBottom, jobject)
{
    if (nullArgument(env, leftTop, cornerArgText) || nullArgument(env, rightBottom, cornerArgText)) {
        return 0;
    }
    return owned(env, RectF(*fromHandle<PointF>(leftTop), *fromHandle<PointF>(rightBottom)));
}

// public final static native long new_RectF__SWIG_2(float left, float top, float right, float bottom);
INKSHAPE_NATIVE(jlong, new_1RectF_1_1SWIG_12)(JNIEnv* env, jclass, jfloat left, jfloat top, jfloat right,
                                               jfloat bottom)
{
    return owned(env, RectF(left, top, right, bottom));
}

// public final static native float RectF_getWidth(long self, RectF self_);
INKSHAPE_NATIVE(jfloat, RectF_1getWidth)(JNIEnv* env, jclass, jlong self, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    return r == nullptr ? 0.0f : r->getWidth();
}

// public final static native float RectF_getHeight(long self, RectF self_);
INKSHAPE_NATIVE(jfloat, RectF_1getHeight)(JNIEnv* env, jclass, jlong self, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    return r == nullptr ? 0.0f : r->getHeight();
}

// public final static native long RectF_getLeftTop(long self, RectF self_);
INKSHAPE_NATIVE(jlong, RectF_1getLeftTop)(JNIEnv* env, jclass, jlong self, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    return r == nullptr ? 0 : owned(env, r->getLeftTop());
}

// public final static native long RectF_getRightBottom(long self, RectF self_);
INKSHAPE_NATIVE(jlong, RectF_1getRightBottom)(JNIEnv* env, jclass, jlong self, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    return r == nullptr ? 0 : owned(env, r->getRightBottom());
}

// public final static native boolean RectF_containsPoint(long self, RectF self_, long p, PointF p_);
INKSHAPE_NATIVE(jboolean, RectF_1containsPoint)(JNIEnv* env, jclass, jlong self, jobject, jlong p, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    if (r == nullptr || nullArgument(env, p, pointArgText)) {
        return JNI_FALSE;
    }
    return r->containsPoint(*fromHandle<PointF>(p)) ? JNI_TRUE : JNI_FALSE;
}

// public final static native boolean RectF_isValid(long self, RectF self_);
INKSHAPE_NATIVE(jboolean, RectF_1isValid)(JNIEnv* env, jclass, jlong self, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    return r != nullptr && r->isValid() ? JNI_TRUE : JNI_FALSE;
}

// public final static native boolean RectF_areOverlap(long self, RectF self_, long other, RectF other_);
INKSHAPE_NATIVE(jboolean, RectF_1areOverlap)(JNIEnv* env, jclass, jlong self, jobject, jlong other, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    if (r == nullptr || nullArgument(env, other, rectArgText)) {
        return JNI_FALSE;
    }
    return r->areOverlap(*fromHandle<RectF>(other)) ? JNI_TRUE : JNI_FALSE;
}

// public final static native boolean RectF_compare(long self, RectF self_, long other, RectF other_);
INKSHAPE_NATIVE(jboolean, RectF_1compare)(JNIEnv* env, jclass, jlong self, jobject, jlong other, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    if (r == nullptr || nullArgument(env, other, tolerantRectArgText)) {
        return JNI_FALSE;
    }
    return RectF::compare(*r, *fromHandle<RectF>(other)) ? JNI_TRUE : JNI_FALSE;
}

// public final static native long RectF_mergeBounds(long self, RectF self_, long other, RectF other_);
INKSHAPE_NATIVE(jlong, RectF_1mergeBounds)(JNIEnv* env, jclass, jlong self, jobject, jlong other, jobject)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    if (r == nullptr || nullArgument(env, other, rectArgText)) {
        return 0;
    }
    return owned(env, RectF::mergeBounds(*r, *fromHandle<RectF>(other)));
}

// public final static native long RectF_makeRect__SWIG_0(long a, PointF a_, long b, PointF b_);
INKSHAPE_NATIVE(jlong, RectF_1makeRect_1_1SWIG_10)(JNIEnv* env, jclass, jlong a, jobject, jlong b, jobject)
{
    if (nullArgument(env, a, cornerArgText) || nullArgument(env, b, cornerArgText)) {
        return 0;
    }
    return owned(env, RectF::makeRect(*fromHandle<PointF>(a), *fromHandle<PointF>(b)));
}

// public final static native long RectF_makeRect__SWIG_1(float x1, float y1, float x2, float y2);
INKSHAPE_NATIVE(jlong, RectF_1makeRect_1_1SWIG_11)(JNIEnv* env, jclass, jfloat x1, jfloat y1, jfloat x2, jfloat y2)
{
    return owned(env, RectF::makeRect(x1, y1, x2, y2));
}

// public final static native long RectF_extendBounds(long self, RectF self_, float delta);
INKSHAPE_NATIVE(jlong, RectF_1extendBounds)(JNIEnv* env, jclass, jlong self, jobject, jfloat delta)
{
    const RectF* r = receiver<RectF>(env, self, rectName);
    return r == nullptr ? 0 : owned(env, r->extendBounds(delta));
}

// public final static native void delete_RectF(long self);
INKSHAPE_NATIVE(void, delete_1RectF)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<RectF>(self);
}
