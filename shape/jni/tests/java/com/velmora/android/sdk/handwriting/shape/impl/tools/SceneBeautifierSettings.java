package com.velmora.android.sdk.handwriting.shape.impl.tools;

/** The four settings records of a beautifier, held by value. */
public class SceneBeautifierSettings {
  private transient long swigCPtr;
  protected transient boolean swigCMemOwn;

  protected SceneBeautifierSettings(long cPtr, boolean cMemoryOwn) {
    swigCMemOwn = cMemoryOwn;
    swigCPtr = cPtr;
  }

  protected static long getCPtr(SceneBeautifierSettings obj) {
    return obj == null ? 0 : obj.swigCPtr;
  }

  public synchronized void delete() {
    if (swigCPtr != 0) {
      if (swigCMemOwn) {
        swigCMemOwn = false;
        RecognitionEngineJNI.delete_SceneBeautifierSettings(swigCPtr);
      }
      swigCPtr = 0;
    }
  }

  public SceneBeautifierSettings() {
    this(RecognitionEngineJNI.new_SceneBeautifierSettings(), true);
  }

  public void setLinkerSettings(LinkerSettings value) {
    RecognitionEngineJNI.SceneBeautifierSettings_linkerSettings_set(swigCPtr, this, LinkerSettings.getCPtr(value), value);
  }

  /** The record's own member, valid while the record lives: changes through it are the record's. */
  public LinkerSettings getLinkerSettings() {
    return new LinkerSettings(RecognitionEngineJNI.SceneBeautifierSettings_linkerSettings_get(swigCPtr, this), false);
  }

  public void setConnectorSettings(ConnectorSettings value) {
    RecognitionEngineJNI.SceneBeautifierSettings_connectorSettings_set(swigCPtr, this, ConnectorSettings.getCPtr(value), value);
  }

  /** The record's own member, valid while the record lives: changes through it are the record's. */
  public ConnectorSettings getConnectorSettings() {
    return new ConnectorSettings(RecognitionEngineJNI.SceneBeautifierSettings_connectorSettings_get(swigCPtr, this), false);
  }

  public void setAlignSettings(AlignSettings value) {
    RecognitionEngineJNI.SceneBeautifierSettings_alignSettings_set(swigCPtr, this, AlignSettings.getCPtr(value), value);
  }

  /** The record's own member, valid while the record lives: changes through it are the record's. */
  public AlignSettings getAlignSettings() {
    return new AlignSettings(RecognitionEngineJNI.SceneBeautifierSettings_alignSettings_get(swigCPtr, this), false);
  }

  public void setCircumscriberSettings(CircumscriberSettings value) {
    RecognitionEngineJNI.SceneBeautifierSettings_circumscriberSettings_set(swigCPtr, this, CircumscriberSettings.getCPtr(value), value);
  }

  /** The record's own member, valid while the record lives: changes through it are the record's. */
  public CircumscriberSettings getCircumscriberSettings() {
    return new CircumscriberSettings(RecognitionEngineJNI.SceneBeautifierSettings_circumscriberSettings_get(swigCPtr, this), false);
  }
}
