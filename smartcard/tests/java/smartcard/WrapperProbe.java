package smartcard;

/** Direct calls into the holder wrappers of libsmartcardjni (wrapper_probe.cpp). */
final class WrapperProbe {
    private WrapperProbe() {}

    static void load() {
        System.loadLibrary("smartcardjni");
        String path = System.getenv("SMARTCARD_WRAPPER_PROBE");
        if (path == null || path.isEmpty()) {
            throw new IllegalStateException("SMARTCARD_WRAPPER_PROBE is not set");
        }
        System.load(path);
    }

    /** CBYTE_ARRAY.getBytes into a buffer of size bytes, copied into out (size bytes). */
    static native int getBytes(Object byteArrayHolder, int size, byte[] out);
    static native Object newByteArray(byte[] data);
    static native Object newDword(long value);
    static native boolean updateDword(Object dwordHolder, long value);
    static native long dwordValue(Object dwordHolder);
    /** [dwProtocol, cbPciLength, protocol bytes...] of the block built from the holder. */
    static native long[] getIoRequest(Object ioRequestHolder);
    /** updateIoRequest from a block of header + extra bytes that claims cbPciLength. */
    static native void updateIoRequest(Object ioRequestHolder, int protocol, long cbPciLength, byte[] extra);
    static native Object newIoRequest(int protocol, long cbPciLength, byte[] extra);
    static native boolean setOutputs(Object[] readerStates, int n, int eventState, byte[] atr);
    /** [dwEventState, cbAtr, ATR bytes...] per entry, or null when reading failed. */
    static native long[] getOutputs(Object[] readerStates, int n);
    static native Object[] newReaderStates(String[] names, int[] currentStates);
    static native void logBytes(byte[] data);
}
