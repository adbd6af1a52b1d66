package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A native point of two floats; a point from a vector's get is a view into that vector. */
public class PointF {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected PointF(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(PointF obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_PointF(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public static PointF infinitePoint() {
    return new PointF(RecognitionEngineJNI.PointF_infinitePoint(), true);
  }

  public PointF() {
    this(RecognitionEngineJNI.new_PointF__SWIG_0(), true);
  }

  public PointF(float x, float y) {
    this(RecognitionEngineJNI.new_PointF__SWIG_1(x, y), true);
  }

  public float getX() {
    return RecognitionEngineJNI.PointF_getX(swigCPtr, this);
  }

  public float getY() {
    return RecognitionEngineJNI.PointF_getY(swigCPtr, this);
  }

  public void setX(float value) {
    RecognitionEngineJNI.PointF_setX(swigCPtr, this, value);
  }

  public void setY(float value) {
    RecognitionEngineJNI.PointF_setY(swigCPtr, this, value);
  }

  public boolean isPointClose(PointF other, float distance) {
    return RecognitionEngineJNI.PointF_isPointClose(swigCPtr, this, getCPtr(other), other, distance);
  }

  public long getFarthestPointIndex(PointFVector points, long first, long last) {
    return RecognitionEngineJNI.PointF_getFarthestPointIndex(
        swigCPtr, this, PointFVector.getCPtr(points), points, first, last);
  }

  public boolean compare(PointF other) {
    return RecognitionEngineJNI.PointF_compare(swigCPtr, this, getCPtr(other), other);
  }

  public boolean isValid() {
    return RecognitionEngineJNI.PointF_isValid(swigCPtr, this);
  }
}
