package com.velmora.kwib.engine;

import android.graphics.Rect;

/** Test stand-in for the SDK's per-symbol record: the constructor libinkmath calls. */
public class KWEqCharInfo {
    public final int[] strokes;
    public final int strokeCount;
    public final Rect rect;

    public KWEqCharInfo(int[] strokes, int strokeCount, Rect rect) {
        this.strokes = strokes;
        this.strokeCount = strokeCount;
        this.rect = rect;
    }
}
