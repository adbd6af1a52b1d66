// The plug-ins' two log tags: the JNI glue and the pens log as the library, the framework and the GL
// classes as the GL layer.
#ifndef PENBRUSH_FRAMEWORK_LOG_TAGS_H
#define PENBRUSH_FRAMEWORK_LOG_TAGS_H

namespace Quill {

constexpr char kLibraryTag[] = "Quill_Library";
constexpr char kGLTag[] = "qen_log";

}  // namespace Quill

#endif  // PENBRUSH_FRAMEWORK_LOG_TAGS_H
