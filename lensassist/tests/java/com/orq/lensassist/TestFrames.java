package com.orq.lensassist;

/** Gray test frames, one byte per pixel, row by row. */
final class TestFrames {
    private TestFrames() {}

    /** A page-like frame: bright background with a gradient and noise, dark strokes. */
    static byte[] page(int width, int height, int seed) {
        byte[] frame = new byte[width * height];
        int state = seed;
        for (int i = 0; i < height; i++) {
            for (int j = 0; j < width; j++) {
                state = state * 1664525 + 1013904223;
                int noise = (state >>> 28) - 8;
                int value = 170 + (int) (40.0 * Math.sin(j / 29.0 - i / 41.0)) + noise;
                if ((j / 4 + i / 3) % 6 == 0 || (i % 11 == 3 && j % 9 < 5)) {
                    value = 40 + noise;
                }
                frame[i * width + j] = (byte) value;
            }
        }
        return frame;
    }

    static byte[] uniform(int width, int height, int value) {
        byte[] frame = new byte[width * height];
        java.util.Arrays.fill(frame, (byte) value);
        return frame;
    }
}
