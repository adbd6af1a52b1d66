// Reading one asset whole into a heap buffer.
#ifndef CALLIGRAPHY_JNI_READ_FROM_ASSETS_H
#define CALLIGRAPHY_JNI_READ_FROM_ASSETS_H

#include <android/asset_manager.h>

// The asset's bytes and a 0 byte after them in a malloc'd buffer, *size = length + 1; null when
// it cannot be opened, allocated or read whole. The asset is closed in every case.
char* readFromAssets(AAssetManager* manager, const char* name, int* size);

#endif  // CALLIGRAPHY_JNI_READ_FROM_ASSETS_H
