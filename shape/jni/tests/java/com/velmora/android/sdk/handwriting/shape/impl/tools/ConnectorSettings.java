package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** The size of drawn arrowheads. */
public class ConnectorSettings {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected ConnectorSettings(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(ConnectorSettings obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_ConnectorSettings(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public ConnectorSettings() {
    this(RecognitionEngineJNI.new_ConnectorSettings(), true);
  }

  public void setArrowSize(float value) {
    RecognitionEngineJNI.ConnectorSettings_arrowSize_set(swigCPtr, this, value);
  }

  public float getArrowSize() {
    return RecognitionEngineJNI.ConnectorSettings_arrowSize_get(swigCPtr, this);
  }
}
