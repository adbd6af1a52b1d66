// The natives of the beautifier's settings records and of the scene beautifier. The records are plain
// float fields; a beautifier copies the settings it is made with, so later edits of a record reach
// only beautifiers made afterwards.
#include "beautifier/beautifier_settings.h"
#include "beautifier/scene.h"
#include "beautifier/scene_beautifier.h"
#include "jni/jni_frame.h"
#include "jni/natives.h"

namespace inkshape_jni {
namespace {

using NRR::Beautifier::AlignSettings;
using NRR::Beautifier::CircumscriberSettings;
using NRR::Beautifier::ConnectorSettings;
using NRR::Beautifier::LinkerSettings;
using NRR::Beautifier::Scene;
using NRR::Beautifier::SceneBeautifier;
using NRR::Beautifier::SceneBeautifierSettings;

const char settingsArgText[] = "NRR::Beautifier::SceneBeautifierSettings const & reference is null";
const char sceneArgText[] = "NRR::Beautifier::Scene & reference is null";
const char beautifierName[] = "NRR::Beautifier::SceneBeautifier";

// Runs one library operation on the scene after the scene's null test.
template <typename Run>
jboolean runOnScene(JNIEnv* env, jlong self, jlong scene, Run run)
{
    if (nullArgument(env, scene, sceneArgText)) {
        return JNI_FALSE;
    }
    const auto* b = receiver<SceneBeautifier>(env, self, beautifierName);
    if (b == nullptr) {
        return JNI_FALSE;
    }
    return guarded<jboolean>(env, JNI_FALSE, [=] { return run(*b, *fromHandle<Scene>(scene)) ? JNI_TRUE : JNI_FALSE; });
}

}  // namespace
}  // namespace inkshape_jni

using namespace inkshape_jni;

