package com.velmora.android.sdk.handwriting.math.impl;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import static org.junit.Assert.fail;

import com.velmora.kwib.engine.KWEqCharInfo;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Collections;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import mathtest.MathProbe;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import testsupport.LogCapture;

/** Drives libinkmath through its Java class as the SDK does, with a container of small test models. */
public class MathRecognizerTest {
    private static final String TAG = "E/KWEQ_JNI_DEBUG: ";
    private final MathRecognizerLib lib = new MathRecognizerLib();

    @Before
    public void start() throws Exception {
        MathProbe.load();
        MathProbe.setCandidates(null);
        lib.KWEQ_Close();
        LogCapture.clear();
    }

    @After
    public void stop() {
        MathProbe.setCandidates(null);
        lib.KWEQ_Close();
    }

    private static String dir() {
        return MathProbe.modelDirectory();
    }

    @Test
    public void directoryWithoutSeparatorIsNotFound() throws Exception {
        String withoutSeparator = dir().substring(0, dir().length() - 1);
        assertEquals(3, lib.KWEQ_Init(withoutSeparator, 0, 1000, 800));
        assertEquals(
                Arrays.asList(TAG + "[DB File] Cannot found " + withoutSeparator + "hwr_equation.dat", "",
                        TAG + "Read Data File Error : 3"),
                LogCapture.lines());
        assertNull("no engine after a failed read", lib.KWEQ_Recog(MathProbe.sample("two").points, 2));
    }

    /**
     * A model directory whose "hwr_equation.dat" holds no model file: each is refused like a missing
     * file, at once. A FIFO with no writer would hold the calling thread in open() until some process
     * writes to it, and a device would feed the reader bytes that never end.
     */
    @Test
    public void modelFileThatIsNoRegularFileIsNotFoundWithoutBlocking() throws Exception {
        ExecutorService watchdog = Executors.newCachedThreadPool(r -> {
            Thread t = new Thread(r);
            t.setDaemon(true);  // a thread stuck in open() must not keep the VM alive
            return t;
        });
        String[] kinds = {"FIFO with no writer", "folder", "endless device"};
        Path[] dirs = new Path[kinds.length];
        try {
            for (int i = 0; i < kinds.length; i++) {
                dirs[i] = Files.createTempDirectory("inkmath");
                Path file = dirs[i].resolve("hwr_equation.dat");
                if (i == 0) {
                    assertEquals(0, new ProcessBuilder("mkfifo", file.toString()).inheritIO().start().waitFor());
                } else if (i == 1) {
                    Files.createDirectory(file);
                } else {
                    Files.createSymbolicLink(file, Paths.get("/dev/zero"));
                }
            }
            for (int i = 0; i < kinds.length; i++) {
                String directory = dirs[i].toString() + "/";
                LogCapture.clear();
                Future<Integer> call = watchdog.submit(() -> lib.KWEQ_Init(directory, 0, 1000, 800));
                try {
                    assertEquals(kinds[i], 3, (int) call.get(10, TimeUnit.SECONDS));
                } catch (TimeoutException e) {
                    fail(kinds[i] + ": KWEQ_Init did not return within 10 s");
                }
                assertEquals(kinds[i],
                        Arrays.asList(TAG + "[DB File] Cannot found " + directory + "hwr_equation.dat", "",
                                TAG + "Read Data File Error : 3"),
                        LogCapture.lines());
            }
        } finally {
            watchdog.shutdownNow();
            for (Path dir : dirs) {
                if (dir == null) continue;
                for (File f : dir.toFile().listFiles()) f.delete();
                Files.delete(dir);
            }
        }
        assertEquals("a good directory still starts", 0, lib.KWEQ_Init(dir(), 0, 1000, 800));
    }

    @Test
    public void dotsPerCentimetreReachTheWritingArea() throws Exception {
        assertEquals(0, lib.KWEQ_Init(dir(), 0, 1000, 800));
        assertEquals(189, MathProbe.lastDotsPerCm());
        // Every directory init looks for a dictionary under the empty name.
        assertTrue(LogCapture.lines().toString(), LogCapture.contains(TAG + "[Dict File] Cannot found "));
        assertEquals(0, lib.KWEQ_InitWithScreenInfo(dir(), 0, 1000, 800, 320));
        assertEquals("320 / 2.54 + 0.5, truncated", 126, MathProbe.lastDotsPerCm());
        assertEquals(0, lib.KWEQ_InitWithDataScreenInfo(MathProbe.container(), 0, 1000, 800, 160));
        assertEquals(63, MathProbe.lastDotsPerCm());
        assertTrue(LogCapture.contains("D/KWEQ_JNI_DEBUG: [EE_Init] 1337A2F"));
    }

