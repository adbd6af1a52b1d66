// The two debug writers: one record per call, appended in the host's byte order. A record is its
// 16-bit size in bytes, the value 10, 256 zero values, the values 10 and 0, then the points as
// 16-bit values.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "symbol/hwr/scr_engine.h"

namespace HWR {
namespace {

void appendRecord(const char* name, const std::vector<std::int16_t>& points) {
  std::vector<std::int16_t> record;
  record.push_back(static_cast<std::int16_t>(2 * points.size() + 520));
  record.push_back(10);
  record.insert(record.end(), 256, 0);
  record.push_back(10);
  record.push_back(0);
  record.insert(record.end(), points.begin(), points.end());
  const int fd = ::open(name, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // A short write leaves a cut record; debug output has nobody to report it to.
    (void)!::write(fd, record.data(), record.size() * sizeof(std::int16_t));
  }
  ::close(fd);
}

}  // namespace

void SCRRecogCommon::SaveCharToPLT(const unsigned char* points, int count) {
  std::vector<std::int16_t> values;
  for (int i = 0; i < 2 * count; ++i) values.push_back(points[i] == 255 ? -1 : points[i]);
  appendRecord("img2plt.plt", values);
}

void SCRRecogCommon::SaveCharXYToPLT(const MHW_ONLINE_CHAR_DATA* character) {
  std::vector<std::int16_t> values;
  for (int s = 0; s < character->strokeCount; ++s) {
    for (int p = character->strokeEnd[s]; p < character->strokeEnd[s + 1]; ++p) {
      values.push_back(character->x[p]);
      values.push_back(character->y[p]);
    }
    values.push_back(-1);
    values.push_back(0);
  }
  values.push_back(-1);
  values.push_back(-1);
  appendRecord("point2plt.plt", values);  // 4 (points + strokes) + 524 bytes
}

}  // namespace HWR
