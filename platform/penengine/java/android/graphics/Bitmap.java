package android.graphics;

import java.nio.ByteBuffer;

/**
 * Host stand-in for a bitmap: its size and either the engine's native GL tiles (mNativeGL) or, for a CPU
 * bitmap, premultiplied 8888 pixels in a direct buffer (bytes R, G, B, A; rows of width * 4 bytes) that
 * stays at one address while the object lives, so that a pen may keep a pointer to it.
 */
public final class Bitmap {
    public final int mWidth;
    public final int mHeight;
    public long mNativeGL;
    public final ByteBuffer mBuffer;

    public Bitmap(int width, int height, long nativeGL) {
        mWidth = width;
        mHeight = height;
        mNativeGL = nativeGL;
        mBuffer = null;
    }

    private Bitmap(int width, int height) {
        mWidth = width;
        mHeight = height;
        mBuffer = ByteBuffer.allocateDirect(width * height * 4);
    }

    /** A CPU bitmap, every pixel transparent black. */
    public static Bitmap createBitmap(int width, int height) {
        return new Bitmap(width, height);
    }

    public int getWidth() {
        return mWidth;
    }

    public int getHeight() {
        return mHeight;
    }

    /** A CPU bitmap's pixel packed 0xRRGGBBAA (premultiplied). */
    public int getPixelRGBA(int x, int y) {
        return mBuffer.getInt((y * mWidth + x) * 4);
    }

    /** Fills a CPU bitmap with a premultiplied colour 0xRRGGBBAA. */
    public void fillRGBA(int rgba) {
        for (int i = 0; i < mWidth * mHeight; i++) {
            mBuffer.putInt(i * 4, rgba);
        }
    }
}
