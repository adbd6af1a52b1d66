package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** The connector recognizer: strokes and pixels per inch in, connectors out. */
public class ConnectorRecognizer {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected ConnectorRecognizer(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(ConnectorRecognizer obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_ConnectorRecognizer(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public ConnectorRecognizer() {
    this(RecognitionEngineJNI.new_ConnectorRecognizer(), true);
  }

  public ConnectorRecognitionResultVector recognize(VectorPointFVectors strokes, int ppi) {
    return new ConnectorRecognitionResultVector(RecognitionEngineJNI.ConnectorRecognizer_recognize(
        swigCPtr, this, VectorPointFVectors.getCPtr(strokes), strokes, ppi), true);
  }
}
