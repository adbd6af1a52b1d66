// The natives of the scene model: stroke styles, styled strokes, the scene and its objects, the scene
// recognizer and the scene converter. The scene owns its objects; every object handle Java gets from
// it is a view, valid while the scene lives.
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "shape/beautifier/scene.h"
#include "shape/beautifier/scene_object.h"
#include "shape/beautifier/scene_recognizer.h"
#include "shape/beautifier/scene_stroke.h"
#include "shape/geometry/recognition_context.h"
#include "jni_frame.h"
#include "natives.h"

namespace inkshape_jni {
namespace {

using NRR::PointFVector;
using NRR::Beautifier::Scene;
using NRR::Beautifier::SceneConverter;
using NRR::Beautifier::SceneObject;
using NRR::Beautifier::SceneObjectConnector;
using NRR::Beautifier::SceneObjectPolygon;
using NRR::Beautifier::SceneObjectPolyline;
using NRR::Beautifier::SceneObjectShape;
using NRR::Beautifier::SceneRecognizer;
using NRR::Beautifier::SceneStroke;
using NRR::Beautifier::SceneStrokeStyle;
using NRR::Beautifier::SceneStrokeVector;
using NRR::Recognition::ConnectorInfo;
using NRR::Recognition::RecognitionContext;
using NRR::Recognition::ShapeInfo;

const char styleName[] = "NRR::Beautifier::SceneStrokeStyle";
const char sceneName[] = "NRR::Beautifier::Scene";
const char objectName[] = "NRR::Beautifier::SceneObject";
const char shapeObjectName[] = "NRR::Beautifier::SceneObjectShape";
const char polylineObjectName[] = "NRR::Beautifier::SceneObjectPolyline";
const char polygonObjectName[] = "NRR::Beautifier::SceneObjectPolygon";
const char connectorObjectName[] = "NRR::Beautifier::SceneObjectConnector";
const char recognizerName[] = "NRR::Beautifier::SceneRecognizer";

const char styleArgText[] = "NRR::Beautifier::SceneStrokeStyle const & reference is null";
const char pointsArgText[] = "NRR::PointFVector const & reference is null";
const char shapeInfoArgText[] = "NRR::Recognition::ShapeInfo const & reference is null";
const char connectorArgText[] = "NRR::Recognition::ConnectorInfo const & reference is null";
const char sceneArgText[] = "NRR::Beautifier::Scene & reference is null";
const char strokesArgText[] = "NRR::Beautifier::SceneStrokeVector const & reference is null";
const char contextArgText[] = "NRR::Recognition::RecognitionContext const & reference is null";
const char outOfRangeText[] = "vector index out of range";

// The three style values cross as Java ints, bit for bit.
template <typename Set>
void setStyleValue(JNIEnv* env, jlong self, Set set)
{
    if (auto* s = receiver<SceneStrokeStyle>(env, self, styleName)) {
        set(*s);
    }
}

template <typename Get>
jint styleValue(JNIEnv* env, jlong self, Get get)
{
    const auto* s = receiver<SceneStrokeStyle>(env, self, styleName);
    return s == nullptr ? 0 : get(*s);
}

// Appends an object made from the content at `content` (null: raises `nullText`) with the optional
// style, and returns the kind's handle.
template <typename Content, typename Add>
jlong addObject(JNIEnv* env, jlong self, jlong content, jlong style, const char* nullText, Add add)
{
    auto* scene = receiver<Scene>(env, self, sceneName);
    if (scene == nullptr || nullArgument(env, content, nullText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle((scene->*add)(*fromHandle<const Content>(content), fromHandle<const SceneStrokeStyle>(style)));
    });
}

jlong recognizeScene(JNIEnv* env, jlong self, jlong scene, jlong strokes, jlong context, jint mode)
{
    const auto* r = receiver<SceneRecognizer>(env, self, recognizerName);
    if (r == nullptr || nullArgument(env, scene, sceneArgText) || nullArgument(env, strokes, strokesArgText) ||
        nullArgument(env, context, contextArgText)) {
        return JNI_FALSE;
    }
    return guarded<jboolean>(env, JNI_FALSE, [=] {
        return r->recognize(*fromHandle<Scene>(scene), *fromHandle<const SceneStrokeVector>(strokes),
                            *fromHandle<const RecognitionContext>(context), mode)
                   ? JNI_TRUE
                   : JNI_FALSE;
    });
}

// The handle of the SceneObject part of an object of a kind; the conversion follows the virtual base.
template <typename Kind>
jlong upcast(jlong handle)
{
    return toHandle(static_cast<SceneObject*>(fromHandle<Kind>(handle)));
}

}  // namespace
}  // namespace inkshape_jni

