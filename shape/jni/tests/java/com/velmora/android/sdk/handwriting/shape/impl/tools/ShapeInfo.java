package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A recognized shape: type, relevance, trace and geometry shared with its copies. */
public class ShapeInfo {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected ShapeInfo(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(ShapeInfo obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_ShapeInfo(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public static float getDefaultRelevance() {
    return RecognitionEngineJNI.ShapeInfo_DefaultRelevance_get();
  }

  public ShapeInfo() {
    this(RecognitionEngineJNI.new_ShapeInfo__SWIG_0(), true);
  }

  public ShapeInfo(int type, PointFVector points, float relevance) {
    this(RecognitionEngineJNI.new_ShapeInfo__SWIG_1(type, PointFVector.getCPtr(points), points, relevance), true);
  }

  public ShapeInfo(int type, PointFVector points) {
    this(RecognitionEngineJNI.new_ShapeInfo__SWIG_2(type, PointFVector.getCPtr(points), points), true);
  }

  public ShapeInfo(int type, PointFVector points, int parameter, float relevance) {
    this(RecognitionEngineJNI.new_ShapeInfo__SWIG_3(
        type, PointFVector.getCPtr(points), points, parameter, relevance), true);
  }

  public ShapeInfo(int type, RectF bounds, float relevance) {
    this(RecognitionEngineJNI.new_ShapeInfo__SWIG_4(type, RectF.getCPtr(bounds), bounds, relevance), true);
  }

  public ShapeInfo(int type, RectF bounds) {
    this(RecognitionEngineJNI.new_ShapeInfo__SWIG_5(type, RectF.getCPtr(bounds), bounds), true);
  }

  public ShapeInfo(ShapeInfo other) {
    this(RecognitionEngineJNI.new_ShapeInfo__SWIG_6(getCPtr(other), other), true);
  }

  public boolean isValid() {
    return RecognitionEngineJNI.ShapeInfo_isValid(swigCPtr, this);
  }

  public int getShapeType() {
    return RecognitionEngineJNI.ShapeInfo_getShapeType(swigCPtr, this);
  }

  public RectF getBounds() {
    return new RectF(RecognitionEngineJNI.ShapeInfo_getBounds(swigCPtr, this), true);
  }

  /** The point list inside the geometry, valid while a shape sharing it lives. */
  public PointFVector getRecognizedPointsByRef() {
    return new PointFVector(RecognitionEngineJNI.ShapeInfo_getRecognizedPointsByRef(swigCPtr, this), false);
  }

  public PointFVector getRecognizedPoints() {
    return new PointFVector(RecognitionEngineJNI.ShapeInfo_getRecognizedPoints(swigCPtr, this), true);
  }

  public void setRecognizedPoints(PointFVector points) {
    RecognitionEngineJNI.ShapeInfo_setRecognizedPoints(swigCPtr, this, PointFVector.getCPtr(points), points);
  }

  public void setRelevance(float relevance) {
    RecognitionEngineJNI.ShapeInfo_setRelevance(swigCPtr, this, relevance);
  }

  public float getRelevance() {
    return RecognitionEngineJNI.ShapeInfo_getRelevance(swigCPtr, this);
  }

  public String shapeTypeToString() {
    return RecognitionEngineJNI.ShapeInfo_shapeTypeToString(swigCPtr, this);
  }

  public boolean isComplexShape() {
    return RecognitionEngineJNI.ShapeInfo_isComplexShape(swigCPtr, this);
  }

  public boolean isClosedShape() {
    return RecognitionEngineJNI.ShapeInfo_isClosedShape(swigCPtr, this);
  }

  public float angle() {
    return RecognitionEngineJNI.ShapeInfo_angle(swigCPtr, this);
  }

  public void setAngle(float angle, PointF center) {
    RecognitionEngineJNI.ShapeInfo_setAngle(swigCPtr, this, angle, PointF.getCPtr(center), center);
  }

  public boolean adjustToAxis(float tolerance) {
    return RecognitionEngineJNI.ShapeInfo_adjustToAxis__SWIG_0(swigCPtr, this, tolerance);
  }

  public boolean adjustToAxis() {
    return RecognitionEngineJNI.ShapeInfo_adjustToAxis__SWIG_1(swigCPtr, this);
  }

  public boolean compare(ShapeInfo other) {
    return RecognitionEngineJNI.ShapeInfo_compare(swigCPtr, this, getCPtr(other), other);
  }

  public void setTrace(String trace) {
    RecognitionEngineJNI.ShapeInfo_setTrace(swigCPtr, this, trace);
  }

  public String getTrace() {
    return RecognitionEngineJNI.ShapeInfo_getTrace(swigCPtr, this);
  }

  public static String nameByType(int type) {
    return RecognitionEngineJNI.ShapeInfo_nameByType(type);
  }

  public VectorPointFVectors generatePoints(long count) {
    return new VectorPointFVectors(RecognitionEngineJNI.ShapeInfo_generatePoints(swigCPtr, this, count), true);
  }

  public ShapeInfo clone() {
    return new ShapeInfo(RecognitionEngineJNI.ShapeInfo_clone(swigCPtr, this), true);
  }
}
