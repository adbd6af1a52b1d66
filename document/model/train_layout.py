#!/usr/bin/python3
"""Trains the layout classifier's two networks on feature dumps of inkdoc_layout_dump.

Network 1 (text): class 0 = the stroke is text. Network 2 (grouping): class 1 = the stroke continues
the text group of the stroke before it, learned only on text strokes that follow a text stroke.

Each network: input rescale (offsets and scales from the training features), one or more
bidirectional GRU layers whose two directions are added, a dense layer to two classes. The GRU has
no recurrent candidate bias, so torch's b_hn is held at 0.

    train_layout.py train <train.bin> <valid.bin> <work dir> [--epochs N] [--hidden H] [--layers L]
                          [--pages-per-epoch P] [--valid-pages V] [--init checkpoint.pt]
    train_layout.py logits <work dir> <dump.bin> <out.bin>    torch's outputs, float32 [rows, 2] per network
    train_layout.py weights <work dir> <out.bin>             raw torch weights for inkdoc_layout_export

<work dir> of logits and weights may also name a checkpoint file (an epoch-N.pt) instead of a folder.

Checkpoints go to <work dir>/checkpoint.pt after every epoch (a run resumes from it), with a copy as
epoch-N.pt so that any epoch can be chosen on validation. LAYOUT_THREADS sets torch's threads (3).
"""
import argparse
import os
import shutil
import struct
import sys
import time

import numpy as np
import torch
from torch import nn
from torch.nn.utils.rnn import pack_padded_sequence, pad_packed_sequence

torch.set_num_threads(int(os.environ.get('LAYOUT_THREADS', '3')))

ROW = np.dtype([('f', '<f4', 16), ('page', '<i4'), ('line', '<i4'), ('item', '<i4'), ('text', '<i4')])


def load_pages(path):
    rows = np.fromfile(path, ROW)
    cuts = np.flatnonzero(np.diff(rows['page'])) + 1
    pages = []
    for part in np.split(rows, cuts):
        text = part['text'] == 1
        line = part['line']
        cont = np.zeros(len(part), bool)
        mask = np.zeros(len(part), bool)
        mask[1:] = text[1:] & text[:-1]
        cont[1:] = mask[1:] & (line[1:] == line[:-1])
        pages.append(dict(f=part['f'].copy(), text=text, cont=cont, mask=mask, line=line, item=part['item']))
    return pages


class BiGru(nn.Module):
    """One bidirectional GRU layer whose two directions are added."""

    def __init__(self, inputs, hidden):
        super().__init__()
        self.hidden = hidden
        self.gru = nn.GRU(inputs, hidden, bidirectional=True)
        for name in ('bias_hh_l0', 'bias_hh_l0_reverse'):
            bias = getattr(self.gru, name)
            with torch.no_grad():
                bias[2 * hidden:] = 0
            bias.register_hook(lambda g, h=hidden: torch.cat([g[:2 * h], torch.zeros_like(g[2 * h:])]))

    def forward(self, x, lengths=None):
        if lengths is None:  # all sequences full length
            out, _ = self.gru(x)
        else:
            out, _ = self.gru(pack_padded_sequence(x, lengths, enforce_sorted=False))
            out, _ = pad_packed_sequence(out, total_length=x.shape[0])
        return out[..., :self.hidden] + out[..., self.hidden:]


class Net(nn.Module):
    def __init__(self, offset, scale, hidden, layers):
        super().__init__()
        self.register_buffer('offset', torch.tensor(offset, dtype=torch.float32))
        self.register_buffer('scale', torch.tensor(scale, dtype=torch.float32))
        self.layers = nn.ModuleList([BiGru(16 if i == 0 else hidden, hidden) for i in range(layers)])
        self.dense = nn.Linear(hidden, 2)

    def forward(self, x, lengths=None):
        x = (x - self.offset) * self.scale
        for layer in self.layers:
            x = layer(x, lengths)
        return self.dense(x)


def batch(pages, idx):
    lengths = torch.tensor([len(pages[i]['f']) for i in idx])
    T = int(lengths.max())
    x = torch.zeros(T, len(idx), 16)
    y1 = torch.full((T, len(idx)), -100, dtype=torch.long)
    y2 = torch.full((T, len(idx)), -100, dtype=torch.long)
    for b, i in enumerate(idx):
        p = pages[i]
        n = len(p['f'])
        x[:n, b] = torch.from_numpy(p['f'])
        y1[:n, b] = torch.from_numpy(np.where(p['text'], 0, 1))
        y2[:n, b] = torch.from_numpy(np.where(p['mask'], p['cont'].astype(np.int64), -100))
    return x, lengths, y1, y2