using namespace inkshape_jni;

// ---- SceneStrokeStyle

// public final static native long new_SceneStrokeStyle__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1SceneStrokeStyle_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new SceneStrokeStyle()); });
}

// public final static native long new_SceneStrokeStyle__SWIG_1(long other, SceneStrokeStyle other_);
INKSHAPE_NATIVE(jlong, new_1SceneStrokeStyle_1_1SWIG_11)(JNIEnv* env, jclass, jlong other, jobject)
{
    if (nullArgument(env, other, styleArgText)) {
        return 0;
    }
    return owned(env, *fromHandle<const SceneStrokeStyle>(other));
}

// public final static native void delete_SceneStrokeStyle(long self);
INKSHAPE_NATIVE(void, delete_1SceneStrokeStyle)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneStrokeStyle>(self);
}

// public final static native void SceneStrokeStyle_setWidth(long self, SceneStrokeStyle self_, int value);
INKSHAPE_NATIVE(void, SceneStrokeStyle_1setWidth)(JNIEnv* env, jclass, jlong self, jobject, jint value)
{
    setStyleValue(env, self, [value](SceneStrokeStyle& s) { s.setWidth(value); });
}

// public final static native void SceneStrokeStyle_setColor(long self, SceneStrokeStyle self_, int value);
INKSHAPE_NATIVE(void, SceneStrokeStyle_1setColor)(JNIEnv* env, jclass, jlong self, jobject, jint value)
{
    setStyleValue(env, self, [value](SceneStrokeStyle& s) { s.setColor(value); });
}

// public final static native void SceneStrokeStyle_setPen(long self, SceneStrokeStyle self_, int value);
INKSHAPE_NATIVE(void, SceneStrokeStyle_1setPen)(JNIEnv* env, jclass, jlong self, jobject, jint value)
{
    setStyleValue(env, self, [value](SceneStrokeStyle& s) { s.setPen(value); });
}

// public final static native int SceneStrokeStyle_getWidth(long self, SceneStrokeStyle self_);
INKSHAPE_NATIVE(jint, SceneStrokeStyle_1getWidth)(JNIEnv* env, jclass, jlong self, jobject)
{
    return styleValue(env, self, [](const SceneStrokeStyle& s) { return s.getWidth(); });
}

// public final static native int SceneStrokeStyle_getColor(long self, SceneStrokeStyle self_);
INKSHAPE_NATIVE(jint, SceneStrokeStyle_1getColor)(JNIEnv* env, jclass, jlong self, jobject)
{
    return styleValue(env, self, [](const SceneStrokeStyle& s) { return s.getColor(); });
}

// public final static native int SceneStrokeStyle_getPen(long self, SceneStrokeStyle self_);
INKSHAPE_NATIVE(jint, SceneStrokeStyle_1getPen)(JNIEnv* env, jclass, jlong self, jobject)
{
    return styleValue(env, self, [](const SceneStrokeStyle& s) { return s.getPen(); });
}

// ---- SceneStroke

// public final static native long new_SceneStroke__SWIG_0();
INKSHAPE_NATIVE(jlong, new_1SceneStroke_1_1SWIG_10)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new SceneStroke()); });
}

// public final static native long new_SceneStroke__SWIG_1(long points, PointFVector points_);
INKSHAPE_NATIVE(jlong, new_1SceneStroke_1_1SWIG_11)(JNIEnv* env, jclass, jlong points, jobject)
{
    if (nullArgument(env, points, pointsArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] { return toHandle(new SceneStroke(*fromHandle<const PointFVector>(points))); });
}

// public final static native long new_SceneStroke__SWIG_2(long points, PointFVector points_, long style,
//                                                         SceneStrokeStyle style_);
INKSHAPE_NATIVE(jlong, new_1SceneStroke_1_1SWIG_12)(JNIEnv* env, jclass, jlong points, jobject, jlong style, jobject)
{
    if (nullArgument(env, points, pointsArgText) || nullArgument(env, style, styleArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new SceneStroke(*fromHandle<const PointFVector>(points), *fromHandle<const SceneStrokeStyle>(style)));
    });
}

// public final static native void SceneStroke_points_set(long self, SceneStroke self_, long value,
//                                                        PointFVector value_);
// A null stroke is left alone; a null value is reported and never read.
INKSHAPE_NATIVE(void, SceneStroke_1points_1set)(JNIEnv* env, jclass, jlong self, jobject, jlong value, jobject)
{
    if (self == 0 || nullArgument(env, value, pointsArgText)) {
        return;
    }
    guardedVoid(env, [=] { fromHandle<SceneStroke>(self)->points = *fromHandle<const PointFVector>(value); });
}

