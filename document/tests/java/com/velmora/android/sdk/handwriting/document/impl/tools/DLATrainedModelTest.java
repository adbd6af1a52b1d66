package com.velmora.android.sdk.handwriting.document.impl.tools;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import org.junit.Test;

/**
 * libinkdoc from Java with the trained model stream (DLA_TRAINED_MODEL) over composed pages that the
 * build makes from fixed seeds (DLA_TEST_PAGES, written by inkdoc_layout_dump strokes).
 */
public class DLATrainedModelTest {
    private static final int TEXT = 0;
    // A few points under the held-out figures of the committed model: strokes labelled text or not
    // correctly, and drawing strokes labelled not text (few on a page, so a model that calls every
    // stroke text would still pass the first floor).
    private static final double TEXT_FLOOR = 0.97;
    private static final double DRAWING_FLOOR = 0.85;

    private static final class Page {
        final List<Stroke> strokes = new ArrayList<>();
        final List<Boolean> text = new ArrayList<>();
    }

    private static String env(String name) {
        String value = System.getenv(name);
        assertNotNull(name + " is not set", value);
        return value;
    }

    private static List<Page> readPages(String path) throws Exception {
        ByteBuffer in = ByteBuffer.wrap(Files.readAllBytes(Paths.get(path))).order(ByteOrder.LITTLE_ENDIAN);
        List<Page> pages = new ArrayList<>();
        for (int p = in.getInt(); p > 0; --p) {
            Page page = new Page();
            for (int s = in.getInt(); s > 0; --s) {
                int points = in.getInt();
                in.getInt();  // text line
                page.text.add(in.getInt() == 1);
                float[] x = new float[points];
                float[] y = new float[points];
                for (int i = 0; i < points; ++i) {
                    x[i] = in.getFloat();
                    y[i] = in.getFloat();
                }
                page.strokes.add(new Stroke(x, y));
            }
            pages.add(page);
        }
        return pages;
    }

    private static List<String> analyse(DLAClassifier c, Page page) {
        c.reset(true);
        for (int i = 0; i < page.strokes.size(); ++i) assertEquals(i, c.addStroke(page.strokes.get(i)));
        assertEquals(DLAJNI.DLAClassifier_EC_SUCCESS_get(), c.analyze(false));
        return DLAJNITest.tree(c.getResult());
    }

    @Test
    public void pathAndBytesGiveTheSameGroupsAboveTheFloor() throws Exception {
        String model = env("DLA_TRAINED_MODEL");
        List<Page> pages = readPages(env("DLA_TEST_PAGES"));
        assertTrue(pages.size() > 0);
        DLAClassifier fromPath = DLAClassifier.init(model);
        DLAClassifier fromBytes = DLAClassifier.init(Files.readAllBytes(Paths.get(model)));
        assertNotNull(fromPath);
        assertNotNull(fromBytes);
        try {
            long strokes = 0;
            long right = 0;
            long drawings = 0;
            long drawingsRight = 0;
            for (Page page : pages) {
                List<String> a = analyse(fromPath, page);
                assertEquals(a, analyse(fromBytes, page));
                boolean[] text = new boolean[page.strokes.size()];
                Group root = fromBytes.getResult();
                for (int i = 0; i < root.getChildCount(); ++i) {
                    Group g = root.getChild(i);
                    if (g.getLabel() != TEXT) continue;
                    for (int k = 0; k < g.getStrokeCount(); ++k) text[g.getStroke(k)] = true;
                }
                for (int i = 0; i < text.length; ++i) {
                    ++strokes;
                    if (text[i] == page.text.get(i)) ++right;
                    if (!page.text.get(i)) {
                        ++drawings;
                        if (!text[i]) ++drawingsRight;
                    }
                }
            }
            double accuracy = (double) right / strokes;
            assertTrue("accuracy " + accuracy, accuracy >= TEXT_FLOOR);
            assertTrue("no drawing strokes", drawings > 0);
            double drawingAccuracy = (double) drawingsRight / drawings;
            assertTrue("drawing accuracy " + drawingAccuracy, drawingAccuracy >= DRAWING_FLOOR);
        } finally {
            fromPath.delete();
            fromBytes.delete();
        }
    }
}
