// Scanline fill of flattened cubics, and PNG output through libpng.
#include "outline_render.h"

#include <sys/stat.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns outline lists into pixels: edgesOf flattens the cubics into directed straight edges, and
// fill scans those edges row by row and paints the spans whose winding number is not zero. The two
// render functions and FilledShare differ in which outlines they pass together and what they do
// with a painted pixel. An edge's direction matters, since it gives the sign of its winding step.
struct Edge {
  double x0, y0, x1, y1;
};

constexpr int kFlattenSteps = 16;

// Edges of the outlines before (outer == false) or after (outer == true) the separator. Like a
// path's line-to, a cubic that starts a unit away from where the previous one ended is joined to
// it by a straight edge, and each outline is closed back to its start.
std::vector<Edge> edgesOf(const std::vector<uint16_t>& list, bool outer) {
  std::vector<Edge> edges;
  bool afterSeparator = false;
  bool open = false;
  double startX = 0, startY = 0, lastX = 0, lastY = 0;
  // Does nothing when no outline is open, so successive markers and the call after the loop add no
  // stray edge.
  auto closeOutline = [&]() {
    if (open && (lastX != startX || lastY != startY)) edges.push_back({lastX, lastY, startX, startY});
    open = false;
  };
  for (size_t p = 0; p + 1 < list.size();) {
    if (list[p] == 0xFFFF) {
      closeOutline();
      if (list[p + 1] == 0xFFFF) break;
      if (list[p + 1] == 7) afterSeparator = true;
      p += 2;
      continue;
    }
    // An incomplete cubic at the end of the list is dropped.
    if (p + 8 > list.size()) break;
    if (afterSeparator == outer) {
      const uint16_t* c = &list[p];
      // The first cubic sets both start and last point to its own start, so no joining edge is
      // made for it.
      if (!open) {
        startX = lastX = c[0], startY = lastY = c[1];
        open = true;
      }
      double px = c[0], py = c[1];
      if (px != lastX || py != lastY) edges.push_back({lastX, lastY, px, py});
      // At k = 16, s is 0 and the point is exactly (c[6], c[7]), which lets the joins and the
      // closing test compare coordinates for equality.
      for (int k = 1; k <= kFlattenSteps; ++k) {
        const double t = double(k) / kFlattenSteps, s = 1 - t;
        const double x = s * s * s * c[0] + 3 * t * s * s * c[2] + 3 * t * t * s * c[4] + t * t * t * c[6];
        const double y = s * s * s * c[1] + 3 * t * s * s * c[3] + 3 * t * t * s * c[5] + t * t * t * c[7];
        edges.push_back({px, py, x, y});
        px = x, py = y;
      }
      lastX = px, lastY = py;
    }
    p += 8;
  }
  closeOutline();
  return edges;
}

// Calls paint(x, y) for each pixel whose centre has a non-zero winding number.
template <typename Paint>
void fill(const std::vector<Edge>& edges, int left, int top, int width, int height, Paint paint) {
  std::vector<std::pair<double, int>> crossings;
  for (int row = 0; row < height; ++row) {
    const double y = top + row + 0.5;
    crossings.clear();
    for (const Edge& e : edges) {
      // An end lying on the scan line counts as above it, so a vertex shared by two edges going
      // the same way is crossed once: at y = 10.5, an edge from 2 to 10.5 is skipped and one from
      // 10.5 to 20 counts. Horizontal edges are skipped too, which keeps the division below from
      // dividing by zero.
      if ((e.y0 <= y) == (e.y1 <= y)) continue;
      const double x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
      crossings.push_back({x, e.y1 > e.y0 ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].second;
      if (winding == 0) continue;
      // Picks the columns whose centres lie between the two crossings, clamped to the window. With
      // left = 50 and crossings at 52.3 and 55.7, columns 2 to 5 are painted, centres 52.5 to
      // 55.5.
      const int from = std::max(0, int(std::ceil(crossings[k].first - 0.5 - left)));
      const int to = std::min(width - 1, int(std::floor(crossings[k + 1].first - 0.5 - left)));
      for (int col = from; col <= to; ++col) paint(col, row);
    }
  }
}

// The input strokes, one pixel wide, in blue.
void drawStrokes(Raster& r, const std::vector<uint16_t>& strokes, int left, int top) {
  for (size_t p = 0; p + 3 < strokes.size(); p += 2) {
    // A pair of points with a marker at either end draws nothing, which keeps separate strokes
    // apart.
    if (strokes[p] == 0xFFFF || strokes[p + 2] == 0xFFFF) continue;
    const double x0 = strokes[p], y0 = strokes[p + 1], x1 = strokes[p + 2], y1 = strokes[p + 3];
    // The added 1 keeps the samples less than a pixel apart and avoids dividing by zero when both
    // points are the same.
    const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int k = 0; k <= steps; ++k) {
      const double t = double(k) / steps;
      r.set(int(x0 + t * (x1 - x0)) - left, int(y0 + t * (y1 - y0)) - top, 40, 90, 230);
    }
  }
}

}  // namespace

