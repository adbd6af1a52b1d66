// The asset manager behind a Java AssetManager object.
#ifndef CALLIGRAPHY_ASSETSTANDIN_ANDROID_ASSET_MANAGER_JNI_H
#define CALLIGRAPHY_ASSETSTANDIN_ANDROID_ASSET_MANAGER_JNI_H

#include <jni.h>

#include "android/asset_manager.h"

extern "C" AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);

#endif  // CALLIGRAPHY_ASSETSTANDIN_ANDROID_ASSET_MANAGER_JNI_H
