package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** One connector: type, two ends with their point types, and bend points. */
public class ConnectorInfo {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected ConnectorInfo(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(ConnectorInfo obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_ConnectorInfo(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public ConnectorInfo() {
    this(RecognitionEngineJNI.new_ConnectorInfo__SWIG_0(), true);
  }

  public ConnectorInfo(PointF begin, PointF end) {
    this(RecognitionEngineJNI.new_ConnectorInfo__SWIG_1(PointF.getCPtr(begin), begin, PointF.getCPtr(end), end),
        true);
  }

  public ConnectorInfo(PointF begin, PointF end, int beginPointType, int endPointType) {
    this(RecognitionEngineJNI.new_ConnectorInfo__SWIG_2(
        PointF.getCPtr(begin), begin, PointF.getCPtr(end), end, beginPointType, endPointType), true);
  }

  public ConnectorInfo(int connectorType, PointF begin, PointF end, int beginPointType, int endPointType,
      PointFVector bendPoints) {
    this(RecognitionEngineJNI.new_ConnectorInfo__SWIG_3(connectorType, PointF.getCPtr(begin), begin,
        PointF.getCPtr(end), end, beginPointType, endPointType, PointFVector.getCPtr(bendPoints), bendPoints), true);
  }

  public ConnectorInfo(ConnectorInfo other) {
    this(RecognitionEngineJNI.new_ConnectorInfo__SWIG_4(getCPtr(other), other), true);
  }

  public int getConnectorType() {
    return RecognitionEngineJNI.ConnectorInfo_getConnectorType(swigCPtr, this);
  }

  public PointF getBeginPoint() {
    return new PointF(RecognitionEngineJNI.ConnectorInfo_getBeginPoint(swigCPtr, this), true);
  }

  public void setBeginPoint(PointF point) {
    RecognitionEngineJNI.ConnectorInfo_setBeginPoint(swigCPtr, this, PointF.getCPtr(point), point);
  }

  public PointF getEndPoint() {
    return new PointF(RecognitionEngineJNI.ConnectorInfo_getEndPoint(swigCPtr, this), true);
  }

  public void setEndPoint(PointF point) {
    RecognitionEngineJNI.ConnectorInfo_setEndPoint(swigCPtr, this, PointF.getCPtr(point), point);
  }

  public int getBeginPointType() {
    return RecognitionEngineJNI.ConnectorInfo_getBeginPointType(swigCPtr, this);
  }

  public void setBeginPointType(int type) {
    RecognitionEngineJNI.ConnectorInfo_setBeginPointType(swigCPtr, this, type);
  }

  public int getEndPointType() {
    return RecognitionEngineJNI.ConnectorInfo_getEndPointType(swigCPtr, this);
  }

  public void setEndPointType(int type) {
    RecognitionEngineJNI.ConnectorInfo_setEndPointType(swigCPtr, this, type);
  }

  public void setBendPoints(PointFVector points) {
    RecognitionEngineJNI.ConnectorInfo_setBendPoints(swigCPtr, this, PointFVector.getCPtr(points), points);
  }

  public void removeBendPoint(long index) {
    RecognitionEngineJNI.ConnectorInfo_removeBendPoint(swigCPtr, this, index);
  }

  public PointFVector getBendPoints() {
    return new PointFVector(RecognitionEngineJNI.ConnectorInfo_getBendPoints(swigCPtr, this), true);
  }
}
