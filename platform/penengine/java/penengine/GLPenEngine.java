package penengine;

import android.graphics.Bitmap;
import android.graphics.RectF;
import android.view.MotionEvent;

/**
 * Test host of the pen engine stand-in: a GL thread with its own headless GLES context. Tile pixels come
 * back packed 0xRRGGBBAA, index (row * tile width + column), row 0 being the tile's top canvas row.
 */
public final class GLPenEngine implements AutoCloseable {
    static {
        System.loadLibrary("QuillEngine");
    }

    private long handle;

    public GLPenEngine() {
        handle = nativeStart();
        if (handle == 0) {
            throw new IllegalStateException("no GL thread");
        }
    }

    @Override
    public void close() {
        if (handle != 0) {
            nativeStop(handle);
            handle = 0;
        }
    }

    /** A GL bitmap of transparent tiles. */
    public Bitmap createBitmap(int width, int height, int tileWidth, int tileHeight) {
        long bitmap = nativeCreateBitmap(handle, width, height, tileWidth, tileHeight);
        if (bitmap == 0) {
            throw new IllegalStateException("no GL bitmap");
        }
        return new Bitmap(width, height, bitmap);
    }

    public void destroyBitmap(Bitmap bitmap) {
        nativeDestroyBitmap(handle, bitmap.mNativeGL);
        bitmap.mNativeGL = 0;
    }

    public int tileCount(Bitmap bitmap) {
        return nativeTileCount(bitmap.mNativeGL);
    }

    /** Hands the selector the GL thread's queue (its ConstructGL); false for an unknown handle. */
    public boolean attach(int selector) {
        return nativeAttach(handle, selector);
    }

    /**
     * The engine's replay of several recorded strokes, one per event (each in the event's history), on
     * the selector; the redrawn rectangle comes back in rect. Returns the pen's answer.
     */
    public boolean redrawList(int selector, MotionEvent[] events, RectF rect) {
        return nativeRedrawList(selector, events, rect);
    }

    public void waitIdle() {
        nativeWaitIdle(handle);
    }

    public int[] readTile(Bitmap bitmap, int tile) {
        return nativeReadTile(handle, bitmap.mNativeGL, tile);
    }

    public void fill(Bitmap bitmap, int rgba) {
        nativeFillBitmap(handle, bitmap.mNativeGL, rgba);
    }

    public void setRefuseAll(boolean refuse) {
        nativeSetRefuseAll(handle, refuse);
    }

    public void loseContext() {
        nativeLoseContext(handle);
    }

    /** Shader programs in the engine's shader cache, over every GL thread. */
    public static long shaderCount() {
        return nativeShaderCount();
    }

    public long failedCount() {
        return nativeFailedCount(handle);
    }

    private static native long nativeStart();

    private static native void nativeStop(long engine);

    private static native long nativeCreateBitmap(long engine, int width, int height, int tileWidth, int tileHeight);

    private static native void nativeDestroyBitmap(long engine, long bitmap);

    private static native int nativeTileCount(long bitmap);

    private static native boolean nativeAttach(long engine, int selector);

    private static native boolean nativeRedrawList(int selector, MotionEvent[] events, RectF rect);

    private static native void nativeWaitIdle(long engine);

    private static native int[] nativeReadTile(long engine, long bitmap, int tile);

    private static native void nativeFillBitmap(long engine, long bitmap, int rgba);

    private static native void nativeSetRefuseAll(long engine, boolean refuse);

    private static native void nativeLoseContext(long engine);

    private static native long nativeFailedCount(long engine);

    private static native long nativeShaderCount();
}
