package smartcard;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

/**
 * A private pcscd with the virtual reader and the virtual card, started for one test class and stopped
 * after it (see pcscd-sandbox). The build gives its paths and port through the environment; the client
 * library finds the daemon through PCSCLITE_CSOCK_NAME, which must be set before the JVM starts.
 */
final class PcscdSandbox implements AutoCloseable {
    private final String script;
    private final String dir;

    private PcscdSandbox(String script, String dir) {
        this.script = script;
        this.dir = dir;
    }

    private static String env(String name) {
        String value = System.getenv(name);
        if (value == null || value.isEmpty()) {
            throw new IllegalStateException(name + " is not set");
        }
        return value;
    }

    static PcscdSandbox start() throws IOException, InterruptedException {
        File socket = new File(env("PCSCLITE_CSOCK_NAME"));
        String dir = socket.getParentFile().getParent();
        PcscdSandbox sandbox = new PcscdSandbox(env("SMARTCARD_SANDBOX_SCRIPT"), dir);
        sandbox.run("start", dir, env("SMARTCARD_VPCD_PORT"), env("SMARTCARD_VIRTUAL_CARD"));
        return sandbox;
    }

    @Override
    public void close() throws IOException, InterruptedException {
        run("stop", dir);
    }

    private void run(String... args) throws IOException, InterruptedException {
        String[] command = new String[args.length + 1];
        command[0] = script;
        System.arraycopy(args, 0, command, 1, args.length);
        File output = File.createTempFile("pcscd-sandbox", ".out");
        try {
            Process process = new ProcessBuilder(command).redirectErrorStream(true).redirectOutput(output).start();
            int status = process.waitFor();
            if (status != 0) {
                throw new IOException("pcscd-sandbox " + args[0] + " failed (" + status + "): "
                        + new String(Files.readAllBytes(output.toPath()), StandardCharsets.UTF_8));
            }
        } finally {
            output.delete();
        }
    }
}
