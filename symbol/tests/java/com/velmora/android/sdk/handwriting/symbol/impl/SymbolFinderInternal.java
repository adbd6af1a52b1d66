package com.velmora.android.sdk.handwriting.symbol.impl;

/** The natives of libinksymbol, registered by its JNI_OnLoad. */
public final class SymbolFinderInternal {
    static {
        System.loadLibrary("inksymbol");
    }

    private SymbolFinderInternal() {}

    public static native long KWSF_Init();

    public static native int KWSF_Add_Stroke(long handle, short[] values, int count);

    public static native String KWSF_Recog(long handle);

    public static native void KWSF_Clear(long handle);

    public static native void KWSF_Close(long handle);

    public static native int KWSF_Get_Start_Index(long handle, int index);

    public static native int KWSF_Get_End_Index(long handle, int index);
}
