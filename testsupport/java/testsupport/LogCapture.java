package testsupport;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Collections;
import java.util.List;

/**
 * Reads the log lines that native code wrote while the test ran. The build points the environment
 * variable PLATFORM_LOG_CAPTURE of every Java test at a file; each record is one line
 * "&lt;priority letter&gt;/&lt;tag&gt;: &lt;message&gt;".
 */
public final class LogCapture {
    private LogCapture() {}

    private static Path path() {
        String name = System.getenv("PLATFORM_LOG_CAPTURE");
        if (name == null || name.isEmpty()) {
            throw new IllegalStateException("PLATFORM_LOG_CAPTURE is not set");
        }
        return Paths.get(name);
    }

    /** Forgets every line written so far. */
    public static void clear() throws IOException {
        Files.write(path(), new byte[0]);
    }

    public static List<String> lines() throws IOException {
        Path p = path();
        if (!Files.exists(p)) {
            return Collections.emptyList();
        }
        return Files.readAllLines(p, StandardCharsets.UTF_8);
    }

    public static boolean contains(String line) throws IOException {
        return lines().contains(line);
    }
}
