"""Fits the relation model: ten classes of 64 diagonal Gaussians over the nine pair features.

    /usr/bin/python3 train_relation.py <train.f32> <validation.f32> <params.f32> [--seed 84]
        [--components 64] [--iterations 60] [--floor 0.02] [--mirrored-weight 1.0]
        [--max-per-class 50000] [--prior 0] [--checkpoint <folder>]

Dumps come from `rel_model_tool dump` (eleven floats a record: nine raw features, the class, 1 for
a pair taken against writing order, 2 for a pair without a direct link, labelled with the relation of
the linked constituents of its closest common ancestor, used only with --indirect); either may name
several dumps joined by commas (formula families and styles dumped apart). Offsets and scales are
the mean and 1 / standard deviation of each feature over the values not clamped at 10000 (those normalise to 0, as at run time). Costs are
-2 log of the weighted component density without the constant 9 log(2 pi): weight term 2 log w,
constant term the sum of log variances, inverse variances 1 / variance, each variance at least the
floor (in normalised units), which bounds the cost of a pair far from every component. A class
with more samples than --max-per-class is fitted on a random draw of that many (0: all). The output
is the block's floats in order (offsets, scales, then per class weight terms, means, inverse
variances, constant terms) for `rel_model_tool export`. With --checkpoint each fitted class is
saved as it is done and a rerun with the same arguments starts after the last saved class (each
class draws from its own generator, seeded by the seed and the class, so the result is one run's).

Each class's mixture is fitted on its own pairs and its weights sum to one, so the block carries no
class frequency: a pair that looks like both a baseline neighbour and a script goes to whichever
class places it more tightly, although baseline neighbours are fifty to a hundred times as common.
--prior s folds the classes' frequencies into the weight terms: class c's terms gain
s x 2 log(P(c) / P(commonest)), P counted over the training pairs the engine scores (linked, in
writing order; one added to each count), so the commonest class keeps its terms and rarer classes
cost more. s = 1 is the plain prior; s is chosen on validation formulas (MANIFEST.md). Only the
weight terms change, so a checkpointed fit takes another s without refitting.
"""
import argparse
import os
import sys

for _v in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_v, "3")  # the machine is shared: BLAS on three threads

import numpy as np  # noqa: E402

CLAMP = 10000.0
K = 9


def load(path):
    """Features, classes and kinds of the records of one dump, or of several joined by commas."""
    a = np.concatenate([np.fromfile(p, dtype=np.float32).reshape(-1, 11) for p in path.split(",")])
    return a[:, :K].astype(np.float64), a[:, K].astype(int), a[:, K + 1].astype(int)


def normalise(x, offsets, scales):
    z = (x - offsets) * scales
    z[x == CLAMP] = 0.0
    return z


CHUNK = 65536  # samples a step: the E-step holds a chunk's costs, never all pairs' at once


def component_costs(z, w, mu, var):
    """-2 log(w_j N(z; mu_j, var_j)) + 9 log(2 pi), per sample and component, as matrix products."""
    inv = 1.0 / var
    d = (z * z) @ inv.T - 2.0 * (z @ (mu * inv).T) + (mu * mu * inv).sum(1)[None, :]
    return d + np.log(var).sum(1)[None, :] - 2 * np.log(w)[None, :]


