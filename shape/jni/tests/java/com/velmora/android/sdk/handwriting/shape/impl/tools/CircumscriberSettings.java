package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** When a shape and an ellipse around it count as circumscribed. */
public class CircumscriberSettings {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected CircumscriberSettings(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(CircumscriberSettings obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_CircumscriberSettings(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public CircumscriberSettings() {
    this(RecognitionEngineJNI.new_CircumscriberSettings(), true);
  }

  public void setMaxCentroidsDistance(float value) {
    RecognitionEngineJNI.CircumscriberSettings_maxCentroidsDistance_set(swigCPtr, this, value);
  }

  public float getMaxCentroidsDistance() {
    return RecognitionEngineJNI.CircumscriberSettings_maxCentroidsDistance_get(swigCPtr, this);
  }

  public void setMaxRelativeCenterDistance(float value) {
    RecognitionEngineJNI.CircumscriberSettings_maxRelativeCenterDistance_set(swigCPtr, this, value);
  }

  public float getMaxRelativeCenterDistance() {
    return RecognitionEngineJNI.CircumscriberSettings_maxRelativeCenterDistance_get(swigCPtr, this);
  }

  public void setMaxAxesAngle(float value) {
    RecognitionEngineJNI.CircumscriberSettings_maxAxesAngle_set(swigCPtr, this, value);
  }

  public float getMaxAxesAngle() {
    return RecognitionEngineJNI.CircumscriberSettings_maxAxesAngle_get(swigCPtr, this);
  }

  public void setMaxLengthsDiffEllipseAndShape(float value) {
    RecognitionEngineJNI.CircumscriberSettings_maxLengthsDiffEllipseAndShape_set(swigCPtr, this, value);
  }

  public float getMaxLengthsDiffEllipseAndShape() {
    return RecognitionEngineJNI.CircumscriberSettings_maxLengthsDiffEllipseAndShape_get(swigCPtr, this);
  }

  public void setMinRadiusRatio(float value) {
    RecognitionEngineJNI.CircumscriberSettings_minRadiusRatio_set(swigCPtr, this, value);
  }

  public float getMinRadiusRatio() {
    return RecognitionEngineJNI.CircumscriberSettings_minRadiusRatio_get(swigCPtr, this);
  }

  public void setMaxRadiusRatio(float value) {
    RecognitionEngineJNI.CircumscriberSettings_maxRadiusRatio_set(swigCPtr, this, value);
  }

  public float getMaxRadiusRatio() {
    return RecognitionEngineJNI.CircumscriberSettings_maxRadiusRatio_get(swigCPtr, this);
  }
}
