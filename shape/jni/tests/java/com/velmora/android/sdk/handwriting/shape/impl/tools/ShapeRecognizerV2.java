package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** The shape recognizer: strokes and a context in, groups of candidate shapes out. */
public class ShapeRecognizerV2 {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected ShapeRecognizerV2(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(ShapeRecognizerV2 obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_ShapeRecognizerV2(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public ShapeRecognizerV2() {
    this(RecognitionEngineJNI.new_ShapeRecognizerV2(), true);
  }

  public RecognitionResultVector recognize(VectorPointFVectors strokes, RecognitionContext context) {
    return new RecognitionResultVector(RecognitionEngineJNI.ShapeRecognizerV2_recognize(swigCPtr, this,
        VectorPointFVectors.getCPtr(strokes), strokes, RecognitionContext.getCPtr(context), context), true);
  }
}
