"""Reading the feature dumps that `mhw_model_tool dump` writes, and the class codes their class
indexes (and every classifier's outputs) follow."""
import pathlib
import re

import numpy as np

CODE_STROKE = (pathlib.Path(__file__).resolve().parents[2] / "core" / "include" / "math" / "core" /
               "hmc_code_stroke.inc")


def class_codes():
    """The 247 class codes in the stroke-count table's order, the order of the dumps' class indexes."""
    text = CODE_STROKE.read_text()
    body = text[text.index("HMC_CODE_STROKE_ROWS \\"):]
    codes = [int(c, 0) for c in re.findall(r"\{\s*(0x[0-9A-Fa-f]+|\d+)\s*,", body)]
    if len(codes) != 247:
        raise SystemExit(f"{CODE_STROKE}: {len(codes)} codes, 247 expected")
    return codes


RECORD = 4 + 784


def load(path):
    """Returns (features u8 [n, 784], class index i64 [n], stroke counts i64 [n], per class).

    `path` may name several dumps joined by commas (a training set made of more than one split, say
    writers' ink and the range style's); their records follow one another and per class is the
    first dump's."""
    parts = [_load_one(p) for p in path.split(",")]
    if len(parts) == 1:
        return parts[0]
    return (np.concatenate([p[0] for p in parts]), np.concatenate([p[1] for p in parts]),
            np.concatenate([p[2] for p in parts]), parts[0][3])


def index_in_class(path):
    """Each record's sample number within its class in its own dump, for all dumps of `path`."""
    out = []
    for p in path.split(","):
        header = np.fromfile(p, dtype=np.uint32, count=4)
        out.append(np.arange(int(header[1])) % int(header[2]))
    return np.concatenate(out)


def _load_one(path):
    raw = np.fromfile(path, dtype=np.uint8)
    header = raw[:16].view(np.uint32)
    if header[0] != 0x4657484D:
        raise ValueError(f"{path} is not a feature dump")
    count, per_class = int(header[1]), int(header[2])
    records = raw[16:].reshape(count, RECORD)
    labels = records[:, 0:2].copy().view(np.uint16)[:, 0].astype(np.int64)
    strokes = records[:, 2:4].copy().view(np.uint16)[:, 0].astype(np.int64)
    return records[:, 4:], labels, strokes, per_class