// A record's constructor (the defaults) and delete natives.
#define SETTINGS_RECORD(Record)                                                 \
    INKSHAPE_NATIVE(jlong, new_1##Record)(JNIEnv * env, jclass)                 \
    {                                                                           \
        return guarded<jlong>(env, 0, [] { return toHandle(new Record()); });   \
    }                                                                           \
    INKSHAPE_NATIVE(void, delete_1##Record)(JNIEnv*, jclass, jlong self)        \
    {                                                                           \
        delete fromHandle<Record>(self);                                        \
    }

// A float field's set native (nothing for a null record) and get native.
#define SETTINGS_FIELD(Record, mangled, field)                                                           \
    INKSHAPE_NATIVE(void, Record##_1##mangled##_1set)(JNIEnv*, jclass, jlong self, jobject, jfloat value) \
    {                                                                                                    \
        if (self != 0) {                                                                                 \
            fromHandle<Record>(self)->field = value;                                                     \
        }                                                                                                \
    }                                                                                                    \
    INKSHAPE_NATIVE(jfloat, Record##_1##mangled##_1get)(JNIEnv * env, jclass, jlong self, jobject)       \
    {                                                                                                    \
        const auto* r = receiver<Record>(env, self, "NRR::Beautifier::" #Record);                       \
        return r == nullptr ? 0.0f : r->field;                                                           \
    }

// A member record of SceneBeautifierSettings: set copies the whole record in (nothing for a null
// settings record; a null value is reported and never read), get hands out the member itself.
#define SETTINGS_MEMBER(member, Record)                                                                      \
    INKSHAPE_NATIVE(void, SceneBeautifierSettings_1##member##_1set)(JNIEnv * env, jclass, jlong self, jobject, \
                                                                    jlong value, jobject)                   \
    {                                                                                                        \
        if (self == 0 || nullArgument(env, value, "NRR::Beautifier::" #Record " const & reference is null")) { \
            return;                                                                                          \
        }                                                                                                    \
        fromHandle<SceneBeautifierSettings>(self)->member = *fromHandle<const Record>(value);                 \
    }                                                                                                        \
    INKSHAPE_NATIVE(jlong, SceneBeautifierSettings_1##member##_1get)(JNIEnv * env, jclass, jlong self, jobject) \
    {                                                                                                        \
        auto* s = receiver<SceneBeautifierSettings>(env, self, "NRR::Beautifier::SceneBeautifierSettings"); \
        return s == nullptr ? 0 : toHandle(&s->member);                                                      \
    }

// The value of a process flag.
#define PROCESS_FLAG(mangled, flag)                                        \
    INKSHAPE_NATIVE(jint, SceneBeautifier_1##mangled##_1get)(JNIEnv*, jclass) \
    {                                                                      \
        return static_cast<jint>(SceneBeautifier::flag);                   \
    }

// One stage on its own.
#define PROCESS_STAGE(stage)                                                                                    \
    INKSHAPE_NATIVE(jboolean, SceneBeautifier_1##stage)(JNIEnv * env, jclass, jlong self, jobject, jlong scene,  \
                                                        jobject)                                                \
    {                                                                                                           \
        return runOnScene(env, self, scene, [](const SceneBeautifier& b, Scene& s) { return b.stage(s); });     \
    }

SETTINGS_RECORD(LinkerSettings)
SETTINGS_FIELD(LinkerSettings, maxConnectionDistance_1VertexPoint, maxConnectionDistance_VertexPoint)
SETTINGS_FIELD(LinkerSettings, maxConnectionDistance_1MiddlePoint, maxConnectionDistance_MiddlePoint)
SETTINGS_FIELD(LinkerSettings, maxConnectionDistance_1LinePoint, maxConnectionDistance_LinePoint)

SETTINGS_RECORD(ConnectorSettings)
SETTINGS_FIELD(ConnectorSettings, arrowSize, arrowSize)

SETTINGS_RECORD(AlignSettings)
SETTINGS_FIELD(AlignSettings, snapDelta, snapDelta)
SETTINGS_FIELD(AlignSettings, polygonAngle, polygonAngle)
SETTINGS_FIELD(AlignSettings, polylineAngle, polylineAngle)
SETTINGS_FIELD(AlignSettings, shapeAngle, shapeAngle)

SETTINGS_RECORD(CircumscriberSettings)
SETTINGS_FIELD(CircumscriberSettings, maxCentroidsDistance, maxCentroidsDistance)
SETTINGS_FIELD(CircumscriberSettings, maxRelativeCenterDistance, maxRelativeCenterDistance)
SETTINGS_FIELD(CircumscriberSettings, maxAxesAngle, maxAxesAngle)
SETTINGS_FIELD(CircumscriberSettings, maxLengthsDiffEllipseAndShape, maxLengthsDiffEllipseAndShape)
SETTINGS_FIELD(CircumscriberSettings, minRadiusRatio, minRadiusRatio)
SETTINGS_FIELD(CircumscriberSettings, maxRadiusRatio, maxRadiusRatio)

SETTINGS_MEMBER(linkerSettings, LinkerSettings)
SETTINGS_MEMBER(connectorSettings, ConnectorSettings)
SETTINGS_MEMBER(alignSettings, AlignSettings)
SETTINGS_MEMBER(circumscriberSettings, CircumscriberSettings)

PROCESS_FLAG(PROCESS_1AXIS_1ADJUSTING, PROCESS_AXIS_ADJUSTING)
PROCESS_FLAG(PROCESS_1ADJUSTING, PROCESS_ADJUSTING)
PROCESS_FLAG(PROCESS_1STANDARTIZE, PROCESS_STANDARTIZE)
PROCESS_FLAG(PROCESS_1CIRCUMSCRIBING, PROCESS_CIRCUMSCRIBING)
PROCESS_FLAG(PROCESS_1LINKING, PROCESS_LINKING)
PROCESS_FLAG(PROCESS_1ALL, PROCESS_ALL)

PROCESS_STAGE(processShapeLinking)
PROCESS_STAGE(processShapeAdjustingToAxis)
PROCESS_STAGE(processShapeAligning)
PROCESS_STAGE(processShapeStandardize)
PROCESS_STAGE(processShapeCircumscribing)
SETTINGS_RECORD(SceneBeautifierSettings)

// public final static native long new_SceneBeautifier__SWIG_0(long settings, SceneBeautifierSettings settings_);
INKSHAPE_NATIVE(jlong, new_1SceneBeautifier_1_1SWIG_10)(JNIEnv* env, jclass, jlong settings, jobject)
{
    if (nullArgument(env, settings, settingsArgText)) {
        return 0;
    }
    return guarded<jlong>(env, 0,
                          [=] { return toHandle(new SceneBeautifier(*fromHandle<const SceneBeautifierSettings>(settings))); });
}

// public final static native long new_SceneBeautifier__SWIG_1();
INKSHAPE_NATIVE(jlong, new_1SceneBeautifier_1_1SWIG_11)(JNIEnv* env, jclass)
{
    return guarded<jlong>(env, 0, [] { return toHandle(new SceneBeautifier(SceneBeautifierSettings())); });
}

// public final static native void delete_SceneBeautifier(long self);
INKSHAPE_NATIVE(void, delete_1SceneBeautifier)(JNIEnv*, jclass, jlong self)
{
    delete fromHandle<SceneBeautifier>(self);
}

// public final static native boolean SceneBeautifier_process__SWIG_0(long self, SceneBeautifier self_,
//                                                                    long scene, Scene scene_, int flags);
// The flags are a bit mask, passed on as the unsigned mask the beautifier takes.
INKSHAPE_NATIVE(jboolean, SceneBeautifier_1process_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject, jlong scene,
                                                                jobject, jint flags)
{
    return runOnScene(env, self, scene,
                      [flags](const SceneBeautifier& b, Scene& s) { return b.process(s, static_cast<unsigned>(flags)); });
}

// public final static native boolean SceneBeautifier_process__SWIG_1(long self, SceneBeautifier self_,
//                                                                    long scene, Scene scene_);
INKSHAPE_NATIVE(jboolean, SceneBeautifier_1process_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject, jlong scene,
                                                                jobject)
{
    return runOnScene(env, self, scene,
                      [](const SceneBeautifier& b, Scene& s) { return b.process(s, SceneBeautifier::PROCESS_ALL); });
}
