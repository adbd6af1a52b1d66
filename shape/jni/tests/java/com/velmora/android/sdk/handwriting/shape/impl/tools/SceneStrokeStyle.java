package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** The drawing style of a stroke or scene object: width, color and pen, copied as they are. */
public class SceneStrokeStyle {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneStrokeStyle(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneStrokeStyle obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneStrokeStyle(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public SceneStrokeStyle() {
    this(RecognitionEngineJNI.new_SceneStrokeStyle__SWIG_0(), true);
  }

  public SceneStrokeStyle(SceneStrokeStyle other) {
    this(RecognitionEngineJNI.new_SceneStrokeStyle__SWIG_1(getCPtr(other), other), true);
  }

  public void setWidth(int value) {
    RecognitionEngineJNI.SceneStrokeStyle_setWidth(swigCPtr, this, value);
  }

  public void setColor(int value) {
    RecognitionEngineJNI.SceneStrokeStyle_setColor(swigCPtr, this, value);
  }

  public void setPen(int value) {
    RecognitionEngineJNI.SceneStrokeStyle_setPen(swigCPtr, this, value);
  }

  public int getWidth() {
    return RecognitionEngineJNI.SceneStrokeStyle_getWidth(swigCPtr, this);
  }

  public int getColor() {
    return RecognitionEngineJNI.SceneStrokeStyle_getColor(swigCPtr, this);
  }

  public int getPen() {
    return RecognitionEngineJNI.SceneStrokeStyle_getPen(swigCPtr, this);
  }
}
