// The JNI front door of a brush plug-in, written once and instantiated per brush: JNI_OnLoad registers
// the 27 natives of g_penNativeMethods on the brush's Java class, and each native converts its Java
// arguments and calls the brush's pen selector.
//
// Java keeps the selector in a 32-bit int. Addresses do not fit in it on 64-bit targets, so the int is
// a handle of the engine's selector table (IPenSelecter::RegisterHandle); an unknown or stale handle
// is ignored: the native returns false, 0, null or a zero rectangle and touches nothing.
//
// Traits supply: kName ("OilBrush2"), kClassPath (the Java class), kStrokeRectTrace (the trace text of
// native_getStrokeRect) and Selector (the selector class, named like the brush).
#ifndef PENBRUSH_FRAMEWORK_PEN_GLUE_H
#define PENBRUSH_FRAMEWORK_PEN_GLUE_H

#include <jni.h>

#include <memory>
#include <new>
#include <string>

#include "platform/penengine/bitmap.h"
#include "penbrush/framework/jni_convert.h"
#include "platform/log/platform_log.h"
#include "penbrush/framework/log_tags.h"
#include "platform/penengine/pen.h"
#include "platform/penengine/pen_event.h"
#include "penbrush/framework/stroke_intake.h"

namespace Quill {

// Lets Java drive a C++ pen selector through an integer, with one template that each brush
// completes through its traits. Loading the library runs OnLoad, which ties the table of natives
// to the brush's class. After that init creates a selector and returns its handle, and the natives
// that need the selector look the handle up afresh on each call. Drawing takes the longest path:
// the Java event is converted, filtered by the stroke intake, passed to the selector and answered
// with a rectangle. The template holds no mutable state of its own; what lasts between calls lives
// in the handle table and the selectors, until finalize removes and deletes one.
constexpr int kPenNativeCount = 27;

// "NAME" in a native's signature text stands for the brush's name.
std::string BrushSignature(const char* brushName, const char* pattern);

// Has static members only, so no object of it is needed. The natives can stay private because
// their addresses are taken in the definition of g_penNativeMethods, which is itself a member and
// so has access to them.
template <class Traits>
class PenGlue {
 public:
  using Selector = typename Traits::Selector;

  // Runs on the thread that loads the library, which the VM has already attached, so GetEnv
  // suffices. The result must be a JNI version the VM knows: 0 is none, so both early returns make
  // the load fail on the Java side.
  static jint OnLoad(JavaVM* vm) {
    platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s JNI_OnLoad enter!!", Traits::kName);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
      platform_log::print(ANDROID_LOG_ERROR, kLibraryTag, "JNI_VERSION is differrent");
      return 0;
    }
    // FindClass called from JNI_OnLoad searches with the class loader of the code that loads the
    // library, which is how an application class can be found here by its slash-separated path.
    jclass cls = env->FindClass(Traits::kClassPath);
    if (cls == nullptr) {
      // A failed FindClass leaves a Java exception pending; it is cleared so that the load ends
      // through the returned 0 and the log line tells which brush was concerned.
      env->ExceptionClear();
      platform_log::print(ANDROID_LOG_ERROR, kLibraryTag, "Cannot find %s Class", Traits::kName);
      return 0;
    }
    if (env->RegisterNatives(cls, g_penNativeMethods, kPenNativeCount) < 0) {
      env->ExceptionClear();
      platform_log::print(ANDROID_LOG_ERROR, kLibraryTag, "RegisterNatives is failed");
    }
    env->DeleteLocalRef(cls);
    CacheJavaClasses(env);
    platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s JNI_OnLoad Success", Traits::kName);
    return JNI_VERSION_1_4;
  }

  // OnLoad passes kPenNativeCount entries of this table to RegisterNatives, so the bound and the
  // initializer below have to change together.
  static const JNINativeMethod g_penNativeMethods[kPenNativeCount];

