package com.velmora.android.sdk.handwriting.document.impl.tools;

/** Proxy of a native classifier: owns its handle from init to delete. */
public class DLAClassifier {
    private long cPtr;

    private DLAClassifier(long cPtr) {
        this.cPtr = cPtr;
    }

    /** A classifier from a model file, or null when it cannot be read. */
    public static DLAClassifier init(String path) {
        long p = DLAJNI.DLAClassifier_init__SWIG_0(path);
        return p == 0 ? null : new DLAClassifier(p);
    }

    /** A classifier from model bytes, or null when they cannot be read. */
    public static DLAClassifier init(byte[] model) {
        long p = DLAJNI.DLAClassifier_init__SWIG_1(model);
        return p == 0 ? null : new DLAClassifier(p);
    }

    public long handle() {
        return cPtr;
    }

    public synchronized void delete() {
        DLAJNI.delete_DLAClassifier(cPtr);
        cPtr = 0;
    }

    public int addStroke(Object stroke) {
        return DLAJNI.DLAClassifier_addStroke(cPtr, this, stroke);
    }

    public int removeStroke(int id) {
        return DLAJNI.DLAClassifier_removeStroke(cPtr, this, id);
    }

    /**
     * Analyses the strokes added since the last reset; EC_SUCCESS or EC_FAIL. Each stroke is first
     * simplified, which takes time growing with the square of its point count when the stroke
     * zigzags so that few of its points can be dropped: about 75 ms for one such stroke of 10,000
     * points, 0.9 s for 30,000 and 7.5 s for 100,000 on one 2.6 GHz core, against under 20 ms for
     * a whole page of 500 ordinary strokes. Run it off the UI thread when strokes may be that long.
     */
    public int analyze(boolean flag) {
        return DLAJNI.DLAClassifier_analyze(cPtr, this, flag);
    }

    public Group getResult() {
        long p = DLAJNI.DLAClassifier_getResult(cPtr, this);
        return p == 0 ? null : new Group(p);
    }

    public void reset(boolean all) {
        DLAJNI.DLAClassifier_reset(cPtr, this, all);
    }
}
