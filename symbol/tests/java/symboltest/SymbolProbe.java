package symboltest;

/** Generated pages and the test model, from the probe library (see java_probe.cpp). */
public final class SymbolProbe {
    static {
        System.load(System.getenv("SYMBOL_JAVA_PROBE"));
    }

    private SymbolProbe() {}

    /** Makes the loaded libinksymbol use a model built from the generator's symbols. */
    public static native void installTestModel();

    public static native void removeTestModel();

    /** The strokes of a generated page, each ending with (-1, -1). */
    public static native short[][] page(int seed, int characters, boolean symbols);

    /** For each symbol of page(seed, characters, true): code, first stroke, last stroke. */
    public static native int[] expected(int seed, int characters);

    /**
     * The strokes of a page of the ink tools (held-out or train style, a finder symbol or look-alike
     * for symbolPercent characters in a hundred), each ending with (-1, -1).
     */
    public static native short[][] inkPage(int seed, boolean heldOut, int symbolPercent);

    /** For each symbol of that page the library reports: code, first stroke, last stroke. */
    public static native int[] inkExpected(int seed, boolean heldOut, int symbolPercent);

    /** Forces the probe library to load. */
    public static void load() {}
}
