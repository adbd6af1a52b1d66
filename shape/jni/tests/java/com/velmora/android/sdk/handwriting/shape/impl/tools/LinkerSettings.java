package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** How far connector ends may lie from the shape points they are linked to. */
public class LinkerSettings {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected LinkerSettings(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(LinkerSettings obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_LinkerSettings(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public LinkerSettings() {
    this(RecognitionEngineJNI.new_LinkerSettings(), true);
  }

  public void setMaxConnectionDistance_VertexPoint(float value) {
    RecognitionEngineJNI.LinkerSettings_maxConnectionDistance_VertexPoint_set(swigCPtr, this, value);
  }

  public float getMaxConnectionDistance_VertexPoint() {
    return RecognitionEngineJNI.LinkerSettings_maxConnectionDistance_VertexPoint_get(swigCPtr, this);
  }

  public void setMaxConnectionDistance_MiddlePoint(float value) {
    RecognitionEngineJNI.LinkerSettings_maxConnectionDistance_MiddlePoint_set(swigCPtr, this, value);
  }

  public float getMaxConnectionDistance_MiddlePoint() {
    return RecognitionEngineJNI.LinkerSettings_maxConnectionDistance_MiddlePoint_get(swigCPtr, this);
  }

  public void setMaxConnectionDistance_LinePoint(float value) {
    RecognitionEngineJNI.LinkerSettings_maxConnectionDistance_LinePoint_set(swigCPtr, this, value);
  }

  public float getMaxConnectionDistance_LinePoint() {
    return RecognitionEngineJNI.LinkerSettings_maxConnectionDistance_LinePoint_get(swigCPtr, this);
  }
}