def windows(pages, length, rng):
    """Full-length windows of every page: one at its start, one at its end and a tiling from a random
    offset, so that one epoch runs as many parallel sequences of one length."""
    x, y1, y2 = [], [], []
    for p in pages:
        n = len(p['f'])
        if n < length:
            continue
        starts = {0, n - length} | set(range(int(rng.integers(length)), n - length + 1, length))
        for s in sorted(starts):
            sl = slice(s, s + length)
            x.append(p['f'][sl])
            y1.append(np.where(p['text'][sl], 0, 1))
            y2.append(np.where(p['mask'][sl], p['cont'][sl].astype(np.int64), -100))
    order = rng.permutation(len(x))
    return (torch.from_numpy(np.stack(x)[order]).transpose(0, 1).contiguous(),
            torch.from_numpy(np.stack(y1)[order]).transpose(0, 1).contiguous(),
            torch.from_numpy(np.stack(y2)[order]).transpose(0, 1).contiguous())


def make_nets(cfg):
    return (Net(cfg['offset'], cfg['scale'], cfg['hidden'], cfg['layers']),
            Net(cfg['offset'], cfg['scale'], cfg['hidden'], cfg['layers']))


def evaluate(nets, pages, size=64):
    right = [0, 0]
    total = [0, 0]
    with torch.no_grad():
        for s in range(0, len(pages), size):
            x, lengths, y1, y2 = batch(pages, list(range(s, min(s + size, len(pages)))))
            for k, (net, y) in enumerate(zip(nets, (y1, y2))):
                pred = net(x, lengths).argmax(-1)
                m = y != -100
                right[k] += int((pred[m] == y[m]).sum())
                total[k] += int(m.sum())
    return [r / max(t, 1) for r, t in zip(right, total)]


def train(args):
    os.makedirs(args.work, exist_ok=True)
    ckpt_path = os.path.join(args.work, 'checkpoint.pt')
    train_pages = load_pages(args.train)
    valid_pages = load_pages(args.valid)
    if args.valid_pages:
        valid_pages = valid_pages[:args.valid_pages]
    if os.path.exists(ckpt_path):
        ckpt = torch.load(ckpt_path)
        cfg = ckpt['cfg']
        print('resuming after epoch', ckpt['epoch'], flush=True)
    else:
        feats = np.concatenate([p['f'] for p in train_pages]).astype(np.float64)
        std = feats.std(0)
        cfg = dict(offset=feats.mean(0).tolist(), scale=np.where(std > 1e-6, 1 / np.maximum(std, 1e-6), 1.0).tolist(),
                   hidden=args.hidden, layers=args.layers, seed=args.seed, epochs=args.epochs, lr=args.lr,
                   batch=args.batch, window=args.window, train=args.train, valid=args.valid,
                   train_pages=len(train_pages), valid_pages=len(valid_pages),
                   pages_per_epoch=args.pages_per_epoch)
        ckpt = None
        if args.init:
            # Continue from another run's networks (and its normalisation), with a fresh schedule.
            init = torch.load(args.init)
            cfg.update(offset=init['cfg']['offset'], scale=init['cfg']['scale'], hidden=init['cfg']['hidden'],
                       layers=init['cfg']['layers'], init=args.init)
    torch.manual_seed(cfg['seed'])
    nets = make_nets(cfg)
    if ckpt is None and args.init:
        nets[0].load_state_dict(init['net1'])
        nets[1].load_state_dict(init['net2'])
    params = list(nets[0].parameters()) + list(nets[1].parameters())
    opt = torch.optim.Adam(params, lr=cfg['lr'])
    sched = torch.optim.lr_scheduler.CosineAnnealingLR(opt, T_max=cfg['epochs'])
    start = 0
    history = []
    if ckpt:
        nets[0].load_state_dict(ckpt['net1'])
        nets[1].load_state_dict(ckpt['net2'])
        opt.load_state_dict(ckpt['opt'])
        sched.load_state_dict(ckpt['sched'])
        start = ckpt['epoch']
        history = ckpt['history']
        torch.set_rng_state(ckpt['rng'])
    loss_fn = nn.CrossEntropyLoss(ignore_index=-100)
    for epoch in range(start, cfg['epochs']):
        t0 = time.time()
        for net in nets:
            net.train()
        # An epoch runs over all pages, or over the next slice of a fixed shuffle of them.
        share = cfg.get('pages_per_epoch') or len(train_pages)
        order = np.random.default_rng(cfg['seed']).permutation(len(train_pages))
        first = (epoch * share) % len(train_pages)
        pages = [train_pages[i] for i in np.roll(order, -first)[:share]]
        wx, wy1, wy2 = windows(pages, cfg['window'], np.random.default_rng(cfg['seed'] * 1000 + epoch))
        total = 0.0
        for s in range(0, wx.shape[1], cfg['batch']):
            x, y1, y2 = wx[:, s:s + cfg['batch']], wy1[:, s:s + cfg['batch']], wy2[:, s:s + cfg['batch']]
            loss = loss_fn(nets[0](x).reshape(-1, 2), y1.reshape(-1)) + \
                loss_fn(nets[1](x).reshape(-1, 2), y2.reshape(-1))
            opt.zero_grad()
            loss.backward()
            nn.utils.clip_grad_norm_(params, 5.0)
            opt.step()
            total += float(loss)
        sched.step()
        for net in nets:
            net.eval()
        acc = evaluate(nets, valid_pages)
        history.append(dict(epoch=epoch + 1, loss=total, valid_text=acc[0], valid_grouping=acc[1],
                            seconds=time.time() - t0))
        print(history[-1], flush=True)
        torch.save(dict(cfg=cfg, epoch=epoch + 1, net1=nets[0].state_dict(), net2=nets[1].state_dict(),
                        opt=opt.state_dict(), sched=sched.state_dict(), history=history,
                        rng=torch.get_rng_state()), ckpt_path + '.tmp')
        os.replace(ckpt_path + '.tmp', ckpt_path)
        shutil.copyfile(ckpt_path, os.path.join(args.work, 'epoch-%d.pt' % (epoch + 1)))


