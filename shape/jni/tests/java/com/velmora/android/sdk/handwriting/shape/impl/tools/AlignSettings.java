package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** Snapping distance and the angles within which objects are turned onto the axes. */
public class AlignSettings {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected AlignSettings(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(AlignSettings obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_AlignSettings(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public AlignSettings() {
    this(RecognitionEngineJNI.new_AlignSettings(), true);
  }

  public void setSnapDelta(float value) {
    RecognitionEngineJNI.AlignSettings_snapDelta_set(swigCPtr, this, value);
  }

  public float getSnapDelta() {
    return RecognitionEngineJNI.AlignSettings_snapDelta_get(swigCPtr, this);
  }

  public void setPolygonAngle(float value) {
    RecognitionEngineJNI.AlignSettings_polygonAngle_set(swigCPtr, this, value);
  }

  public float getPolygonAngle() {
    return RecognitionEngineJNI.AlignSettings_polygonAngle_get(swigCPtr, this);
  }

  public void setPolylineAngle(float value) {
    RecognitionEngineJNI.AlignSettings_polylineAngle_set(swigCPtr, this, value);
  }

  public float getPolylineAngle() {
    return RecognitionEngineJNI.AlignSettings_polylineAngle_get(swigCPtr, this);
  }

  public void setShapeAngle(float value) {
    RecognitionEngineJNI.AlignSettings_shapeAngle_set(swigCPtr, this, value);
  }

  public float getShapeAngle() {
    return RecognitionEngineJNI.AlignSettings_shapeAngle_get(swigCPtr, this);
  }
}
