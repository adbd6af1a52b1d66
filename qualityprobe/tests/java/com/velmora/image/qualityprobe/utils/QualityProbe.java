package com.velmora.image.qualityprobe.utils;

/** Estimates the quality a JPEG file was compressed with. */
public final class QualityProbe {
    static {
        System.loadLibrary("qualityprobe");
    }

    private QualityProbe() {}

    /**
     * Returns the estimated quality minus one (0 to 99), 1 when the file cannot be read or is not a JPEG
     * file, 0 when it has no chrominance table.
     */
    public static native int ProcessFile(String inputFile);
}
