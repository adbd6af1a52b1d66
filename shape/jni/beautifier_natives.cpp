// The natives of the beautifier's settings records and of the scene beautifier. The records are plain
// float fields; a beautifier copies the settings it is made with, so later edits of a record reach
// only beautifiers made afterwards.
#include "shape/beautifier/beautifier_settings.h"
#include "shape/beautifier/scene.h"
#include "shape/beautifier/scene_beautifier.h"
#include "jni_frame.h"
#include "natives.h"

namespace inkshape_jni {
namespace {

using NRR::Beautifier::AlignSettings;
using NRR::Beautifier::CircumscriberSettings;
using NRR::Beautifier::ConnectorSettings;
using NRR::Beautifier::LinkerSettings;
using NRR::Beautifier::Scene;
using NRR::Beautifier::SceneBeautifier;
using NRR::Beautifier::SceneBeautifierSettings;

// Handed to the null test of the constructor that takes a settings record. The member setters need
// no constant, as SETTINGS_MEMBER builds its text from the record name: with LinkerSettings it
// comes to "NRR::Beautifier::LinkerSettings const & reference is null".
const char settingsArgText[] = "NRR::Beautifier::SceneBeautifierSettings const & reference is null";
// The scene is taken by non-const reference, so this text has no const, unlike the one for
// settings: the operations change the scene in place.
const char sceneArgText[] = "NRR::Beautifier::Scene & reference is null";
// The type name given to receiver along with the self handle, in the same qualified form that the
// getter macros put together from their record name.
const char beautifierName[] = "NRR::Beautifier::SceneBeautifier";

// Runs one library operation on the scene after the scene's null test.
template <typename Run>
jboolean runOnScene(JNIEnv* env, jlong self, jlong scene, Run run)
{
    // The scene is tested before the beautifier, so when both handles are null it is the scene
    // that gets reported. The order also keeps a null scene from reaching fromHandle below, where
    // it would be dereferenced.
    if (nullArgument(env, scene, sceneArgText)) {
        // The same value comes back when the operation itself returns false, so the result alone
        // does not tell a null argument from a run that returned false.
        return JNI_FALSE;
    }
    // The pointer is to const, and the lambdas passed as run take a const beautifier, so only
    // const member functions can be called through here. What an operation changes is the scene,
    // not the settings the beautifier holds.
    const auto* b = receiver<SceneBeautifier>(env, self, beautifierName);
    // The lambda below dereferences b without a test of its own, so a null receiver has to stop
    // here.
    if (b == nullptr) {
        return JNI_FALSE;
    }
    // Everything is captured by copy: the pointer, the scene handle and run itself. The copies are
    // const inside the lambda, so run must be callable as const, which the lambdas passed in this
    // file are. JNI_TRUE and JNI_FALSE are int macros, which makes the lambda return int; the
    // explicit jboolean argument of guarded fixes the type Java receives.
    return guarded<jboolean>(env, JNI_FALSE, [=] { return run(*b, *fromHandle<Scene>(scene)) ? JNI_TRUE : JNI_FALSE; });
}

}  // namespace
}  // namespace inkshape_jni

using namespace inkshape_jni;

// A record's constructor (the defaults) and delete natives.
#define SETTINGS_RECORD(Record, newName, deleteName)                            \
    INKSHAPE_NATIVE(jlong, newName)(JNIEnv * env, jclass)                       \
    {                                                                           \
        return guarded<jlong>(env, 0, [] { return toHandle(new Record()); });   \
    }                                                                           \
    INKSHAPE_NATIVE(void, deleteName)(JNIEnv*, jclass, jlong self)              \
    {                                                                           \
        delete fromHandle<Record>(self);                                        \
    }