void Raster::set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  // drawStrokes relies on this clipping, as it passes points outside the window.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
  p[0] = r, p[1] = g, p[2] = b;
}

Raster RenderOutlines(const std::vector<uint16_t>& outlineList, const std::vector<uint16_t>& strokes,
                      int left, int top, int width, int height) {
  Raster r;
  r.width = width;
  r.height = height;
  r.rgb.assign(static_cast<size_t>(width) * height * 3, 255);
  // Later drawing overwrites earlier pixels, so the copies go first and the strokes last.
  fill(edgesOf(outlineList, true), left, top, width, height,
       [&](int x, int y) { r.set(x, y, 240, 150, 120); });
  fill(edgesOf(outlineList, false), left, top, width, height,
       [&](int x, int y) { r.set(x, y, 20, 20, 20); });
  drawStrokes(r, strokes, left, top);
  return r;
}

Raster RenderContourOutlines(const std::vector<uint16_t>& outlineList, const std::vector<uint16_t>& strokes,
                             int left, int top, int width, int height) {
  Raster r;
  r.width = width;
  r.height = height;
  r.rgb.assign(static_cast<size_t>(width) * height * 3, 255);
  std::vector<uint16_t> stroke;
  for (size_t p = 0; p + 1 < outlineList.size(); p += 2) {
    stroke.push_back(outlineList[p]);
    stroke.push_back(outlineList[p + 1]);
    // A loop marker (0xFFFF, 0xEEEE) is not an end, so it stays in stroke. All loops of a stroke
    // then share one winding count, and an inner loop running the opposite way leaves a hole.
    const bool end = outlineList[p] == 0xFFFF && (outlineList[p + 1] == 0 || outlineList[p + 1] == 0xFFFF);
    if (!end) continue;
    stroke.push_back(0xFFFF);
    stroke.push_back(0xFFFF);
    fill(edgesOf(stroke, false), left, top, width, height, [&](int x, int y) { r.set(x, y, 20, 20, 20); });
    stroke.clear();
    if (outlineList[p + 1] == 0xFFFF) break;
  }
  drawStrokes(r, strokes, left, top);
  return r;
}

double FilledShare(const std::vector<uint16_t>& outlineList, int left, int top, int width, int height) {
  long filled = 0;
  std::vector<uint8_t> seen(static_cast<size_t>(width) * height, 0);
  fill(edgesOf(outlineList, false), left, top, width, height, [&](int x, int y) {
    // A crossing exactly on a pixel centre belongs to the spans on both sides, so fill can paint
    // that pixel twice; seen makes it count once.
    uint8_t& s = seen[static_cast<size_t>(y) * width + x];
    if (!s) s = 1, ++filled;
  });
  return double(filled) / (double(width) * height);
}

bool WritePng(const Raster& raster, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  // A libpng error jumps back here with a non-zero value and takes the else branch, so success and
  // failure share the cleanup below.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, raster.width, raster.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < raster.height; ++y) {
      png_write_row(png, const_cast<png_bytep>(raster.at(0, y)));
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return ok;
}

std::string OutlinePngDir() {
  // mkdir's result is ignored because it also fails when the folder exists. It makes only the last
  // folder of the path, so the parent must be there.
  const char* dir = CALLIGRAPHY_PNG_DIR;
  ::mkdir(dir, 0755);
  return dir;
}
