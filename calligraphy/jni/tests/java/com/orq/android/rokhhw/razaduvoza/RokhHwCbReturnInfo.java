package com.orq.android.rokhhw.razaduvoza;

/** What a beautify call reports. */
public final class RokhHwCbReturnInfo {
  public int resultValue;
  public int contourNum;
  public short retUnicodeNum;
  public short retOffsetX;
  public short retOffsetY;

  public RokhHwCbReturnInfo() {}
}
