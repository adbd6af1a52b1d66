#!/usr/bin/python3
"""Trains the symbol classifier's tables from the model tool's feature dumps.

Stages (each leaves a checkpoint in the work folder and is skipped when its checkpoint exists):
  transform  80 x 784 i16 matrix from principal directions, per-row sign and scale -> matrix.bin
  reduce     the dumps reduced by the library's own transform (symbol_model_tool reduce)
  prototypes 16 prototypes per class by k-means in the reduced i8 space (then, with --lvq-epochs,
             moved apart where two classes' samples meet), accepted distances
  verify     per class, logistic regression on the raw feature bytes of the samples whose nearest
             class it is (the only ones its row ever judges), each sample held to the bar its
             confidence sets (--bar-offsets), scaled to i32 weights
  tables     the tables file, with the figures of the validation dumps in manifest.json

  /usr/bin/python3 symbol/model/train_symbol_model.py --work DIR --tool TOOL --out symbol/model/symbol_tables.bin
"""
import argparse
import hashlib
import json
import os
import subprocess
import sys

import numpy as np
import torch

CLASSES = [0x002A, 0x003F, 0x0040, 0x006F, 0x233E, 0x2606, 0x263A, 0x2661]
FEATURES, REDUCED, PROTOS_PER_CLASS = 784, 80, 16
OFFSET = -65                 # the classifier's feature offset: outputs are r - OFFSET
OUT_LO, OUT_HI = -128 + OFFSET, 127 + OFFSET  # range of r that is not clamped
SUM_LIMIT = 2**31 - 1
FEATURE_MAX = 255
V_PER_SUM = 80 / 100352      # V = (sum - bias) * 80 / 100352
NEVER_FOUND = (2, 3)         # '@' and 'o'
QUESTION_WINDOW = 3          # record source: a page window the question-mark test classified

RECORD = np.dtype([("label", "<i2"), ("source", "<u2"), ("f", "u1", FEATURES)])
REDUCED_RECORD = np.dtype([("label", "<i2"), ("source", "<u2"), ("r", "i1", REDUCED)])


def load(path, dtype):
    return np.fromfile(path, dtype=dtype)


def fit_transform(pos, neg, rng, clip_share, samples):
    """Principal directions of positives and an equal share of negatives (at most `samples` of each);
    each row's sign and scale chosen so that the reduced values fill -128..127 with at most
    clip_share of them clamped."""
    n = min(len(pos), samples)
    keep = rng.choice(len(pos), size=n, replace=False) if n < len(pos) else np.arange(len(pos))
    take = rng.choice(len(neg), size=min(len(neg), n), replace=False)
    x = np.concatenate([pos["f"][keep], neg["f"][take]]).astype(np.float64)
    mean = x.mean(axis=0)
    cov = np.cov(x - mean, rowvar=False)
    vals, vecs = np.linalg.eigh(cov)
    order = np.argsort(vals)[::-1][:REDUCED]
    rows = vecs[:, order].T                       # 80 x 784, unit rows
    proj = x @ rows.T                              # what each row sums, before scaling
    lo_q, hi_q = clip_share / 2 * 100, 100 - clip_share / 2 * 100
    matrix = np.zeros((REDUCED, FEATURES), dtype=np.int64)
    for i in range(REDUCED):
        best = None
        for sign in (1.0, -1.0):
            p = sign * proj[:, i]
            lo, hi = np.percentile(p, lo_q), np.percentile(p, hi_q)
            # the scale a puts [a lo, a hi] inside [OUT_LO, OUT_HI]
            a = min(OUT_HI / hi if hi > 0 else np.inf, OUT_LO / lo if lo < 0 else np.inf)
            if best is None or a > best[0]:
                best = (a, sign)
        a, sign = best
        m = np.round(sign * a * rows[i] * 32768.0).astype(np.int64)
        # every sum within 32 bits for any input: sum |m| * 255 + 16384 < 2^31
        limit = (SUM_LIMIT - 16384) // FEATURE_MAX
        if np.abs(m).sum() > limit:
            m = np.round(m * (limit / np.abs(m).sum()) * 0.99).astype(np.int64)
        matrix[i] = np.clip(m, -32768, 32767)
    return matrix.astype(np.int16)


