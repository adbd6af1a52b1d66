package com.velmora.android.sdk.handwriting.document.impl.tools;

/** A pen stroke as the natives read it: coordinates, and optional time stamps, pressure and tilt. */
public class Stroke {
    public float[] x;
    public float[] y;
    public long[] t;
    public float[] p;
    public float[] tilt;

    public Stroke(float[] x, float[] y) {
        this.x = x;
        this.y = y;
    }
}