def load_trained(work):
    ckpt = torch.load(work if os.path.isfile(work) else os.path.join(work, 'checkpoint.pt'))
    nets = make_nets(ckpt['cfg'])
    nets[0].load_state_dict(ckpt['net1'])
    nets[1].load_state_dict(ckpt['net2'])
    for net in nets:
        net.eval()
    return ckpt, nets


def logits(args):
    _, nets = load_trained(args.work)
    pages = load_pages(args.dump)
    outs = [[], []]
    with torch.no_grad():
        for p in pages:
            x = torch.from_numpy(p['f'])[:, None, :]
            lengths = torch.tensor([len(p['f'])])
            for k, net in enumerate(nets):
                outs[k].append(net(x, lengths)[:, 0].numpy())
    with open(args.out, 'wb') as f:
        for k in range(2):
            np.concatenate(outs[k]).astype('<f4').tofile(f)


def put(f, a):
    a = np.asarray(a, dtype='<f4')
    if a.ndim == 1:
        a = a[:, None]
    f.write(struct.pack('<II', *a.shape))
    f.write(np.ascontiguousarray(a).tobytes())


def weights(args):
    """Raw torch tensors, in the order inkdoc_layout_export reads them."""
    ckpt, nets = load_trained(args.work)
    with open(args.out, 'wb') as f:
        f.write(b'LWT1')
        f.write(struct.pack('<I', 2))
        for net in nets:
            f.write(struct.pack('<II', len(net.layers), net.layers[0].hidden))
            put(f, net.offset.numpy())
            put(f, net.scale.numpy())
            for layer in net.layers:
                g = layer.gru
                for suffix in ('', '_reverse'):
                    for name in ('weight_ih_l0', 'weight_hh_l0', 'bias_ih_l0', 'bias_hh_l0'):
                        put(f, getattr(g, name + suffix).detach().numpy())
                    put(f, np.zeros(layer.hidden))  # initial state
            put(f, net.dense.weight.detach().numpy())
            put(f, net.dense.bias.detach().numpy())


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest='cmd', required=True)
    t = sub.add_parser('train')
    t.add_argument('train')
    t.add_argument('valid')
    t.add_argument('work')
    t.add_argument('--epochs', type=int, default=8)
    t.add_argument('--hidden', type=int, default=32)
    t.add_argument('--layers', type=int, default=2)
    t.add_argument('--batch', type=int, default=64)
    t.add_argument('--window', type=int, default=128)
    t.add_argument('--lr', type=float, default=3e-3)
    t.add_argument('--seed', type=int, default=86)
    t.add_argument('--pages-per-epoch', type=int, default=0, help='0: every page in every epoch')
    t.add_argument('--valid-pages', type=int, default=0, help='validate on the first N pages (0: all)')
    t.add_argument('--init', default='', help="start from this checkpoint's networks")
    lg = sub.add_parser('logits')
    lg.add_argument('work')
    lg.add_argument('dump')
    lg.add_argument('out')
    w = sub.add_parser('weights')
    w.add_argument('work')
    w.add_argument('out')
    args = ap.parse_args()
    {'train': train, 'logits': logits, 'weights': weights}[args.cmd](args)


if __name__ == '__main__':
    sys.exit(main())
