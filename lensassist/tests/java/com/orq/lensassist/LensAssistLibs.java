package com.orq.lensassist;

/**
 * The magnifier's native library as the application sees it: frame set-up, NV21 conversion, drawing a
 * binarized frame into the current GL context, and binarizing a frame into ARGB pixels.
 */
public final class LensAssistLibs {
    static {
        System.loadLibrary("lensassist");
    }

    private LensAssistLibs() {}

    /** Sets the binarizer's parameters for frames of this size; always 0. */
    public static native int InitBinaryImage(int width, int height);

    /** Prepares the current GL context and sets the viewport; 1 on success, 0 when the shaders fail. */
    public static native int InitGLES(int width, int height);

    public static native int ReleaseBinaryImage();

    /** Converts an NV21 frame into packed RGB; 1 on success, 0 on failure. */
    public static native int decodeYUV420spRGB(byte[] nv21, byte[] rgb, int width, int height);

    /** Draws the binarized gray frame, rotated by angle degrees, in colour index 0, 1 or 2. */
    public static native int GetBinaryImage(byte[] gray, int width, int height, int colourIndex, float angle);

    /** Binarizes the gray frame into ARGB pixels in scheme 0 to 3. */
    public static native int CaptureImage(byte[] gray, int[] argb, int width, int height, int scheme);
}