def fit_class(z, m, iterations, floor, rng, weights):
    n = len(z)
    if n == 0:
        return None
    if n <= m:  # every sample a component
        mu = np.repeat(z, (m + n - 1) // n, axis=0)[:m]
        var = np.full((m, K), max(floor, 0.25))
        w = np.full(m, 1.0 / m)
        return w, mu, var
    # k-means++ start
    mu = [z[rng.integers(n)]]
    near = ((z - mu[0]) ** 2).sum(1)
    for _ in range(1, m):
        p = near / near.sum() if near.sum() > 0 else None
        mu.append(z[rng.choice(n, p=p)])
        near = np.minimum(near, ((z - mu[-1]) ** 2).sum(1))
    mu = np.array(mu)
    var = np.tile(np.maximum(z.var(0), floor), (m, 1))
    w = np.full(m, 1.0 / m)
    for _ in range(iterations):
        nk, sz, szz = np.zeros(m), np.zeros((m, K)), np.zeros((m, K))
        for at in range(0, n, CHUNK):
            zc = z[at:at + CHUNK]
            c = component_costs(zc, w, mu, var)
            c -= c.min(1, keepdims=True)
            r = np.exp(-0.5 * c)
            r /= r.sum(1, keepdims=True)
            r *= weights[at:at + CHUNK, None]
            nk += r.sum(0)
            sz += r.T @ zc
            szz += r.T @ (zc * zc)
        nk += 1e-9
        w = nk / nk.sum()
        mu = sz / nk[:, None]
        var = szz / nk[:, None] - mu * mu
        var = np.maximum(var, floor)
        dead = nk < 1e-3 * n / m
        if dead.any():  # restart empty components at random samples
            mu[dead] = z[rng.integers(n, size=dead.sum())]
            var[dead] = np.maximum(z.var(0), floor)
            w[dead] = 1.0 / m
            w /= w.sum()
    return w, mu, var


def class_costs(z, model, prior_terms):
    out = np.full((len(z), 10), 1.0e10)
    for c, p in enumerate(model):
        if p is None:
            continue
        w, mu, var = p
        for at in range(0, len(z), 20000):
            out[at:at + 20000, c] = component_costs(z[at:at + 20000], w, mu, var).min(1) - prior_terms[c]
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("train")
    ap.add_argument("validation")
    ap.add_argument("out")
    ap.add_argument("--seed", type=int, default=84)
    ap.add_argument("--components", type=int, default=64)
    ap.add_argument("--iterations", type=int, default=60)
    ap.add_argument("--floor", type=float, default=0.02)
    ap.add_argument("--mirrored-weight", type=float, default=1.0)
    ap.add_argument("--max-per-class", type=int, default=50000)
    ap.add_argument("--prior", type=float, default=0.0, help="strength of the class prior in the weight terms")
    ap.add_argument("--indirect", action="store_true", help="fit also on pairs without a direct link")
    ap.add_argument("--checkpoint", help="folder for one file per fitted class; a rerun continues from it")
    a = ap.parse_args()
    x, y, kind = load(a.train)
    if not a.indirect:
        x, y, kind = x[kind != 2], y[kind != 2], kind[kind != 2]
    mirrored = kind > 0
    offsets = np.zeros(K)
    scales = np.ones(K)
    for k in range(K):
        v = x[x[:, k] != CLAMP, k]
        offsets[k] = v.mean()
        scales[k] = 1.0 / max(v.std(), 1e-6)
    z = normalise(x, offsets, scales)
    counts = np.bincount(y[kind == 0], minlength=10).astype(np.float64) + 1.0
    log_prior = np.log(counts / counts.sum())
    prior_terms = a.prior * 2.0 * (log_prior - log_prior.max())
    if a.prior:
        print("prior terms: " + " ".join(f"{v:.3f}" for v in prior_terms), file=sys.stderr)
    weights = np.where(mirrored, a.mirrored_weight, 1.0)
    model = []
    for c in range(10):
        rng = np.random.default_rng([a.seed, c])  # each class its own draws: a resumed run fits the same
        sel = y == c
        if a.max_per_class > 0 and sel.sum() > a.max_per_class:
            keep = rng.choice(np.flatnonzero(sel), a.max_per_class, replace=False)
            sel = np.zeros(len(y), bool)
            sel[keep] = True
        saved = os.path.join(a.checkpoint, f"class{c}.npz") if a.checkpoint else None
        if saved and os.path.exists(saved):
            p = np.load(saved)
            model.append((p["w"], p["mu"], p["var"]) if p["w"].size else None)
            print(f"class {c}: from {saved}", file=sys.stderr)
            continue
        model.append(fit_class(z[sel], a.components, a.iterations, a.floor, rng, weights[sel]))
        if saved:
            os.makedirs(a.checkpoint, exist_ok=True)
            w, mu, var = model[-1] if model[-1] is not None else (np.zeros(0), np.zeros(0), np.zeros(0))
            np.savez(saved + ".tmp.npz", w=w, mu=mu, var=var)
            os.replace(saved + ".tmp.npz", saved)
        print(f"class {c}: {(y == c).sum()} samples, fitted on {sel.sum()} ({(sel & mirrored).sum()} reversed or not linked)", file=sys.stderr)
    xv, yv, kv = load(a.validation)
    zv = normalise(xv, offsets, scales)
    for name, sel in (("linked, in writing order", kv == 0), ("linked, both ways", kv < 2), ("not linked", kv == 2)):
        if not sel.any():
            continue
        costs = class_costs(zv[sel], model, prior_terms)
        pred = costs.argmin(1)
        acc = (pred == yv[sel]).mean()
        worst = costs.min(1).max()
        print(f"validation {name}: {sel.sum()} pairs, class right {100 * acc:.2f} %, "
              f"largest best-class cost {worst:.1f}", file=sys.stderr)
        for c in range(10):
            s = yv[sel] == c
            if s.any():
                print(f"  class {c}: {s.sum()} pairs, right {100 * (pred[s] == c).mean():.2f} %", file=sys.stderr)
    out = [offsets, scales]
    for c, p in enumerate(model):
        if p is None:  # no sample: a class that never wins
            out += [np.zeros(64), np.zeros(64 * K), np.zeros(64 * K), np.full(64, 1.0e10)]
            continue
        w, mu, var = p
        out += [2 * np.log(w) + prior_terms[c], mu.ravel(), (1.0 / var).ravel(), np.log(var).sum(1)]
    np.concatenate(out).astype("<f4").tofile(a.out)


if __name__ == "__main__":
    main()
