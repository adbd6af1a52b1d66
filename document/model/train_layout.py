#!/usr/bin/python3
"""Trains the layout classifier's two networks on feature dumps of inkdoc_layout_dump.

Network 1 (text): class 0 = the stroke is text. Network 2 (grouping): class 1 = the stroke continues
the text group of the stroke before it, learned only on text strokes that follow a text stroke.

Each network: input rescale (offsets and scales from the training features), one or more
bidirectional GRU layers whose two directions are added, a dense layer to two classes. The GRU has
no recurrent candidate bias, so torch's b_hn is held at 0.

    train_layout.py train <train.bin> <valid.bin> <work dir> [--epochs N] [--hidden H] [--layers L]
                          [--pages-per-epoch P] [--valid-pages V] [--init checkpoint.pt]
                          [--kind-weights item:weight,...]
    train_layout.py logits <work dir> <dump.bin> <out.bin>    torch's outputs, float32 [rows, 2] per network
    train_layout.py weights <work dir> <out.bin>             raw torch weights for inkdoc_layout_export
    train_layout.py widen <model.sbf> <out.pt> --hidden H    a trained model's networks with a wider state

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
    x, y1, y2, items = [], [], [], []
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
            items.append(p['item'][sl].astype(np.int64))
    order = rng.permutation(len(x))
    return tuple(torch.from_numpy(np.stack(a)[order]).transpose(0, 1).contiguous() for a in (x, y1, y2, items))


def kind_weights(text):
    """'16:3,17:2' -> {16: 3.0, 17: 2.0}: the text network's loss weight of strokes of those page items
    (rare drawing kinds that text around them outnumbers); every other stroke weighs 1."""
    out = {}
    for part in filter(None, (text or '').split(',')):
        item, weight = part.split(':')
        out[int(item)] = float(weight)
    return out


def weighted_loss(logits, y, items, weights):
    """Cross entropy averaged with per-stroke weights (masked strokes weigh nothing)."""
    per = nn.functional.cross_entropy(logits.reshape(-1, 2), y.reshape(-1), ignore_index=-100, reduction='none')
    w = torch.ones_like(per)
    flat = items.reshape(-1)
    for item, weight in weights.items():
        w[flat == item] = weight
    w[y.reshape(-1) == -100] = 0
    return (per * w).sum() / w.sum().clamp(min=1)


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
                   pages_per_epoch=args.pages_per_epoch, kind_weights=args.kind_weights)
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
        wx, wy1, wy2, witems = windows(pages, cfg['window'], np.random.default_rng(cfg['seed'] * 1000 + epoch))
        weights = kind_weights(cfg.get('kind_weights'))
        total = 0.0
        for s in range(0, wx.shape[1], cfg['batch']):
            x, y1, y2 = wx[:, s:s + cfg['batch']], wy1[:, s:s + cfg['batch']], wy2[:, s:s + cfg['batch']]
            text = nets[0](x)
            if weights:
                text_loss = weighted_loss(text, y1, witems[:, s:s + cfg['batch']], weights)
            else:
                text_loss = loss_fn(text.reshape(-1, 2), y1.reshape(-1))
            loss = text_loss + loss_fn(nets[1](x).reshape(-1, 2), y2.reshape(-1))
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


def read_sbf(path):
    """The two networks of a model stream, as torch's tensors (the inverse of inkdoc_layout_export's
    mapping: the stream's update gate weighs the candidate, so torch's z is its negation, and each
    gate's one bias goes to torch's input bias)."""
    data = open(path, 'rb').read()
    at = 0

    def u32():
        nonlocal at
        v, = struct.unpack_from('<I', data, at)
        at += 4
        return v

    def floats(n):
        nonlocal at
        a = np.frombuffer(data, '<f4', n, at).astype(np.float32)
        at += 4 * n
        return a

    def matrix():
        r, c = u32(), u32()
        return floats(r * c).reshape(r, c)

    def vector():
        return floats(u32())

    nets = []
    for _ in range(2):
        if data[at:at + 3] != b'sbf':
            sys.exit('%s: not a model stream' % path)
        at += 3
        if u32() != 256:
            sys.exit('%s: not format version 256' % path)
        at += 30  # name
        net = dict(grus=[], dense=None)
        for _ in range(u32()):
            code = u32()
            if code == 0:
                continue
            if code == 16:
                for _ in range(u32()):
                    u32()
            elif code in (256, 257, 258):
                u32()
            elif code == 3:
                u32()
                net['offset'], net['scale'] = vector(), vector()
            elif code == 1:
                u32()
                net['dense'] = (matrix(), vector())
            elif code in (65537, 65538):
                u32()
                gates = [(matrix(), matrix(), vector()) for _ in range(3)]  # update, reset, candidate
                vector()  # initial state, zero
                (uw, uu, ub), (rw, ru, rb), (cw, cu, cb) = gates
                net['grus'].append(dict(weight_ih=np.concatenate([rw, -uw, cw]),
                                        weight_hh=np.concatenate([ru, -uu, cu]),
                                        bias_ih=np.concatenate([rb, -ub, cb]),
                                        bias_hh=np.zeros(3 * len(rb), np.float32)))
            else:
                sys.exit('%s: record %d' % (path, code))
        nets.append(net)
    return nets


def widen(args):
    """Starts a wider network from a trained one: the old units keep their weights and never see the
    new ones (those columns are zero), and no output reads a new unit yet (its dense and next-layer
    columns are zero), so the widened networks compute what the trained ones did, and training then
    puts the new units to use."""
    old = read_sbf(args.model)
    h0 = old[0]['grus'][0]['weight_hh'].shape[1]
    layers = len(old[0]['grus']) // 2
    h = args.hidden
    if h < h0:
        sys.exit('the new state (%d) must not be smaller than the old (%d)' % (h, h0))
    torch.manual_seed(args.seed)
    cfg = dict(offset=old[0]['offset'].tolist(), scale=old[0]['scale'].tolist(), hidden=h, layers=layers,
               widened_from=args.model)
    nets = make_nets(cfg)
    for net, src in zip(nets, old):
        if not np.array_equal(src['offset'], old[0]['offset']) or not np.array_equal(src['scale'], old[0]['scale']):
            sys.exit('the two networks rescale differently')
        with torch.no_grad():
            for l, layer in enumerate(net.layers):
                d0 = 16 if l == 0 else h0
                for k, suffix in enumerate(('', '_reverse')):
                    g = src['grus'][2 * l + k]
                    wih = getattr(layer.gru, 'weight_ih_l0' + suffix)
                    whh = getattr(layer.gru, 'weight_hh_l0' + suffix)
                    bih = getattr(layer.gru, 'bias_ih_l0' + suffix)
                    bhh = getattr(layer.gru, 'bias_hh_l0' + suffix)
                    bhh[2 * h:] = 0
                    for gate in range(3):
                        rows = slice(gate * h, gate * h + h0)
                        wih[rows] = 0
                        wih[rows, :d0] = torch.from_numpy(g['weight_ih'][gate * h0:(gate + 1) * h0])
                        whh[rows] = 0
                        whh[rows, :h0] = torch.from_numpy(g['weight_hh'][gate * h0:(gate + 1) * h0])
                        bih[rows] = torch.from_numpy(g['bias_ih'][gate * h0:(gate + 1) * h0])
                        bhh[rows] = torch.from_numpy(g['bias_hh'][gate * h0:(gate + 1) * h0])
            w, b = src['dense']
            net.dense.weight.zero_()
            net.dense.weight[:, :h0] = torch.from_numpy(w)
            net.dense.bias[:] = torch.from_numpy(b)
    torch.save(dict(cfg=cfg, net1=nets[0].state_dict(), net2=nets[1].state_dict()), args.out)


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
    t.add_argument('--kind-weights', default='', help="the text network's loss weights of page items, '16:3,17:2'")
    lg = sub.add_parser('logits')
    lg.add_argument('work')
    lg.add_argument('dump')
    lg.add_argument('out')
    w = sub.add_parser('weights')
    w.add_argument('work')
    w.add_argument('out')
    wd = sub.add_parser('widen')
    wd.add_argument('model')
    wd.add_argument('out')
    wd.add_argument('--hidden', type=int, required=True)
    wd.add_argument('--seed', type=int, default=1)
    args = ap.parse_args()
    {'train': train, 'logits': logits, 'weights': weights, 'widen': widen}[args.cmd](args)


if __name__ == '__main__':
    sys.exit(main())
