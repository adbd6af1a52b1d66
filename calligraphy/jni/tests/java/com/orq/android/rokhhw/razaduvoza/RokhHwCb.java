package com.orq.android.rokhhw.razaduvoza;

/** The calligraphy engine's natives, as the application declares them. */
public final class RokhHwCb {
  static {
    System.loadLibrary("inkcalli");
  }

  private RokhHwCb() {}

  public static native int nativeCBInitEngine();
  public static native void nativeCBCloseEngine();
  public static native int nativeCBLoadPDB(int length, byte[] data);
  public static native int nativeCBLoadPDBEx(Object assetManager);
  public static native int nativeCBSetCbRect(int width, int height, int pixelDensity);
  public static native int nativeCBSetLittleStorkeFlag(int flag);
  public static native int nativeCBSetSlantValue(int slant);
  public static native int nativeCBSetStyle(int style);
  public static native int nativeCBSetStyleParam(int index, int value);
  public static native Object nativeCBBeautifyStrokes(int[] points, int pointCount, int[] result, int resultCapacity);
  public static native int nativeCBGetSlantDir();
  public static native int nativeCBGetStyleParam(int style, int index);
  public static native int nativeCBGetStyleParams(int style, int[] params);
}
