package com.velmora.android.sdk.handwriting.symbol.impl;

import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Add_Stroke;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Clear;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Close;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Get_End_Index;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Get_Start_Index;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Init;
import static com.velmora.android.sdk.handwriting.symbol.impl.SymbolFinderInternal.KWSF_Recog;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import symboltest.SymbolProbe;

/** Drives libinksymbol through its Java class as an application does, one stroke per addition. */
public class SymbolFinderTest {
    @BeforeClass
    public static void useTheTestModel() {
        SymbolProbe.installTestModel();
    }

    @AfterClass
    public static void restoreTheModel() {
        SymbolProbe.removeTestModel();
    }

    private static void addPage(long handle, short[][] strokes) {
        for (short[] stroke : strokes) {
            assertEquals(0, KWSF_Add_Stroke(handle, stroke, stroke.length));
        }
    }

    /** The codes of the expected symbols as one string. */
    private static String codes(int[] expected) {
        StringBuilder s = new StringBuilder();
        for (int i = 0; i < expected.length; i += 3) {
            s.append((char) expected[i]);
        }
        return s.toString();
    }

    private static int[] pageWithSymbols(int atLeast) {
        for (int seed = 1; ; seed++) {
            int[] expected = SymbolProbe.expected(seed, 36);
            if (expected.length / 3 >= atLeast) {
                return new int[] {seed};
            }
        }
    }

    @Test
    public void lifeCycle() {
        long handle = KWSF_Init();
        assertNotEquals(0L, handle);
        assertEquals("nothing found is an empty string, not null", "", KWSF_Recog(handle));
        addPage(handle, SymbolProbe.page(3, 18, false));
        assertEquals("", KWSF_Recog(handle));
        KWSF_Clear(handle);
        assertEquals("", KWSF_Recog(handle));
        KWSF_Close(handle);
        // A closed handle acts as the null handle; closing it again frees nothing.
        assertEquals(2, KWSF_Add_Stroke(handle, new short[] {1, 1, -1, -1}, 4));
        assertNull(KWSF_Recog(handle));
        assertEquals(0, KWSF_Get_Start_Index(handle, 0));
        KWSF_Close(handle);
    }

    @Test
    public void symbolsComeBackWithTheirStrokeIndexes() {
        for (int seed = 1; seed <= 6; seed++) {
            int[] expected = SymbolProbe.expected(seed, 36);
            long handle = KWSF_Init();
            addPage(handle, SymbolProbe.page(seed, 36, true));
            assertEquals("seed " + seed, codes(expected), KWSF_Recog(handle));
            for (int j = 0; j < expected.length / 3; j++) {
                assertEquals(expected[3 * j + 1], KWSF_Get_Start_Index(handle, j));
                assertEquals(expected[3 * j + 2], KWSF_Get_End_Index(handle, j));
            }
            KWSF_Close(handle);
        }
    }

    @Test
    public void indexesPastTheFoundOnesKeepWhatTheyHeld() {
        int many = pageWithSymbols(3)[0];
        int[] first = SymbolProbe.expected(many, 36);
        int two = -1;
        for (int seed = 1; two < 0; seed++) {
            if (SymbolProbe.expected(seed, 36).length == 6) {
                two = seed;
            }
        }
        long handle = KWSF_Init();
        addPage(handle, SymbolProbe.page(many, 36, true));
        assertEquals(codes(first), KWSF_Recog(handle));
        // An overflow empties the page but not the indexes.
        assertEquals(5, KWSF_Add_Stroke(handle, new short[262140], 262140));
        assertEquals("", KWSF_Recog(handle));
        addPage(handle, SymbolProbe.page(two, 36, true));
        int[] second = SymbolProbe.expected(two, 36);
        assertEquals(codes(second), KWSF_Recog(handle));
        assertEquals(second[1], KWSF_Get_Start_Index(handle, 0));
        assertEquals(second[5], KWSF_Get_End_Index(handle, 1));
        assertEquals(first[7], KWSF_Get_Start_Index(handle, 2));
        assertEquals(first[8], KWSF_Get_End_Index(handle, 2));
        KWSF_Clear(handle);
        assertEquals(0, KWSF_Get_Start_Index(handle, 2));
        assertEquals(0, KWSF_Get_End_Index(handle, 0));
        KWSF_Close(handle);
    }

    @Test
    public void overflowEmptiesThePage() {
        int seed = pageWithSymbols(1)[0];
        long handle = KWSF_Init();
        addPage(handle, SymbolProbe.page(seed, 36, true));
        short[] big = new short[262139];
        assertEquals(5, KWSF_Add_Stroke(handle, big, big.length));
        assertEquals("", KWSF_Recog(handle));
        // The next addition is a first one: the page holds the symbols again once re-added.
        addPage(handle, SymbolProbe.page(seed, 36, true));
        assertEquals(codes(SymbolProbe.expected(seed, 36)), KWSF_Recog(handle));
        KWSF_Close(handle);
    }

    @Test
    public void badArraysAreRefused() {
        long handle = KWSF_Init();
        short[] values = {5, 5, -1, -1};
        assertEquals(2, KWSF_Add_Stroke(handle, null, 0));
        assertEquals(2, KWSF_Add_Stroke(handle, values, -1));
        assertEquals(2, KWSF_Add_Stroke(handle, values, 5));
        assertEquals(0, KWSF_Add_Stroke(handle, values, 4));
        assertEquals("", KWSF_Recog(handle));
        assertEquals(0, KWSF_Get_Start_Index(handle, 32));
        assertEquals(0, KWSF_Get_End_Index(handle, -1));
        KWSF_Close(handle);
    }

    @Test
    public void theNullHandleInEveryNative() {
        assertEquals(2, KWSF_Add_Stroke(0L, new short[] {1, 1, -1, -1}, 4));
        assertNull(KWSF_Recog(0L));
        KWSF_Clear(0L);
        KWSF_Close(0L);
        assertEquals(0, KWSF_Get_Start_Index(0L, 0));
        assertEquals(0, KWSF_Get_End_Index(0L, 0));
        assertTrue(true);
    }
}
