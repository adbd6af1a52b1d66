// libinkshape from Java, in a virtual machine this program starts: a trivial native (PointF_getX)
// against an empty native of the same shape (the cost of the call itself), and a 500-point stroke
// built with PointFVector_add (one point made, added and freed per point) against the same points
// pushed into the native vector directly.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "geometry/point_vector.h"

namespace {

constexpr int kCallsPerLoop = 1000;
constexpr int kStrokePoints = 500;

struct Vm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass loops = nullptr;
    jmethodID getX = nullptr;
    jmethodID emptyNative = nullptr;
    jmethodID buildStroke = nullptr;
    jobject point = nullptr;
    jlong pointHandle = 0;
};

jfloat JNICALL nothing(JNIEnv*, jclass, jlong, jobject) { return 0.0f; }

[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "jni_bench: %s\n", what);
    std::exit(1);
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

}  // namespace

BENCHMARK_MAIN();
