package com.velmora.android.sdk.handwriting.document.impl.tools;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.fail;

import java.io.File;
import java.io.RandomAccessFile;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import org.junit.After;
import org.junit.Test;

/**
 * libinkdoc driven from Java through its natives, with the hand-built test model (a stroke is text
 * when it runs horizontally; a text stroke continues its group when it starts close to the one
 * before), whose file the build writes and names in DLA_TEST_MODEL.
 */
public class DLAJNITest {
    private static final int TEXT = 0;
    private static final int NON_TEXT = 1;

    private final List<DLAClassifier> made = new ArrayList<>();

    private static String modelPath() {
        String path = System.getenv("DLA_TEST_MODEL");
        assertNotNull("DLA_TEST_MODEL is not set", path);
        return path;
    }

    private DLAClassifier keep(DLAClassifier c) {
        assertNotNull(c);
        made.add(c);
        return c;
    }

    @After
    public void deleteClassifiers() {
        for (DLAClassifier c : made) c.delete();
    }

    private static Stroke horizontal(float x, float y) {
        return new Stroke(new float[] {x, x + 5, x + 10}, new float[] {y, y, y});
    }

    private static Stroke vertical(float x, float y) {
        return new Stroke(new float[] {x, x, x}, new float[] {y, y + 12, y + 25});
    }

    /** The root's children as "label:[ids]" strings. */
    static List<String> tree(Group root) {
        List<String> out = new ArrayList<>();
        for (int i = 0; i < root.getChildCount(); ++i) {
            Group child = root.getChild(i);
            StringBuilder s = new StringBuilder().append(child.getLabel()).append(":[");
            for (int k = 0; k < child.getStrokeCount(); ++k) s.append(k == 0 ? "" : ",").append(child.getStroke(k));
            out.add(s.append("]").toString());
        }
        return out;
    }

    private static List<String> list(String... items) {
        List<String> out = new ArrayList<>();
        for (String s : items) out.add(s);
        return out;
    }

    private void analysePage(DLAClassifier c) {
        assertEquals(0, c.addStroke(horizontal(0, 0)));
        assertEquals(1, c.addStroke(horizontal(12, 0)));
        assertEquals(2, c.addStroke(vertical(50, -5)));
        assertEquals(3, c.addStroke(horizontal(60, 0)));
        assertEquals(DLAJNI.DLAClassifier_EC_SUCCESS_get(), c.analyze(false));
        assertEquals(list(NON_TEXT + ":[2]", TEXT + ":[0,1]", TEXT + ":[3]"), tree(c.getResult()));
    }

    @Test
    public void classifiesAPageFromPathAndFromBytes() throws Exception {
        analysePage(keep(DLAClassifier.init(modelPath())));
        analysePage(keep(DLAClassifier.init(Files.readAllBytes(Paths.get(modelPath())))));
    }

    @Test
    public void constants() {
        assertEquals(0, DLAJNI.Group_GT_TEXT_get());
        assertEquals(0, DLAJNI.DLAClassifier_EC_SUCCESS_get());
        assertEquals(-1, DLAJNI.DLAClassifier_EC_FAIL_get());
    }

    @Test
    public void strokesRemovedAndResetAndWalkedOutOfRange() {
        DLAClassifier c = keep(DLAClassifier.init(modelPath()));
        c.addStroke(horizontal(0, 0));
        c.addStroke(horizontal(12, 0));
        c.addStroke(horizontal(24, 0));
        assertEquals(0, c.removeStroke(1));
        assertEquals(0, c.removeStroke(77));
        assertEquals(3, c.addStroke(horizontal(36, 0)));
        c.analyze(true);
        Group root = c.getResult();
        assertEquals(list(NON_TEXT + ":[]", TEXT + ":[0]", TEXT + ":[2,3]"), tree(root));
        assertEquals(0, DLAJNI.Group_getChild(root.handle(), root, -1));
        assertEquals(0, DLAJNI.Group_getChild(root.handle(), root, 3));
        assertEquals(-1, root.getChild(2).getStroke(2));
        c.reset(false);
        assertEquals(0, root.getChildCount());
        assertEquals(4, c.addStroke(horizontal(0, 50)));
        c.reset(true);
        assertEquals(0, c.addStroke(horizontal(0, 50)));
    }

    /** Any object with the fields is a stroke; missing or mismatched arrays only leave data out. */
    static class Point2 {
        float[] x = {12, 14, 16};  // starts 2 after the end of stroke 0
        float[] y = {0, 0, 0};
    }

