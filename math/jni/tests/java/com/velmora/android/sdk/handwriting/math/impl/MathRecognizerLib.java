package com.velmora.android.sdk.handwriting.math.impl;

/** The natives of libinkmath, as the SDK declares them. */
public class MathRecognizerLib {
    static {
        System.loadLibrary("inkmath");
    }

    public native int KWEQ_Init(String directory, int ignored, int width, int height);

    public native int KWEQ_InitWithScreenInfo(String directory, int ignored, int width, int height, int dpi);

    public native int KWEQ_InitWithDataScreenInfo(byte[] data, int ignored, int width, int height, int dpi);

    public native void KWEQ_Close();

    public native String KWEQ_Recog(int[] points, int count);
}
