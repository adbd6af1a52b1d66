"""Builds the recognition library (type 16) from feature dumps.

    /usr/bin/python3 math/model/train/train_library.py <train dump> <validation dump> <out dir> \
        [--dim 128] [--centre-dim 32] [--prototypes 16] [--clusters 600] [--memberships 5] \
        [--sigma 6.0] [--shrink 1.0] [--fit-samples 600] [--seed 82] [--small-first] \
        [--lvq-epochs 0] [--lvq-rate 0.05] [--threads 4]

A discriminant projection 784 -> E (rows by falling discriminative power) made an i8 transform with
one divisor and one offset; the projected vectors computed exactly as the engine computes them; per
class k-means in that int8 space for the prototypes; k-means over the prototypes' first H values for
the clusters, each prototype joining its `memberships` nearest clusters. With --lvq-epochs the
k-means prototypes are then moved by generalised learning vector quantisation (below) before the
clusters are made. Writes the arrays that `mhw_model_tool write` reads into <out dir>
(meta_library.txt and <name>.bin) and checkpoints from which a rerun continues: projection.npz, and
for a refining run prototypes.npz after k-means and lvq.npz after each refinement epoch.
"""
import argparse
import os

import numpy as np

import dumps

# Class mask bits: which kind of symbol a class is, so that a caller's range mask can select kinds.
DIGIT, UPPER, LOWER, GREEK, PUNCTUATION, OPERATOR, WORD = (1 << i for i in range(7))

# Small letters whose capital has the same shape.
CASE_PAIRS = "cosuvwxz"


def class_mask(code):
    if 0x30 <= code <= 0x39:
        return DIGIT
    if 0x41 <= code <= 0x5A:
        return UPPER
    if 0x61 <= code <= 0x7A:
        return LOWER
    if 0x391 <= code <= 0x3D5:
        return GREEK
    if 0x4E00 <= code <= 0x4FFF:
        return WORD  # function words and units
    if code < 0x80 and chr(code) in "!,.:;?'()[]{}":
        return PUNCTUATION
    return OPERATOR