// public final static native long SceneStroke_points_get(long self, SceneStroke self_);
INKSHAPE_NATIVE(jlong, SceneStroke_1points_1get)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* s = receiver<SceneStroke>(env, self, "NRR::Beautifier::SceneStroke");
    return s == nullptr ? 0 : toHandle(&s->points);
}

// public final static native void SceneStroke_style_set(long self, SceneStroke self_, long value,
//                                                       SceneStrokeStyle value_);
// A null stroke is left alone; a null value is reported and never read.
INKSHAPE_NATIVE(void, SceneStroke_1style_1set)(JNIEnv* env, jclass, jlong self, jobject, jlong value, jobject)
{
    if (self == 0 || nullArgument(env, value, styleArgText)) {
        return;
    }
    guardedVoid(env, [=] { fromHandle<SceneStroke>(self)->style = *fromHandle<const SceneStrokeStyle>(value); });
}

// public final static native long SceneStroke_style_get(long self, SceneStroke self_);
INKSHAPE_NATIVE(jlong, SceneStroke_1style_1get)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* s = receiver<SceneStroke>(env, self, "NRR::Beautifier::SceneStroke");
    return s == nullptr ? 0 : toHandle(&s->style);
}

// public final static native void delete_SceneStroke(long self);
INKSHAPE_NATIVE(void, delete_1SceneStroke)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneStroke>(self);
}

// ---- Scene

// public final static native long new_Scene();
INKSHAPE_NATIVE(jlong, new_1Scene)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new Scene()); });
}

// public final static native void delete_Scene(long self);
INKSHAPE_NATIVE(void, delete_1Scene)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<Scene>(self);
}

// public final static native long Scene_getChildCount(long self, Scene self_);
INKSHAPE_NATIVE(jlong, Scene_1getChildCount)(JNIEnv* env, jclass, jlong self, jobject)
{
    const auto* s = receiver<Scene>(env, self, sceneName);
    return s == nullptr ? 0 : sizeToJava(s->getChildCount());
}

// public final static native long Scene_getChildAtIndex(long self, Scene self_, long index);
// An index at or past the count is reported as the vectors report theirs.
INKSHAPE_NATIVE(jlong, Scene_1getChildAtIndex)(JNIEnv* env, jclass, jlong self, jobject, jlong index)
{
    const auto* s = receiver<Scene>(env, self, sceneName);
    if (s == nullptr) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        const std::size_t i = sizeFromJava(index);
        if (i >= s->getChildCount()) {
            throw std::out_of_range(outOfRangeText);
        }
        return toHandle(s->getChildAtIndex(i));
    });
}

// public final static native long Scene_addShapeObject__SWIG_0(long self, Scene self_, long info, ShapeInfo
//                                                              info_, long style, SceneStrokeStyle style_);
INKSHAPE_NATIVE(jlong, Scene_1addShapeObject_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject, jlong info, jobject,
                                                          jlong style, jobject)
{
    return addObject<ShapeInfo>(env, self, info, style, shapeInfoArgText, &Scene::addShapeObject);
}

// public final static native long Scene_addShapeObject__SWIG_1(long self, Scene self_, long info,
//                                                              ShapeInfo info_);
INKSHAPE_NATIVE(jlong, Scene_1addShapeObject_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject, jlong info, jobject)
{
    return addObject<ShapeInfo>(env, self, info, 0, shapeInfoArgText, &Scene::addShapeObject);
}

// public final static native long Scene_addPolylineObject__SWIG_0(long self, Scene self_, long points,
//                                       PointFVector points_, long style, SceneStrokeStyle style_);
INKSHAPE_NATIVE(jlong, Scene_1addPolylineObject_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject, jlong points,
                                                             jobject, jlong style, jobject)
{
    return addObject<PointFVector>(env, self, points, style, pointsArgText, &Scene::addPolylineObject);
}

// public final static native long Scene_addPolylineObject__SWIG_1(long self, Scene self_, long points,
//                                                                 PointFVector points_);
INKSHAPE_NATIVE(jlong, Scene_1addPolylineObject_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject, jlong points,
                                                             jobject)
{
    return addObject<PointFVector>(env, self, points, 0, pointsArgText, &Scene::addPolylineObject);
}

// public final static native long Scene_addPolygonObject__SWIG_0(long self, Scene self_, long points,
//                                      PointFVector points_, long style, SceneStrokeStyle style_);
INKSHAPE_NATIVE(jlong, Scene_1addPolygonObject_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject, jlong points,
                                                            jobject, jlong style, jobject)
{
    return addObject<PointFVector>(env, self, points, style, pointsArgText, &Scene::addPolygonObject);
}

