package com.velmora.android.sdk.handwriting.symbol.impl;

import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Add_Stroke;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Close;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Get_End_Index;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Get_Start_Index;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Init;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Recog;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import org.junit.Test;
import symboltest.SymbolProbe;

/**
 * libinksymbol with its compiled-in tables, driven as an application does (one stroke per addition),
 * on handwritten pages made at test time with fixed seeds.
 */
public class SymbolFinderPagesTest {
    // Percent of the finder symbols found, and reports of nothing on the page (see the tests).
    private static final int NOTES_FLOOR = 78;
    private static final int NOTES_OTHER = 1;
    private static final int TEXT_FLOOR = 88;

    private static String recognize(short[][] strokes, long handle) {
        for (short[] stroke : strokes) {
            assertEquals(0, KWSF_Add_Stroke(handle, stroke, stroke.length));
        }
        return KWSF_Recog(handle);
    }

    private static final int OVERFLOW = 5;

    /**
     * Reports of the page: {finder symbols found, doodles reported, other reports, finder symbols}. A
     * page whose points overflow the finder is recognised up to the stroke that does not fit.
     */
    private static int[] score(int seed, int style, int symbolPercent) {
        int[] expected = SymbolProbe.inkExpected(seed, style, symbolPercent);
        long handle = KWSF_Init();
        int added = 0;
        for (short[] stroke : SymbolProbe.inkPage(seed, style, symbolPercent)) {
            int result = KWSF_Add_Stroke(handle, stroke, stroke.length);
            if (result == OVERFLOW) break;
            assertEquals(0, result);
            added++;
        }
        String found = KWSF_Recog(handle);
        int[] counts = new int[4];
        for (int e = 0; e < expected.length; e += 4) {
            if (expected[e + 3] == 1 && expected[e + 2] < added) counts[3]++;
        }
        // Each report is one of the page's symbols, with its code and exact first and last stroke.
        for (int j = 0; j < found.length(); j++) {
            int hit = 2;
            for (int e = 0; e < expected.length; e += 4) {
                if (found.charAt(j) == expected[e] && KWSF_Get_Start_Index(handle, j) == expected[e + 1]
                        && KWSF_Get_End_Index(handle, j) == expected[e + 2]) {
                    hit = expected[e + 3] == 1 ? 0 : 1;
                }
            }
            counts[hit]++;
        }
        KWSF_Close(handle);
        return counts;
    }

    @Test
    public void symbolsAmongHeldOutNotesAreFoundWithTheirStrokes() {
        // Held-out writers' notes pages: text, drawings of every kind, stars and hearts doodled among
        // them (a report of one is neither found nor false).
        int expectedCount = 0;
        int matched = 0;
        int other = 0;
        for (int seed = 0; seed < 24; seed++) {
            int[] counts = score(seed, SymbolProbe.NOTES_HELD_OUT, 10);
            matched += counts[0];
            other += counts[2];
            expectedCount += counts[3];
        }
        System.out.println("found with exact strokes: " + matched + " of " + expectedCount + "; other reports: " + other);
        assertTrue(expectedCount > 50);
        // Floors a few points under what these seeds give.
        assertTrue(matched + " of " + expectedCount, 100 * matched >= NOTES_FLOOR * expectedCount);
        assertTrue("other reports " + other, other <= NOTES_OTHER);
    }

    @Test
    public void symbolsAmongHeldOutStyleTextAreFoundWithTheirStrokes() {
        int expectedCount = 0;
        int matched = 0;
        int other = 0;
        for (int seed = 0; seed < 24; seed++) {
            int[] counts = score(seed, SymbolProbe.HELD_OUT, 10);
            matched += counts[0];
            other += counts[1] + counts[2];
            expectedCount += counts[3];
        }
        System.out.println("found with exact strokes: " + matched + " of " + expectedCount + "; other reports: " + other);
        assertTrue(expectedCount > 20);
        // A floor a few points under what these seeds give.
        assertTrue(matched + " of " + expectedCount, 100 * matched >= TEXT_FLOOR * expectedCount);
        assertTrue(other <= 1);
    }

    @Test
    public void pagesWithoutSymbolsReportNothingFalse() {
        // Text pages report nothing; notes pages at most a star or heart that was drawn as a doodle.
        for (int seed = 100; seed < 108; seed++) {
            long handle = KWSF_Init();
            assertEquals("seed " + seed, "", recognize(SymbolProbe.inkPage(seed, SymbolProbe.HELD_OUT, 0), handle));
            KWSF_Close(handle);
        }
        int other = 0;
        for (int seed = 100; seed < 120; seed++) other += score(seed, SymbolProbe.NOTES_HELD_OUT, 0)[2];
        System.out.println("false reports on 20 notes pages without symbols: " + other);
        assertTrue("false reports on 20 notes pages: " + other, other <= 1);
    }
}
