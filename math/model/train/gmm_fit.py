"""Fits the symbol GMM to the stroke groups that `gmm_model_tool dump` writes.

    gmm_fit.py <out folder> <train dump>... [--components 1500] [--per-set 0 (0: all)] [--iterations 40]
               [--tolerance 1e-3] [--variance-floor 0.05] [--factor 1.0] [--seed 83] [--threads 4]
               [--only-set 1|2]

Two diagonal Gaussian mixtures over the normalised scored features: set 1 the groups that are no
symbol, set 2 the true symbols. Each component is stored as the distance -2 log(weight x density):
precision 1 / variance, norm term sum log(2 pi variance), weight term 2 log weight, all times the
global cost factor. EM runs in torch on the CPU in float32: every log-density of a chunk of groups is
one matrix product of [x^2, x, 1] with [-precision / 2, mean x precision, constant], done as a 1x1
convolution so that oneDNN computes it (the system BLAS is the slow reference one); the statistics are
one more product, summed in float64. A set stops after --iterations or when the mean log-likelihood
rises by less than --tolerance. Each set is checkpointed in the out folder after every iteration and
resumed when rerun; the finished sets are written as `gmm_arrays.f32` for `gmm_model_tool write`.
With --only-set the run fits that set alone and writes nothing, so the two sets can be fitted side
by side; a later run without it resumes both from their checkpoints and writes the arrays.
"""
import argparse
import os
import sys
import time

import numpy as np
import torch
import torch.nn.functional as F

RECORD = np.dtype([("f", "<i2", (46,)), ("label", "u1"), ("size", "u1")])
NONE = 10000
CHUNK = 8192  # groups a product: the [chunk, components] responsibilities stay in cache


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


def augmented(x):
    """[x^2, x, 1] rows (float32 tensor [n, 2d + 1]) that one product turns into log-densities."""
    x = torch.from_numpy(np.ascontiguousarray(x, dtype=np.float32))
    return torch.cat([x * x, x, torch.ones(len(x), 1)], 1).contiguous()


def density_weights(w, mu, var):
    """[2d + 1, K] float32 so that [x^2, x, 1] times it is log(w_k N(x | mu_k, var_k))."""
    p = 1.0 / var
    const = np.log(w) - 0.5 * (np.log(2 * np.pi * var).sum(1) + (mu * mu * p).sum(1))
    return torch.from_numpy(np.concatenate([-0.5 * p.T, (mu * p).T, const[None, :]]).astype(np.float32)).contiguous()


def log_densities(xa, weights):
    """xa [c, m] times weights [m, K] through oneDNN: [c, K]."""
    c, m = xa.shape
    k = weights.shape[1]
    return F.conv2d(weights.view(1, m, k, 1), xa.view(c, m, 1, 1)).view(c, k)


def statistics(xa, r):
    """xa^T [m, c] times r [c, K] through oneDNN: [m, K], the responsibility-weighted sums."""
    c, m = xa.shape
    k = r.shape[1]
    return F.conv2d(r.view(1, c, k, 1), xa.t().contiguous().view(m, c, 1, 1)).view(m, k)