 private:
  // Puts the brush's name into the pattern before logging: for "OilBrush2" the text
  // "Quill::NAMEGlue::init" is logged as "Quill::OilBrush2Glue::init". The string made by
  // BrushSignature is a temporary that lives until the print call has returned, so its c_str() may
  // be passed but not stored.
  static void trace(const char* pattern) {
    platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s %s", Traits::kName,
                        BrushSignature(Traits::kName, pattern).c_str());
  }
  // The cast down to Selector is unchecked: a handle may be given only to the natives of the brush
  // whose init returned it. The natives call this each time instead of keeping the pointer, since
  // finalize may have deleted the selector in between.
  static Selector* find(jint handle) { return static_cast<Selector*>(IPenSelecter::FromHandle(handle)); }
  static jboolean jbool(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

  // native_init ()I
  static jint init(JNIEnv*, jclass) {
    trace("static jint Quill::NAMEGlue::init(JNIEnv*, jclass)");
    // With nothrow, a failed allocation gives null and so handle 0 for Java, in place of a C++
    // exception that would have to cross the JNI boundary.
    auto* selector = new (std::nothrow) Selector();
    if (selector == nullptr) return 0;
    const jint handle = IPenSelecter::RegisterHandle(selector);
    // Handle 0 means that the table took nothing. No later finalize could reach the selector then,
    // so it is deleted here; otherwise it lives until finalize is called with its handle.
    if (handle == 0) delete selector;
    return handle;
  }

  // native_finalize (I)V
  static void finalize(JNIEnv*, jclass, jint handle) {
    trace("static void Quill::NAMEGlue::finalize(JNIEnv*, jclass, Quill::NAME*)");
    // 0 is what init returns when it fails, so finalizing after a failed init does nothing.
    if (handle == 0) return;
    // The handle leaves the table before the selector is destroyed, so a lookup made after this
    // call cannot return the deleted object. Where the table gives back null, the delete has no
    // effect.
    delete IPenSelecter::UnregisterHandle(handle);
  }

  // native_construct (I)Z
  static jboolean construct(JNIEnv*, jclass, jint handle) {
    trace("static jboolean Quill::NAMEGlue::construct(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    // Second step of creation: init has only allocated and registered the selector, and this
    // reports whether its setup worked. A false result leaves the selector registered, so Java
    // still has to call native_finalize to free it.
    return jbool(s != nullptr && s->Construct());
  }

  // native_onLoad (I)V
  static void onLoad(JNIEnv*, jclass, jint handle) {
    trace("static void Quill::NAMEGlue::onLoad(JNIEnv*, jclass, Quill::NAME*)");
    if (Selector* s = find(handle)) s->OnLoad(nullptr);
  }

  // native_onUnload (I)V
  static void onUnload(JNIEnv*, jclass, jint handle) {
    trace("static void Quill::NAMEGlue::onUnload(JNIEnv*, jclass, Quill::NAME*)");
    if (Selector* s = find(handle)) s->OnUnload();
  }

  // native_setProperty (ILandroid/os/Bundle;)Z: the bundle carries nothing a brush reads.
  static jboolean setProperty(JNIEnv*, jclass, jint, jobject) {
    trace("static jboolean Quill::NAMEGlue::setProperty(JNIEnv*, jclass, Quill::NAME*, jobject)");
    // The handle is not looked up, so the answer is true for whatever handle is passed, 0
    // included.
    return JNI_TRUE;
  }

  // native_getProperty (ILandroid/os/Bundle;)Z
  static jboolean getProperty(JNIEnv*, jclass, jint, jobject) {
    trace("static jboolean Quill::NAMEGlue::getProperty(JNIEnv*, jclass, Quill::NAME*, jobject)");
    // The bundle is left as it came; true does not mean that something was put into it.
    return JNI_TRUE;
  }

  // The rectangle the pen fills is written back even when the pen returns false. The pen is handed what
  // the selector's intake keeps of the event (points whose coordinates are not finite numbers are
  // dropped): nothing, the event, or two events whose rectangles are joined and which must both succeed.
  template <class Call>
  static jboolean drawEvent(JNIEnv* env, jint handle, jobject motionEvent, jobject javaRect, jint replayOffset,
                            bool replay, Call call) {
    PenEvent event;
    // The result is kept instead of returning at once, because the pen is still called without an
    // event and the rectangle is still written.
    const bool haveEvent = getPenEvent(env, motionEvent, &event, replayOffset);
    RectF rect = {0, 0, 0, 0};
    bool result = false;
    if (Selector* s = find(handle)) {
      if (!haveEvent) {
        // When no event could be converted, the pen gets a null event and decides the result
        // itself; the intake is bypassed.
        result = call(s, nullptr, &rect);
      } else {
        AdmittedEvents admitted;
        // Replay is called on the class and is given no selector, so a redraw does not go through
        // this selector's intake. A live draw does, through s->Intake().
        if (replay)
          StrokeIntake::Replay(event, &admitted);
        else
          s->Intake().Draw(event, &admitted);
        // When the intake admits nothing the loop does not run, and the result stays false with a
        // zero rectangle.
        for (int i = 0; i < admitted.size(); ++i) {
          RectF part = {0, 0, 0, 0};
          const bool drawn = call(s, &admitted[i], &part);
          // The pen has already been called when the results are combined, so a failed first event
          // does not keep the second from being drawn. First true and second false give false, as
          // do first false and second true.
          result = i == 0 ? drawn : result && drawn;
          // The first rectangle is assigned, not joined, to keep the initial zero rectangle out of
          // the result: a plain union of (0,0,0,0) with (100,100,120,120) would stretch to
          // (0,0,120,120).
          if (i == 0)
            rect = part;
          else
            JoinRect(&rect, part);
        }
      }
    }
    // Reached on every path, so with an unknown handle or no admitted event the rectangle handed
    // over is zero, not one left from an earlier call.
    RectToJRect(env, rect, javaRect);
    return jbool(result);
  }

  // native_draw (ILandroid/view/MotionEvent;Landroid/graphics/RectF;I)Z
  static jboolean draw(JNIEnv* env, jclass, jint handle, jobject motionEvent, jobject rect, jint replayOffset) {
    trace("static jboolean Quill::NAMEGlue::draw(JNIEnv*, jclass, Quill::NAME*, jobject, jobject, jint)");
    // The false selects the intake's Draw, so live events have to arrive here in the order of the
    // stroke.
    return drawEvent(env, handle, motionEvent, rect, replayOffset, false,
                     [](Selector* s, const PenEvent* e, RectF* r) { return s->Draw(e, r); });
  }

  // native_redraw (ILandroid/view/MotionEvent;Landroid/graphics/RectF;I)Z
  static jboolean redraw(JNIEnv* env, jclass, jint handle, jobject motionEvent, jobject rect, jint replayOffset) {
    trace("static jboolean Quill::NAMEGlue::redraw(JNIEnv*, jclass, Quill::NAME*, jobject, jobject, jint)");
    // The true selects Replay, and the selector is entered through RedrawPen instead of Draw.
    return drawEvent(env, handle, motionEvent, rect, replayOffset, true,
                     [](Selector* s, const PenEvent* e, RectF* r) { return s->RedrawPen(e, r); });
  }

  // Shared by the two bitmap setters, which differ only in the selector method they call. The
  // handle is checked before the bitmap is converted, so an unknown handle returns false without
  // setting an error, while a bitmap that cannot be read sets error 6.
  template <class Call>
  static jboolean withBitmap(JNIEnv* env, jint handle, jobject javaBitmap, Call call) {
    Selector* s = find(handle);
    if (s == nullptr) return JNI_FALSE;
    Bitmap bitmap;
    if (!getBitmap(env, javaBitmap, &bitmap, false)) {
      Error::SetError(6);
      return JNI_FALSE;
    }
    // The Bitmap object is a local of this function: the selector may use the pointer during the
    // call but must not keep it.
    return jbool(call(s, &bitmap));
  }

  // native_setBitmap (ILandroid/graphics/Bitmap;)Z
  static jboolean setBitmap(JNIEnv* env, jclass, jint handle, jobject bitmap) {
    trace("static jboolean Quill::NAMEGlue::setBitmap(JNIEnv*, jclass, Quill::NAME*, jobject)");
    return withBitmap(env, handle, bitmap, [](Selector* s, const Bitmap* b) { return s->SetBitmap(b); });
  }

  // native_setReferenceBitmap (ILandroid/graphics/Bitmap;)Z
  static jboolean setReferenceBitmap(JNIEnv* env, jclass, jint handle, jobject bitmap) {
    trace("static jboolean Quill::NAMEGlue::setReferenceBitmap(JNIEnv*, jclass, Quill::NAME*, jobject)");
    return withBitmap(env, handle, bitmap, [](Selector* s, const Bitmap* b) { return s->SetReferenceBitmap(b); });
  }

  // native_setSize (IF)Z
  static jboolean setSize(JNIEnv*, jclass, jint handle, jfloat size) {
    trace("static jboolean Quill::NAMEGlue::setSize(JNIEnv*, jclass, Quill::NAME*, jfloat)");
    Selector* s = find(handle);
    // The size is passed on as it came, with no clamping here; a false from SetSize and an unknown
    // handle look the same to Java.
    return jbool(s != nullptr && s->SetSize(size));
  }

  // native_getSize (I)F
  static jfloat getSize(JNIEnv*, jclass, jint handle) {
    trace("static jfloat Quill::NAMEGlue::getSize(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    // 0 is also the answer for an unknown handle, so Java cannot tell that case from a size of 0.
    return s != nullptr ? s->GetSize() : 0.0f;
  }

  // native_getMinSettingValue (I)F
  static jfloat getMinSettingValue(JNIEnv*, jclass, jint handle) {
    trace("static jfloat Quill::NAMEGlue::getMinSettingValue(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    return s != nullptr ? s->GetMinSettingValue() : 0.0f;
  }

  // native_getMaxSettingValue (I)F
  static jfloat getMaxSettingValue(JNIEnv*, jclass, jint handle) {
    trace("static jfloat Quill::NAMEGlue::getMaxSettingValue(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    return s != nullptr ? s->GetMaxSettingValue() : 0.0f;
  }

  // native_setColor (II)Z; the colour is 0xAARRGGBB.
  static jboolean setColor(JNIEnv*, jclass, jint handle, jint color) {
    trace("static jboolean Quill::NAMEGlue::setColor(JNIEnv*, jclass, Quill::NAME*, jint)");
    Selector* s = find(handle);
    // A jint is signed, so opaque black 0xFF000000 arrives as -16777216; the bits are the same and
    // are passed on unchanged.
    return jbool(s != nullptr && s->SetColor(color));
  }

  // native_getColor (I)I
  static jint getColor(JNIEnv*, jclass, jint handle) {
    trace("static jint Quill::NAMEGlue::getColor(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    // The 0 for an unknown handle reads as fully transparent black.
    return s != nullptr ? s->GetColor() : 0;
  }

  // native_setCurveEnabled (IZ)Z
  static jboolean setCurveEnabled(JNIEnv*, jclass, jint handle, jboolean enabled) {
    trace("static jboolean Quill::NAMEGlue::setCurveEnabled(JNIEnv*, jclass, Quill::NAME*, jboolean)");
    Selector* s = find(handle);
    // A jboolean is an 8-bit number; comparing it with JNI_FALSE takes every nonzero value as
    // true.
    return jbool(s != nullptr && s->SetCurveEnabled(enabled != JNI_FALSE));
  }

  // native_isCurveEnabled (I)Z
  static jboolean isCurveEnabled(JNIEnv*, jclass, jint handle) {
    trace("static jboolean Quill::NAMEGlue::isCurveEnabled(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    return jbool(s != nullptr && s->IsCurveEnabled());
  }

  // native_setEraserEnabled (IZ)Z
  static jboolean setEraserEnabled(JNIEnv*, jclass, jint handle, jboolean enabled) {
    trace("static jboolean Quill::NAMEGlue::setEraserEnabled(JNIEnv*, jclass, Quill::NAME*, jboolean)");
    Selector* s = find(handle);
    return jbool(s != nullptr && s->SetEraserEnabled(enabled != JNI_FALSE));
  }

  // native_isEraserEnabled (I)Z
  static jboolean isEraserEnabled(JNIEnv*, jclass, jint handle) {
    trace("static jboolean Quill::NAMEGlue::isEraserEnabled(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    return jbool(s != nullptr && s->IsEraserEnabled());
  }

  // native_setScreenResolution (III)Z
  static jboolean setScreenResolution(JNIEnv*, jclass, jint handle, jint width, jint height) {
    trace("static jboolean Quill::NAMEGlue::setScreenResolution(JNIEnv*, jclass, Quill::NAME*, jint, jint)");
    Selector* s = find(handle);
    return jbool(s != nullptr && s->SetScreenResolution(width, height));
  }

  // native_getStrokeRect (I[Landroid/graphics/PointF;[F[IFZLjava/lang/String;)Landroid/graphics/RectF;
  // Never throws and never returns null while the RectF class exists: failures give a zero rectangle.
  static jobject getStrokeRect(JNIEnv* env, jclass, jint handle, jobjectArray points, jfloatArray pressures,
                               jintArray times, jfloat size, jboolean flag, jstring advanced) {
    trace(
        "static jobject Quill::NAMEGlue::getStrokeRect(JNIEnv*, jclass, Quill::NAME*, jobjectArray, jfloatArray, "
        "jintArray, jfloat, jboolean, jstring)");
    const RectF zero = {0, 0, 0, 0};
    Selector* s = find(handle);
    if (s == nullptr) return JNI_RectF(env, zero).GetJavaObject();
    std::unique_ptr<PointF[]> pointArray;
    jsize n = 0;
    // A null array leaves pointArray null and n at 0, and the pen is still called. An empty array
    // also gives n = 0, but with a non-null pointer.
    if (points != nullptr) {
      n = env->GetArrayLength(points);
      platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "%s", Traits::kStrokeRectTrace);
      // Allocates one element more than the stroke has, all value-initialised: 3 points make 4
      // elements. The spare one is not counted in the n given to the pen.
      pointArray.reset(new (std::nothrow) PointF[static_cast<size_t>(n) + 1]());
      if (pointArray == nullptr) {
        Error::SetError(2);
        return JNI_RectF(env, zero).GetJavaObject();
      }
      for (jsize i = 0; i < n; ++i) {
        jobject point = env->GetObjectArrayElement(points, i);
        pointArray[static_cast<size_t>(i)] = ConvertToPoint(env, point);
        // Each element fetched is a new local reference that would otherwise last until the native
        // returns. The VM guarantees room for only a few, so a long stroke could exhaust the table
        // without this line.
        env->DeleteLocalRef(point);
      }
    }
    // The pen reads n pressures and times: shorter Java arrays are not handed over.
    ScopedFloats pressureValues(env, pressures, n);
    // Each array is checked on its own: with n = 100, a times array of 99 gives null while a
    // pressures array of 100 or more is handed over. The pen therefore has to accept null for
    // either one.
    ScopedInts timeValues(env, times, n);
    std::unique_ptr<JNI_String> advancedString;
    // A null Java string is not a failure: the pen then gets a null setting. Only a string that
    // cannot be converted ends the call with a zero rectangle, and the arrays are released on that
    // return too.
    if (advanced != nullptr) {
      advancedString.reset(new JNI_String(env));
      if (!advancedString->Construct(advanced)) {
        platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "String creation failed");
        return JNI_RectF(env, zero).GetJavaObject();
      }
    }
    // The result is held by value, and the points, array elements and string live until the
    // function returns. The pen must not keep any of these pointers after the call.
    const RectF rect = s->GetStrokeRect(pointArray.get(), pressureValues.get(), timeValues.get(), n, size,
                                        flag != JNI_FALSE, advancedString.get());
    return JNI_RectF(env, rect).GetJavaObject();
  }

  // native_setAdvancedSetting (ILjava/lang/String;)Z
  static jboolean setAdvancedSetting(JNIEnv* env, jclass, jint handle, jstring setting) {
    trace("static jboolean Quill::NAMEGlue::setAdvancedSetting(JNIEnv*, jclass, Quill::NAME*, jstring)");
    Selector* s = find(handle);
    if (s == nullptr) return JNI_FALSE;
    // Null is passed on as a setting in its own right, so the pen decides what it means; it does
    // not count as a failed conversion.
    if (setting == nullptr) return jbool(s->SetAdvancedSetting(nullptr));
    std::unique_ptr<JNI_String> string(new (std::nothrow) JNI_String(env));
    // The null test comes first, so Construct is not called on a failed allocation. Both failures
    // end with error 6.
    if (string == nullptr || !string->Construct(setting)) {
      platform_log::print(ANDROID_LOG_DEBUG, kLibraryTag, "String creation failed");
      Error::SetError(6);
      return JNI_FALSE;
    }
    // The string is destroyed when this native returns, so the selector must not hold on to the
    // pointer.
    return jbool(s->SetAdvancedSetting(string.get()));
  }

  // native_getAdvancedSetting (I)Ljava/lang/String;
  static jstring getAdvancedSetting(JNIEnv* env, jclass, jint handle) {
    trace("static jstring Quill::NAMEGlue::getAdvancedSetting(JNIEnv*, jclass, Quill::NAME*)");
    Selector* s = find(handle);
    return s != nullptr ? JNI_String::ConvertToJString(env, s->GetAdvancedSetting()) : nullptr;
  }

  // native_getPenAttribute (II)Z
  static jboolean getPenAttribute(JNIEnv*, jclass, jint handle, jint attribute) {
    trace("static jboolean Quill::NAMEGlue::getPenAttribute(JNIEnv*, jclass, Quill::NAME*, jint)");
    Selector* s = find(handle);
    // The cast does not check the range: an integer from Java that matches no enumerator still
    // reaches GetPenAttribute, which has to cope with it.
    return jbool(s != nullptr && s->GetPenAttribute(static_cast<Pen::PenAttribute>(attribute)));
  }

  // native_command (IILjava/util/ArrayList;)Ljava/util/ArrayList;: no brush has commands.
  static jobject command(JNIEnv*, jclass, jint, jint, jobject) { return nullptr; }

  // Pinned elements of a Java primitive array, released (mode 0) on every path; null when the array
  // is null or shorter than the count the pen will read.
  template <class ArrayType, class Element, Element* (JNIEnv::*Get)(ArrayType, jboolean*),
            void (JNIEnv::*Release)(ArrayType, Element*, jint)>
  class ScopedElements {
   public:
    // The null test has to precede GetArrayLength, which needs a real array. Should Get itself
    // fail and return null, elements_ stays null and the pen sees no array.
    ScopedElements(JNIEnv* env, ArrayType array, jsize needed) : env_(env), array_(array) {
      if (array != nullptr && env->GetArrayLength(array) >= needed) elements_ = (env->*Get)(array, nullptr);
    }
    ~ScopedElements() {
      // Mode 0 copies the elements back if the VM had handed out a copy, then frees it, so
      // anything the pen writes through get() can reach the Java array. One object makes one
      // release: a copy of this object would release the same elements again.
      if (elements_ != nullptr) (env_->*Release)(array_, elements_, 0);
    }
    // Valid only while this object lives; null tells the pen that there is no usable array.
    Element* get() const { return elements_; }

   private:
    // A JNIEnv belongs to one thread, so the object has to be made and destroyed on the thread of
    // the native call.
    JNIEnv* env_;
    // Borrowed from the native's arguments, whose references last until the native returns; it is
    // not deleted here.
    ArrayType array_;
    // Doubles as the release flag: the destructor calls Release only when this was set.
    Element* elements_ = nullptr;
  };
  using ScopedFloats = ScopedElements<jfloatArray, jfloat, &JNIEnv::GetFloatArrayElements,
                                      &JNIEnv::ReleaseFloatArrayElements>;
  using ScopedInts =
      ScopedElements<jintArray, jint, &JNIEnv::GetIntArrayElements, &JNIEnv::ReleaseIntArrayElements>;
};

#define QUILL_NATIVE(name, signature, function) \
  { const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(&PenGlue<Traits>::function) }

// RegisterNatives matches entries by name and signature, so their order is free, but both strings
// must agree exactly with the Java declaration. An entry beyond kPenNativeCount does not compile;
// a missing one does, and leaves a zeroed entry at the end that OnLoad would still pass on.
template <class Traits>
const JNINativeMethod PenGlue<Traits>::g_penNativeMethods[kPenNativeCount] = {
    QUILL_NATIVE("native_init", "()I", init),
    QUILL_NATIVE("native_finalize", "(I)V", finalize),
    QUILL_NATIVE("native_construct", "(I)Z", construct),
    QUILL_NATIVE("native_onLoad", "(I)V", onLoad),
    QUILL_NATIVE("native_onUnload", "(I)V", onUnload),
    QUILL_NATIVE("native_setProperty", "(ILandroid/os/Bundle;)Z", setProperty),
    QUILL_NATIVE("native_getProperty", "(ILandroid/os/Bundle;)Z", getProperty),
    QUILL_NATIVE("native_draw", "(ILandroid/view/MotionEvent;Landroid/graphics/RectF;I)Z", draw),
    QUILL_NATIVE("native_redraw", "(ILandroid/view/MotionEvent;Landroid/graphics/RectF;I)Z", redraw),
    QUILL_NATIVE("native_setBitmap", "(ILandroid/graphics/Bitmap;)Z", setBitmap),
    QUILL_NATIVE("native_setReferenceBitmap", "(ILandroid/graphics/Bitmap;)Z", setReferenceBitmap),
    QUILL_NATIVE("native_setSize", "(IF)Z", setSize),
    QUILL_NATIVE("native_getSize", "(I)F", getSize),
    QUILL_NATIVE("native_getMinSettingValue", "(I)F", getMinSettingValue),
    QUILL_NATIVE("native_getMaxSettingValue", "(I)F", getMaxSettingValue),
    QUILL_NATIVE("native_setColor", "(II)Z", setColor),
    QUILL_NATIVE("native_getColor", "(I)I", getColor),
    QUILL_NATIVE("native_setCurveEnabled", "(IZ)Z", setCurveEnabled),
    QUILL_NATIVE("native_isCurveEnabled", "(I)Z", isCurveEnabled),
    QUILL_NATIVE("native_setEraserEnabled", "(IZ)Z", setEraserEnabled),
    QUILL_NATIVE("native_isEraserEnabled", "(I)Z", isEraserEnabled),
    QUILL_NATIVE("native_setScreenResolution", "(III)Z", setScreenResolution),
    QUILL_NATIVE("native_getStrokeRect",
                 "(I[Landroid/graphics/PointF;[F[IFZLjava/lang/String;)Landroid/graphics/RectF;", getStrokeRect),
    QUILL_NATIVE("native_setAdvancedSetting", "(ILjava/lang/String;)Z", setAdvancedSetting),
    QUILL_NATIVE("native_getAdvancedSetting", "(I)Ljava/lang/String;", getAdvancedSetting),
    QUILL_NATIVE("native_getPenAttribute", "(II)Z", getPenAttribute),
    QUILL_NATIVE("native_command", "(IILjava/util/ArrayList;)Ljava/util/ArrayList;", command),
};

#undef QUILL_NATIVE

}  // namespace Quill

// The names of brush Name, as struct Quill::NameNames: the brush's name, its Java class (in the
// preload package, named as the brush) and the trace of its stroke rectangle.
#define QUILL_BRUSH_NAMES(Name, strokeRectTrace)                                                  \
  namespace Quill {                                                                               \
  struct Name##Names {                                                                            \
    static constexpr const char* kName = #Name;                                                   \
    static constexpr const char* kClassPath = "com/velmora/android/sdk/pen/pen/preload/" #Name;   \
    static constexpr const char* kStrokeRectTrace = strokeRectTrace;                              \
  };                                                                                              \
  }

// The JNI entry of a plug-in: NameGlue over the brush's names and selector, and JNI_OnLoad. Used once,
// at file scope, in each plug-in's JNI source.
#define QUILL_PEN_PLUGIN(Name, Names, SelectorClass)                                  \
  namespace Quill {                                                                   \
  struct Name##GlueTraits : Names {                                                   \
    using Selector = SelectorClass;                                                   \
  };                                                                                  \
  using Name##Glue = PenGlue<Name##GlueTraits>;                                       \
  }                                                                                   \
  extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) { return Quill::Name##Glue::OnLoad(vm); }

#endif  // PENBRUSH_FRAMEWORK_PEN_GLUE_H
