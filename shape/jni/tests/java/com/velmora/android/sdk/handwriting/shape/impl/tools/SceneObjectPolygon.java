package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A polygon in a scene. */
public class SceneObjectPolygon extends SceneObject {
  private transient long swigCPtr;

  protected SceneObjectPolygon(long cPtr, boolean cMemoryOwn) {
    super(RecognitionEngineJNI.SceneObjectPolygon_SWIGUpcast(cPtr), cMemoryOwn);
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneObjectPolygon obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneObjectPolygon(swigCPtr);
      }
      swigCPtr = 0;
    }
    super.delete();
  }

  /** The object's own member, valid while the object lives. */
  public PointFVector getPoints() {
    return new PointFVector(RecognitionEngineJNI.SceneObjectPolygon_getPoints(swigCPtr, this), false);
  }
}