def project(features, transform, divisor, offset):
    """The engine's projection: s = features . row (exact integers), rounded half away from zero by
    the divisor, minus the offset, clamped to a signed byte."""
    t = transform.astype(np.int64).T
    half = divisor // 2
    out = np.empty((len(features), t.shape[1]), dtype=np.int8)
    for i in range(0, len(features), 65536):  # in pieces: a whole training set in int64 is gigabytes
        s = features[i:i + 65536].astype(np.int64) @ t
        y = np.where(s >= 0, (s + half) // divisor, -((-s + half) // divisor))
        out[i:i + 65536] = np.clip(y - offset, -128, 127)
    return out


def discriminant(x, y, classes, dim, shrink):
    x = x.astype(np.float64)
    mean = x.mean(axis=0)
    means = np.stack([x[y == c].mean(axis=0) for c in range(classes)])
    within = np.zeros((784, 784))
    for c in range(classes):
        d = x[y == c] - means[c]
        within += d.T @ d
    within /= len(x)
    within += shrink * np.trace(within) / 784 * np.eye(784)
    db = means - mean
    between = db.T @ db / classes
    # Whiten the within-class scatter, then the between-class scatter's leading directions.
    evals, evecs = np.linalg.eigh(within)
    whiten = evecs / np.sqrt(evals)
    b = whiten.T @ between @ whiten
    bvals, bvecs = np.linalg.eigh(b)
    order = np.argsort(bvals)[::-1][:dim]
    w = whiten @ bvecs[:, order]  # 784 x dim, unit within-class variance per direction
    return w, bvals[order]


def kmeans(points, k, rng, iterations=25):
    points = points.astype(np.float32)
    if len(points) <= k:
        return points.copy(), np.arange(len(points))
    centres = points[rng.choice(len(points), k, replace=False)].copy()
    for _ in range(iterations):
        d = (points ** 2).sum(1)[:, None] - 2 * points @ centres.T + (centres ** 2).sum(1)[None, :]
        assign = d.argmin(axis=1)
        for j in range(k):
            members = points[assign == j]
            if len(members):
                centres[j] = members.mean(axis=0)
            else:
                centres[j] = points[d[:, j].argmin()]
    return centres, assign


def nearest_classes(yv, protos, proto_class, n=10):
    """Exhaustive nearest-prototype ranking of classes, as the engine ranks them (its cluster search
    only prunes this)."""
    out = []
    p = protos.astype(np.int32)
    pn = (p ** 2).sum(1)
    for i in range(0, len(yv), 2048):
        q = yv[i:i + 2048].astype(np.int32)
        d = (q ** 2).sum(1)[:, None] - 2 * q @ p.T + pn[None, :]
        classes = proto_class.max() + 1
        best = np.full((len(q), classes), np.iinfo(np.int64).max)
        np.minimum.at(best, (np.arange(len(q))[:, None].repeat(len(p), 1), proto_class[None, :].repeat(len(q), 0)), d)
        order = np.argsort(best, axis=1, kind="stable")[:, :n]
        out.append((order, np.take_along_axis(best, order, axis=1)))
    return np.concatenate([o for o, _ in out]), np.concatenate([d for _, d in out])


def lvq(x8, y, protos, proto_class, frozen, epochs, first, rate, rng, threads, batch=4096, xi=4.0):
    """Generalised LVQ: k-means places each class's prototypes where its samples are, not where the
    classes meet. Per sample, d+ is the squared distance to the nearest prototype of its own class and
    d- to the nearest of another; minimising sigmoid(xi (d+ - d-) / (d+ + d-)) pulls the one and
    pushes the other, so the nearest-prototype rule the engine runs errs less. Squared Euclidean
    distance in the int8 space, as the engine measures it. `frozen` prototypes (a capital's single
    one at its mean) do not move. Adam, the rate falling linearly to zero over `epochs`; the run
    starts after epoch `first` (a resumed run: the rate where it was, a fresh optimiser state) and
    yields (epoch, prototypes) after each epoch.

    The gradient is written out: only the two winning prototypes of a sample move, and torch's
    matrix products go to the reference BLAS here, so the one large product (samples x prototypes)
    runs through oneDNN instead."""
    import torch
    torch.set_num_threads(threads)
    p = torch.tensor(protos, dtype=torch.float32)
    pc = torch.tensor(proto_class.astype(np.int64))
    movable = torch.tensor(~frozen)[:, None].float()
    m, v = torch.zeros_like(p), torch.zeros_like(p)
    beta1, beta2, eps = 0.9, 0.999, 1e-8
    per_epoch = (len(x8) + batch - 1) // batch
    step = 0
    for epoch in range(first, epochs):
        order = rng.permutation(len(x8))
        total, wrong = 0.0, 0
        for i in range(0, len(order), batch):
            idx = order[i:i + batch]
            xb = torch.from_numpy(x8[idx].astype(np.float32))
            yb = torch.from_numpy(y[idx])
            cross = torch.nn.functional.linear(xb.to_mkldnn(), p.to_mkldnn()).to_dense()
            d = (xb ** 2).sum(1, keepdim=True) + (p ** 2).sum(1)[None, :] - 2 * cross
            own = pc[None, :] == yb[:, None]
            dp, jp = d.masked_fill(~own, float("inf")).min(1)
            dm, jm = d.masked_fill(own, float("inf")).min(1)
            dp, dm = dp.clamp_min(0), dm.clamp_min(0)
            s = (dp + dm).clamp_min(1e-6)
            mu = (dp - dm) / s
            sig = torch.sigmoid(xi * mu)
            g = xi * sig * (1 - sig) / len(idx)  # d loss / d mu, the loss a mean over the batch
            cp, cm = g * 2 * dm / s ** 2, -g * 2 * dp / s ** 2  # d loss / d d+, d loss / d d-
            grad = torch.zeros_like(p)  # d d / d prototype = 2 (prototype - sample)
            grad.index_add_(0, jp, 2 * cp[:, None] * (p[jp] - xb))
            grad.index_add_(0, jm, 2 * cm[:, None] * (p[jm] - xb))
            grad *= movable
            step += 1
            lr = rate * max(0.0, 1.0 - (first * per_epoch + step - 1) / (epochs * per_epoch))
            m.mul_(beta1).add_((1 - beta1) * grad)
            v.mul_(beta2).add_((1 - beta2) * grad * grad)
            p -= lr * (m / (1 - beta1 ** step)) / ((v / (1 - beta2 ** step)).sqrt() + eps)
            total += float(sig.sum())
            wrong += int((mu > 0).sum())
        print(f"lvq epoch {epoch + 1}: loss {total / len(order):.4f}, training nearest-prototype errors "
              f"{100 * wrong / len(order):.2f} %", flush=True)
        yield epoch + 1, p.numpy().copy()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("train")
    ap.add_argument("validation")
    ap.add_argument("out")
    ap.add_argument("--dim", type=int, default=128)
    ap.add_argument("--centre-dim", type=int, default=32)
    ap.add_argument("--prototypes", type=int, default=16)
    ap.add_argument("--clusters", type=int, default=600)
    ap.add_argument("--memberships", type=int, default=5)
    ap.add_argument("--sigma", type=float, default=6.0, help="within-class spread per projected value, in units")
    ap.add_argument("--shrink", type=float, default=1.0, help="within-class scatter shrinkage toward its mean variance")
    ap.add_argument("--fit-samples", type=int, default=600, help="samples per class for the projection")
    ap.add_argument("--seed", type=int, default=82)
    ap.add_argument("--small-first", action="store_true",
                    help="case pairs written alike: the small letter takes both cases' prototypes")
    ap.add_argument("--lvq-epochs", type=int, default=0, help="refinement epochs after k-means (0: none)")
    ap.add_argument("--lvq-rate", type=float, default=0.05, help="the refinement's first step, in int8 units")
    ap.add_argument("--threads", type=int, default=4, help="torch threads of the refinement")
    args = ap.parse_args()
    # The projection's sample choice and the k-means starts draw from their own streams, so that a
    # rerun from the projection checkpoint makes the same prototypes as a run from scratch.
    fit_rng = np.random.default_rng(args.seed)
    rng = np.random.default_rng([args.seed, 1])
    os.makedirs(args.out, exist_ok=True)

    xt, yt, st, _ = dumps.load(args.train)
    xv, yv_true, sv, _ = dumps.load(args.validation)
    keep = st > 0
    xt, yt = xt[keep], yt[keep]
    keepv = sv > 0
    xv, yv_true = xv[keepv], yv_true[keepv]
    classes = int(yt.max()) + 1

    checkpoint = os.path.join(args.out, "projection.npz")
    if os.path.exists(checkpoint):
        w = np.load(checkpoint)["w"]
        print("projection from the checkpoint")
    else:
        fit = np.concatenate([fit_rng.permutation(np.flatnonzero(yt == c))[:args.fit_samples] for c in range(classes)])
        w, power = discriminant(xt[fit], yt[fit], classes, args.dim, args.shrink)
        np.savez(checkpoint, w=w, power=power)
        print("discriminative power of the first and last rows:", power[:3], power[-3:])

    # Integer transform: rows scaled so the largest coefficient is 127, then one divisor brings the
    # within-class spread (1 per direction) to `sigma` units.
    # When that divisor would pass the largest the block allows (1279), the coefficients stay smaller.
    c = min(127.0 / np.abs(w).max(), 1279 * args.sigma)
    transform = np.round(w.T * c).astype(np.int8)
    divisor = int(np.clip(round(c / args.sigma), 1, 1279))
    s = xt[::7].astype(np.int64) @ transform.astype(np.int64).T / divisor
    offset = int(np.clip(round(float(np.median(s))), -80, 80))
    yt8 = project(xt, transform, divisor, offset)
    clamped = np.mean((yt8 == 127) | (yt8 == -128))
    print(f"divisor {divisor}, offset {offset}, clamped values {100 * clamped:.3f} %")

    # Prototypes: per-class k-means in the int8 space.
    # The features are normalised for size, so the letters whose capital is the small one written
    # larger cannot be told apart by shape; the nearer of the two is chance. With --small-first the
    # small letter comes first: its k-means runs over both cases' samples with twice the prototypes,
    # and the capital keeps one prototype at its mean so that it stays a candidate. The engine's size
    # pass turns a small letter written as tall as a capital into the capital.
    codes = dumps.class_codes()
    index = {code: i for i, code in enumerate(codes)}
    fold = {index[ord(ch)]: index[ord(ch.upper())] for ch in CASE_PAIRS} if args.small_first else {}
    capitals = set(fold.values())
    # The k-means checkpoint serves the refinement's runs only: without refinement the clusters'
    # k-means goes on drawing from the stream the prototypes' k-means drew from, as it always did.
    kcheck = os.path.join(args.out, "prototypes.npz")
    if args.lvq_epochs and os.path.exists(kcheck):
        saved = np.load(kcheck)
        protos, proto_class = saved["protos"], saved["proto_class"]
        print("k-means prototypes from the checkpoint")
    else:
        protos, proto_class = [], []
        for cl in range(classes):
            if cl in capitals:
                centres = yt8[yt == cl].astype(np.float64).mean(axis=0, keepdims=True)
            elif cl in fold:
                centres, _ = kmeans(yt8[(yt == cl) | (yt == fold[cl])], 2 * args.prototypes, rng)
            else:
                centres, _ = kmeans(yt8[yt == cl], args.prototypes, rng)
            protos.append(np.clip(np.round(centres), -128, 127).astype(np.int8))
            proto_class += [cl] * len(centres)
        protos = np.concatenate(protos)
        proto_class = np.array(proto_class, dtype=np.uint16)
        np.savez(kcheck, protos=protos, proto_class=proto_class)
    p = len(protos)
    # With refinement the clusters' k-means draws from a stream of its own, so that they do not depend
    # on whether the prototypes came from the checkpoint.
    rng = np.random.default_rng([args.seed, 2]) if args.lvq_epochs else rng

    if args.lvq_epochs:
        # A capital written as its small letter is the small letter's sample (the size pass tells
        # them apart later), and the capital's single prototype stays at its mean.
        small_of = {capital: small for small, capital in fold.items()}
        folded = np.array([small_of.get(c, c) for c in range(classes)])
        y_lvq, pc_lvq = folded[yt], folded[proto_class.astype(np.int64)]
        frozen = np.isin(proto_class, list(capitals))
        lcheck = os.path.join(args.out, "lvq.npz")
        done, current = 0, protos.astype(np.float32)
        if os.path.exists(lcheck):
            saved = np.load(lcheck)
            done, current = int(saved["epoch"]), saved["protos"]
            print(f"refinement from the checkpoint after epoch {done}")
        if done < args.lvq_epochs:
            lvq_rng = np.random.default_rng([args.seed, 3, done])
            for epoch, current in lvq(yt8, y_lvq, current, pc_lvq, frozen, args.lvq_epochs, done, args.lvq_rate,
                                      lvq_rng, args.threads):
                np.savez(lcheck, epoch=epoch, protos=current)
        protos = np.clip(np.round(current), -128, 127).astype(np.int8)

    # Clusters over the prototypes' first H values; each prototype joins its nearest clusters.
    h = args.centre_dim
    centres, _ = kmeans(protos[:, :h], args.clusters, rng, iterations=40)
    centres = np.clip(np.round(centres), -128, 127).astype(np.int8)
    k = len(centres)
    pc = protos[:, :h].astype(np.int32)
    cc = centres.astype(np.int32)
    d = (pc ** 2).sum(1)[:, None] - 2 * pc @ cc.T + (cc ** 2).sum(1)[None, :]
    join = np.argsort(d, axis=1)[:, :args.memberships]
    members = [sorted(np.flatnonzero((join == j).any(axis=1)).tolist()) for j in range(k)]
    used = [j for j in range(k) if members[j]]
    centres = centres[used]
    members = [members[j] for j in used]
    k = len(centres)
    masks = np.array([class_mask(code) for code in codes], dtype=np.int32)
    cluster_masks = np.array([np.bitwise_or.reduce(masks[proto_class[m]]) for m in members], dtype=np.int32)
    starts = np.concatenate([[0], np.cumsum([len(m) for m in members])]).astype(np.int32)
    flat = np.concatenate([np.array(m, dtype=np.uint16) for m in members])
    print(f"P {p}, K {k}, M {len(flat)}")

    # Validation with the exhaustive ranking (the engine's figures come from `mhw_model_tool eval`).
    yv8 = project(xv, transform, divisor, offset)
    order, dist = nearest_classes(yv8, protos, proto_class.astype(np.int64))
    top1 = np.mean(order[:, 0] == yv_true)
    top10 = np.mean((order == yv_true[:, None]).any(axis=1))
    print(f"validation (exhaustive): top-1 {100 * top1:.2f} %, top-10 {100 * top10:.2f} %, "
          f"top-10 distances at 65535 or more {100 * np.mean(dist >= 65535):.3f} %, median first {np.median(dist[:, 0])}")

    meta = {"E": args.dim, "H": h, "P": p, "K": k, "M": len(flat), "divisor": divisor, "offset": offset}
    with open(os.path.join(args.out, "meta_library.txt"), "w") as f:
        for key, value in meta.items():
            f.write(f"{key} {value}\n")
    for name, arr in {"class_masks": masks, "proto_class": proto_class, "protos": protos, "transform": transform,
                      "centres": centres, "cluster_masks": cluster_masks, "cluster_starts": starts,
                      "members": flat}.items():
        arr.tofile(os.path.join(args.out, name + ".bin"))


if __name__ == "__main__":
    main()
