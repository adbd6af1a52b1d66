// A host stand-in of the platform's asset manager: the Java object handed to
// AAssetManager_fromJava is a test-side calligraphy.AssetFolder whose String field "path" names a
// folder; assets are the files below it. As on the platform, a manager lives as long as the
// process (one per folder), and each opened asset is owned by its caller until AAsset_close.
#include "android/asset_manager_jni.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct AAssetManager {
  std::string folder;
};

struct AAsset {
  std::FILE* file;
  off_t length;
};

namespace {

std::mutex managersLock;
std::map<std::string, std::unique_ptr<AAssetManager>>& managers() {
  static std::map<std::string, std::unique_ptr<AAssetManager>> all;
  return all;
}

}  // namespace

extern "C" AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
  if (assetManager == nullptr) return nullptr;
  jclass cls = env->GetObjectClass(assetManager);
  jfieldID field = env->GetFieldID(cls, "path", "Ljava/lang/String;");
  env->DeleteLocalRef(cls);
  if (field == nullptr) {
    env->ExceptionClear();  // not an asset folder object
    return nullptr;
  }
  auto path = static_cast<jstring>(env->GetObjectField(assetManager, field));
  if (path == nullptr) return nullptr;
  const char* chars = env->GetStringUTFChars(path, nullptr);
  std::string folder = chars != nullptr ? chars : "";
  if (chars != nullptr) env->ReleaseStringUTFChars(path, chars);
  env->DeleteLocalRef(path);
  std::lock_guard<std::mutex> hold(managersLock);
  std::unique_ptr<AAssetManager>& slot = managers()[folder];
  if (!slot) slot.reset(new AAssetManager{folder});
  return slot.get();
}

extern "C" AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
  if (mgr == nullptr || filename == nullptr) return nullptr;
  std::FILE* file = std::fopen((mgr->folder + "/" + filename).c_str(), "rb");
  if (file == nullptr) return nullptr;
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return nullptr;
  }
  const long length = std::ftell(file);
  std::rewind(file);
  if (length < 0) {
    std::fclose(file);
    return nullptr;
  }
  return new AAsset{file, static_cast<off_t>(length)};
}

extern "C" int AAsset_read(AAsset* asset, void* buf, size_t count) {
  const size_t got = std::fread(buf, 1, count, asset->file);
  return std::ferror(asset->file) ? -1 : static_cast<int>(got);
}

extern "C" off_t AAsset_getLength(AAsset* asset) { return asset->length; }

extern "C" void AAsset_close(AAsset* asset) {
  if (asset == nullptr) return;
  std::fclose(asset->file);
  delete asset;
}
