package com.velmora.inputmethod.setting;

/** The settings screen's view of the engine version. */
public final class TavoVersionInfo {
  static {
    System.loadLibrary("inkcalli");
  }

  private TavoVersionInfo() {}

  public static native String nativeGetHwVersion();
}