    @Test
    public void glyphsComeBackAsTheirText() throws Exception {
        assertEquals(0, lib.KWEQ_Init(dir(), 0, 1000, 800));
        for (String name : new String[] {"two", "plus"}) {
            MathProbe.Sample s = MathProbe.sample(name);
            assertEquals(name, s.expected + "\uffff", lib.KWEQ_Recog(s.points, s.pairs()));
        }
    }

    @Test
    public void candidatesAreEachClosedByFFFF() throws Exception {
        assertEquals(0, lib.KWEQ_Init(dir(), 0, 1000, 800));
        MathProbe.setCandidates(new String[] {"x+y=1", "ab"});
        MathProbe.Sample s = MathProbe.sample("two");
        String out = lib.KWEQ_Recog(s.points, s.pairs());
        assertEquals(9, out.length());
        assertEquals("x+y=1\uffffab\uffff", out);
    }

    @Test
    public void closeIsHarmlessAtAnyTime() throws Exception {
        lib.KWEQ_Close();
        lib.KWEQ_Close();
        MathProbe.Sample s = MathProbe.sample("two");
        assertNull(lib.KWEQ_Recog(s.points, s.pairs()));
        assertEquals(Arrays.asList(TAG + "HmcRecog Error : 2", TAG + "EqRecStub_Recog error : 2"), LogCapture.lines());
        assertEquals(0, lib.KWEQ_Init(dir(), 0, 1000, 800));
        lib.KWEQ_Close();
        lib.KWEQ_Close();
        assertNull(lib.KWEQ_Recog(s.points, s.pairs()));
    }

    @Test
    public void dataInitKeepsItsOwnCopyUntilClose() throws Exception {
        byte[] data = MathProbe.container();
        assertEquals(0, lib.KWEQ_InitWithDataScreenInfo(data, 0, 1000, 800, 480));
        assertTrue(MathProbe.holdsContainer());
        Arrays.fill(data, (byte) 0);  // the engine does not use the Java array
        MathProbe.Sample s = MathProbe.sample("two");
        assertEquals("2\uffff", lib.KWEQ_Recog(s.points, s.pairs()));
        lib.KWEQ_Close();
        assertFalse(MathProbe.holdsContainer());
        assertEquals("a damaged container is refused", 4, lib.KWEQ_InitWithDataScreenInfo(data, 0, 1000, 800, 480));
        assertTrue(LogCapture.contains(TAG + "HmcInit Error : 4"));
        assertNull("nothing runs on the half-started engine", lib.KWEQ_Recog(s.points, s.pairs()));
        assertTrue(LogCapture.contains(TAG + "HmcRecog Error : 2"));
    }

    @Test
    public void nullDirectoryOrDataGive3() {
        assertEquals(3, lib.KWEQ_Init(null, 0, 1000, 800));
        assertEquals(3, lib.KWEQ_InitWithScreenInfo(null, 0, 1000, 800, 320));
        assertEquals(3, lib.KWEQ_InitWithDataScreenInfo(null, 0, 1000, 800, 320));
    }

    @Test
    public void recognitionArgumentChecks() throws Exception {
        assertEquals(0, lib.KWEQ_Init(dir(), 0, 1000, 800));
        MathProbe.Sample s = MathProbe.sample("two");
        LogCapture.clear();
        // Refused before any memory is read, without reaching the engine.
        assertNull(lib.KWEQ_Recog(null, 10));
        assertNull(lib.KWEQ_Recog(s.points, -1));
        assertNull("an array shorter than 2 x count", lib.KWEQ_Recog(s.points, s.pairs() + 1));
        assertEquals(Collections.emptyList(), LogCapture.lines());
        // Too many points, whatever the count's low 16 bits: 65,541 would be 5 points.
        int[] many = new int[2 * 65541];
        assertNull(lib.KWEQ_Recog(many, 8001));
        assertNull(lib.KWEQ_Recog(many, 65541));
        assertNull(lib.KWEQ_Recog(many, 0));
        assertEquals(
                Arrays.asList(TAG + "HmcRecog Error : 5", TAG + "EqRecStub_Recog error : 5", TAG + "HmcRecog Error : 5",
                        TAG + "EqRecStub_Recog error : 5", TAG + "HmcRecog Error : 13",
                        TAG + "EqRecStub_Recog error : 13"),
                LogCapture.lines());
        assertEquals("the engine still works", "2\uffff", lib.KWEQ_Recog(s.points, s.pairs()));
    }

