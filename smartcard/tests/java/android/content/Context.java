package android.content;

/** Stand-in for the platform class that PcscLite.initialize names in its signature. */
public class Context {}
