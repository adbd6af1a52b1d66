package testsupport;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.InvocationTargetException;
import java.util.function.Predicate;

/**
 * A class loader that cannot see one chosen class (or sees a bare stand-in in its place) and defines
 * its own copies of the classes it owns, so that a native library loaded from one of those meets, in
 * JNI_OnLoad, a class path that lacks the class. A library belongs to one loader per JVM, so each
 * use needs a JVM of its own (a test class of its own).
 */
public final class HidingClassLoader extends ClassLoader {
    private final String hidden;
    private final byte[] standIn;  // null: the class is missing
    private final Predicate<String> owns;

    public HidingClassLoader(ClassLoader parent, String hidden, byte[] standIn, Predicate<String> owns) {
        super(parent);
        this.hidden = hidden;
        this.standIn = standIn;
        this.owns = owns;
    }

    /**
     * Calls the public static no-argument `method` of this loader's own copy of `className`; returns
     * what it threw, or null.
     */
    public Throwable callStatic(String className, String method) throws Exception {
        try {
            loadClass(className).getMethod(method).invoke(null);
            return null;
        } catch (InvocationTargetException e) {
            return e.getCause();
        }
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        synchronized (getClassLoadingLock(name)) {
            if (name.equals(hidden)) {
                if (standIn == null) {
                    throw new ClassNotFoundException(name);
                }
                Class<?> c = findLoadedClass(name);
                return c != null ? c : defineClass(name, standIn, 0, standIn.length);
            }
            if (!owns.test(name)) {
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
