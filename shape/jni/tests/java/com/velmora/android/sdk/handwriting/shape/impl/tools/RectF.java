package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A native rectangle: left, top, right, bottom as floats, kept in order by every constructor. */
public class RectF {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected RectF(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(RectF obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_RectF(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public RectF() {
    this(RecognitionEngineJNI.new_RectF__SWIG_0(), true);
  }

  public RectF(PointF leftTop, PointF rightBottom) {
    this(RecognitionEngineJNI.new_RectF__SWIG_1(
        PointF.getCPtr(leftTop), leftTop, PointF.getCPtr(rightBottom), rightBottom), true);
  }

  public RectF(float left, float top, float right, float bottom) {
    this(RecognitionEngineJNI.new_RectF__SWIG_2(left, top, right, bottom), true);
  }

  public float getWidth() {
    return RecognitionEngineJNI.RectF_getWidth(swigCPtr, this);
  }

  public float getHeight() {
    return RecognitionEngineJNI.RectF_getHeight(swigCPtr, this);
  }

  public PointF getLeftTop() {
    return new PointF(RecognitionEngineJNI.RectF_getLeftTop(swigCPtr, this), true);
  }

  public PointF getRightBottom() {
    return new PointF(RecognitionEngineJNI.RectF_getRightBottom(swigCPtr, this), true);
  }

  public boolean containsPoint(PointF p) {
    return RecognitionEngineJNI.RectF_containsPoint(swigCPtr, this, PointF.getCPtr(p), p);
  }

  public boolean isValid() {
    return RecognitionEngineJNI.RectF_isValid(swigCPtr, this);
  }

  public boolean areOverlap(RectF other) {
    return RecognitionEngineJNI.RectF_areOverlap(swigCPtr, this, getCPtr(other), other);
  }

  public boolean compare(RectF other) {
    return RecognitionEngineJNI.RectF_compare(swigCPtr, this, getCPtr(other), other);
  }

  public RectF mergeBounds(RectF other) {
    return new RectF(RecognitionEngineJNI.RectF_mergeBounds(swigCPtr, this, getCPtr(other), other), true);
  }

  public static RectF makeRect(PointF a, PointF b) {
    return new RectF(RecognitionEngineJNI.RectF_makeRect__SWIG_0(PointF.getCPtr(a), a, PointF.getCPtr(b), b), true);
  }

  public static RectF makeRect(float x1, float y1, float x2, float y2) {
    return new RectF(RecognitionEngineJNI.RectF_makeRect__SWIG_1(x1, y1, x2, y2), true);
  }

  public RectF extendBounds(float delta) {
    return new RectF(RecognitionEngineJNI.RectF_extendBounds(swigCPtr, this, delta), true);
  }
}
