"""Quantises the trained DBN for the engine's integer evaluation and writes its arrays.

    /usr/bin/python3 math/model/train/export_dbn.py <checkpoint> <held-out dump> <out dir>

Weights become A_k x w and biases B_k x b as i16, so that the engine's hidden pre-activations are
500 x (w.x + b) and its outputs 100 x logit. A_k is the largest scale for which every weight fits 16
bits and no layer sum can leave the 32-bit range for any input (byte features up to 255, hidden
activations up to 1000); A1 is a multiple of 100 so that the engine's layer-1 divisor A1 x 255 / 500
is exact (and never the zero that A1 = 1 would give). Also writes the float network's top-1 class on
the held-out dump (float_top1.u16, 0xFFFF for a sample the feature pipeline rejected), for the
agreement check of `mhw_model_tool eval`.
"""
import os
import sys

import numpy as np
import torch

import dumps
from train_dbn import network

I32 = 2 ** 31 - 1


def quantise(weight, bias, input_max, multiple=1):
    """weight: in x out. Returns (A, B, wq, bq, headroom)."""
    a = min(32767.0 / np.abs(weight).max(), I32 / (input_max * np.abs(weight).sum(axis=0).max()))
    a = int(a) // multiple * multiple
    while True:
        wq = np.round(weight * a).astype(np.int64)
        worst = input_max * np.abs(wq).sum(axis=0).max()
        if np.abs(wq).max() <= 32767 and worst <= I32:
            break
        a -= multiple
    b = int(32767.0 / max(np.abs(bias).max(), 1e-9))
    b = min(b, 2 ** 30)
    bq = np.round(bias * b).astype(np.int64)
    assert np.abs(bq).max() <= 32767
    return a, b, wq.astype(np.int16), bq.astype(np.int16), I32 / worst


def main():
    checkpoint, held_out, out = sys.argv[1:4]
    state = torch.load(checkpoint)
    model = network(state["hidden"], state["classes"])
    model.load_state_dict(state["model"])
    layers = [m for m in model if isinstance(m, torch.nn.Linear)]
    meta = {"H1": state["hidden"][0], "H2": state["hidden"][1], "H3": state["hidden"][2]}
    os.makedirs(out, exist_ok=True)
    for k, layer in enumerate(layers):
        w = layer.weight.detach().double().numpy().T  # one row per input
        b = layer.bias.detach().double().numpy()
        a, bs, wq, bq, headroom = quantise(w, b, 255 if k == 0 else 1000, 100 if k == 0 else 1)
        meta[f"A{k + 1}"], meta[f"B{k + 1}"] = a, bs
        wq.tofile(os.path.join(out, f"w{k + 1}.bin"))
        bq.tofile(os.path.join(out, f"b{k + 1}.bin"))
        print(f"layer {k + 1}: A {a}, B {bs}, largest |weight| {np.abs(wq).max()}, headroom of the 32-bit sums "
              f"x{headroom:.3f}")
    with open(os.path.join(out, "meta_dbn.txt"), "w") as f:
        for key, value in meta.items():
            f.write(f"{key} {value}\n")
    x, _, strokes, _ = dumps.load(held_out)
    model.eval()
    with torch.no_grad():
        top = torch.cat([model(torch.from_numpy(x[i:i + 4096]).float() / 255.0).argmax(dim=1)
                         for i in range(0, len(x), 4096)]).numpy()
    top = np.where(strokes > 0, top, 0xFFFF).astype(np.uint16)
    top.tofile(os.path.join(out, "float_top1.u16"))


if __name__ == "__main__":
    main()
