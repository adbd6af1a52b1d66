package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A stroke's points with its drawing style. */
public class SceneStroke {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneStroke(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneStroke obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneStroke(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public SceneStroke() {
    this(RecognitionEngineJNI.new_SceneStroke__SWIG_0(), true);
  }

  public SceneStroke(PointFVector points) {
    this(RecognitionEngineJNI.new_SceneStroke__SWIG_1(PointFVector.getCPtr(points), points), true);
  }

  public SceneStroke(PointFVector points, SceneStrokeStyle style) {
    this(RecognitionEngineJNI.new_SceneStroke__SWIG_2(
        PointFVector.getCPtr(points), points, SceneStrokeStyle.getCPtr(style), style), true);
  }

  public void setPoints(PointFVector value) {
    RecognitionEngineJNI.SceneStroke_points_set(swigCPtr, this, PointFVector.getCPtr(value), value);
  }

  /** The stroke's own list, valid while the stroke lives. */
  public PointFVector getPoints() {
    return new PointFVector(RecognitionEngineJNI.SceneStroke_points_get(swigCPtr, this), false);
  }

  public void setStyle(SceneStrokeStyle value) {
    RecognitionEngineJNI.SceneStroke_style_set(swigCPtr, this, SceneStrokeStyle.getCPtr(value), value);
  }

  /** The stroke's own style, valid while the stroke lives. */
  public SceneStrokeStyle getStyle() {
    return new SceneStrokeStyle(RecognitionEngineJNI.SceneStroke_style_get(swigCPtr, this), false);
  }
}
