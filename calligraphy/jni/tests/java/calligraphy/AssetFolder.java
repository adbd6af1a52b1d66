package calligraphy;

/** The object the host's asset-manager stand-in takes for an asset manager: a folder of assets. */
public final class AssetFolder {
  public final String path;

  public AssetFolder(String path) {
    this.path = path;
  }
}
