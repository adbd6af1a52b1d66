package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** Turns scene objects back into styled strokes. */
public class SceneConverter {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneConverter(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneConverter obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneConverter(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public SceneConverter() {
    this(RecognitionEngineJNI.new_SceneConverter(), true);
  }

  public static VectorSceneStrokeVector convert2Strokes(Scene scene) {
    return new VectorSceneStrokeVector(
        RecognitionEngineJNI.SceneConverter_convert2Strokes__SWIG_0(Scene.getCPtr(scene), scene), true);
  }

  public static SceneStrokeVector convert2Strokes(Scene scene, long index) {
    return new SceneStrokeVector(
        RecognitionEngineJNI.SceneConverter_convert2Strokes__SWIG_1(Scene.getCPtr(scene), scene, index), true);
  }
}
