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
