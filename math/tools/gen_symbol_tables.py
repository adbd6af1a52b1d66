#!/usr/bin/env python3
"""Writes math/core/include/math/core/hmc_symbol_tables.inc: the writer's and the reader's symbol tables.

Each code is listed once with its writer text and the reader's texts for it. Run from the repository
root after changing the list: python3 math/tools/gen_symbol_tables.py
"""
import pathlib

# (code, writer text or None, reader texts). An ASCII sign whose text is the sign itself has no
# writer record: the writer emits such codes as their own byte.
S = []
def add(code, writer, readers):
    S.append((code, writer, readers))

for ch in "!'()*+,-./:;<=>?@[]|":
    add(ord(ch), None, [ch])
add(0x23, "\\#", ["\\#"]); add(0x24, "\\$", ["\\$"]); add(0x25, "\\%", ["\\%"]); add(0x26, "\\&", ["\\&"])
add(0x5C, "\\backslash", ["\\backslash"]); add(0x5E, "\\^{}", []); add(0x5F, "\\_", [])
add(0x7B, "\\{", ["\\{", "\\lbrace"]); add(0x7D, "\\}", ["\\}", "\\rbrace"]); add(0x7E, "\\sim", ["\\sim"])
ALIASES = {0x27: ["\\prime"], 0x2A: ["\\ast"], 0x2D: ["\\bar"], 0x2E: ["\\dot"], 0x3C: ["\\lt"], 0x3E: ["\\gt"]}

def plain(pairs):
    for code, text in pairs:
        add(code, text, [text])

plain([(0xA2, "\\cent"), (0xA3, "\\pounds"), (0xA5, "\\yen"), (0xA9, "\\copyright"), (0xB1, "\\pm"),
       (0xD7, "\\times"), (0xF7, "\\div")])
plain([(0x393, "\\Gamma"), (0x394, "\\Delta"), (0x3A9, "\\Omega"), (0x3B1, "\\alpha"), (0x3B2, "\\beta"),
       (0x3B3, "\\gamma"), (0x3B4, "\\delta"), (0x3B5, "\\varepsilon"), (0x3B7, "\\eta"), (0x3B8, "\\theta"),
       (0x3BB, "\\lambda"), (0x3BC, "\\mu"), (0x3BD, "\\nu"), (0x3C0, "\\pi"), (0x3C1, "\\rho"),
       (0x3C3, "\\sigma"), (0x3C4, "\\tau"), (0x3C6, "\\varphi"), (0x3C7, "\\chi"), (0x3C8, "\\psi"),
       (0x3C9, "\\omega"), (0x3D5, "\\phi")])
# Written only: the look-alike rules answer a capital Phi for an empty set; no reader text names it.
add(0x3A6, "\\Phi", [])
add(0x2016, "\\|", ["\\|", "\\lVert", "\\rVert", "\\Vert"]); add(0x2026, "\\ldots", ["\\ldots", "\\cdots"])
plain([(0x20A9, "\\won"), (0x20AC, "\\euro"), (0x2102, "\\mathbb{C}"), (0x2115, "\\mathbb{N}"),
       (0x211A, "\\mathbb{Q}"), (0x211D, "\\mathbb{R}"), (0x2124, "\\mathbb{Z}")])
add(0x2190, "\\gets", ["\\gets", "\\leftarrow"]); add(0x2191, "\\uparrow", ["\\uparrow"])
add(0x2192, "\\to", ["\\to", "\\rightarrow", "\\overrightarrow"])
plain([(0x2193, "\\downarrow"), (0x2194, "\\leftrightarrow"), (0x2195, "\\updownarrow"), (0x2196, "\\nwarrow"),
       (0x2197, "\\nearrow"), (0x2198, "\\searrow"), (0x2199, "\\swarrow"), (0x21D0, "\\Leftarrow"),
       (0x21D1, "\\Uparrow"), (0x21D2, "\\Rightarrow"), (0x21D3, "\\Downarrow"), (0x21D4, "\\Leftrightarrow"),
       (0x21D5, "\\Updownarrow")])
plain([(0x2200, "\\forall"), (0x2202, "\\partial"), (0x2203, "\\exists")])
add(0x2204, "\\not\\exists", ["\\not\\exists", "\\nexists"])
plain([(0x2205, "\\emptyset"), (0x2207, "\\nabla"), (0x2208, "\\in")])
add(0x2209, "\\not\\in", ["\\notin"])
plain([(0x220B, "\\ni"), (0x220C, "\\not\\ni"), (0x220F, "\\prod"), (0x2211, "\\sum"), (0x2218, "\\circ"),
       (0x2219, "\\cdot"), (0x221A, "\\sqrt"), (0x221D, "\\propto"), (0x221E, "\\infty"), (0x2220, "\\angle"),
       (0x2225, "\\parallel"), (0x2227, "\\wedge")])
