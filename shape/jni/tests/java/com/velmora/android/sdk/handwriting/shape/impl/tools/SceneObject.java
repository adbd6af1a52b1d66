package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** An object of a scene; the scene owns it, so handles from the scene are views. */
public class SceneObject {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneObject(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneObject obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneObject(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  /** The object's own style, valid while the object lives. */
  public SceneStrokeStyle getStrokeStyle() {
    return new SceneStrokeStyle(RecognitionEngineJNI.SceneObject_getStrokeStyle(swigCPtr, this), false);
  }

  /** Calls the visitor's visit of this object's kind; an exception from the visit reaches the caller. */
  public void accept(SceneObjectVisitor visitor) {
    RecognitionEngineJNI.SceneObject_accept(swigCPtr, this, SceneObjectVisitor.getCPtr(visitor), visitor);
  }
}
