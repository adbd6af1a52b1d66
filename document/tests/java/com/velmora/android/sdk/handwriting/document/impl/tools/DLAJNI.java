package com.velmora.android.sdk.handwriting.document.impl.tools;

/** The natives of libinkdoc, bound by name. Handles are native addresses; proxies are not used natively. */
public class DLAJNI {
    static {
        System.loadLibrary("inkdoc");
    }

    public final static native int Group_GT_TEXT_get();
    public final static native int Group_getChildCount(long jarg1, Group jarg1_);
    public final static native long Group_getChild(long jarg1, Group jarg1_, int jarg2);
    public final static native int Group_getStrokeCount(long jarg1, Group jarg1_);
    public final static native int Group_getStroke(long jarg1, Group jarg1_, int jarg2);
    public final static native int Group_getLabel(long jarg1, Group jarg1_);
    public final static native int DLAClassifier_EC_SUCCESS_get();
    public final static native int DLAClassifier_EC_FAIL_get();
    public final static native long DLAClassifier_init__SWIG_0(String jarg1);
    public final static native long DLAClassifier_init__SWIG_1(byte[] jarg1);
    public final static native void delete_DLAClassifier(long jarg1);
    public final static native int DLAClassifier_addStroke(long jarg1, DLAClassifier jarg1_, Object jarg2);
    public final static native int DLAClassifier_removeStroke(long jarg1, DLAClassifier jarg1_, int jarg2);
    public final static native int DLAClassifier_analyze(long jarg1, DLAClassifier jarg1_, boolean jarg2);
    public final static native long DLAClassifier_getResult(long jarg1, DLAClassifier jarg1_);
    public final static native void DLAClassifier_reset(long jarg1, DLAClassifier jarg1_, boolean jarg2);
}
