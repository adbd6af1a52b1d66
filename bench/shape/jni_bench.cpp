// libinkshape from Java, in a virtual machine this program starts: a trivial native (PointF_getX)
// against an empty native of the same shape (the cost of the call itself), and a 500-point stroke
// built with PointFVector_add (one point made, added and freed per point) against the same points
// pushed into the native vector directly; and the recognizer's 10-stroke drawing as Java runs it
// (strokes built through the natives, recognize, every result read) against the same recognition in C++;
// and 1,000 scene objects visited by a Java visitor (accept and upcall each) against a C++ visitor;
// and one long scribble stroke from Java against the scribble budget.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shape/beautifier/scene.h"
#include "shape/beautifier/scene_object.h"
#include "shape/geometry/point_vector.h"
#include "shape/geometry/recognition_context.h"
#include "shape/recognition/shape_recognizer.h"
#include "shape/geometry/tests/scribble_strokes.h"
#include "ten_stroke_drawing.h"

namespace {

constexpr int kCallsPerLoop = 1000;
constexpr int kStrokePoints = 500;
constexpr int kVisitedObjects = 1000;

struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass loops = nullptr;
    jmethodID getX = nullptr;
    jmethodID emptyNative = nullptr;
    jmethodID buildStroke = nullptr;
    jmethodID recognizeDrawing = nullptr;
    jobjectArray drawing = nullptr;  // the 10-stroke drawing as float[][] of x, y pairs
    jmethodID visitAll = nullptr;
    jobject visitSetup = nullptr;  // scene, visitor and object proxies for visitAll
    jobject point = nullptr;
    jlong pointHandle = 0;
};

jfloat JNICALL nothing(JNIEnv*, jclass, jlong, jobject) { return 0.0f; }

[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "jni_bench: %s\n", what);
    std::exit(1);
}

// The strokes as float[][] of x, y pairs, a global reference.
jobjectArray javaStrokes(JNIEnv* env, const NRR::VectorPointFVectors& strokes)
{
    jclass floats = env->FindClass("[F");
    auto array = static_cast<jobjectArray>(
        env->NewGlobalRef(env->NewObjectArray(static_cast<jsize>(strokes.size()), floats, nullptr)));
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        std::vector<jfloat> xy;
        for (const NRR::PointF& p : strokes[i]) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        jfloatArray row = env->NewFloatArray(static_cast<jsize>(xy.size()));
        env->SetFloatArrayRegion(row, 0, static_cast<jsize>(xy.size()), xy.data());
        env->SetObjectArrayElement(array, static_cast<jsize>(i), row);
        env->DeleteLocalRef(row);
    }
    return array;
}

Vm& vm()
{
    static Vm v = [] {
        Vm s;
        std::string classPath = std::string("-Djava.class.path=") + INKSHAPE_JAR;
        std::string libraryPath = std::string("-Djava.library.path=") + INKSHAPE_LIBRARY_DIR;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>(libraryPath.c_str());
        JavaVMInitArgs args = {};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        if (JNI_CreateJavaVM(&s.vm, reinterpret_cast<void**>(&s.env), &args) != JNI_OK) {
            die("cannot create a JVM");
        }
        JNIEnv* env = s.env;
        s.loops = env->FindClass("inkshapetest/NativeCallLoops");
        if (s.loops == nullptr) {
            die("no inkshapetest.NativeCallLoops");
        }
        JNINativeMethod method = {const_cast<char*>("nothing"), const_cast<char*>("(JLjava/lang/Object;)F"),
                                  reinterpret_cast<void*>(nothing)};
        if (env->RegisterNatives(s.loops, &method, 1) != JNI_OK) {
            die("cannot register nothing");
        }
        const char* pointClass = "com/velmora/android/sdk/handwriting/shape/impl/tools/PointF";
        s.getX = env->GetStaticMethodID(s.loops, "getX", "(Lcom/velmora/android/sdk/handwriting/shape/impl/tools/PointF;I)F");
        s.emptyNative = env->GetStaticMethodID(s.loops, "emptyNative", "(JLjava/lang/Object;I)F");
        s.buildStroke = env->GetStaticMethodID(s.loops, "buildStroke", "(I)J");
        s.recognizeDrawing = env->GetStaticMethodID(s.loops, "recognizeDrawing", "([[FI)J");
        if (s.recognizeDrawing == nullptr) {
            die("no recognizeDrawing");
        }
        s.visitAll = env->GetStaticMethodID(s.loops, "visitAll", "([Ljava/lang/Object;)I");
        jmethodID setup = env->GetStaticMethodID(s.loops, "visitSetup", "(I)[Ljava/lang/Object;");
        if (s.visitAll == nullptr || setup == nullptr) {
            die("no visit loops");
        }
        s.visitSetup = env->NewGlobalRef(env->CallStaticObjectMethod(s.loops, setup, kVisitedObjects));
        if (s.visitSetup == nullptr || env->ExceptionCheck()) {
            die("cannot set up the visited scene");
        }
        s.drawing = javaStrokes(env, inkshape_bench::tenStrokeDrawing());
        jclass point = env->FindClass(pointClass);
        if (point == nullptr || s.getX == nullptr || s.emptyNative == nullptr || s.buildStroke == nullptr) {
            die("missing Java methods");
        }
        s.point = env->NewGlobalRef(env->NewObject(point, env->GetMethodID(point, "<init>", "(FF)V"), 1.5f, 2.5f));
        jfieldID handle = env->GetFieldID(point, "swigCPtr", "J");
        if (s.point == nullptr || handle == nullptr) {
            die("cannot make a PointF");
        }
        s.pointHandle = env->GetLongField(s.point, handle);
        return s;
    }();
    return v;
}

