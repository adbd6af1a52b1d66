package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** One group of candidate shapes and the indexes of the strokes they came from. */
public class RecognitionResult {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected RecognitionResult(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(RecognitionResult obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_RecognitionResult(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public RecognitionResult() {
    this(RecognitionEngineJNI.new_RecognitionResult__SWIG_0(), true);
  }

  public RecognitionResult(ShapeInfoVector shapeInfos, SizeTVector indexes) {
    this(RecognitionEngineJNI.new_RecognitionResult__SWIG_1(
        ShapeInfoVector.getCPtr(shapeInfos), shapeInfos, SizeTVector.getCPtr(indexes), indexes), true);
  }

  public RecognitionResult(RecognitionResult other) {
    this(RecognitionEngineJNI.new_RecognitionResult__SWIG_2(getCPtr(other), other), true);
  }

  /** The result's own list, valid while the result lives. */
  public ShapeInfoVector getShapeInfos() {
    return new ShapeInfoVector(RecognitionEngineJNI.RecognitionResult_getShapeInfos__SWIG_0(swigCPtr, this), false);
  }

  /** The result's own list, valid while the result lives. */
  public SizeTVector getIndexesOfGestures() {
    return new SizeTVector(RecognitionEngineJNI.RecognitionResult_getIndexesOfGestures(swigCPtr, this), false);
  }
}
