package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** A connector in a scene. */
public class SceneObjectConnector extends SceneObject {
  private transient long swigCPtr;

  protected SceneObjectConnector(long cPtr, boolean cMemoryOwn) {
    super(RecognitionEngineJNI.SceneObjectConnector_SWIGUpcast(cPtr), cMemoryOwn);
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneObjectConnector obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneObjectConnector(swigCPtr);
      }
      swigCPtr = 0;
    }
    super.delete();
  }

  /** The object's own member, valid while the object lives. */
  public ConnectorInfo getConnectorInfo() {
    return new ConnectorInfo(RecognitionEngineJNI.SceneObjectConnector_getConnectorInfo(swigCPtr, this), false);
  }
}