// A float field's set native (nothing for a null record) and get native.
#define SETTINGS_FIELD(Record, setName, getName, field)                                                  \
    INKSHAPE_NATIVE(void, setName)(JNIEnv*, jclass, jlong self, jobject, jfloat value)                   \
    {                                                                                                    \
        if (self != 0) {                                                                                 \
            fromHandle<Record>(self)->field = value;                                                     \
        }                                                                                                \
    }                                                                                                    \
    INKSHAPE_NATIVE(jfloat, getName)(JNIEnv * env, jclass, jlong self, jobject)                          \
    {                                                                                                    \
        const auto* r = receiver<Record>(env, self, "NRR::Beautifier::" #Record);                       \
        return r == nullptr ? 0.0f : r->field;                                                           \
    }

// A member record of SceneBeautifierSettings: set copies the whole record in (nothing for a null
// settings record; a null value is reported and never read), get hands out the member itself.
#define SETTINGS_MEMBER(setName, getName, member, Record)                                                    \
    INKSHAPE_NATIVE(void, setName)(JNIEnv * env, jclass, jlong self, jobject, jlong value, jobject)          \
    {                                                                                                        \
        if (self == 0 || nullArgument(env, value, "NRR::Beautifier::" #Record " const & reference is null")) { \
            return;                                                                                          \
        }                                                                                                    \
        fromHandle<SceneBeautifierSettings>(self)->member = *fromHandle<const Record>(value);                 \
    }                                                                                                        \
    INKSHAPE_NATIVE(jlong, getName)(JNIEnv * env, jclass, jlong self, jobject)                               \
    {                                                                                                        \
        auto* s = receiver<SceneBeautifierSettings>(env, self, "NRR::Beautifier::SceneBeautifierSettings"); \
        return s == nullptr ? 0 : toHandle(&s->member);                                                      \
    }

// The value of a process flag.
#define PROCESS_FLAG(name, flag)                                           \
    INKSHAPE_NATIVE(jint, name)(JNIEnv*, jclass)                           \
    {                                                                      \
        return static_cast<jint>(SceneBeautifier::flag);                   \
    }

// One stage on its own.
#define PROCESS_STAGE(name, stage)                                                                              \
    INKSHAPE_NATIVE(jboolean, name)(JNIEnv * env, jclass, jlong self, jobject, jlong scene, jobject)             \
    {                                                                                                           \
        return runOnScene(env, self, scene, [](const SceneBeautifier& b, Scene& s) { return b.stage(s); });     \
    }

// In the native names _1 is JNI's escape for an underscore, so new_1LinkerSettings serves the Java
// method new_LinkerSettings. A name that differs from the Java declaration still compiles and
// fails only when Java calls the method. The delete natives made here are for handles from the
// matching new native. A handle from a SETTINGS_MEMBER getter points inside a
// SceneBeautifierSettings: it must not be passed to delete, and it is valid only as long as the
// record around it.
SETTINGS_RECORD(LinkerSettings, new_1LinkerSettings, delete_1LinkerSettings)
SETTINGS_FIELD(LinkerSettings, LinkerSettings_1maxConnectionDistance_1VertexPoint_1set,
               LinkerSettings_1maxConnectionDistance_1VertexPoint_1get, maxConnectionDistance_VertexPoint)
SETTINGS_FIELD(LinkerSettings, LinkerSettings_1maxConnectionDistance_1MiddlePoint_1set,
               LinkerSettings_1maxConnectionDistance_1MiddlePoint_1get, maxConnectionDistance_MiddlePoint)
SETTINGS_FIELD(LinkerSettings, LinkerSettings_1maxConnectionDistance_1LinePoint_1set,
               LinkerSettings_1maxConnectionDistance_1LinePoint_1get, maxConnectionDistance_LinePoint)

SETTINGS_RECORD(ConnectorSettings, new_1ConnectorSettings, delete_1ConnectorSettings)
SETTINGS_FIELD(ConnectorSettings, ConnectorSettings_1arrowSize_1set, ConnectorSettings_1arrowSize_1get, arrowSize)

SETTINGS_RECORD(AlignSettings, new_1AlignSettings, delete_1AlignSettings)
SETTINGS_FIELD(AlignSettings, AlignSettings_1snapDelta_1set, AlignSettings_1snapDelta_1get, snapDelta)
SETTINGS_FIELD(AlignSettings, AlignSettings_1polygonAngle_1set, AlignSettings_1polygonAngle_1get, polygonAngle)
SETTINGS_FIELD(AlignSettings, AlignSettings_1polylineAngle_1set, AlignSettings_1polylineAngle_1get, polylineAngle)
SETTINGS_FIELD(AlignSettings, AlignSettings_1shapeAngle_1set, AlignSettings_1shapeAngle_1get, shapeAngle)

SETTINGS_RECORD(CircumscriberSettings, new_1CircumscriberSettings, delete_1CircumscriberSettings)
SETTINGS_FIELD(CircumscriberSettings, CircumscriberSettings_1maxCentroidsDistance_1set,
               CircumscriberSettings_1maxCentroidsDistance_1get, maxCentroidsDistance)
SETTINGS_FIELD(CircumscriberSettings, CircumscriberSettings_1maxRelativeCenterDistance_1set,
               CircumscriberSettings_1maxRelativeCenterDistance_1get, maxRelativeCenterDistance)
SETTINGS_FIELD(CircumscriberSettings, CircumscriberSettings_1maxAxesAngle_1set,
               CircumscriberSettings_1maxAxesAngle_1get, maxAxesAngle)
SETTINGS_FIELD(CircumscriberSettings, CircumscriberSettings_1maxLengthsDiffEllipseAndShape_1set,
               CircumscriberSettings_1maxLengthsDiffEllipseAndShape_1get, maxLengthsDiffEllipseAndShape)
SETTINGS_FIELD(CircumscriberSettings, CircumscriberSettings_1minRadiusRatio_1set,
               CircumscriberSettings_1minRadiusRatio_1get, minRadiusRatio)
SETTINGS_FIELD(CircumscriberSettings, CircumscriberSettings_1maxRadiusRatio_1set,
               CircumscriberSettings_1maxRadiusRatio_1get, maxRadiusRatio)

SETTINGS_MEMBER(SceneBeautifierSettings_1linkerSettings_1set,
                SceneBeautifierSettings_1linkerSettings_1get, linkerSettings, LinkerSettings)
SETTINGS_MEMBER(SceneBeautifierSettings_1connectorSettings_1set,
                SceneBeautifierSettings_1connectorSettings_1get, connectorSettings, ConnectorSettings)
SETTINGS_MEMBER(SceneBeautifierSettings_1alignSettings_1set,
                SceneBeautifierSettings_1alignSettings_1get, alignSettings, AlignSettings)
SETTINGS_MEMBER(SceneBeautifierSettings_1circumscriberSettings_1set,
                SceneBeautifierSettings_1circumscriberSettings_1get, circumscriberSettings, CircumscriberSettings)

PROCESS_FLAG(SceneBeautifier_1PROCESS_1AXIS_1ADJUSTING_1get, PROCESS_AXIS_ADJUSTING)
PROCESS_FLAG(SceneBeautifier_1PROCESS_1ADJUSTING_1get, PROCESS_ADJUSTING)
PROCESS_FLAG(SceneBeautifier_1PROCESS_1STANDARTIZE_1get, PROCESS_STANDARTIZE)
PROCESS_FLAG(SceneBeautifier_1PROCESS_1CIRCUMSCRIBING_1get, PROCESS_CIRCUMSCRIBING)
PROCESS_FLAG(SceneBeautifier_1PROCESS_1LINKING_1get, PROCESS_LINKING)
PROCESS_FLAG(SceneBeautifier_1PROCESS_1ALL_1get, PROCESS_ALL)

PROCESS_STAGE(SceneBeautifier_1processShapeLinking, processShapeLinking)
PROCESS_STAGE(SceneBeautifier_1processShapeAdjustingToAxis, processShapeAdjustingToAxis)
PROCESS_STAGE(SceneBeautifier_1processShapeAligning, processShapeAligning)
PROCESS_STAGE(SceneBeautifier_1processShapeStandardize, processShapeStandardize)
PROCESS_STAGE(SceneBeautifier_1processShapeCircumscribing, processShapeCircumscribing)
SETTINGS_RECORD(SceneBeautifierSettings, new_1SceneBeautifierSettings, delete_1SceneBeautifierSettings)

// public final static native long new_SceneBeautifier__SWIG_0(long settings, SceneBeautifierSettings settings_);
INKSHAPE_NATIVE(jlong, new_1SceneBeautifier_1_1SWIG_10)(JNIEnv* env, jclass, jlong settings, jobject)
{
    // The handle is tested here because the lambda below turns it into a reference at once. The
    // unnamed jobject after it is the Java object that owns the handle. The native does not read
    // it, but while it is an argument the object stays reachable, so a finalizer cannot delete the
    // record during the call.
    if (nullArgument(env, settings, settingsArgText)) {
        // Zero is the null handle. A later process or stage call made with it stops at the
        // receiver test in runOnScene instead of reaching a beautifier.
        return 0;
    }
    // Allocation and construction both run inside the lambda, so a throw from either arises within
    // guarded and not directly in the JNI function, which a C++ exception must not leave. The new
    // beautifier belongs to the Java side until its handle goes to delete_SceneBeautifier.
    return guarded<jlong>(env, 0,
                          [=] { return toHandle(new SceneBeautifier(*fromHandle<const SceneBeautifierSettings>(settings))); });
}

// public final static native long new_SceneBeautifier__SWIG_1();
INKSHAPE_NATIVE(jlong, new_1SceneBeautifier_1_1SWIG_11)(JNIEnv* env, jclass)
{
    // The default settings are a temporary that is gone once the constructor returns. This is
    // sound only because the beautifier copies them; one that kept a reference would be left with
    // a dangling one. In the native's name, SWIG_11 is the escaped form of SWIG_1, not number
    // eleven.
    return guarded<jlong>(env, 0, [] { return toHandle(new SceneBeautifier(SceneBeautifierSettings())); });
}

// public final static native void delete_SceneBeautifier(long self);
INKSHAPE_NATIVE(void, delete_1SceneBeautifier)(JNIEnv*, jclass, jlong self)
{
    // The handle must come from one of the two constructors above and be passed here once, since
    // afterwards it refers to freed memory. Deleting a null pointer does nothing, so a zero handle
    // needs no test.
    delete fromHandle<SceneBeautifier>(self);
}

// public final static native boolean SceneBeautifier_process__SWIG_0(long self, SceneBeautifier self_,
//                                                                    long scene, Scene scene_, int flags);
// The flags are a bit mask, passed on as the unsigned mask the beautifier takes.
INKSHAPE_NATIVE(jboolean, SceneBeautifier_1process_1_1SWIG_10)(JNIEnv* env, jclass, jlong self, jobject, jlong scene,
                                                                jobject, jint flags)
{
    // Java has no unsigned int, so the mask arrives signed. The cast keeps all 32 bits: a flags
    // value of -1 becomes 0xFFFFFFFF, with every bit set. Callers can build the mask by or-ing the
    // values of the PROCESS getters, which make the opposite cast to jint.
    return runOnScene(env, self, scene,
                      [flags](const SceneBeautifier& b, Scene& s) { return b.process(s, static_cast<unsigned>(flags)); });
}

// public final static native boolean SceneBeautifier_process__SWIG_1(long self, SceneBeautifier self_,
//                                                                    long scene, Scene scene_);
INKSHAPE_NATIVE(jboolean, SceneBeautifier_1process_1_1SWIG_11)(JNIEnv* env, jclass, jlong self, jobject, jlong scene,
                                                                jobject)
{
    // Java has no default arguments, so the call without flags is an overload with a native of its
    // own. It takes the same path as the one above with PROCESS_ALL as the mask, whereas the
    // single-stage natives call their stage method directly and pass no mask.
    return runOnScene(env, self, scene,
                      [](const SceneBeautifier& b, Scene& s) { return b.process(s, SceneBeautifier::PROCESS_ALL); });
}