def em(xa, K, iterations, tolerance, floor, seed, checkpoint):
    rng = np.random.default_rng(seed)
    n = xa.shape[0]
    d = (xa.shape[1] - 1) // 2
    x_var = np.maximum(xa[:, d:2 * d].double().var(0).numpy(), floor)
    start, last, converged = 0, None, False
    if os.path.exists(checkpoint):
        c = np.load(checkpoint)
        w, mu, var, start = c["w"], c["mu"], c["var"], int(c["iteration"])
        last, converged = float(c["loglik"]), bool(c["converged"])
        print(f"  resumed at iteration {start} (mean log-likelihood {last:.4f})", flush=True)
    else:
        mu = xa[torch.from_numpy(rng.choice(n, K, replace=False)), d:2 * d].double().numpy().copy()
        var = np.tile(x_var, (K, 1))
        w = np.full(K, 1.0 / K)
    it = start
    while it < iterations and not converged:
        t0 = time.time()
        weights = density_weights(w, mu, var)
        sums = torch.zeros(2 * d + 1, K, dtype=torch.float64)
        total = 0.0
        for a in range(0, n, CHUNK):
            xb = xa[a:a + CHUNK]
            lp = log_densities(xb, weights)
            top = lp.max(1).values
            r = torch.softmax(lp, 1)
            # log sum_k exp(lp) = top - log(largest responsibility), which is at least 1 / K.
            total += float((top.double() - r.max(1).values.double().log()).sum())
            sums += statistics(xb, r).double()
        s2, s1, s0 = sums[:d].t().numpy(), sums[d:2 * d].t().numpy(), sums[2 * d].numpy().copy()
        alive = s0 > 1e-6
        # A component that lost every sample restarts on a random sample.
        for k in np.where(~alive)[0]:
            mu[k] = xa[int(rng.integers(n)), d:2 * d].double().numpy()
            var[k] = x_var
            s0[k] = 1.0
        w = s0 / s0.sum()
        mu[alive] = s1[alive] / s0[alive, None]
        var[alive] = np.maximum(s2[alive] / s0[alive, None] - mu[alive] ** 2, floor)
        it += 1
        mean = total / n
        converged = last is not None and abs(mean - last) < tolerance
        print(f"  iteration {it}: mean log-likelihood {mean:.4f}, {int((~alive).sum())} restarted, "
              f"{time.time() - t0:.1f} s", flush=True)
        last = mean
        np.savez(checkpoint + ".tmp.npz", w=w, mu=mu, var=var, iteration=it, loglik=mean, converged=converged)
        os.replace(checkpoint + ".tmp.npz", checkpoint)
    if converged:
        print(f"  converged after {it} iterations", flush=True)
    return w, mu, var


def best_distance(xa, w, mu, var, factor):
    """The scorer's set distance (min over components) of every row."""
    weights = density_weights(w, mu, var)
    out = np.empty(len(xa))
    for a in range(0, len(xa), CHUNK):
        out[a:a + CHUNK] = -2.0 * factor * log_densities(xa[a:a + CHUNK], weights).max(1).values.double().numpy()
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("dumps", nargs="+")
    ap.add_argument("--components", type=int, default=1500)
    ap.add_argument("--per-set", type=int, default=0)
    ap.add_argument("--iterations", type=int, default=40)
    ap.add_argument("--tolerance", type=float, default=1e-3)
    ap.add_argument("--variance-floor", type=float, default=0.05)
    ap.add_argument("--factor", type=float, default=1.0)
    ap.add_argument("--seed", type=int, default=83)
    ap.add_argument("--threads", type=int, default=4)
    ap.add_argument("--only-set", type=int, choices=(1, 2))
    a = ap.parse_args()
    torch.set_num_threads(a.threads)  # other work shares the machine
    torch.set_grad_enabled(False)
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
        if a.only_set not in (None, s):
            continue
        k = min(a.components, len(rows))
        print(f"set {s}: {len(rows)} groups, {k} components", flush=True)
        xa = augmented(normalise(raw[rows], mean, scale))
        sets.append(em(xa, k, a.iterations, a.tolerance, a.variance_floor, a.seed + s,
                       os.path.join(a.out, f"gmm_set{s}.npz")))
        del xa
    if a.only_set is not None:
        return

    # The largest set distance over every dumped group, against the int range of best x 100. Every
    # term scales with the cost factor, so the extremes are kept at factor 1 for other factors.
    extremes = os.path.join(a.out, "extremes.npz")
    fitted = [int(np.load(os.path.join(a.out, f"gmm_set{s}.npz"))["iteration"]) for s in (1, 2)]
    if os.path.exists(extremes) and list(np.load(extremes)["iterations"]) == fitted:
        low, high = np.load(extremes)["low"], np.load(extremes)["high"]
    else:
        low, high = np.full(2, np.inf), np.full(2, -np.inf)
        for a0 in range(0, len(raw), 1 << 20):
            xa = augmented(normalise(raw[a0:a0 + (1 << 20)], mean, scale))
            for s, p in enumerate(sets):
                dist = best_distance(xa, *p, 1.0)
                low[s], high[s] = min(low[s], dist.min()), max(high[s], dist.max())
        np.savez(extremes, low=low, high=high, iterations=fitted)
    largest, smallest = high * a.factor, low * a.factor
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