add(0x2229, "\\cap", ["\\cap", "\\bigcap"]); add(0x222A, "\\cup", ["\\cup", "\\bigcup"])
plain([(0x222B, "\\int"), (0x222E, "\\oint"), (0x223D, "\\backsim"), (0x2243, "\\simeq"), (0x2248, "\\approx"),
       (0x224C, "\\cong")])
add(0x2252, "\\fallingdotseq", ["\\fallingdotseq", "\\risingdotseq"]); add(0x2260, "\\neq", ["\\neq", "\\ne"])
plain([(0x2261, "\\equiv"), (0x2262, "\\not\\equiv")])
add(0x2264, "\\leq", ["\\leq", "\\le"]); add(0x2265, "\\geq", ["\\geq", "\\ge"])
plain([(0x226A, "\\ll"), (0x226B, "\\gg"), (0x2282, "\\subset"), (0x2283, "\\supset"), (0x2284, "\\not\\subset"),
       (0x2285, "\\not\\supset"), (0x2286, "\\subseteq"), (0x2287, "\\supseteq"), (0x2288, "\\not\\subseteq"),
       (0x2289, "\\not\\supseteq"), (0x22A5, "\\perp")])
for code, text in [(0x22EE, "\\vdots"), (0x22EF, "\\ldots"), (0x22F0, "\\iddots"), (0x22F1, "\\ddots")]:
    add(code, text, [])  # matrix dots: written only
plain([(0x2312, "\\wideparen"), (0x23AF, "\\frac"), (0x25A1, "\\square")])

def private(base, words):
    lows = [v for v in range(1, 0x32) if (v & 0xF) <= 9 and v != 0 and v not in (0x00,)]
    for low, word in zip(lows, words):
        yield base + low, word

FUNCS = ["\\sin", "\\cos", "\\tan", "\\sinh", "\\cosh", "\\tanh", "\\arcsin", "\\arccos", "\\arctan", "\\cot",
         "\\coth", "\\min", "\\max", "\\arg", "\\arg\\min", "\\arg\\max", "\\inf", "\\sup", "\\lim", "\\liminf",
         "\\limsup", "\\ln", "\\log", "dx", "dy", "dz", "dt", "arc", "\\asin", "\\acos", "\\atan"]
for code, word in private(0x4E00, FUNCS):
    if code in (0x4E29, 0x4E30, 0x4E31):
        add(code, word, [])
    elif code == 0x4E15:
        add(code, word, ["\\argmin"])
    elif code == 0x4E16:
        add(code, word, ["\\argmax"])
    else:
        add(code, word, [word])
UNITS = ["km", "hm", "dam", "dm", "cm", "mm", "\\mu m", "ha", "hl", "dal", "dl", "cl", "ml", "\\mu l", "kg", "hg",
         "dag", "dg", "cg", "mg", "\\mu g", "ms", "\\mu s", "GHz", "MHz", "kHz", "Hz"]
for code, word in private(0x4F00, UNITS):
    add(code, word, [word])

writer = [(c, w) for c, w, _ in S if w is not None]
reader = []
for c, _, rs in S:
    reader += [(c, r) for r in rs + ALIASES.get(c, [])]
reader.sort(key=lambda e: (e[0], e[1]))
writer.sort()
assert len(writer) == 175, len(writer)
assert len(reader) == 207, len(reader)
assert len({c for c, _ in writer}) == len(writer)
assert len({t for _, t in reader}) == len(reader)
assert max(c for c, _, _ in S if 0x4E00 <= c < 0x4F00) == 0x4E31
assert max(c for c, _, _ in S if 0x4F00 <= c < 0x5000) == 0x4F27

def c_string(text):
    return '"' + text.replace("\\", "\\\\") + '"'

out = ["// Generated by math/tools/gen_symbol_tables.py; edit the generator, not this file.", "",
       "// Writer's table: code to LaTeX.", "#define HMC_CODE_LATEX_ROWS \\"]
out += [f"  {{{len(t) + 1}, 0x{c:04X}, {c_string(t)}}}, \\" for c, t in writer]
out += ["", "", "// Reader's table: LaTeX to code.", "#define HMC_SYMBOL_TABLE_ROWS \\"]
out += [f"  {{0x{c:04X}, {c_string(t)}}}, \\" for c, t in reader]
out += ["", ""]
pathlib.Path(__file__).resolve().parent.parent.joinpath("core", "include", "math", "core", "hmc_symbol_tables.inc").write_text("\n".join(out))