def distances(reduced, prototypes):
    """Squared distances (int64) of every reduced vector to every prototype."""
    r = reduced.astype(np.int64)
    p = prototypes.astype(np.int64)
    return (r * r).sum(1)[:, None] - 2 * r @ p.T + (p * p).sum(1)[None, :]


def kmeans(x, k, rng, iterations=40):
    x = x.astype(np.float64)
    centres = [x[rng.integers(len(x))]]
    for _ in range(1, k):  # k-means++
        d = np.min(((x[:, None, :] - np.array(centres)[None]) ** 2).sum(-1), axis=1)
        centres.append(x[rng.choice(len(x), p=d / d.sum())])
    c = np.array(centres)
    for _ in range(iterations):
        assign = np.argmin(((x[:, None, :] - c[None]) ** 2).sum(-1), axis=1)
        for j in range(k):
            if np.any(assign == j):
                c[j] = x[assign == j].mean(0)
    return np.clip(np.round(c), -128, 127).astype(np.int8)


def refine_prototypes(reduced, labels, prototypes, epochs, lr, beta, class_weight, seed, negative_weight=1.0):
    """Generalised learning vector quantisation: moves the prototypes so that each sample's nearest
    prototype of its own class (distance d+) lies nearer than the nearest of any other (d-), by
    lowering sigmoid(beta (d+ - d-) / (d+ + d-)) summed over the samples, each weighted by its
    class's weight. The library's confidence is d- / d+ - 1 and a window below 35 must clear a
    higher verification bar, so the loss presses hardest on the samples near that boundary
    (a confidence of 35 is (d+ - d-) / (d+ + d-) = -0.15). A sample labelled -1 is a window that
    is no symbol: its own classes are the two never reported ('@' and 'o'), so that the prototypes
    of the reported classes are kept off it; it weighs negative_weight. Returns i8 prototypes."""
    torch.manual_seed(seed)
    P = torch.nn.Parameter(torch.from_numpy(prototypes.astype(np.float32)))
    X = torch.from_numpy(np.ascontiguousarray(reduced))
    Y = torch.from_numpy(labels.astype(np.int64))
    own = torch.arange(len(CLASSES)).repeat_interleave(PROTOS_PER_CLASS)
    # Index 8 of the weights and of the own-class table stands for the windows that are no symbol.
    weight = torch.from_numpy(np.append(np.asarray(class_weight, dtype=np.float32), negative_weight))
    Y = torch.where(Y < 0, len(CLASSES), Y)
    owned = torch.cat([own[None, :] == torch.arange(len(CLASSES))[:, None],
                       torch.from_numpy(np.isin(own.numpy(), NEVER_FOUND))[None, :]])
    opt = torch.optim.Adam([P], lr=lr)
    for epoch in range(epochs):
        perm = torch.randperm(len(Y))
        total = 0.0
        for s in range(0, len(Y), 4096):
            idx = perm[s:s + 4096]
            x = X[idx].float()
            d = (x * x).sum(1, keepdim=True) - 2 * x @ P.T + (P * P).sum(1)[None, :]
            same = owned[Y[idx]]
            dp = d.masked_fill(~same, float("inf")).min(1).values
            dm = d.masked_fill(same, float("inf")).min(1).values
            mu = (dp - dm) / (dp + dm).clamp(min=1.0)
            loss = (weight[Y[idx]] * torch.sigmoid(beta * mu)).sum() / weight[Y[idx]].sum()
            opt.zero_grad()
            loss.backward()
            opt.step()
            with torch.no_grad():
                P.clamp_(-128, 127)
            total += loss.item() * len(idx)
        print(f"  prototypes epoch {epoch + 1}: loss {total / len(Y):.4f}", flush=True)
    return np.clip(np.round(P.detach().numpy()), -128, 127).astype(np.int8)


def class_distances(reduced, prototypes, chunk=200000):
    """Each vector's distance to its nearest prototype of every class (in chunks, to bound memory)."""
    out = np.empty((len(reduced), len(CLASSES)), dtype=np.int64)
    for s in range(0, len(reduced), chunk):
        d = distances(reduced[s:s + chunk], prototypes)
        out[s:s + chunk] = d.reshape(len(d), len(CLASSES), PROTOS_PER_CLASS).min(axis=2)
    return out


