package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** Turns styled strokes into scene objects: shapes, connectors or both. */
public class SceneRecognizer {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneRecognizer(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneRecognizer obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneRecognizer(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public static int SceneRecognitionMode_None() {
    return RecognitionEngineJNI.SceneRecognizer_SceneRecognitionMode_None_get();
  }

  public static int SceneRecognitionMode_Shapes() {
    return RecognitionEngineJNI.SceneRecognizer_SceneRecognitionMode_Shapes_get();
  }

  public static int SceneRecognitionMode_Connectors() {
    return RecognitionEngineJNI.SceneRecognizer_SceneRecognitionMode_Connectors_get();
  }

  public static int SceneRecognitionMode_ShapesAndConnectors() {
    return RecognitionEngineJNI.SceneRecognizer_SceneRecognitionMode_ShapesAndConnectors_get();
  }

  public SceneRecognizer() {
    this(RecognitionEngineJNI.new_SceneRecognizer(), true);
  }

  public boolean recognize(Scene scene, SceneStrokeVector strokes, RecognitionContext context, int mode) {
    return RecognitionEngineJNI.SceneRecognizer_recognize__SWIG_0(swigCPtr, this, Scene.getCPtr(scene), scene,
        SceneStrokeVector.getCPtr(strokes), strokes, RecognitionContext.getCPtr(context), context, mode);
  }

  public boolean recognize(Scene scene, SceneStrokeVector strokes, RecognitionContext context) {
    return RecognitionEngineJNI.SceneRecognizer_recognize__SWIG_1(swigCPtr, this, Scene.getCPtr(scene), scene,
        SceneStrokeVector.getCPtr(strokes), strokes, RecognitionContext.getCPtr(context), context);
  }
}
