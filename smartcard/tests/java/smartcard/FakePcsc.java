package smartcard;

/**
 * The script and the records of the fake PC/SC client library (fake_pcsclite.cpp). Load it with
 * load() before libsmartcardjni, so that the bridge binds to it instead of pcsc-lite.
 */
final class FakePcsc {
    private FakePcsc() {}

    static void load() {
        String path = System.getenv("SMARTCARD_FAKE_PCSCLITE");
        if (path == null || path.isEmpty()) {
            throw new IllegalStateException("SMARTCARD_FAKE_PCSCLITE is not set");
        }
        System.load(path);
        System.loadLibrary("smartcardjni");
    }

    static native void reset();
    /** The result the named PC/SC function returns from now on. */
    static native void setResult(String function, int rv);
    /** false: calls leave every output as they found it. */
    static native void setWriteOutputs(boolean write);
    static native void setHandle(long handle);
    static native void setActiveProtocol(long protocol);
    static native void setState(long state);
    /** The returned length Transmit and Control report, whatever the buffer. */
    static native void setReplyLength(long length);
    static native void setAutoBytes(byte[] bytes);
    static native void setStatusChange(long eventState, long atrLength);
    static native void setReceivePci(long protocol, long cbPciLength);

    static native int calls(String function);
    static native int totalCalls();
    static native long lastHandle();
    static native long[] lastArgs();
    /** "T0", "T1", "RAW", "null", or "block:<protocol>:<cbPciLength>" for a block of the bridge's. */
    static native String lastSendPci();
    static native byte[] lastPciBytes();
    static native byte[] lastSendBytes();
    /** The receive buffer's size, -1 when there was none. */
    static native long lastCapacity();
    static native byte[][] lastReaderNames();
}
