"""Gives a trained DBN the symbols' prior: adds alpha x log(p(c) / (1 / C)) to each output's bias.

    /usr/bin/python3 math/model/train/prior_dbn.py <checkpoint> <drawn listing> <out checkpoint> \
        [--alpha 1] [--smoothing 5] [--ceiling <logit>] [--temperature 1]

The DBN is trained on the same number of samples of every class, so its outputs rank the classes as
if every symbol were written as often as any other. In formulas a 2 is written several times as often
as a z, a 0 ten times as often as an o, and where the shape alone cannot tell them apart (a flat-based
2, a round 0) the balanced network's answer is a coin toss. Adding the log of each class's share of
the symbols people write, over the 1 / C share it was trained with, turns its logits into those of
the written distribution (Bayes' rule with the class prior; alpha 1 is that exact correction, a larger
alpha trusts the prior more than the network's calibration). --ceiling caps what a common class is
lifted by; --temperature divides the outputs first, to calibrate an overconfident network.

The shares are counted over the true symbols of a `rel_model_tool drawn` listing (lines "  U+XXXX
left top right bottom"), made from the training formula templates, never from a choosing or reported
set; each class's count is smoothed by adding `smoothing`. The classes are the 247 codes of
math/core/include/math/core/hmc_code_stroke.inc in its order, the order the DBN's outputs follow.
"""
import argparse
import collections
import math

import torch

import dumps


def log_prior(listing, codes, smoothing):
    counts = collections.Counter()
    with open(listing) as f:
        for line in f:
            if line.startswith("  U+"):
                counts[int(line.split()[0][2:], 16)] += 1
    unknown = set(counts) - set(codes)
    if unknown:
        raise SystemExit(f"{listing}: codes outside the DBN's classes: {sorted(hex(c) for c in unknown)}")
    total, n = sum(counts.values()), len(codes)
    if total == 0:
        raise SystemExit(f"{listing}: no symbols")
    return [math.log((counts[c] + smoothing) / (total + smoothing * n) * n) for c in codes], total


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("checkpoint")
    ap.add_argument("listing")
    ap.add_argument("out")
    ap.add_argument("--alpha", type=float, default=1.0)
    ap.add_argument("--smoothing", type=float, default=5.0)
    ap.add_argument("--temperature", type=float, default=1.0,
                    help="the outputs divided by it before the prior is added (the network's calibration)")
    ap.add_argument("--ceiling", type=float, default=None,
                    help="the largest log prior applied: commoner classes are lifted no further")
    args = ap.parse_args()
    codes = dumps.class_codes()
    prior, total = log_prior(args.listing, codes, args.smoothing)
    if args.ceiling is not None:
        prior = [min(p, args.ceiling) for p in prior]
    state = torch.load(args.checkpoint)
    if state["classes"] != len(codes):
        raise SystemExit(f"{args.checkpoint}: {state['classes']} classes, {len(codes)} codes")
    key = [k for k in state["model"] if k.endswith("bias")][-1]
    weight_key = key[:-len("bias")] + "weight"
    state["model"][weight_key] = state["model"][weight_key] / args.temperature
    bias = state["model"][key] / args.temperature
    state["model"][key] = bias + args.alpha * torch.tensor(prior, dtype=bias.dtype)
    state["prior"] = {"alpha": args.alpha, "smoothing": args.smoothing, "ceiling": args.ceiling,
                      "temperature": args.temperature, "symbols": total}
    torch.save(state, args.out)
    print(f"{total} symbols; output biases moved by {args.alpha} x log prior "
          f"({args.alpha * min(prior):+.3f} to {args.alpha * max(prior):+.3f})")


if __name__ == "__main__":
    main()
