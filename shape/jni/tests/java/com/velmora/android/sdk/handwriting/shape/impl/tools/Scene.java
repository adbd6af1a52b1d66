package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** Shapes, polylines, polygons and connectors in the order added; the scene owns them. */
public class Scene {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected Scene(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(Scene obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_Scene(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public Scene() {
    this(RecognitionEngineJNI.new_Scene(), true);
  }

  public long getChildCount() {
    return RecognitionEngineJNI.Scene_getChildCount(swigCPtr, this);
  }

  public SceneObject getChildAtIndex(long index) {
    return new SceneObject(RecognitionEngineJNI.Scene_getChildAtIndex(swigCPtr, this, index), false);
  }

  public SceneObjectShape addShapeObject(ShapeInfo info, SceneStrokeStyle style) {
    return new SceneObjectShape(RecognitionEngineJNI.Scene_addShapeObject__SWIG_0(swigCPtr, this,
        ShapeInfo.getCPtr(info), info, SceneStrokeStyle.getCPtr(style), style), false);
  }

  public SceneObjectShape addShapeObject(ShapeInfo info) {
    return new SceneObjectShape(
        RecognitionEngineJNI.Scene_addShapeObject__SWIG_1(swigCPtr, this, ShapeInfo.getCPtr(info), info), false);
  }

  public SceneObjectPolyline addPolylineObject(PointFVector points, SceneStrokeStyle style) {
    return new SceneObjectPolyline(RecognitionEngineJNI.Scene_addPolylineObject__SWIG_0(swigCPtr, this,
        PointFVector.getCPtr(points), points, SceneStrokeStyle.getCPtr(style), style), false);
  }

  public SceneObjectPolyline addPolylineObject(PointFVector points) {
    return new SceneObjectPolyline(RecognitionEngineJNI.Scene_addPolylineObject__SWIG_1(
        swigCPtr, this, PointFVector.getCPtr(points), points), false);
  }

  public SceneObjectPolygon addPolygonObject(PointFVector points, SceneStrokeStyle style) {
    return new SceneObjectPolygon(RecognitionEngineJNI.Scene_addPolygonObject__SWIG_0(swigCPtr, this,
        PointFVector.getCPtr(points), points, SceneStrokeStyle.getCPtr(style), style), false);
  }

  public SceneObjectPolygon addPolygonObject(PointFVector points) {
    return new SceneObjectPolygon(RecognitionEngineJNI.Scene_addPolygonObject__SWIG_1(
        swigCPtr, this, PointFVector.getCPtr(points), points), false);
  }

  public SceneObjectConnector addConnectorObject(ConnectorInfo info, SceneStrokeStyle style) {
    return new SceneObjectConnector(RecognitionEngineJNI.Scene_addConnectorObject__SWIG_0(swigCPtr, this,
        ConnectorInfo.getCPtr(info), info, SceneStrokeStyle.getCPtr(style), style), false);
  }

  public SceneObjectConnector addConnectorObject(ConnectorInfo info) {
    return new SceneObjectConnector(RecognitionEngineJNI.Scene_addConnectorObject__SWIG_1(
        swigCPtr, this, ConnectorInfo.getCPtr(info), info), false);
  }
}
