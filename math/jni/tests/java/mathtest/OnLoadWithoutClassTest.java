package mathtest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.InvocationTargetException;
import java.util.Arrays;
import org.junit.Test;
import testsupport.LogCapture;

/**
 * JNI_OnLoad of libinkmath where its Java class cannot be found: the library is loaded from a class
 * loader of its own that hides the class (a JVM of its own: the library belongs to one loader).
 */
public class OnLoadWithoutClassTest {
    /** Runs inside the hiding loader: JNI_OnLoad looks the class up through this class's loader. */
    public static final class Loader {
        public static void load() {
            System.loadLibrary("inkmath");
        }
    }

    private static final class HidingLoader extends ClassLoader {
        private final String hidden;

        HidingLoader(ClassLoader parent, String hidden) {
            super(parent);
            this.hidden = hidden;
        }

        @Override
        protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
            synchronized (getClassLoadingLock(name)) {
                if (name.equals(hidden)) {
                    throw new ClassNotFoundException(name);
                }
                if (!name.equals(Loader.class.getName())) {
                    return super.loadClass(name, resolve);
                }
                Class<?> c = findLoadedClass(name);
                if (c == null) {
                    c = defineOwn(name);
                }
                if (resolve) {
                    resolveClass(c);
                }
                return c;
            }
        }

        private Class<?> defineOwn(String name) throws ClassNotFoundException {
            String resource = name.replace('.', '/') + ".class";
            try (InputStream in = getParent().getResourceAsStream(resource)) {
                if (in == null) {
                    throw new ClassNotFoundException(name);
                }
                ByteArrayOutputStream bytes = new ByteArrayOutputStream();
                byte[] chunk = new byte[4096];
                for (int n; (n = in.read(chunk)) > 0; ) {
                    bytes.write(chunk, 0, n);
                }
                byte[] b = bytes.toByteArray();
                return defineClass(name, b, 0, b.length);
            } catch (IOException e) {
                throw new ClassNotFoundException(name, e);
            }
        }
    }

    @Test
    public void loadFailsWithTheClassLine() throws Exception {
        LogCapture.clear();
        // The probe links libinkmath: it stays mapped when the failed load unloads it.
        MathProbe.load();
        ClassLoader loader = new HidingLoader(OnLoadWithoutClassTest.class.getClassLoader(),
                "com.velmora.android.sdk.handwriting.math.impl.MathRecognizerLib");
        Throwable thrown = null;
        try {
            loader.loadClass(Loader.class.getName()).getMethod("load").invoke(null);
        } catch (InvocationTargetException e) {
            thrown = e.getCause();
        }
        assertNotNull("the load must fail", thrown);
        assertTrue(thrown.toString(), thrown instanceof UnsatisfiedLinkError);
        assertEquals(Arrays.asList("E/KWEQ_JNI_DEBUG: Fatal error: unable to get class"), LogCapture.lines());
    }
}
