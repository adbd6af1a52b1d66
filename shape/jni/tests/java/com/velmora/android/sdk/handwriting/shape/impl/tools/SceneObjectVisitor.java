package com.velmora.android.sdk.handwriting.shape.impl.tools;

/**
 * A visitor of scene objects. RecognitionEngineJNI's static visit callbacks hand each visited object
 * here with its kind: 0 shape, 1 polyline, 2 polygon, 3 connector. The native visitor behind a Java
 * visitor is not connected yet, so only those callbacks reach it.
 */
public class SceneObjectVisitor {
  public SceneObjectVisitor() {}

  /** Receives one visited object's handle, valid during the call; ignored unless a subclass overrides. */
  protected void swigVisit(int kind, long object) {}
}
