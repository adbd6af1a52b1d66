package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** The parameters of one recognition: pixels per inch, mode and the wanted shape types. */
public class RecognitionContext {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected RecognitionContext(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(RecognitionContext obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_RecognitionContext(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public RecognitionContext(int ppi) {
    this(RecognitionEngineJNI.new_RecognitionContext__SWIG_0(ppi), true);
  }

  public RecognitionContext(int ppi, ShapeTypeVector enabledTypes, int mode) {
    this(RecognitionEngineJNI.new_RecognitionContext__SWIG_1(
        ppi, ShapeTypeVector.getCPtr(enabledTypes), enabledTypes, mode), true);
  }

  public RecognitionContext(int ppi, ShapeTypeVector enabledTypes) {
    this(RecognitionEngineJNI.new_RecognitionContext__SWIG_2(
        ppi, ShapeTypeVector.getCPtr(enabledTypes), enabledTypes), true);
  }

  public RecognitionContext(RecognitionContext other) {
    this(RecognitionEngineJNI.new_RecognitionContext__SWIG_3(getCPtr(other), other), true);
  }

  public int getPPI() {
    return RecognitionEngineJNI.RecognitionContext_getPPI(swigCPtr, this);
  }

  public int getRecognitionMode() {
    return RecognitionEngineJNI.RecognitionContext_getRecognitionMode(swigCPtr, this);
  }

  public boolean isShapeAvailable(int type) {
    return RecognitionEngineJNI.RecognitionContext_isShapeAvailable(swigCPtr, this, type);
  }

  public boolean shouldRecognize(int type) {
    return RecognitionEngineJNI.RecognitionContext_shouldRecognize(swigCPtr, this, type);
  }
}
