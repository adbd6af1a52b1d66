// Estimates the quality factor a JPEG file was compressed with, from the sums of its quantisation
// tables compared against the standard tables scaled to every quality from 1 to 100.
#ifndef QUALITYPROBE_QUALITYPROBE_H
#define QUALITYPROBE_QUALITYPROBE_H

#include <cstdint>
#include <cstdio>

// The standard luminance and chrominance tables (JPEG Annex K, K.1 and K.2), row by row.
extern const uint32_t IJG_STANDARD_Y_QT[64];
extern const uint32_t IJG_STANDARD_Ch_QT[64];

// Entry qf - 1 holds the table sum at quality qf; filled by generate_sum_value_qt_for_all_Q.
extern uint32_t QT_Y_SUM[100];
extern uint32_t QT_Ch_SUM[100];

// Writes the standard table scaled to qf: luminance when type is non-zero, chrominance when 0.
void generate_qtable_for_all_Q(uint32_t out[64], uint32_t qf, int type);

// Fills QT_Y_SUM and QT_Ch_SUM for qualities 1 to 100.
void generate_sum_value_qt_for_all_Q();

// The index (quality - 1) whose reference sums lie nearest to the given table sums: the average of the
// luminance and chrominance indexes, rounded down.
int compare_partial_qt_sum(uint32_t y_sum, uint32_t ch_sum);

// The next marker of the file (0xFF00 + code), or 0 at end of file.
int Read_JPEG_Marker(FILE* file);

// Walks the segments of an open JPEG file: 1 when it does not start with SOI, 0 when no chrominance
// table was found, else the estimated quality index.
int Extract_JPEG_QT_Process(FILE* file);

#endif  // QUALITYPROBE_QUALITYPROBE_H
