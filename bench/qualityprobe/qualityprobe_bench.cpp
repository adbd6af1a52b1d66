// The quality estimate reads only the headers of a JPEG file, so it should cost a tiny fraction of
// decoding the picture. Compares both on one 4000x3000 file made by cjpeg at start-up.
//   build/release/bench/qualityprobe_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qualityprobe/file_operation.h"
#include "qualityprobe/qualityprobe.h"

namespace {

// Times the header-only quality estimate against a full libjpeg decode of the same file. The
// program's main prepares the estimator's tables, writes the picture and stores its path here, and
// both benchmarks then open that path in each iteration, so file access is part of both timings.
// The path must be set before the benchmarks run, and the file must stay until they have finished.
std::string g_path;

std::string makeLargeJpeg() {
  const int width = 4000, height = 3000;
  const std::string ppm = "/tmp/qualityprobe_bench.ppm";
  const std::string jpg = "/tmp/qualityprobe_bench.jpg";
  FILE* f = std::fopen(ppm.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  std::vector<unsigned char> row(width * 3);
  unsigned seed = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;  // some noise so the entropy-coded data has a realistic size
      // Takes five bits of the generator's state, so the noise lies between 0 and 31; blue gets
      // none.
      const unsigned noise = (seed >> 16) & 0x1F;
      row[3 * x] = static_cast<unsigned char>((x / 16 + noise) & 0xFF);
      row[3 * x + 1] = static_cast<unsigned char>((y / 12 + noise) & 0xFF);
      row[3 * x + 2] = static_cast<unsigned char>(((x + y) / 28) & 0xFF);
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  std::fclose(f);
  const std::string command = std::string(CJPEG_PROGRAM) + " -quality 85 -outfile " + jpg + " " + ppm;
  // Without the JPEG there is nothing to measure, so a failed cjpeg run ends the program.
  if (std::system(command.c_str()) != 0) std::abort();
  std::remove(ppm.c_str());
  return jpg;
}

void BM_EstimateQuality(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(process_file(g_path.c_str()));
}
BENCHMARK(BM_EstimateQuality)->Unit(benchmark::kMicrosecond);

void BM_DecodeWhole(benchmark::State& state) {
  // Kept outside the loop so that later iterations reuse the memory and do not time its
  // allocation.
  std::vector<unsigned char> pixels;
  for (auto _ : state) {
    FILE* f = std::fopen(g_path.c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // The output size is read only after jpeg_start_decompress, which settles it.
    const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    pixels.resize(stride * cinfo.output_height);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW rowPointer = pixels.data() + stride * cinfo.output_scanline;
      jpeg_read_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_DecodeWhole)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Done once ahead of the runs, so its cost stays out of the estimate's time.
  generate_sum_value_qt_for_all_Q();
  g_path = makeLargeJpeg();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(g_path.c_str());
  return 0;
}
