// Signature texts of the natives' trace lines.
#include "penbrush/framework/pen_glue.h"

namespace Quill {

std::string BrushSignature(const char* brushName, const char* pattern) {
  std::string text(pattern);
  const std::string name(brushName);
  for (size_t pos = text.find("NAME"); pos != std::string::npos; pos = text.find("NAME", pos + name.size()))
    text.replace(pos, 4, name);
  return text;
}

}  // namespace Quill
