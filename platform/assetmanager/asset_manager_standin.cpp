// A host stand-in of the platform's asset manager: the Java object handed to
// AAssetManager_fromJava is a test-side calligraphy.AssetFolder whose String field "path" names a
// folder; assets are the files below it. As on the platform, a manager lives as long as the
// process (one per folder), and each opened asset is owned by its caller until AAsset_close.
#include "android/asset_manager_jni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// An asset is a regular file below the folder. The folder comes from the app, so an asset's name may
// stand for a FIFO with no writer (a plain open would wait for one forever), a device or a folder: the
// file is opened without waiting, checked on the descriptor itself, and only then switched to blocking
// reads. Anything but a regular file is an asset that cannot be opened, like a missing one.
extern "C" AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
  if (mgr == nullptr || filename == nullptr) return nullptr;
  const int fd = open((mgr->folder + "/" + filename).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* file = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
    file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return nullptr;
  }
  return new AAsset{file, st.st_size};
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
