// Host stand-in of the platform's property lookup. The handset's <cutils/properties.h> cannot be used
// here (it needs bionic's property headers), so this declares the same function with the same limit.
//
// Test seam: the file named by the environment variable PLATFORM_PROPERTY_FILE holds one
// "key=value" per line; a key that is not there (or no file) reads as the default.
#ifndef PLATFORM_SYSPROP_PROPERTIES_H
#define PLATFORM_SYSPROP_PROPERTIES_H

// The platform's maximum property value length, terminating zero included.
#define PROPERTY_VALUE_MAX 92

#ifdef __cplusplus
extern "C" {
#endif

// Copies the value of key (or default_value, or "" when that is null) into value, which holds
// PROPERTY_VALUE_MAX bytes; the copy is cut to PROPERTY_VALUE_MAX - 1 bytes and always terminated.
// Returns the length of the copy.
int property_get(const char* key, char* value, const char* default_value);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_SYSPROP_PROPERTIES_H