    @Test
    public void strokesAreNeverRejected() {
        DLAClassifier c = keep(DLAClassifier.init(modelPath()));
        Stroke shortTimes = horizontal(0, 0);
        shortTimes.t = new long[] {1, 2};
        shortTimes.p = new float[] {0.1f, 0.2f, 0.3f};
        shortTimes.tilt = new float[] {0, 0, 0, 0};
        assertEquals(0, c.addStroke(shortTimes));
        Stroke mismatched = new Stroke(new float[] {1, 2, 3}, new float[] {1, 2});
        assertEquals(1, c.addStroke(mismatched));
        assertEquals(2, c.addStroke(new Stroke(null, new float[] {1})));
        assertEquals(3, c.addStroke(new Point2()));
        assertEquals(4, c.addStroke(new Object()));
        assertEquals(DLAJNI.DLAClassifier_EC_SUCCESS_get(), c.analyze(false));
        // Strokes without points are listed with the non-text strokes and split no text group.
        assertEquals(list(NON_TEXT + ":[1,2,4]", TEXT + ":[0,3]"), tree(c.getResult()));
    }

    private static void assertNullPointer(String message, Runnable call) {
        try {
            call.run();
            fail("no NullPointerException");
        } catch (NullPointerException e) {
            assertEquals(message, e.getMessage());
        }
    }

    @Test
    public void nullsAndBadModels() {
        assertNullPointer("null string", () -> DLAJNI.DLAClassifier_init__SWIG_0(null));
        assertEquals(0, DLAJNI.DLAClassifier_init__SWIG_0("/nonexistent/model.sbf"));
        assertNull(DLAClassifier.init(new byte[] {'s', 'b', 'f'}));
        assertNull(DLAClassifier.init(new byte[0]));
        assertNullPointer("null array", () -> DLAJNI.DLAClassifier_init__SWIG_1(null));
        DLAJNI.delete_DLAClassifier(0);

        DLAClassifier c = keep(DLAClassifier.init(modelPath()));
        assertNullPointer("null stroke", () -> c.addStroke(null));
        assertNullPointer("null handle", () -> DLAJNI.DLAClassifier_analyze(0, null, false));
        assertNullPointer("null handle", () -> DLAJNI.DLAClassifier_addStroke(0, null, horizontal(0, 0)));
        assertNullPointer("null handle", () -> DLAJNI.Group_getChildCount(0, null));
        assertNullPointer("null handle", () -> DLAJNI.Group_getLabel(0, null));
        assertEquals(0, c.addStroke(horizontal(0, 0)));
    }

    /** init from the path on a daemon thread, failing the test when it has not returned in time. */
    private static long initWithin(ExecutorService watchdog, String name, String path) throws Exception {
        Future<Long> call = watchdog.submit(() -> DLAJNI.DLAClassifier_init__SWIG_0(path));
        try {
            return call.get(10, TimeUnit.SECONDS);
        } catch (TimeoutException e) {
            fail(name + ": init(path) did not return within 10 s");
            return 0;
        }
    }

    /**
     * Paths an app may pass on from elsewhere that hold no model: each fails at once with a 0 handle.
     * A FIFO with no writer would hold the calling thread in open() until some process writes to it,
     * and a device would feed the reader bytes that never end; both are refused as not regular files.
     */
    @Test
    public void modelPathsThatAreNotModelFilesFailWithoutBlocking() throws Exception {
        Path dir = Files.createTempDirectory("inkdoc");
        ExecutorService watchdog = Executors.newCachedThreadPool(r -> {
            Thread t = new Thread(r);
            t.setDaemon(true);  // a thread stuck in open() must not keep the VM alive
            return t;
        });
        try {
            Path fifo = dir.resolve("fifo.sbf");
            assertEquals(0, new ProcessBuilder("mkfifo", fifo.toString()).inheritIO().start().waitFor());
            Path sparse = dir.resolve("sparse.sbf");
            try (RandomAccessFile f = new RandomAccessFile(sparse.toFile(), "rw")) {
                f.setLength(3L << 30);  // 3 GiB of zeros, none of it on disk
            }
            String[][] rows = {
                {"FIFO with no writer", fifo.toString()},
                {"directory", dir.toString()},
                {"missing path", dir.resolve("missing.sbf").toString()},
                {"3 GiB sparse file", sparse.toString()},
                {"endless device", "/dev/zero"},
            };
            for (String[] row : rows) assertEquals(row[0], 0, initWithin(watchdog, row[0], row[1]));
        } finally {
            watchdog.shutdownNow();
            for (File f : dir.toFile().listFiles()) f.delete();
            Files.delete(dir);
        }
        analysePage(keep(DLAClassifier.init(modelPath())));
    }
}
