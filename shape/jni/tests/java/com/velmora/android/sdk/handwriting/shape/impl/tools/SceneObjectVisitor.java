package com.velmora.android.sdk.handwriting.shape.impl.tools;

/**
 * A visitor of scene objects. Subclasses override the visits they want; a native director stands for
 * each visitor and calls those overrides when an object accepts it. A visit left to this class raises
 * RuntimeException.
 */
public class SceneObjectVisitor {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneObjectVisitor(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneObjectVisitor obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneObjectVisitor(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  /** Called by the native director as it goes away. */
  protected void swigDirectorDisconnect() {
    swigCMemOwn = false;
    delete();
  }

  /** The native side keeps this object alive until swigTakeOwnership. */
  public void swigReleaseOwnership() {
    swigCMemOwn = false;
    RecognitionEngineJNI.SceneObjectVisitor_change_ownership(this, swigCPtr, false);
  }

  public void swigTakeOwnership() {
    swigCMemOwn = true;
    RecognitionEngineJNI.SceneObjectVisitor_change_ownership(this, swigCPtr, true);
  }

  public SceneObjectVisitor() {
    this(RecognitionEngineJNI.new_SceneObjectVisitor(), true);
    RecognitionEngineJNI.SceneObjectVisitor_director_connect(this, swigCPtr, swigCMemOwn, true);
  }

  public void visit(SceneObjectShape object) {
    RecognitionEngineJNI.SceneObjectVisitor_visit__SWIG_0(swigCPtr, this, SceneObjectShape.getCPtr(object), object);
  }

  public void visit(SceneObjectPolyline object) {
    RecognitionEngineJNI.SceneObjectVisitor_visit__SWIG_1(
        swigCPtr, this, SceneObjectPolyline.getCPtr(object), object);
  }

  public void visit(SceneObjectPolygon object) {
    RecognitionEngineJNI.SceneObjectVisitor_visit__SWIG_2(
        swigCPtr, this, SceneObjectPolygon.getCPtr(object), object);
  }

  public void visit(SceneObjectConnector object) {
    RecognitionEngineJNI.SceneObjectVisitor_visit__SWIG_3(
        swigCPtr, this, SceneObjectConnector.getCPtr(object), object);
  }
}
