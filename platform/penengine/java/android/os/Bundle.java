package android.os;

/** Host stand-in: the plug-ins never read a bundle. */
public final class Bundle {}
