"""Trains the DBN classifier (784 -> H1 -> H2 -> H3 sigmoid -> classes, linear) on x = feature / 255.

    /usr/bin/python3 math/model/train/train_dbn.py <train dump> <validation dump> <checkpoint> \
        [--hidden 384 384 384] [--epochs 14] [--batch 256] [--lr 2e-3] [--per-class 0] [--seed 82] [--threads 3] \
        [--keep-epochs] [--init <checkpoint>] [--dropout 0] [--label-smoothing 0]

Either dump may be several joined by commas (see dumps.load). Checkpoints after every epoch and
resumes from the checkpoint when it exists (with --epochs, the learning-rate schedule's length, taken
from the command line). --init starts a new run (its own optimizer and schedule) from another run's
network, to go on training it on other data. Samples the feature pipeline rejected (stroke count 0)
are left out. --dropout drops that share of each hidden layer's units while training (the engine runs
the whole network, as evaluation here does); --label-smoothing spreads that share of each sample's
target over all classes.
"""
import argparse
import math
import os
import time

import numpy as np
import torch

import dumps


class Dense(torch.nn.Linear):
    """A linear layer computed as a 1x1 convolution: torch hands convolutions to oneDNN, while its
    matrix products go to the system BLAS, the reference one here (ten times slower). Same
    parameters and results as torch.nn.Linear."""

    def forward(self, x):
        return torch.nn.functional.conv1d(x[:, :, None], self.weight[:, :, None], self.bias)[:, :, 0]


class Hidden(torch.nn.Sigmoid):
    """The sigmoid, then while training dropout of that share of its units. No parameters and the
    layers' places unchanged, so a checkpoint loads and exports the same with or without it."""

    def __init__(self, dropout=0.0):
        super().__init__()
        self.dropout = dropout

    def forward(self, x):
        return torch.nn.functional.dropout(torch.sigmoid(x), self.dropout, self.training)


def network(hidden, classes, dropout=0.0):
    h1, h2, h3 = hidden
    return torch.nn.Sequential(
        Dense(784, h1), Hidden(dropout),
        Dense(h1, h2), Hidden(dropout),
        Dense(h2, h3), Hidden(dropout),
        Dense(h3, classes))


def start_scales(model, x):
    """Data-dependent start: each layer's weights scaled per unit and its bias set so that, on a
    sample of the training set, every pre-activation has mean 0 and spread 2 (1 for the outputs). The
    features are small and sparse (x = feature / 255), and with the usual start the sigmoid layers
    sit at 0.5 and pass no signal on."""
    h = torch.from_numpy(x).float() / 255.0
    with torch.no_grad():
        linears = [m for m in model if isinstance(m, torch.nn.Linear)]
        for k, layer in enumerate(linears):
            pre = h @ layer.weight.T
            spread = pre.std(dim=0).clamp_min(1e-6)
            layer.weight.mul_(((2.0 if k < 3 else 1.0) / spread)[:, None])
            layer.bias.copy_(-(h @ layer.weight.T).mean(dim=0))
            h = torch.sigmoid(layer(h))