def fit_verification(x, y, epochs, weight_decay, seed):
    """One-vs-rest logistic regression on feature bytes / 255: weights (8 x 784), biases (8)."""
    torch.manual_seed(seed)
    X = torch.from_numpy(np.ascontiguousarray(x))  # bytes; each batch is scaled to 0..1 as it is used
    Y = torch.zeros(len(y), len(CLASSES))
    for c in range(len(CLASSES)):
        Y[:, c] = torch.from_numpy((y == c).astype(np.float32))
    pos_weight = (len(y) - Y.sum(0)) / Y.sum(0).clamp(min=1)
    lin = torch.nn.Linear(FEATURES, len(CLASSES))
    opt = torch.optim.Adam(lin.parameters(), lr=0.01, weight_decay=weight_decay)
    loss_fn = torch.nn.BCEWithLogitsLoss(pos_weight=pos_weight)
    for epoch in range(epochs):
        perm = torch.randperm(len(y))
        total = 0.0
        for s in range(0, len(y), 4096):
            idx = perm[s:s + 4096]
            opt.zero_grad()
            loss = loss_fn(lin(X[idx].float() / FEATURE_MAX), Y[idx])
            loss.backward()
            opt.step()
            total += loss.item() * len(idx)
        print(f"  verification epoch {epoch + 1}: loss {total / len(y):.4f}", flush=True)
    return lin.weight.detach().numpy().astype(np.float64), lin.bias.detach().numpy().astype(np.float64)


