// The part of the platform's asset manager that libinkcalli reads its style database through.
#ifndef CALLIGRAPHY_ASSETSTANDIN_ANDROID_ASSET_MANAGER_H
#define CALLIGRAPHY_ASSETSTANDIN_ANDROID_ASSET_MANAGER_H

#include <sys/types.h>

#include <cstddef>

extern "C" {

struct AAssetManager;
struct AAsset;

enum { AASSET_MODE_UNKNOWN = 0, AASSET_MODE_RANDOM = 1, AASSET_MODE_STREAMING = 2, AASSET_MODE_BUFFER = 3 };

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int mode);
// Bytes read (0 at the end), or a negative value on error.
int AAsset_read(AAsset* asset, void* buf, size_t count);
off_t AAsset_getLength(AAsset* asset);
void AAsset_close(AAsset* asset);

}  // extern "C"

#endif  // CALLIGRAPHY_ASSETSTANDIN_ANDROID_ASSET_MANAGER_H