def accuracy(model, x, y, batch=4096):
    model.eval()
    top1 = top10 = 0
    with torch.no_grad():
        for i in range(0, len(x), batch):
            xb = torch.from_numpy(x[i:i + batch]).float() / 255.0
            out = model(xb)
            yb = torch.from_numpy(y[i:i + batch])
            best = out.topk(10, dim=1).indices
            top1 += (best[:, 0] == yb).sum().item()
            top10 += (best == yb[:, None]).any(dim=1).sum().item()
    return top1 / len(x), top10 / len(x)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("train")
    ap.add_argument("validation")
    ap.add_argument("checkpoint")
    ap.add_argument("--hidden", type=int, nargs=3, default=[384, 384, 384])
    ap.add_argument("--epochs", type=int, default=14)
    ap.add_argument("--batch", type=int, default=256)
    ap.add_argument("--lr", type=float, default=2e-3)
    ap.add_argument("--per-class", type=int, default=0, help="train on the first n samples of each class (0: all)")
    ap.add_argument("--seed", type=int, default=82)
    ap.add_argument("--threads", type=int, default=3, help="torch threads (the machine is shared)")
    ap.add_argument("--keep-epochs", action="store_true", help="also save each epoch as <checkpoint>.epochN")
    ap.add_argument("--init", help="a checkpoint whose network a new run starts from (ignored when resuming)")
    ap.add_argument("--dropout", type=float, default=0.0, help="share of each hidden layer's units dropped in training")
    ap.add_argument("--label-smoothing", type=float, default=0.0, help="share of the target spread over all classes")
    args = ap.parse_args()
    torch.set_num_threads(args.threads)
    torch.manual_seed(args.seed)
    rng = np.random.default_rng(args.seed)

    xt, yt, st, _ = dumps.load(args.train)
    xv, yv, sv, _ = dumps.load(args.validation)
    keep = st > 0
    if args.per_class:
        keep &= dumps.index_in_class(args.train) < args.per_class
    xt, yt = xt[keep], yt[keep]
    xv, yv = xv[sv > 0], yv[sv > 0]
    classes = int(max(yt.max(), yv.max())) + 1

    model = network(args.hidden, classes, args.dropout)
    if args.init and not os.path.exists(args.checkpoint):
        init = torch.load(args.init)
        if list(init["hidden"]) != list(args.hidden) or init["classes"] != classes:
            raise SystemExit(f"{args.init}: network {init['hidden']} -> {init['classes']} classes, "
                             f"this run {args.hidden} -> {classes}")
        model.load_state_dict(init["model"])
        print(f"starting from the network of {args.init} (epoch {init['epoch']})")
    else:
        start_scales(model, xt[rng.choice(len(xt), 8192, replace=False)])
    opt = torch.optim.Adam(model.parameters(), lr=args.lr)
    sched = torch.optim.lr_scheduler.CosineAnnealingLR(opt, T_max=args.epochs)
    start = 0
    if os.path.exists(args.checkpoint):
        state = torch.load(args.checkpoint)
        # A run resumed without the options it started with would go on as another recipe.
        started = (state.get("dropout", 0.0), state.get("label_smoothing", 0.0))
        if started != (args.dropout, args.label_smoothing):
            raise SystemExit(f"{args.checkpoint}: started with --dropout {started[0]} --label-smoothing {started[1]}")
        model.load_state_dict(state["model"])
        opt.load_state_dict(state["optimizer"])
        sched.load_state_dict(state["scheduler"])
        start = state["epoch"]
        # A rerun may ask for another number of epochs: the rate is set where the new cosine schedule
        # stands at this epoch. (Only changing T_max would go on from the old schedule's rate, which is
        # zero once that schedule has ended, so further epochs would not train at all.)
        sched.T_max = args.epochs
        for group in opt.param_groups:
            group["lr"] = 0.5 * group["initial_lr"] * (1.0 + math.cos(math.pi * start / args.epochs))
        rng = np.random.default_rng(args.seed + start)
        print(f"resumed after epoch {start}")
    loss_fn = torch.nn.CrossEntropyLoss(label_smoothing=args.label_smoothing)
    for epoch in range(start, args.epochs):
        model.train()
        t0 = time.time()
        order = rng.permutation(len(xt))
        total = 0.0
        for i in range(0, len(order), args.batch):
            idx = order[i:i + args.batch]
            xb = torch.from_numpy(xt[idx]).float() / 255.0
            yb = torch.from_numpy(yt[idx])
            opt.zero_grad()
            loss = loss_fn(model(xb), yb)
            loss.backward()
            opt.step()
            total += loss.item() * len(idx)
            if (i // args.batch) % 100 == 99:
                print(f"  step {i // args.batch + 1}: loss {loss.item():.4f}", flush=True)
        sched.step()
        top1, top10 = accuracy(model, xv, yv)
        print(f"epoch {epoch + 1}: loss {total / len(xt):.4f}, validation top-1 {100 * top1:.2f} %, "
              f"top-10 {100 * top10:.2f} %, {time.time() - t0:.0f} s", flush=True)
        state = {"model": model.state_dict(), "optimizer": opt.state_dict(), "scheduler": sched.state_dict(),
                 "epoch": epoch + 1, "hidden": args.hidden, "classes": classes, "seed": args.seed,
                 "dropout": args.dropout, "label_smoothing": args.label_smoothing}
        torch.save(state, args.checkpoint)
        if args.keep_epochs:  # each epoch's network too, so that validation can pick one afterwards
            torch.save(state, f"{args.checkpoint}.epoch{epoch + 1}")


if __name__ == "__main__":
    main()
