package inkshapetest;

/** Test-only natives (libinkshape_java_probe) that look inside libinkshape's objects and frame. */
public final class InkshapeProbe {
  static {
    try {
      // libinkshape first: some probes call its natives in the loaded library.
      Class.forName("com.velmora.android.sdk.handwriting.shape.impl.tools.RecognitionEngineJNI");
    } catch (ClassNotFoundException e) {
      throw new ExceptionInInitializerError(e);
    }
    System.load(System.getenv("INKSHAPE_JAVA_PROBE"));
  }

  private InkshapeProbe() {}

  /** Every field of the element (of the named vector class) at the handle, as text. */
  public static native String describe(String vectorClass, long element);

  /** The text of a default-made element of the named vector class. */
  public static native String describeDefault(String vectorClass);

  /** Gives the element distinctive contents made from the seed. */
  public static native void mark(String vectorClass, long element, int seed);

  /** The identity of the geometry object a ShapeInfo shares with its copies. */
  public static native long propertiesId(long shapeInfo);

  /** The frame's exception routine with the code and message. */
  public static native void raise(int code, String message);

  /** A native exception inside the natives' boundary: 0 bad_alloc, 1 length_error, 2 out_of_range,
   *  3 invalid_argument, 4 runtime_error, other an int. */
  public static native void throwNative(int kind);

  /** libinkshape's PointFVector_get with an IllegalStateException already pending. */
  public static native long getWithPendingException(long vector, int index);

  /** libinkshape's swig_module_init on the given class. */
  public static native void moduleInit(Class<?> engineClass);

  /** The same initialisation in the probe's copy of the frame, which moduleCacheMask reads. */
  public static native void moduleInitCopy(Class<?> engineClass);

  /** Bit 0: class cached; bits 1 to 4: callback ids 0 to 3 found. */
  public static native int moduleCacheMask();
}
