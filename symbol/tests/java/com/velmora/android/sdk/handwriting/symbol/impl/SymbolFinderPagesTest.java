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
    private static String recognize(short[][] strokes, long handle) {
        for (short[] stroke : strokes) {
            assertEquals(0, KWSF_Add_Stroke(handle, stroke, stroke.length));
        }
        return KWSF_Recog(handle);
    }

    @Test
    public void symbolsAmongHeldOutStyleTextAreFoundWithTheirStrokes() {
        int expectedCount = 0;
        int matched = 0;
        int other = 0;
        for (int seed = 0; seed < 24; seed++) {
            int[] expected = SymbolProbe.inkExpected(seed, true, 10);
            long handle = KWSF_Init();
            String found = recognize(SymbolProbe.inkPage(seed, true, 10), handle);
            // Each report is one of the page's symbols, with its code and exact first and last stroke.
            for (int j = 0; j < found.length(); j++) {
                boolean hit = false;
                for (int e = 0; e < expected.length; e += 3) {
                    hit |= found.charAt(j) == expected[e] && KWSF_Get_Start_Index(handle, j) == expected[e + 1]
                            && KWSF_Get_End_Index(handle, j) == expected[e + 2];
                }
                if (hit) {
                    matched++;
                } else {
                    other++;
                }
            }
            expectedCount += expected.length / 3;
            KWSF_Close(handle);
        }
        System.out.println("found with exact strokes: " + matched + " of " + expectedCount + "; other reports: " + other);
        assertTrue(expectedCount > 20);
        // A floor a few points under what these seeds give.
        assertTrue(matched + " of " + expectedCount, 100 * matched >= 65 * expectedCount);
        assertTrue(other <= 1);
    }

    @Test
    public void textOnlyPagesReportNothing() {
        for (int seed = 100; seed < 108; seed++) {
            long handle = KWSF_Init();
            assertEquals("seed " + seed, "", recognize(SymbolProbe.inkPage(seed, true, 0), handle));
            KWSF_Close(handle);
        }
    }
}
