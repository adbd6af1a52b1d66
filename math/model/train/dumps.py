"""Reading the feature dumps that `mhw_model_tool dump` writes."""
import numpy as np

RECORD = 4 + 784


def load(path):
    """Returns (features u8 [n, 784], class index i64 [n], stroke counts i64 [n], per class)."""
    raw = np.fromfile(path, dtype=np.uint8)
    header = raw[:16].view(np.uint32)
    if header[0] != 0x4657484D:
        raise ValueError(f"{path} is not a feature dump")
    count, per_class = int(header[1]), int(header[2])
    records = raw[16:].reshape(count, RECORD)
    labels = records[:, 0:2].copy().view(np.uint16)[:, 0].astype(np.int64)
    strokes = records[:, 2:4].copy().view(np.uint16)[:, 0].astype(np.int64)
    return records[:, 4:], labels, strokes, per_class
