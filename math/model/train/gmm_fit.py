"""Fits the symbol GMM to the stroke groups that `gmm_model_tool dump` writes.

    gmm_fit.py <out folder> <train dump>... [--components 1500] [--per-set 400000 (0: all)] [--iterations 40]
               [--variance-floor 0.05] [--factor 1.0] [--seed 83]

Two diagonal Gaussian mixtures over the normalised scored features: set 1 the groups that are no
symbol, set 2 the true symbols. Each component is stored as the distance -2 log(weight x density):
precision 1 / variance, norm term sum log(2 pi variance), weight term 2 log weight, all times the
global cost factor. Each set's EM is checkpointed in the out folder every few iterations and resumed
when rerun; the finished sets are written as `gmm_arrays.f32` for `gmm_model_tool write`.
"""
import argparse
import os
import sys

for _name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_name, "3")  # other work shares the machine

import numpy as np  # noqa: E402 (after the thread limits)

RECORD = np.dtype([("f", "<i2", (46,)), ("label", "u1"), ("size", "u1")])
NONE = 10000


def load(paths):
    parts = [np.fromfile(p, dtype=RECORD) for p in paths]
    return np.concatenate(parts)


def normalisation(raw):
    """Mean and 1 / deviation of each feature over the values below 10000 only."""
    mean = np.zeros(46)
    scale = np.ones(46)
    for k in range(46):
        v = raw[:, k][raw[:, k] != NONE].astype(np.float64)
        if len(v):
            mean[k] = v.mean()
            sd = v.std()
            scale[k] = 1.0 / sd if sd > 1e-3 else 1.0
    return mean.astype(np.float32), scale.astype(np.float32)


def normalise(raw, mean, scale):
    x = (raw.astype(np.float32) - mean) * scale
    x[raw == NONE] = 0.0
    return x


def log_densities(x, w, mu, var):
    """log(w_k N(x | mu_k, var_k)) for every row and component, [n, K]."""
    p = 1.0 / var
    const = np.log(w) - 0.5 * (np.log(2 * np.pi * var).sum(1) + (mu * mu * p).sum(1))
    return const[None, :] - 0.5 * ((x * x) @ p.T) + x @ (mu * p).T


def em(x, K, iterations, floor, seed, checkpoint):
    rng = np.random.default_rng(seed)
    x = x.astype(np.float64)
    n, d = x.shape
    start = 0
    if os.path.exists(checkpoint):
        c = np.load(checkpoint)
        w, mu, var, start = c["w"], c["mu"], c["var"], int(c["iteration"])
        print(f"  resumed at iteration {start}", flush=True)
    else:
        mu = x[rng.choice(n, K, replace=False)].copy()
        var = np.tile(np.maximum(x.var(0), floor), (K, 1))
        w = np.full(K, 1.0 / K)
    chunk = 20000
    for it in range(start, iterations):
        s0 = np.zeros(K)
        s1 = np.zeros((K, d))
        s2 = np.zeros((K, d))
        total = 0.0
        for a in range(0, n, chunk):
            xb = x[a:a + chunk]
            lp = log_densities(xb, w, mu, var)
            top = lp.max(1, keepdims=True)
            r = np.exp(lp - top)
            z = r.sum(1, keepdims=True)
            total += float((np.log(z) + top).sum())
            r /= z
            s0 += r.sum(0)
            s1 += r.T @ xb
            s2 += r.T @ (xb * xb)
        alive = s0 > 1e-6
        # A component that lost every sample restarts on a random sample.
        for k in np.where(~alive)[0]:
            mu[k] = x[rng.integers(n)]
            var[k] = np.maximum(x.var(0), floor)
            s0[k] = 1.0
        w = s0 / s0.sum()
        mu[alive] = s1[alive] / s0[alive, None]
        var[alive] = np.maximum(s2[alive] / s0[alive, None] - mu[alive] ** 2, floor)
        print(f"  iteration {it + 1}: mean log-likelihood {total / n:.4f}", flush=True)
        if (it + 1) % 5 == 0 or it + 1 == iterations:
            np.savez(checkpoint, w=w, mu=mu, var=var, iteration=it + 1)
    return w, mu, var


def best_distance(x, w, mu, var, factor):
    """The scorer's set distance (min over components) of every row."""
    out = np.empty(len(x))
    for a in range(0, len(x), 20000):
        out[a:a + 20000] = -2.0 * factor * log_densities(x[a:a + 20000].astype(np.float64), w, mu, var).max(1)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("dumps", nargs="+")
    ap.add_argument("--components", type=int, default=1500)
    ap.add_argument("--per-set", type=int, default=400000)
    ap.add_argument("--iterations", type=int, default=40)
    ap.add_argument("--variance-floor", type=float, default=0.05)
    ap.add_argument("--factor", type=float, default=1.0)
    ap.add_argument("--seed", type=int, default=83)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    data = load(a.dumps)
    raw = data["f"]
    labels = data["label"]
    print(f"{len(data)} groups, {int(labels.sum())} symbols", flush=True)
    mean, scale = normalisation(raw)
    rng = np.random.default_rng(a.seed)
    sets = []
    for s, label in ((1, 0), (2, 1)):
        rows = np.where(labels == label)[0]
        if 0 < a.per_set < len(rows):
            rows = np.sort(rng.choice(rows, a.per_set, replace=False))
        k = min(a.components, len(rows))
        print(f"set {s}: {len(rows)} groups, {k} components", flush=True)
        x = normalise(raw[rows], mean, scale)
        sets.append(em(x, k, a.iterations, a.variance_floor, a.seed + s, os.path.join(a.out, f"gmm_set{s}.npz")))

    # The largest set distance over every dumped group, against the int range of best x 100.
    x_all = normalise(raw, mean, scale)
    distances = [best_distance(x_all, *p, a.factor) for p in sets]
    largest = [float(d.max()) for d in distances]
    smallest = [float(d.min()) for d in distances]
    print(f"largest best x 100: set 1 {largest[0] * 100:.4g}, set 2 {largest[1] * 100:.4g} "
          f"(int range {2**31 - 1}); smallest best x 100: {smallest[0] * 100:.4g}, {smallest[1] * 100:.4g}")
    if max(largest) * 100 > (2**31 - 1) / 10:
        sys.exit("a set distance comes within a factor of 10 of the int range: raise the variance floor")

    values = [mean, scale]
    for w, mu, var in sets:
        comp = np.empty((len(w), 2 + 2 * 46))
        comp[:, 0] = a.factor * 2.0 * np.log(w)
        comp[:, 1] = a.factor * np.log(2 * np.pi * var).sum(1)
        comp[:, 2:48] = mu
        comp[:, 48:] = a.factor / var
        values += [np.array([len(w)]), comp.ravel()]
    np.concatenate([np.asarray(v, dtype=np.float32).ravel() for v in values]).tofile(os.path.join(a.out, "gmm_arrays.f32"))
    print("wrote", os.path.join(a.out, "gmm_arrays.f32"))


if __name__ == "__main__":
    main()