void checkNoException(benchmark::State& state, JNIEnv* env)
{
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        state.SkipWithError("Java exception");
    }
}

// Per iteration: 1000 calls of PointF_getX from a Java loop.
void BM_PointFGetX1000(benchmark::State& state)
{
    Vm& v = vm();
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.env->CallStaticFloatMethod(v.loops, v.getX, v.point, kCallsPerLoop));
    }
    checkNoException(state, v.env);
}
BENCHMARK(BM_PointFGetX1000);

// Baseline: 1000 calls of an empty native with the same parameters.
void BM_EmptyNative1000(benchmark::State& state)
{
    Vm& v = vm();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            v.env->CallStaticFloatMethod(v.loops, v.emptyNative, v.pointHandle, v.point, kCallsPerLoop));
    }
    checkNoException(state, v.env);
}
BENCHMARK(BM_EmptyNative1000);

void BM_Stroke500FromJava(benchmark::State& state)
{
    Vm& v = vm();
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.env->CallStaticLongMethod(v.loops, v.buildStroke, kStrokePoints));
    }
    checkNoException(state, v.env);
}
BENCHMARK(BM_Stroke500FromJava);

// Baseline: the same stroke built in C++, growing the same way.
void BM_Stroke500Native(benchmark::State& state)
{
    for (auto _ : state) {
        NRR::PointFVector stroke;
        for (int i = 0; i < kStrokePoints; ++i) {
            stroke.push_back(NRR::PointF(static_cast<float>(i), 0.5f * static_cast<float>(i)));
        }
        benchmark::DoNotOptimize(stroke.data());
    }
}
BENCHMARK(BM_Stroke500Native);

// The 10-stroke drawing from Java: strokes built through the natives, recognize, every result read.
void BM_RecognizeTenStrokeDrawingFromJava(benchmark::State& state)
{
    Vm& v = vm();
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.env->CallStaticLongMethod(v.loops, v.recognizeDrawing, v.drawing, 160));
    }
    checkNoException(state, v.env);
}
BENCHMARK(BM_RecognizeTenStrokeDrawingFromJava)->Unit(benchmark::kMicrosecond);

// One scribble stroke of state.range(0) random points over a 500-pixel square from Java, as above,
// against 50 / 100 / 200 / 500 ms at 1,000 / 3,000 / 10,000 / 30,000 points (counter goal_ms); the
// same stroke in C++ is BM_RecognizeRandomPointScribble of inkshape_recognition_bench.
void BM_RecognizeScribbleFromJava(benchmark::State& state)
{
    Vm& v = vm();
    const int points = static_cast<int>(state.range(0));
    const jobjectArray scribble = javaStrokes(v.env, {inkshape_test::randomPointScribble(1, points, 500)});
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.env->CallStaticLongMethod(v.loops, v.recognizeDrawing, scribble, 160));
    }
    checkNoException(state, v.env);
    v.env->DeleteGlobalRef(scribble);
    state.counters["goal_ms"] = points <= 1000 ? 50 : points <= 3000 ? 100 : points <= 10000 ? 200 : 500;
}
BENCHMARK(BM_RecognizeScribbleFromJava)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Baseline: the same recognition in C++ on the same strokes.
void BM_RecognizeTenStrokeDrawingNative(benchmark::State& state)
{
    const NRR::VectorPointFVectors strokes = inkshape_bench::tenStrokeDrawing();
    const NRR::Recognition::ShapeRecognizerV2 recognizer;
    const NRR::Recognition::RecognitionContext context(160.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.recognize(strokes, context));
    }
}
BENCHMARK(BM_RecognizeTenStrokeDrawingNative)->Unit(benchmark::kMicrosecond);

// Per iteration: 1,000 scene objects accept a Java visitor, each visit an upcall into Java.
void BM_Visit1000FromJava(benchmark::State& state)
{
    Vm& v = vm();
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.env->CallStaticIntMethod(v.loops, v.visitAll, v.visitSetup));
    }
    checkNoException(state, v.env);
}
BENCHMARK(BM_Visit1000FromJava)->Unit(benchmark::kMicrosecond);

// Baseline: the same 1,000 objects accepting a C++ visitor that counts the polylines.
struct CountingVisitor : NRR::Beautifier::SceneObjectVisitor {
    int count = 0;
    void visit(NRR::Beautifier::SceneObjectShape&) override {}
    void visit(NRR::Beautifier::SceneObjectPolyline&) override { ++count; }
    void visit(NRR::Beautifier::SceneObjectPolygon&) override {}
    void visit(NRR::Beautifier::SceneObjectConnector&) override {}
};

void BM_Visit1000Native(benchmark::State& state)
{
    NRR::Beautifier::Scene scene;
    const NRR::PointFVector points{NRR::PointF(0, 0), NRR::PointF(10, 5)};
    for (int i = 0; i < kVisitedObjects; ++i) {
        scene.addPolylineObject(points);
    }
    CountingVisitor visitor;
    for (auto _ : state) {
        visitor.count = 0;
        for (std::size_t i = 0; i < scene.getChildCount(); ++i) {
            scene.getChildAtIndex(i)->accept(visitor);
        }
        benchmark::DoNotOptimize(visitor.count);
    }
}
BENCHMARK(BM_Visit1000Native)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
