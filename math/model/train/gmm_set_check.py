"""How the two fitted sets of the symbol GMM tell the dumped groups of a split apart.

    gmm_set_check.py <fit folder> <split dump> <train dump>...

For the split's groups (at cost factor 1): the share of true symbols whose set-2 distance is below
their set-1 distance, the same share of non-symbols, and the mean set-2 distance of true symbols;
then the same with the features taken from the character recognition (raw 30-51) set to their
neutral value, which shows how much the decision rests on them. The train dumps give the
normalisation, as in gmm_fit.py.
"""
import os
import sys

import numpy as np
import torch

import gmm_fit

# Raw feature index of each scored feature, as the scorer orders them.
SCORED = [0, 1, 2, 3, 4, 5, 6, 8, 9, 14, 18, 19, 22, 24, 25, 26, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40,
          41, 42, 43, 44, 46, 47, 49, 50, 52, 53, 54, 55, 59, 60, 62, 65, 67, 69, 74]
RECOGNITION = np.array([30 <= r <= 51 for r in SCORED])


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    fit, split, train = sys.argv[1], sys.argv[2], sys.argv[3:]
    torch.set_num_threads(3)
    torch.set_grad_enabled(False)
    mean, scale = gmm_fit.normalisation(gmm_fit.load(train)["f"])
    sets = []
    for s in (1, 2):
        c = np.load(os.path.join(fit, f"gmm_set{s}.npz"))
        sets.append((c["w"], c["mu"], c["var"]))
    data = gmm_fit.load([split])
    symbol = data["label"] == 1
    x = gmm_fit.normalise(data["f"], mean, scale)
    for name, rows in (("all features", x), ("recognition features neutral", np.where(RECOGNITION, 0.0, x))):
        xa = gmm_fit.augmented(rows)
        d1, d2 = (gmm_fit.best_distance(xa, *p, 1.0) for p in sets)
        called = d2 < d1
        print(f"{name}: symbols called symbols {100 * called[symbol].mean():.2f} %, non-symbols called symbols "
              f"{100 * called[~symbol].mean():.2f} %, mean set-2 distance of symbols {d2[symbol].mean():.1f}")


if __name__ == "__main__":
    main()
