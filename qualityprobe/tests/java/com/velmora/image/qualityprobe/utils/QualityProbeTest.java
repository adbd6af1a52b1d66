package com.velmora.image.qualityprobe.utils;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.nio.file.Files;
import java.util.List;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import testsupport.LogCapture;

/** Drives the native estimator through its Java class, as an application does. */
public class QualityProbeTest {
    private static File dir;

    @BeforeClass
    public static void makeDir() throws IOException {
        dir = Files.createTempDirectory("qualityprobe").toFile();
        dir.deleteOnExit();
        LogCapture.clear();
    }

    @AfterClass
    public static void referenceSumsWereBuiltOnce() throws IOException {
        int built = 0;
        for (String line : LogCapture.lines()) {
            if (line.equals("E/Qualiprobe: reference table generated")) {
                built++;
            }
        }
        assertEquals(1, built);
    }

    private static File cjpeg(int quality, String... options) throws Exception {
        File ppm = new File(dir, "in.ppm");
        try (FileOutputStream out = new FileOutputStream(ppm)) {
            out.write("P6\n32 16\n255\n".getBytes("US-ASCII"));
            for (int i = 0; i < 32 * 16; i++) {
                out.write(new byte[] {(byte) (i * 3), (byte) (i * 5), (byte) (i * 7)});
            }
        }
        File jpg = new File(dir, "q" + quality + ".jpg");
        java.util.List<String> command = new java.util.ArrayList<>();
        command.add(System.getenv("CJPEG"));
        command.add("-quality");
        command.add(Integer.toString(quality));
        for (String option : options) {
            command.add(option);
        }
        command.add("-outfile");
        command.add(jpg.getPath());
        command.add(ppm.getPath());
        Process p = new ProcessBuilder(command).inheritIO().start();
        assertEquals(0, p.waitFor());
        jpg.deleteOnExit();
        ppm.deleteOnExit();
        return jpg;
    }

    @Test
    public void estimatesBaselineFilesAndLogsEachCall() throws Exception {
        File q75 = cjpeg(75, "-baseline");
        assertEquals(74, QualityProbe.ProcessFile(q75.getPath()));
        assertEquals(89, QualityProbe.ProcessFile(cjpeg(90, "-baseline").getPath()));
        assertEquals(99, QualityProbe.ProcessFile(cjpeg(100, "-baseline").getPath()));

        List<String> lines = LogCapture.lines();
        assertTrue(lines.toString(), lines.contains("V/Qualiprobe: file=" + q75.getPath()));
        assertTrue(lines.toString(), lines.contains("V/Qualiprobe: quality=74"));
    }

    @Test
    public void grayscaleGivesZero() throws Exception {
        assertEquals(0, QualityProbe.ProcessFile(cjpeg(60, "-baseline", "-grayscale").getPath()));
    }

    @Test
    public void unreadableInputsGiveOne() throws Exception {
        File missing = new File(dir, "missing.jpg");
        assertEquals(1, QualityProbe.ProcessFile(missing.getPath()));
        assertTrue(LogCapture.contains("E/qualityprobe/file_operation.cpp: ERROR: failed to open " + missing.getPath()));

        File text = new File(dir, "text.jpg");
        Files.write(text.toPath(), "not a picture".getBytes("US-ASCII"));
        text.deleteOnExit();
        assertEquals(1, QualityProbe.ProcessFile(text.getPath()));
        assertTrue(LogCapture.contains("E/qualityprobe/qualityprobe.cpp: ERROR: Not a supported JPEG format"));

        assertEquals(1, QualityProbe.ProcessFile(null));
    }
}
