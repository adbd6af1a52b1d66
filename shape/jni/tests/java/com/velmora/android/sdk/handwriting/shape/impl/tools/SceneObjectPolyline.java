package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A polyline in a scene. */
public class SceneObjectPolyline extends SceneObject {
  private transient long swigCPtr;

  protected SceneObjectPolyline(long cPtr, boolean cMemoryOwn) {
    super(RecognitionEngineJNI.SceneObjectPolyline_SWIGUpcast(cPtr), cMemoryOwn);
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneObjectPolyline obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneObjectPolyline(swigCPtr);
      }
      swigCPtr = 0;
    }
    super.delete();
  }

  /** The object's own member, valid while the object lives. */
  public PointFVector getPoints() {
    return new PointFVector(RecognitionEngineJNI.SceneObjectPolyline_getPoints(swigCPtr, this), false);
  }
}
