package testsupport;

/**
 * A headless OpenGL ES 2.0 context for Java tests of GL natives. The context is current only on the
 * thread that called {@link #makeCurrent()}; pixels read back are packed 0xRRGGBBAA, row 0 at the bottom.
 */
public final class EglContext implements AutoCloseable {
    static {
        System.loadLibrary("testegl");
    }

    private long handle;

    public EglContext() {
        handle = nativeCreate();
        if (handle == 0) {
            throw new IllegalStateException("no headless EGL context");
        }
    }

    public void makeCurrent() {
        if (!nativeMakeCurrent(handle)) {
            throw new IllegalStateException("eglMakeCurrent failed");
        }
    }

    @Override
    public void close() {
        if (handle != 0) {
            nativeDestroy(handle);
            handle = 0;
        }
    }

    public static native void releaseCurrent();

    /** Creates an RGBA8 framebuffer object, binds it and sets the viewport; returns its name (0 on failure). */
    public static native int createFramebuffer(int width, int height);

    public static native void bindFramebuffer(int fbo);

    public static native int[] readPixels(int x, int y, int width, int height);

    private static native long nativeCreate();

    private static native boolean nativeMakeCurrent(long handle);

    private static native void nativeDestroy(long handle);
}
