package com.orq.lensassist;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import testsupport.EglContext;
import testsupport.LogCapture;

/** The GPU path through real JNI on a headless Mesa GLES 2.0 context owned by the test thread. */
public class LensAssistRenderTest {
    private EglContext context;

    @Before
    public void makeContext() {
        context = new EglContext();
        context.makeCurrent();
    }

    @After
    public void dropContext() {
        EglContext.releaseCurrent();
        context.close();
    }

    /** The GPU's pixels (0xRRGGBBAA, bottom row first) as ARGB, top row first. */
    private static int[] gpuAsArgb(int width, int height) {
        int[] rgba = EglContext.readPixels(0, 0, width, height);
        int[] argb = new int[width * height];
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                argb[y * width + x] = 0xFF000000 | (rgba[(height - 1 - y) * width + x] >>> 8);
            }
        }
        return argb;
    }

    private static int[] cpuArgb(byte[] gray, int width, int height, int scheme) {
        int[] argb = new int[width * height];
        Arrays.fill(argb, 0x12345678);  // a colour no scheme writes
        LensAssistLibs.CaptureImage(gray, argb, width, height, scheme);
        return argb;
    }

    private static void assertSamePixels(String what, int[] expected, int[] actual, int width) {
        for (int i = 0; i < expected.length; i++) {
            if (expected[i] != actual[i]) {
                throw new AssertionError(String.format("%s: pixel (%d, %d) is 0x%08X, expected 0x%08X", what,
                                                       i % width, i / width, actual[i], expected[i]));
            }
        }
    }

    private static int framebuffer(int width, int height) {
        int fbo = EglContext.createFramebuffer(width, height);
        assertTrue("framebuffer", fbo != 0);
        return fbo;
    }

    @Test
    public void gpuAndCpuAgreePixelForPixelOnWholeCells() {
        // Frame sizes that are multiples of the step, with cell counts (11, 42) whose threshold rows
        // are not a multiple of 4 bytes wide; viewport equal to the frame, angle 0.
        int[][] sizes = {{44, 36}, {336, 200}};
        for (int[] size : sizes) {
            int w = size[0], h = size[1];
            framebuffer(w, h);
            assertEquals(0, LensAssistLibs.InitBinaryImage(w, h));
            assertEquals(1, LensAssistLibs.InitGLES(w, h));
            byte[] gray = TestFrames.page(w, h, w);
            for (int scheme = 0; scheme <= 2; scheme++) {
                assertEquals(0, LensAssistLibs.GetBinaryImage(gray, w, h, scheme, 0.0f));
                int[] gpu = gpuAsArgb(w, h);
                int[] cpu = cpuArgb(gray, w, h, scheme);
                assertSamePixels(w + "x" + h + " scheme " + scheme, cpu, gpu, w);
                assertTrue("both colours appear", Arrays.stream(cpu).distinct().count() == 2);
            }
        }
    }

    @Test
    public void rotatedQuadPutsTheMarkerWhereTheAngleSays() {
        // A uniform frame has all thresholds 0: the 0 marker is text (white in index 0), the rest
        // background (black). The marker's centre rotated counter-clockwise about the viewport centre
        // gives the pixel where it must land.
        int n = 64, markerX = 5, markerY = 2;
        byte[] gray = TestFrames.uniform(n, n, 200);
        gray[markerY * n + markerX] = 0;
        framebuffer(n, n);
        LensAssistLibs.InitBinaryImage(n, n);
        assertEquals(1, LensAssistLibs.InitGLES(n, n));
        for (int angle : new int[] {0, 90, 180, 270, -90}) {
            double a = Math.toRadians(angle);
            double cx = -1.0 + (2.0 * markerX + 1.0) / n, cy = 1.0 - (2.0 * markerY + 1.0) / n;
            double rx = cx * Math.cos(a) - cy * Math.sin(a), ry = cx * Math.sin(a) + cy * Math.cos(a);
            int column = (int) Math.floor((rx + 1.0) * n / 2.0), rowFromTop = (int) Math.floor((1.0 - ry) * n / 2.0);
            LensAssistLibs.GetBinaryImage(gray, n, n, 0, (float) angle);
            int[] expected = new int[n * n];
            Arrays.fill(expected, 0xFF000000);
            expected[rowFromTop * n + column] = 0xFFFFFFFF;
            assertSamePixels("angle " + angle, expected, gpuAsArgb(n, n), n);
        }
    }

    @Test
    public void refusedFramesDrawNothing() throws Exception {
        int w = 44, h = 36;
        framebuffer(w, h);
        LensAssistLibs.InitBinaryImage(w, h);
        assertEquals(1, LensAssistLibs.InitGLES(w, h));
        LensAssistLibs.GetBinaryImage(TestFrames.page(w, h, 1), w, h, 1, 0.0f);
        int[] before = gpuAsArgb(w, h);
        byte[] other = TestFrames.page(w, h, 2);
        LogCapture.clear();
        LensAssistLibs.GetBinaryImage(other, w, h, 3, 0.0f);  // past the three colour pairs
        LensAssistLibs.GetBinaryImage(other, w, h, -1, 0.0f);
        LensAssistLibs.GetBinaryImage(Arrays.copyOf(other, w * h - 1), w, h, 0, 0.0f);
        LensAssistLibs.GetBinaryImage(other, w, h + 4, 0, 0.0f);  // not the InitBinaryImage size
        LensAssistLibs.GetBinaryImage(null, w, h, 0, 0.0f);
        assertSamePixels("after refused frames", before, gpuAsArgb(w, h), w);
        assertTrue(LogCapture.contains("E/Magnifier_Native: renderFrame()::colourIndex 3 is out of range"));
        assertTrue(LogCapture.contains(
                "E/Magnifier_Native: GetBinaryImage()::array of 1583 elements is shorter than 44x36"));
        assertTrue(LogCapture.contains(
                "E/Magnifier_Native: GetBinaryImage()::frame 44x40 does not fit InitBinaryImage(44, 36)"));
        assertTrue(LogCapture.contains("E/Magnifier_Native: GetBinaryImage()::srcImgArray == NULL"));
    }

    @Test
    public void eachContextDrawsWithItsOwnObjects() {
        // Context A makes its framebuffer texture first and its renderer textures after; context B the
        // other way round, so B's frame texture has the name of A's render target. Drawing in A with
        // B's names would upload the frame into A's own render target.
        int w = 44, h = 36;
        byte[] gray = TestFrames.page(w, h, 8);
        LensAssistLibs.InitBinaryImage(w, h);
        int fboA = framebuffer(w, h);
        assertEquals(1, LensAssistLibs.InitGLES(w, h));
        LensAssistLibs.GetBinaryImage(gray, w, h, 0, 0.0f);
        assertSamePixels("context A", cpuArgb(gray, w, h, 0), gpuAsArgb(w, h), w);

        try (EglContext other = new EglContext()) {
            other.makeCurrent();
            assertEquals(1, LensAssistLibs.InitGLES(w, h));
            framebuffer(w, h);
            LensAssistLibs.GetBinaryImage(gray, w, h, 1, 0.0f);
            assertSamePixels("context B", cpuArgb(gray, w, h, 1), gpuAsArgb(w, h), w);
            context.makeCurrent();
        }
        EglContext.bindFramebuffer(fboA);
        LensAssistLibs.GetBinaryImage(gray, w, h, 2, 0.0f);
        assertSamePixels("context A again", cpuArgb(gray, w, h, 2), gpuAsArgb(w, h), w);
        // InitGLES again on A (a new surface size, say) reuses A's objects and still draws.
        assertEquals(1, LensAssistLibs.InitGLES(w, h));
        LensAssistLibs.GetBinaryImage(gray, w, h, 1, 0.0f);
        assertSamePixels("context A set up twice", cpuArgb(gray, w, h, 1), gpuAsArgb(w, h), w);
    }
}
