package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A recognized connector and the indexes of the strokes it came from. */
public class ConnectorRecognitionResult {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected ConnectorRecognitionResult(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(ConnectorRecognitionResult obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_ConnectorRecognitionResult(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public ConnectorRecognitionResult() {
    this(RecognitionEngineJNI.new_ConnectorRecognitionResult__SWIG_0(), true);
  }

  public ConnectorRecognitionResult(ConnectorInfo info, SizeTVector indexes) {
    this(RecognitionEngineJNI.new_ConnectorRecognitionResult__SWIG_1(
        ConnectorInfo.getCPtr(info), info, SizeTVector.getCPtr(indexes), indexes), true);
  }

  public ConnectorRecognitionResult(ConnectorRecognitionResult other) {
    this(RecognitionEngineJNI.new_ConnectorRecognitionResult__SWIG_2(getCPtr(other), other), true);
  }

  /** The result's own connector, valid while the result lives: setters on it change the result. */
  public ConnectorInfo getConnectorInfo() {
    return new ConnectorInfo(
        RecognitionEngineJNI.ConnectorRecognitionResult_getConnectorInfo__SWIG_0(swigCPtr, this), false);
  }

  /** The result's own list, valid while the result lives. */
  public SizeTVector getIndexesOfGestures() {
    return new SizeTVector(
        RecognitionEngineJNI.ConnectorRecognitionResult_getIndexesOfGestures__SWIG_0(swigCPtr, this), false);
  }
}
