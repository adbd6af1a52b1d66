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

    public static final int TRAIN = 0;
    public static final int HELD_OUT = 1;
    /** Held-out writers' notes pages: text with drawings, stars and hearts doodled among them. */
    public static final int NOTES_HELD_OUT = 2;

    /**
     * The strokes of a page of the ink tools (style TRAIN, HELD_OUT or NOTES_HELD_OUT, a finder symbol
     * or look-alike for symbolPercent characters in a hundred), each ending with (-1, -1).
     */
    public static native short[][] inkPage(int seed, int style, int symbolPercent);

    /**
     * For each symbol of that page of a code the library reports: code, first stroke, last stroke, and
     * 1 for a finder symbol or 0 for a star or heart drawn as a doodle.
     */
    public static native int[] inkExpected(int seed, int style, int symbolPercent);

    /** Forces the probe library to load. */
    public static void load() {}
}