def fit_verification_by_best(x, y, best, source, epochs, weight_decay, balance, seed, offset=None, judged=None,
                             cosine=False):
    """For each class c, logistic regression (feature bytes / 255) of "is c" over the samples whose
    nearest class is c: the decision applies class c's row to those alone. The question mark is
    reported only by the question-mark test, so its negatives are the windows that test classified;
    the other classes are reported only by the other tests, so theirs are every other window.
    Positives are weighted by (negatives / positives) ** balance within the class's samples.
    `offset` (logit units, one a sample) is taken from each sample's logit before the loss: the
    score a sample must beat, so that the row learns what the decision asks of it. `judged` keeps
    only the samples the row is ever applied to (within the accepted distance). `cosine` lowers the
    learning rate along a half cosine to zero by the last batch, so that the row settles instead of
    ending wherever the last steps at full rate left it."""
    W = np.zeros((len(CLASSES), FEATURES))
    b = np.zeros(len(CLASSES))
    question = CLASSES.index(0x003F)
    for c in range(len(CLASSES)):
        negative_source = (source == QUESTION_WINDOW) if c == question else (source != QUESTION_WINDOW)
        m = (best == c) & ((y == c) | negative_source)
        if judged is not None:
            m &= judged
        pos, neg = int((y[m] == c).sum()), int((y[m] != c).sum())
        print(f"  class {CLASSES[c]:04X}: {pos} positives, {neg} negatives nearest to it", flush=True)
        if pos == 0 or neg == 0:
            b[c] = 10.0 if neg == 0 else -10.0
            continue
        torch.manual_seed(seed + c)
        X = torch.from_numpy(np.ascontiguousarray(x[m]))
        Y = torch.from_numpy((y[m] == c).astype(np.float32))
        O = torch.from_numpy((offset[m] if offset is not None else np.zeros(int(m.sum()))).astype(np.float32))
        lin = torch.nn.Linear(FEATURES, 1)
        opt = torch.optim.Adam(lin.parameters(), lr=0.01, weight_decay=weight_decay)
        loss_fn = torch.nn.BCEWithLogitsLoss(pos_weight=torch.tensor((neg / pos) ** balance))
        steps = epochs * ((len(Y) + 4095) // 4096)
        sched = torch.optim.lr_scheduler.CosineAnnealingLR(opt, steps) if cosine else None
        for epoch in range(epochs):
            perm = torch.randperm(len(Y))
            total = 0.0
            for s in range(0, len(Y), 4096):
                idx = perm[s:s + 4096]
                opt.zero_grad()
                loss = loss_fn(lin(X[idx].float() / FEATURE_MAX).squeeze(1) - O[idx], Y[idx])
                loss.backward()
                opt.step()
                if sched is not None:
                    sched.step()
                total += loss.item() * len(idx)
        print(f"  class {CLASSES[c]:04X}: loss {total / len(Y):.4f} after {epochs} epochs", flush=True)
        W[c] = lin.weight.detach().numpy()[0]
        b[c] = float(lin.bias.detach().numpy()[0])
    return W, b


def nearest(cd):
    """From each sample's class distances: its nearest class, the capped distance to it and the
    confidence the library computes from the two nearest classes (100 x d2 / d1 - 100, at most 300)."""
    order = np.argsort(cd, axis=1, kind="stable")
    best = order[:, 0]
    d1 = np.minimum(cd[np.arange(len(cd)), best], 48000)
    d2 = np.minimum(cd[np.arange(len(cd)), order[:, 1]], 48000)
    conf = np.minimum(d2 * 100 // np.maximum(d1, 1), 400) - 100
    return best, d1, conf


def verification_bar(conf):
    """The verification score V a sample of this confidence must exceed to be found."""
    return np.where(conf < 8, 256, np.where(conf < 20, 128, np.where(conf < 35, 64, 0)))


def decide(features, reduced, tables):
    """The classifier's decision for each sample: (code index, found) as the library computes it."""
    best, d1, conf = nearest(class_distances(reduced, tables["prototypes"]))
    s = (tables["weights"][best].astype(np.int64) * features.astype(np.int64)).sum(1) - tables["bias"][best]
    v = np.trunc(s * 80 / 100352)
    found = (d1 <= tables["max_distance"][best]) & (v > verification_bar(conf)) & ~np.isin(best, NEVER_FOUND)
    return best, found


def verify_settings(args, x, y, prototypes, max_distance):
    """What the verification fit depends on: its settings, digests of its samples and, when it is
    trained on the samples nearest to each class, of the prototypes that decide which those are."""
    settings = dict(verify_on=args.verify_on, epochs=args.epochs, weight_decay=args.weight_decay, seed=args.seed,
                    samples=hashlib.sha256(np.ascontiguousarray(x).tobytes()).hexdigest(),
                    labels=hashlib.sha256(np.ascontiguousarray(y).tobytes()).hexdigest())
    if args.verify_on == "best":
        settings.update(balance=args.balance,
                        prototypes=hashlib.sha256(np.ascontiguousarray(prototypes).tobytes()).hexdigest())
        # Recorded only when used, so that checkpoints made before these choices still match.
        if args.bar_offsets:
            settings.update(bar_offsets=True, v_scale=args.v_scale)
        if args.cosine:
            settings.update(cosine=True)
        if args.judged_only:
            settings.update(judged_only=True,
                            max_distance=hashlib.sha256(np.ascontiguousarray(max_distance).tobytes()).hexdigest())
    return settings


def checkpoint_mismatch(path, settings):
    """Which settings an existing checkpoint was made with other values of ("" when it matches or is
    missing); a checkpoint that records none counts as made with other values."""
    if not os.path.exists(path):
        return ""
    with np.load(path) as st:
        if "settings" not in st:
            return "not recorded"
        made = json.loads(str(st["settings"]))
    return ", ".join(f"{k} {made.get(k)} not {v}" if k not in ("samples", "labels", "prototypes") else k
                     for k, v in settings.items() if made.get(k) != v)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--work", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--seed", type=int, default=85)
    ap.add_argument("--clip-share", type=float, default=0.001, help="share of reduced values allowed to clamp")
    ap.add_argument("--transform-samples", type=int, default=150000,
                    help="at most this many positives, and as many negatives, for the principal directions")
    ap.add_argument("--percentile", type=float, default=99.0, help="accepted distance: percentile of positives")
    ap.add_argument("--negative-percentile", type=float, default=0.1,
                    help="nearest negatives: this percentile of the training negatives' distances per best class")
    ap.add_argument("--accepted", choices=("midway", "percentile"), default="midway")
    ap.add_argument("--epochs", type=int, default=12)
    ap.add_argument("--weight-decay", type=float, default=1e-5)
    ap.add_argument("--v-scale", type=float, default=64.0, help="V per unit of logit")
    ap.add_argument("--logit-zero", default="0", help="logit at which V is 0: one value, or eight (one a class)")
    ap.add_argument("--verify-on", choices=("all", "best"), default="best",
                    help="verification rows trained on every sample (one against the rest) or on the "
                         "samples nearest to their class")
    ap.add_argument("--balance", type=float, default=0.5, help="positives' weight: (negatives / positives) ** balance")
    ap.add_argument("--bar-offsets", action="store_true",
                    help="train each sample against the verification bar its confidence sets (bar / v-scale logits)")
    ap.add_argument("--cosine", action="store_true",
                    help="the verification's learning rate falls along a half cosine to zero over the epochs")
    ap.add_argument("--judged-only", action="store_true",
                    help="train each row only on the samples within its class's accepted distance")
    ap.add_argument("--lvq-epochs", type=int, default=0,
                    help="after k-means, move the prototypes apart where classes meet for this many epochs")
    ap.add_argument("--lvq-rate", type=float, default=0.05, help="the prototypes' learning rate (Adam)")
    ap.add_argument("--lvq-beta", type=float, default=10.0, help="steepness of the prototypes' loss")
    ap.add_argument("--lvq-weight", default="1", help="each class's samples' weight there: one value or eight")
    ap.add_argument("--lvq-negatives", type=float, default=0.0,
                    help="weight there of the windows that are no symbol within a reported class's reach "
                         "(0: left out)")
    args = ap.parse_args()
    torch.set_num_threads(int(os.environ.get('SYMBOL_THREADS', '3')))
    rng = np.random.default_rng(args.seed)
    w = args.work
    path = lambda name: os.path.join(w, name)

    pos, neg = load(path("pos.bin"), RECORD), load(path("neg.bin"), RECORD)
    print(f"train: {len(pos)} lone samples, {len(neg)} page windows and look-alikes", flush=True)

    if not os.path.exists(path("matrix.bin")):
        print("stage transform", flush=True)
        fit_transform(pos, neg, rng, args.clip_share, args.transform_samples).tofile(path("matrix.bin"))
    matrix = np.fromfile(path("matrix.bin"), dtype="<i2").reshape(REDUCED, FEATURES)

    reduced_logs = {}
    for name in ("pos", "neg", "pos-val", "neg-val"):
        if not os.path.exists(path(name + ".red")):
            out = subprocess.run([args.tool, "reduce", path("matrix.bin"), path(name + ".bin"), path(name + ".red")],
                                 check=True, capture_output=True, text=True).stdout.strip()
            with open(path(name + ".red.log"), "w") as f:
                f.write(out + "\n")
        reduced_logs[name] = open(path(name + ".red.log")).read().strip()
        print(f"reduce {name}: {reduced_logs[name]}", flush=True)
    pos_r, neg_r = load(path("pos.red"), REDUCED_RECORD), load(path("neg.red"), REDUCED_RECORD)

    # Positives: the lone samples and the page windows that are exactly a symbol.
    pos_all_f = np.concatenate([pos["f"], neg["f"][neg["label"] >= 0]])
    pos_all_r = np.concatenate([pos_r["r"], neg_r["r"][neg_r["label"] >= 0]])
    pos_all_y = np.concatenate([pos["label"], neg["label"][neg["label"] >= 0]])

    if not os.path.exists(path("prototypes.npz")):
        print("stage prototypes", flush=True)
        # A generator of its own, so that a run resumed after the transform makes the same prototypes.
        krng = np.random.default_rng(args.seed + 1)
        protos = np.concatenate([kmeans(pos_all_r[pos_all_y == c], PROTOS_PER_CLASS, krng)
                                 for c in range(len(CLASSES))])
        np.savez(path("prototypes.npz"), prototypes=protos)
    prototypes = np.load(path("prototypes.npz"))["prototypes"]
    lvq_tag = ""
    if args.lvq_epochs:
        weights = np.broadcast_to(np.array([float(v) for v in args.lvq_weight.split(",")]), (len(CLASSES),))
        lvq = dict(epochs=args.lvq_epochs, lr=args.lvq_rate, beta=args.lvq_beta, weight=weights.tolist(),
                   **(dict(negatives=args.lvq_negatives) if args.lvq_negatives else {}),
                   seed=args.seed + 2,
                   kmeans=hashlib.sha256(np.ascontiguousarray(prototypes).tobytes()).hexdigest())
        lvq_tag = "-lvq-e%d-r%g-b%g-w%s" % (args.lvq_epochs, args.lvq_rate, args.lvq_beta,
                                             "_".join("%g" % v for v in weights))
        lvq_tag += "-n%g" % args.lvq_negatives if args.lvq_negatives else ""
        lvq_file = path(f"prototypes{lvq_tag}.npz")
        if checkpoint_mismatch(lvq_file, lvq) or not os.path.exists(lvq_file):
            print("stage prototypes, moved apart", flush=True)
            r, y = pos_all_r, pos_all_y
            if args.lvq_negatives:
                # The windows that are no symbol yet lie nearest to a reported class, within the
                # distance its positives reach: the ones its verification would have to refuse.
                neg_only = neg_r["r"][neg_r["label"] < 0]
                nb, nd1, _ = nearest(class_distances(neg_only, prototypes))
                own_d = class_distances(pos_all_r, prototypes)[np.arange(len(pos_all_y)), pos_all_y]
                reach = np.array([np.percentile(own_d[pos_all_y == c], args.percentile) for c in range(len(CLASSES))])
                hard = ~np.isin(nb, NEVER_FOUND) & (nd1 <= reach[nb])
                print(f"  {int(hard.sum())} windows that are no symbol lie within a reported class's reach",
                      flush=True)
                r = np.concatenate([r, neg_only[hard]])
                y = np.concatenate([y, np.full(int(hard.sum()), -1, dtype=y.dtype)])
            moved = refine_prototypes(r, y, prototypes, args.lvq_epochs, args.lvq_rate,
                                      args.lvq_beta, weights, lvq["seed"], args.lvq_negatives)
            np.savez(lvq_file, prototypes=moved, settings=np.array(json.dumps(lvq, sort_keys=True)))
        prototypes = np.load(lvq_file)["prototypes"]
    # How far the positives lie from their own class, and how near the negatives come to each class
    # (computed at every run, so that the percentiles can be chosen without redoing the prototypes).
    cd = class_distances(pos_all_r, prototypes)
    own = cd[np.arange(len(cd)), pos_all_y]
    nd = class_distances(neg_r["r"][neg_r["label"] < 0], prototypes)
    nbest, nd1 = nd.argmin(1), nd.min(1)
    near = np.array([np.percentile(nd1[nbest == c], args.negative_percentile) if (nbest == c).any() else 48000
                     for c in range(len(CLASSES))])
    far = np.array([np.percentile(own[pos_all_y == c], args.percentile) for c in range(len(CLASSES))])
    # Accepted distance: the positives' percentile, or midway (geometrically) between it and the
    # nearest negatives when those lie beyond it, which leaves room for writers unlike the train ink.
    if args.accepted == "midway":
        max_distance = np.where(near > far, np.sqrt(far * np.maximum(near, 1)), far)
    else:
        max_distance = far
    max_distance = np.minimum(max_distance, 48000).astype(np.int32)
    print("positives' percentile:", far.astype(int).tolist(), "nearest negatives:", near.astype(int).tolist())
    print("accepted distances:", max_distance.tolist(), flush=True)

    # The checkpoint's name tells the runs apart at a glance; what its fit took (every setting, the
    # samples and, trained on the nearest class, the prototypes that chose it) is recorded inside it,
    # so that a run with any other choice fits again instead of reusing stale weights.
    extras = (lvq_tag + ("-bars%g" % args.v_scale if args.bar_offsets else "") + ("-cos" if args.cosine else "")
              + ("-judged" if args.judged_only else ""))
    verify_file = path(f"verify-e{args.epochs}.npz" if args.verify_on == "all"
                       else f"verify-best-{args.balance:g}-e{args.epochs}{extras}.npz")
    x = np.concatenate([pos_all_f, neg["f"][neg["label"] < 0]])
    y = np.concatenate([pos_all_y, neg["label"][neg["label"] < 0]])
    fit_settings = verify_settings(args, x, y, prototypes, max_distance)
    stale = checkpoint_mismatch(verify_file, fit_settings)
    if stale:
        print(f"{os.path.basename(verify_file)} was fitted with other choices ({stale}): fitting again", flush=True)
    if stale or not os.path.exists(verify_file):
        print("stage verify", flush=True)
        if args.verify_on == "all":
            W, b = fit_verification(x, y, args.epochs, args.weight_decay, args.seed)
        else:
            best, d1, conf = nearest(np.concatenate([cd, nd]))
            source = np.concatenate([pos["source"], neg["source"][neg["label"] >= 0], neg["source"][neg["label"] < 0]])
            offset = verification_bar(conf) / args.v_scale if args.bar_offsets else None
            judged = d1 <= max_distance[best] if args.judged_only else None
            W, b = fit_verification_by_best(x, y, best, source, args.epochs, args.weight_decay, args.balance, args.seed,
                                            offset, judged, args.cosine)
        np.savez(verify_file, W=W, b=b, settings=np.array(json.dumps(fit_settings, sort_keys=True)))
    st = np.load(verify_file)
    W, b = st["W"], st["b"]
    logit_zero = np.array([float(v) for v in args.logit_zero.split(",")])
    if len(logit_zero) not in (1, len(CLASSES)):
        sys.exit("--logit-zero takes one value or eight")
    logit_zero = np.broadcast_to(logit_zero, (len(CLASSES),))

    # Integer weights: V = (sum w f - bias) * 80 / 100352 = v_scale * (logit - logit_zero).
    k = args.v_scale / V_PER_SUM
    weights = np.round(W * k / FEATURE_MAX).astype(np.int64)
    bias = -np.round((b - logit_zero) * k).astype(np.int64)
    worst = (np.abs(weights).sum(1) * FEATURE_MAX + np.abs(bias)).max()
    if worst > SUM_LIMIT:
        sys.exit(f"verification sums may reach {worst}, beyond 32 bits: lower --v-scale")
    matrix_worst = int(np.abs(matrix.astype(np.int64)).sum(1).max() * FEATURE_MAX + 16384)

    header = [FEATURES, REDUCED, 10504, 128] + [0] * 8
    tables = dict(codes=np.array(CLASSES + header, dtype="<u2"),
                  proto_class=np.repeat(np.arange(len(CLASSES)), PROTOS_PER_CLASS).astype("<u2"),
                  prototypes=prototypes.astype("i1"), matrix=matrix.astype("<i2"),
                  bias=bias.astype("<i4"), max_distance=max_distance.astype("<i4"),
                  weights=weights.astype("<i4"))
    with open(args.out, "wb") as f:
        for key in ("codes", "proto_class", "prototypes", "matrix", "bias", "max_distance", "weights"):
            f.write(tables[key].tobytes())

    # Figures on the validation dumps, computed as the library decides.
    figures = {}
    for name in ("pos-val", "neg-val"):
        raw, red = load(path(name + ".bin"), RECORD), load(path(name + ".red"), REDUCED_RECORD)
        best, found = decide(raw["f"], red["r"], tables)
        lab = raw["label"]
        per = {}
        for c in range(len(CLASSES)):
            m = lab == c
            if m.any():
                per[f"{CLASSES[c]:04X}"] = dict(samples=int(m.sum()), best_class=round(float((best[m] == c).mean()), 4),
                                                found=round(float((found[m] & (best[m] == c)).mean()), 4))
        m = lab < 0
        figures[name] = dict(per_class=per, not_symbol=int(m.sum()),
                             not_symbol_found=int(found[m].sum()),
                             not_symbol_found_share=round(float(found[m].mean()) if m.any() else 0.0, 5))
        print(name, json.dumps(figures[name]), flush=True)
    manifest = dict(
        seed=args.seed, clip_share=args.clip_share, transform_samples=args.transform_samples,
        percentile=args.percentile, accepted=args.accepted,
        negative_percentile=args.negative_percentile, positives_percentile_distance=far.astype(int).tolist(),
        nearest_negative_distance=near.astype(int).tolist(), epochs=args.epochs,
        weight_decay=args.weight_decay, v_scale=args.v_scale, logit_zero=logit_zero.tolist(),
        verify_on=args.verify_on, balance=args.balance, bar_offsets=args.bar_offsets, cosine=args.cosine,
        judged_only=args.judged_only,
        lvq=dict(epochs=args.lvq_epochs, rate=args.lvq_rate, beta=args.lvq_beta, weight=args.lvq_weight,
                 negatives=args.lvq_negatives)
        if args.lvq_epochs else None,
        train=dict(lone_samples=int(len(pos)), page_windows_and_lookalikes=int(len(neg)),
                   page_windows_of_symbols=int((neg["label"] >= 0).sum())),
        reduce=reduced_logs, accepted_distances=max_distance.tolist(),
        headroom=dict(transform_worst_sum=matrix_worst, verification_worst_sum=int(worst), limit=SUM_LIMIT),
        validation=figures)
    with open(path("figures.json"), "w") as f:
        json.dump(manifest, f, indent=1)
    print(json.dumps(manifest["headroom"]))


if __name__ == "__main__":
    main()
