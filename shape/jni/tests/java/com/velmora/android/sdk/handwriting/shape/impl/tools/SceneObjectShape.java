package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A shape in a scene. */
public class SceneObjectShape extends SceneObject {
  private transient long swigCPtr;

  protected SceneObjectShape(long cPtr, boolean cMemoryOwn) {
    super(RecognitionEngineJNI.SceneObjectShape_SWIGUpcast(cPtr), cMemoryOwn);
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneObjectShape obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneObjectShape(swigCPtr);
      }
      swigCPtr = 0;
    }
    super.delete();
  }

  /** The object's own member, valid while the object lives. */
  public ShapeInfo getShapeInfo() {
    return new ShapeInfo(RecognitionEngineJNI.SceneObjectShape_getShapeInfo(swigCPtr, this), false);
  }
}