// public final static native long Scene_addPolygonObject__SWIG_1(long self, Scene self_, long points,
//                                                                PointFVector points_);
INKSHAPE_NATIVE(jlong, Scene_1addPolygonObject_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject, jlong points,
                                                            jobject)
{
    return addObject<PointFVector>(env, self, points, 0, pointsArgText, &Scene::addPolygonObject);
}

// public final static native long Scene_addConnectorObject__SWIG_0(long self, Scene self_, long info,
//                                   ConnectorInfo info_, long style, SceneStrokeStyle style_);
INKSHAPE_NATIVE(jlong, Scene_1addConnectorObject_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject, jlong info,
                                                              jobject, jlong style, jobject)
{
    return addObject<ConnectorInfo>(env, self, info, style, connectorArgText, &Scene::addConnectorObject);
}

// public final static native long Scene_addConnectorObject__SWIG_1(long self, Scene self_, long info,
//                                                                  ConnectorInfo info_);
INKSHAPE_NATIVE(jlong, Scene_1addConnectorObject_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject, jlong info,
                                                              jobject)
{
    return addObject<ConnectorInfo>(env, self, info, 0, connectorArgText, &Scene::addConnectorObject);
}

// ---- Scene objects

// public final static native long SceneObject_getStrokeStyle(long self, SceneObject self_);
INKSHAPE_NATIVE(jlong, SceneObject_1getStrokeStyle)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* o = receiver<SceneObject>(env, self, objectName);
    return o == nullptr ? 0 : toHandle(&o->getStrokeStyle());
}

// public final static native long SceneObjectShape_getShapeInfo(long self, SceneObjectShape self_);
INKSHAPE_NATIVE(jlong, SceneObjectShape_1getShapeInfo)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* o = receiver<SceneObjectShape>(env, self, shapeObjectName);
    return o == nullptr ? 0 : toHandle(&o->getShapeInfo());
}

// public final static native long SceneObjectPolyline_getPoints(long self, SceneObjectPolyline self_);
INKSHAPE_NATIVE(jlong, SceneObjectPolyline_1getPoints)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* o = receiver<SceneObjectPolyline>(env, self, polylineObjectName);
    return o == nullptr ? 0 : toHandle(&o->getPoints());
}

// public final static native long SceneObjectPolygon_getPoints(long self, SceneObjectPolygon self_);
INKSHAPE_NATIVE(jlong, SceneObjectPolygon_1getPoints)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* o = receiver<SceneObjectPolygon>(env, self, polygonObjectName);
    return o == nullptr ? 0 : toHandle(&o->getPoints());
}

// public final static native long SceneObjectConnector_getConnectorInfo(long self, SceneObjectConnector self_);
INKSHAPE_NATIVE(jlong, SceneObjectConnector_1getConnectorInfo)(JNIEnv* env, jclass, jlong self, jobject)
{
    auto* o = receiver<SceneObjectConnector>(env, self, connectorObjectName);
    return o == nullptr ? 0 : toHandle(&o->getConnectorInfo());
}

// public final static native long SceneObjectShape_SWIGUpcast(long handle);
INKSHAPE_NATIVE(jlong, SceneObjectShape_1SWIGUpcast)(JNIEnv*, jclass, jlong handle)
{
    return upcast<SceneObjectShape>(handle);
}

// public final static native long SceneObjectPolyline_SWIGUpcast(long handle);
INKSHAPE_NATIVE(jlong, SceneObjectPolyline_1SWIGUpcast)(JNIEnv*, jclass, jlong handle)
{
    return upcast<SceneObjectPolyline>(handle);
}

// public final static native long SceneObjectPolygon_SWIGUpcast(long handle);
INKSHAPE_NATIVE(jlong, SceneObjectPolygon_1SWIGUpcast)(JNIEnv*, jclass, jlong handle)
{
    return upcast<SceneObjectPolygon>(handle);
}

// public final static native long SceneObjectConnector_SWIGUpcast(long handle);
INKSHAPE_NATIVE(jlong, SceneObjectConnector_1SWIGUpcast)(JNIEnv*, jclass, jlong handle)
{
    return upcast<SceneObjectConnector>(handle);
}

// public final static native void delete_SceneObject(long self);
INKSHAPE_NATIVE(void, delete_1SceneObject)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneObject>(self);
}

// public final static native void delete_SceneObjectShape(long self);
INKSHAPE_NATIVE(void, delete_1SceneObjectShape)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneObjectShape>(self);
}

