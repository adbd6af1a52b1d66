package com.orq.lensassist;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.Test;
import testsupport.LogCapture;

/** The CPU natives through real JNI: NV21 conversion, CPU binarization, and refused arrays. */
public class LensAssistLibsTest {
    private static final int UNTOUCHED = 0x12345678;

    /** Bytes of an NV21 frame as the conversion reads it: Y plane, chroma rows of stride W (+1 for odd W). */
    private static int nv21Bytes(int width, int height) {
        return width * height + width * ((height + 1) / 2) + (width & 1);
    }

    private static int clampShift(int value) {
        return Math.min(Math.max(value, 0), 262143) >> 10;
    }

    @Test
    public void decodeMatchesTheFixedPointFormulaOnOddAndEvenSizes() {
        int[][] sizes = {{6, 4}, {5, 3}, {7, 7}, {2, 1}};
        java.util.Random random = new java.util.Random(17);
        for (int[] size : sizes) {
            int w = size[0], h = size[1];
            byte[] nv21 = new byte[nv21Bytes(w, h)];
            random.nextBytes(nv21);
            byte[] rgb = new byte[3 * w * h];
            Arrays.fill(rgb, (byte) 0xAB);
            assertEquals(1, LensAssistLibs.decodeYUV420spRGB(nv21, rgb, w, h));
            for (int k = 0; k < h; k++) {
                for (int l = 0; l < w; l++) {
                    int pair = w * h + w * (k / 2) + 2 * (l / 2);
                    int v = (nv21[pair] & 0xFF) - 128, u = (nv21[pair + 1] & 0xFF) - 128;
                    int luma = 1192 * Math.max((nv21[k * w + l] & 0xFF) - 16, 0);
                    int[] expected = {clampShift(luma + 1634 * v), clampShift(luma - 833 * v - 400 * u),
                                      clampShift(luma + 2066 * u)};
                    for (int c = 0; c < 3; c++) {
                        assertEquals(w + "x" + h + " pixel " + l + "," + k + " channel " + c, expected[c],
                                     rgb[(k * w + l) * 3 + c] & 0xFF);
                    }
                }
            }
        }
    }

    @Test
    public void decodeRefusesMissingAndShortArraysWithoutWriting() {
        int w = 6, h = 4;
        byte[] nv21 = new byte[nv21Bytes(w, h)];
        Arrays.fill(nv21, (byte) 200);
        byte[] rgb = new byte[3 * w * h];
        Arrays.fill(rgb, (byte) 0xAB);
        byte[] untouched = rgb.clone();
        assertEquals("null rgb", 0, LensAssistLibs.decodeYUV420spRGB(nv21, null, w, h));
        assertEquals("null nv21", 0, LensAssistLibs.decodeYUV420spRGB(null, rgb, w, h));
        assertEquals("nv21 one byte short", 0,
                     LensAssistLibs.decodeYUV420spRGB(Arrays.copyOf(nv21, nv21.length - 1), rgb, w, h));
        assertEquals("rgb one byte short", 0,
                     LensAssistLibs.decodeYUV420spRGB(nv21, Arrays.copyOf(rgb, rgb.length - 1), w, h));
        assertEquals("frame taller than the arrays", 0, LensAssistLibs.decodeYUV420spRGB(nv21, rgb, w, h + 2));
        assertEquals("no pixels", 0, LensAssistLibs.decodeYUV420spRGB(nv21, rgb, 0, h));
        assertArrayEquals(untouched, rgb);
    }

    @Test
    public void captureColoursWholeCellsAndLeavesTheRest() throws Exception {
        // 70 x 45 at step 4: columns 68 and 69 lie past the last whole cell and keep their values.
        int w = 70, h = 45;
        assertEquals(0, LensAssistLibs.InitBinaryImage(w, h));
        LogCapture.clear();
        int[] argb = new int[w * h];
        Arrays.fill(argb, UNTOUCHED);
        assertEquals(0, LensAssistLibs.CaptureImage(TestFrames.page(w, h, 3), argb, w, h, 2));
        int text = 0, background = 0;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                int pixel = argb[y * w + x];
                if (x >= 68) {
                    assertEquals("pixel " + x + "," + y, UNTOUCHED, pixel);
                } else if (pixel == 0xFFFFFF00) {
                    text++;
                } else {
                    assertEquals("pixel " + x + "," + y + " is yellow or black", 0xFF000000, pixel);
                    background++;
                }
            }
        }
        assertTrue(text > 0 && background > 0);
        assertTrue(LogCapture.contains("D/Magnifier_Native: Start Capture Image"));
        boolean timed = false;
        for (String line : LogCapture.lines()) {
            timed |= line.matches("D/Magnifier_Native: binarize Time taken_Capture : [0-9]+\\.[0-9]{2}ms");
        }
        assertTrue("binarize time logged", timed);
    }

    @Test
    public void captureAcceptsALongerArrayWhoseFirstBytesAreTheFrame() {
        // A camera's NV21 buffer starts with the gray (Y) plane.
        int w = 64, h = 48;
        LensAssistLibs.InitBinaryImage(w, h);
        byte[] gray = TestFrames.page(w, h, 5);
        byte[] nv21 = Arrays.copyOf(gray, w * h * 3 / 2);
        int[] fromGray = new int[w * h], fromNv21 = new int[w * h];
        LensAssistLibs.CaptureImage(gray, fromGray, w, h, 1);
        LensAssistLibs.CaptureImage(nv21, fromNv21, w, h, 1);
        assertArrayEquals(fromGray, fromNv21);
        assertTrue(fromGray[0] == 0xFFFFFFFF || fromGray[0] == 0xFF000000);
    }

    @Test
    public void captureRefusesFramesThatDoNotFitWithoutWriting() throws Exception {
        int w = 64, h = 48;
        assertEquals(0, LensAssistLibs.InitBinaryImage(w, h));
        byte[] gray = TestFrames.page(w, h, 1);
        int[] argb = new int[w * h];
        Arrays.fill(argb, UNTOUCHED);
        int[] untouched = argb.clone();
        LogCapture.clear();
        assertEquals(0, LensAssistLibs.CaptureImage(Arrays.copyOf(gray, w * h - 1), argb, w, h, 0));
        assertEquals(0, LensAssistLibs.CaptureImage(gray, Arrays.copyOf(argb, w * h - 1), w, h, 0));
        assertEquals(0, LensAssistLibs.CaptureImage(gray, argb, w / 2, h, 0));  // not the InitBinaryImage size
        assertEquals(0, LensAssistLibs.CaptureImage(null, argb, w, h, 0));
        assertEquals(0, LensAssistLibs.CaptureImage(gray, argb, w, h, 7));  // a scheme that does not exist
        assertArrayEquals(untouched, argb);
        assertTrue(LogCapture.contains(
                "E/Magnifier_Native: CaptureImage()::array of 3071 elements is shorter than 64x48"));
        assertTrue(LogCapture.contains(
                "E/Magnifier_Native: CaptureImage()::frame 32x48 does not fit InitBinaryImage(64, 48)"));

        // Frames with no whole cell have no grid at all.
        LensAssistLibs.InitBinaryImage(3, 3);
        int[] tiny = new int[9];
        assertEquals(0, LensAssistLibs.CaptureImage(new byte[9], tiny, 3, 3, 0));
        assertArrayEquals(new int[9], tiny);
        assertEquals(0, LensAssistLibs.ReleaseBinaryImage());
    }
}
