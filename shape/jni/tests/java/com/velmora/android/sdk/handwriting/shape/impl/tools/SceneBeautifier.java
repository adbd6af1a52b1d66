package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** Tidies a scene in place with the settings it was made with. */
public class SceneBeautifier {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneBeautifier(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneBeautifier obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneBeautifier(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public static int PROCESS_AXIS_ADJUSTING() {
    return RecognitionEngineJNI.SceneBeautifier_PROCESS_AXIS_ADJUSTING_get();
  }

  public static int PROCESS_ADJUSTING() {
    return RecognitionEngineJNI.SceneBeautifier_PROCESS_ADJUSTING_get();
  }

  public static int PROCESS_STANDARTIZE() {
    return RecognitionEngineJNI.SceneBeautifier_PROCESS_STANDARTIZE_get();
  }

  public static int PROCESS_CIRCUMSCRIBING() {
    return RecognitionEngineJNI.SceneBeautifier_PROCESS_CIRCUMSCRIBING_get();
  }

  public static int PROCESS_LINKING() {
    return RecognitionEngineJNI.SceneBeautifier_PROCESS_LINKING_get();
  }

  public static int PROCESS_ALL() {
    return RecognitionEngineJNI.SceneBeautifier_PROCESS_ALL_get();
  }

  public SceneBeautifier(SceneBeautifierSettings settings) {
    this(RecognitionEngineJNI.new_SceneBeautifier__SWIG_0(SceneBeautifierSettings.getCPtr(settings), settings), true);
  }

  public SceneBeautifier() {
    this(RecognitionEngineJNI.new_SceneBeautifier__SWIG_1(), true);
  }

  public boolean process(Scene scene, int flags) {
    return RecognitionEngineJNI.SceneBeautifier_process__SWIG_0(swigCPtr, this, Scene.getCPtr(scene), scene, flags);
  }

  public boolean process(Scene scene) {
    return RecognitionEngineJNI.SceneBeautifier_process__SWIG_1(swigCPtr, this, Scene.getCPtr(scene), scene);
  }

  public boolean processShapeLinking(Scene scene) {
    return RecognitionEngineJNI.SceneBeautifier_processShapeLinking(swigCPtr, this, Scene.getCPtr(scene), scene);
  }

  public boolean processShapeAdjustingToAxis(Scene scene) {
    return RecognitionEngineJNI.SceneBeautifier_processShapeAdjustingToAxis(swigCPtr, this, Scene.getCPtr(scene), scene);
  }

  public boolean processShapeAligning(Scene scene) {
    return RecognitionEngineJNI.SceneBeautifier_processShapeAligning(swigCPtr, this, Scene.getCPtr(scene), scene);
  }

  public boolean processShapeStandardize(Scene scene) {
    return RecognitionEngineJNI.SceneBeautifier_processShapeStandardize(swigCPtr, this, Scene.getCPtr(scene), scene);
  }

  public boolean processShapeCircumscribing(Scene scene) {
    return RecognitionEngineJNI.SceneBeautifier_processShapeCircumscribing(swigCPtr, this, Scene.getCPtr(scene), scene);
  }
}
