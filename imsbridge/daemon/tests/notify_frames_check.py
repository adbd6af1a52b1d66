#!/usr/bin/env python3
"""Decodes notification frames that telbridged sent, with an independent protobuf runtime, and
compares each with the Notify the test expects: same fields, same presence, same values.

Usage: notify_frames_check.py PYTHON_SCHEMA_DIR FRAMES_FILE
FRAMES_FILE holds one line per frame: a label, the frame's payload in hex and the expected Notify in
hex ("-" for an empty one). Exits 1 on the first difference (printing both messages), 77 (a skip
for the caller) when python3-protobuf is not installed.
"""
import sys

try:
    from google.protobuf import text_format
except ImportError:
    print('python3-protobuf is not installed')
    sys.exit(77)

sys.path.insert(0, sys.argv[1])
import imsCommonStruc_pb2  # noqa: E402


def decode(text):
    message = imsCommonStruc_pb2.Notify()
    # Merging skips the required-field check: a frame is compared whole, whatever it lacks.
    message.MergeFromString(bytes.fromhex('' if text == '-' else text))
    return message


def main():
    failures = 0
    with open(sys.argv[2]) as frames:
        for line in frames:
            label, got_hex, want_hex = line.split()
            got, want = decode(got_hex), decode(want_hex)
            if got != want or (got.SerializePartialToString(deterministic=True) !=
                               want.SerializePartialToString(deterministic=True)):
                failures += 1
                print('%s differs\n--- sent\n%s--- expected\n%s' % (
                    label, text_format.MessageToString(got), text_format.MessageToString(want)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
