// File access of the JPEG quality estimator.
#ifndef QUALITYPROBE_FILE_OPERATION_H
#define QUALITYPROBE_FILE_OPERATION_H

// Opens the file in binary mode and estimates its quality (see Extract_JPEG_QT_Process); 1 when the
// file cannot be opened, which includes a path that names anything but a regular file (a FIFO, a
// directory, a device).
int process_file(const char* file_name);

// The next token of text, as strtok: a non-null text starts a new scan, a null text continues the
// last one (null when there is none or it is exhausted). Modifies text in place. Each thread keeps its
// own position.
char* extract_token(char* text, const char* separators);

#endif  // QUALITYPROBE_FILE_OPERATION_H