// public final static native void delete_SceneObjectPolyline(long self);
INKSHAPE_NATIVE(void, delete_1SceneObjectPolyline)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneObjectPolyline>(self);
}

// public final static native void delete_SceneObjectPolygon(long self);
INKSHAPE_NATIVE(void, delete_1SceneObjectPolygon)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneObjectPolygon>(self);
}

// public final static native void delete_SceneObjectConnector(long self);
INKSHAPE_NATIVE(void, delete_1SceneObjectConnector)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneObjectConnector>(self);
}

// ---- SceneRecognizer

// public final static native int SceneRecognizer_SceneRecognitionMode_None_get();
INKSHAPE_NATIVE(jint, SceneRecognizer_1SceneRecognitionMode_1None_1get)(JNIEnv*, jclass)
{
    return SceneRecognizer::SceneRecognitionMode_None;
}

// public final static native int SceneRecognizer_SceneRecognitionMode_Shapes_get();
INKSHAPE_NATIVE(jint, SceneRecognizer_1SceneRecognitionMode_1Shapes_1get)(JNIEnv*, jclass)
{
    return SceneRecognizer::SceneRecognitionMode_Shapes;
}

// public final static native int SceneRecognizer_SceneRecognitionMode_Connectors_get();
INKSHAPE_NATIVE(jint, SceneRecognizer_1SceneRecognitionMode_1Connectors_1get)(JNIEnv*, jclass)
{
    return SceneRecognizer::SceneRecognitionMode_Connectors;
}

// public final static native int SceneRecognizer_SceneRecognitionMode_ShapesAndConnectors_get();
INKSHAPE_NATIVE(jint, SceneRecognizer_1SceneRecognitionMode_1ShapesAndConnectors_1get)(JNIEnv*, jclass)
{
    return SceneRecognizer::SceneRecognitionMode_ShapesAndConnectors;
}

// public final static native long new_SceneRecognizer();
INKSHAPE_NATIVE(jlong, new_1SceneRecognizer)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new SceneRecognizer()); });
}

// public final static native void delete_SceneRecognizer(long self);
INKSHAPE_NATIVE(void, delete_1SceneRecognizer)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneRecognizer>(self);
}

// public final static native boolean SceneRecognizer_recognize__SWIG_0(long self, SceneRecognizer self_,
//     long scene, Scene scene_, long strokes, SceneStrokeVector strokes_, long context,
//     RecognitionContext context_, int mode);
INKSHAPE_NATIVE(jboolean, SceneRecognizer_1recognize_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject,
                                                                  jlong scene, jobject, jlong strokes, jobject,
                                                                  jlong context, jobject, jint mode)
{
    return recognizeScene(env, self, scene, strokes, context, mode);
}

// public final static native boolean SceneRecognizer_recognize__SWIG_1(long self, SceneRecognizer self_,
//     long scene, Scene scene_, long strokes, SceneStrokeVector strokes_, long context,
//     RecognitionContext context_);
INKSHAPE_NATIVE(jboolean, SceneRecognizer_1recognize_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject,
                                                                  jlong scene, jobject, jlong strokes, jobject,
                                                                  jlong context, jobject)
{
    return recognizeScene(env, self, scene, strokes, context, SceneRecognizer::SceneRecognitionMode_ShapesAndConnectors);
}

// ---- SceneConverter

// public final static native long new_SceneConverter();
INKSHAPE_NATIVE(jlong, new_1SceneConverter)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new SceneConverter()); });
}

// public final static native void delete_SceneConverter(long self);
INKSHAPE_NATIVE(void, delete_1SceneConverter)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneConverter>(self);
}

// public final static native long SceneConverter_convert2Strokes__SWIG_0(long scene, Scene scene_);
INKSHAPE_NATIVE(jlong, SceneConverter_1convert2Strokes_1_1SWIG_10)(JNIEnv* env, jclass, jlong scene, jobject)
{
    if (nullArgument(env, scene, sceneArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new std::vector<SceneStrokeVector>(SceneConverter().convert2Strokes(*fromHandle<const Scene>(scene))));
    });
}

// public final static native long SceneConverter_convert2Strokes__SWIG_1(long scene, Scene scene_, long index);
INKSHAPE_NATIVE(jlong, SceneConverter_1convert2Strokes_1_1SWIG_11)(JNIEnv* env, jclass, jlong scene, jobject,
                                                                    jlong index)
{
    if (nullArgument(env, scene, sceneArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0, [=] {
        return toHandle(new SceneStrokeVector(SceneConverter().convert2Strokes(*fromHandle<const Scene>(scene),
                                                                               sizeFromJava(index))));
    });
}
