package mathtest;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

/** The engine's test hooks, KWEQ_GetCharInfo and the model written for the tests (see java_probe.cpp). */
public final class MathProbe {
    static {
        System.load(System.getenv("MATH_JAVA_PROBE"));
        watch();
    }

    private MathProbe() {}

    private static native void watch();

    /** Every later recognition answers these candidates; null restores the engine's own. */
    public static native void setCandidates(String[] candidates);

    /** The dots per centimetre of the last writing area set, or -1. */
    public static native int lastDotsPerCm();

    /** KWEQ_GetCharInfo, which only native code can call. */
    public static native Object[] charInfo();

    /** Whether the stub layer holds a container image. */
    public static native boolean holdsContainer();

    /** Forces the probe library to load. */
    public static void load() {}

    /** The directory holding the test container, with its trailing separator. */
    public static String modelDirectory() {
        return System.getenv("MATH_TEST_MODEL");
    }

    /** One ink sample of the test model's directory: its expected candidate and its points. */
    public static final class Sample {
        public final String expected;
        public final int[] points;

        Sample(String expected, int[] points) {
            this.expected = expected;
            this.points = points;
        }

        public int pairs() {
            return points.length / 2;
        }
    }

    public static Sample sample(String name) throws IOException {
        return sample(name, "ink.txt");
    }

    /** A sample of another file of the same form in the test model's directory. */
    public static Sample sample(String name, String file) throws IOException {
        for (String line : Files.readAllLines(Paths.get(modelDirectory(), file), StandardCharsets.UTF_8)) {
            // Name, expected candidate (a LaTeX may hold spaces) and points, tab-separated.
            String[] f = line.split("\t");
            if (f.length != 3 || !f[0].equals(name)) {
                continue;
            }
            String[] numbers = f[2].trim().split(" ");
            int[] points = new int[numbers.length];
            for (int i = 0; i < points.length; i++) {
                points[i] = Integer.parseInt(numbers[i]);
            }
            return new Sample(f[1], points);
        }
        throw new IOException("no sample " + name + " in " + modelDirectory());
    }

    public static byte[] container() throws IOException {
        return Files.readAllBytes(Paths.get(modelDirectory(), "hwr_equation.dat"));
    }
}
