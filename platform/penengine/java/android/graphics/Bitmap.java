package android.graphics;

/** Host stand-in for a bitmap: its size and, for a GL bitmap, the engine's native tiles. */
public final class Bitmap {
    public final int mWidth;
    public final int mHeight;
    public long mNativeGL;

    public Bitmap(int width, int height, long nativeGL) {
        mWidth = width;
        mHeight = height;
        mNativeGL = nativeGL;
    }

    public int getWidth() {
        return mWidth;
    }

    public int getHeight() {
        return mHeight;
    }
}
