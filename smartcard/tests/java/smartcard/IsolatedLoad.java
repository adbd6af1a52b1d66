package smartcard;

import testsupport.HidingClassLoader;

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

    private IsolatedLoad() {}

    /** Loads the library where `hidden` cannot be found; returns what the load threw, or null. */
    static Throwable loadHiding(String hidden) throws Exception {
        // After a failed JNI_OnLoad the JVM unloads the library and then logs its name from memory the
        // unload freed, which AddressSanitizer reports. The probe library links libsmartcardjni, so
        // loading it first keeps libsmartcardjni mapped through that unload (the probe has no
        // JNI_OnLoad, so this runs none of the bridge's).
        System.load(System.getenv("SMARTCARD_WRAPPER_PROBE"));
        // The bridge's own classes and the platform stand-ins it calls are defined by the hiding loader,
        // so that JNI_OnLoad looks them up through it.
        HidingClassLoader loader = new HidingClassLoader(IsolatedLoad.class.getClassLoader(), hidden, null,
                name -> name.startsWith("com.cardovo.") || name.startsWith("android.content.")
                        || name.equals(Loader.class.getName()));
        return loader.callStatic(Loader.class.getName(), "load");
    }
}
