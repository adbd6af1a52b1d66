package com.velmora.android.sdk.handwriting.document.impl.tools;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import org.junit.Test;

/**
 * libinkdoc from Java with the trained model stream (DLA_TRAINED_MODEL) over composed pages that the
 * build makes from fixed seeds (DLA_TEST_PAGES, written by inkdoc_layout_dump strokes).
 */
public class DLATrainedModelTest {
    private static final int TEXT = 0;
    // A few points under the committed model's figures on held-out notes pages (a fifth to two fifths of
    // the strokes drawings): text strokes labelled text, drawing strokes labelled not text, and text
    // lines grouped exactly (a group is a run of one line's strokes with no other stroke between).
    private static final double TEXT_FLOOR = 0.99;
    private static final double DRAWING_FLOOR = 0.96;
    private static final double GROUP_FLOOR = 0.87;

    private static final class Page {
        final List<Stroke> strokes = new ArrayList<>();
        final List<Boolean> text = new ArrayList<>();
        final List<Integer> line = new ArrayList<>();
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
                page.line.add(in.getInt());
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
            long texts = 0;
            long textsRight = 0;
            long drawings = 0;
            long drawingsRight = 0;
            long groups = 0;
            long groupsMatched = 0;
            for (Page page : pages) {
                List<String> a = analyse(fromPath, page);
                assertEquals(a, analyse(fromBytes, page));
                boolean[] text = new boolean[page.strokes.size()];
                Set<List<Integer>> made = new HashSet<>();
                Group root = fromBytes.getResult();
                for (int i = 0; i < root.getChildCount(); ++i) {
                    Group g = root.getChild(i);
                    if (g.getLabel() != TEXT) continue;
                    List<Integer> members = new ArrayList<>();
                    for (int k = 0; k < g.getStrokeCount(); ++k) {
                        text[g.getStroke(k)] = true;
                        members.add(g.getStroke(k));
                    }
                    Collections.sort(members);
                    made.add(members);
                }
                List<Integer> group = new ArrayList<>();
                for (int i = 0; i <= text.length; ++i) {
                    boolean continues = i < text.length && i > 0 && page.text.get(i) && page.text.get(i - 1)
                            && page.line.get(i).equals(page.line.get(i - 1));
                    if (!continues && !group.isEmpty()) {
                        ++groups;
                        if (made.contains(group)) ++groupsMatched;
                        group = new ArrayList<>();
                    }
                    if (i == text.length) break;
                    if (page.text.get(i)) {
                        group.add(i);
                        ++texts;
                        if (text[i]) ++textsRight;
                    } else {
                        ++drawings;
                        if (!text[i]) ++drawingsRight;
                    }
                }
            }
            assertTrue("no drawing strokes", drawings > 0 && texts > 0 && groups > 0);
            double textShare = (double) textsRight / texts;
            double drawingShare = (double) drawingsRight / drawings;
            double groupShare = (double) groupsMatched / groups;
            String figures = "text " + textShare + " of " + texts + ", drawings " + drawingShare + " of " + drawings
                    + ", groups " + groupShare + " of " + groups;
            System.out.println(figures);
            assertTrue(figures, textShare >= TEXT_FLOOR);
            assertTrue(figures, drawingShare >= DRAWING_FLOOR);
            assertTrue(figures, groupShare >= GROUP_FLOOR);
        } finally {
            fromPath.delete();
            fromBytes.delete();
        }
    }
}
