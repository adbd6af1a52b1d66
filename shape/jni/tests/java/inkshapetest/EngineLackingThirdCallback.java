package inkshapetest;

import com.velmora.android.sdk.handwriting.shape.impl.tools.SceneObjectVisitor;

/** RecognitionEngineJNI's visit callbacks without the third (the polygon's). */
public final class EngineLackingThirdCallback {
  private EngineLackingThirdCallback() {}

  public static void SwigDirector_SceneObjectVisitor_visit__SWIG_0(SceneObjectVisitor jself, long object) {}

  public static void SwigDirector_SceneObjectVisitor_visit__SWIG_1(SceneObjectVisitor jself, long object) {}

  public static void SwigDirector_SceneObjectVisitor_visit__SWIG_3(SceneObjectVisitor jself, long object) {}
}