    @Test
    public void charInfoOfTheLastRecognition() throws Exception {
        assertNull("no report before an init", MathProbe.charInfo());
        assertTrue(LogCapture.contains(TAG + "g_pOutChar is NULL!"));
        assertEquals(0, lib.KWEQ_Init(dir(), 0, 1000, 800));
        MathProbe.Sample s = MathProbe.sample("plus");
        assertEquals("2+3\uffff", lib.KWEQ_Recog(s.points, s.pairs()));
        Object[] infos = MathProbe.charInfo();
        assertNotNull(infos);
        assertEquals(3, infos.length);
        int[][] strokes = {{0}, {1, 3}, {2}};
        for (int i = 0; i < 3; i++) {
            KWEqCharInfo info = (KWEqCharInfo) infos[i];
            assertEquals(20, info.strokes.length);
            assertEquals(strokes[i].length, info.strokeCount);
            assertArrayEquals(strokes[i], Arrays.copyOf(info.strokes, info.strokeCount));
            assertTrue(info.rect.left < info.rect.right && info.rect.top < info.rect.bottom);
        }
        // The plus is drawn at (300, 330) in the sample.
        assertEquals(300, ((KWEqCharInfo) infos[1]).rect.left, 2);
        assertEquals(330, ((KWEqCharInfo) infos[1]).rect.top, 2);
        // Ink without a stroke: the recognition fails and reports no symbols.
        assertNull(lib.KWEQ_Recog(new int[] {-1, 0, -1, -1}, 2));
        assertEquals(0, MathProbe.charInfo().length);
    }

    @Test
    public void assembledContainerStartsAndReadsAHandwrittenFormula() throws Exception {
        assertEquals(0, lib.KWEQ_Init(System.getenv("MATH_MODEL_DIR"), 0, 2000, 1200));
        MathProbe.Sample s = MathProbe.sample("square", "formula.txt");
        String out = lib.KWEQ_Recog(s.points, s.pairs());
        assertNotNull("a candidate list", out);
        // The placeholder symbol GMM leaves segmentation to chance; with the trained one the formula
        // comes back as candidate 0.
        if ("1".equals(System.getenv("MATH_TRAINED_GMM"))) {
            assertEquals(s.expected, out.split("\uffff")[0]);
        }
    }

    /**
     * Forty school formulas in the hands of writers the models never saw (seeds 3000001-3000040, taken
     * in order, not by how well they read): candidate 0 is exactly their LaTeX for at least 28. The
     * committed blocks read about three in four such formulas (2,000 of them measured with the model
     * tools); forty keep the floor clear of the luck of a few formulas while a broken block, which
     * reads far fewer, still fails it.
     */
    @Test
    public void assembledContainerReadsSchoolFormulasOfUnseenWriters() throws Exception {
        // 320 dpi: the model tools' writing area, 2000 x 1200 at 126 dots per centimetre.
        assertEquals(0, lib.KWEQ_InitWithScreenInfo(System.getenv("MATH_MODEL_DIR"), 0, 2000, 1200, 320));
        int right = 0;
        StringBuilder pairs = new StringBuilder();
        for (int seed = 3000001; seed <= 3000040; seed++) {
            MathProbe.Sample s = MathProbe.sample("school" + seed, "formula.txt");
            String out = lib.KWEQ_Recog(s.points, s.pairs());
            assertNotNull("a candidate list for " + seed, out);
            String read = out.split("\uffff")[0];
            right += read.equals(s.expected) ? 1 : 0;
            pairs.append(String.format("%n%d expected %s read %s", seed, s.expected, read));
        }
        // As above, only the trained symbol GMM segments ink well enough to read formulas.
        if ("1".equals(System.getenv("MATH_TRAINED_GMM"))) {
            assertTrue(right + " of 40 right:" + pairs, right >= 28);
        }
    }
}
