package smartcard;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.InvocationTargetException;

/**
 * Loads libsmartcardjni from a class loader of its own that cannot see one chosen class, to watch
 * JNI_OnLoad meet a class path that lacks it. The library can belong to one loader per JVM, so each
 * use needs a JVM of its own (a test class of its own).
 */
public final class IsolatedLoad {
    /** Runs inside the isolated loader: JNI_OnLoad looks classes up through this class's loader. */
    public static final class Loader {
        public static void load() {
            System.loadLibrary("smartcardjni");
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
                boolean own = name.startsWith("com.cardovo.") || name.startsWith("android.content.")
                        || name.equals(Loader.class.getName());
                if (!own) {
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

    private IsolatedLoad() {}

    /** Loads the library where `hidden` cannot be found; returns what the load threw, or null. */
    static Throwable loadHiding(String hidden) throws Exception {
        // After a failed JNI_OnLoad the JVM unloads the library and then logs its name from memory the
        // unload freed, which AddressSanitizer reports. The probe library links libsmartcardjni, so
        // loading it first keeps libsmartcardjni mapped through that unload (the probe has no
        // JNI_OnLoad, so this runs none of the bridge's).
        System.load(System.getenv("SMARTCARD_WRAPPER_PROBE"));
        ClassLoader loader = new HidingLoader(IsolatedLoad.class.getClassLoader(), hidden);
        try {
            loader.loadClass(Loader.class.getName()).getMethod("load").invoke(null);
            return null;
        } catch (InvocationTargetException e) {
            return e.getCause();
        }
    }
}
