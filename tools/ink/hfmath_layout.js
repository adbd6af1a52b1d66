// Lays out formulas with hfmath for the ink tools: reads lines "<id>\t<LaTeX>" on standard input and
// writes, per formula, "formula <id>", one line per leaf of hfmath's tree in its order,
// "<s|c> <x> <y> <w> <h> <text>" (em units, y down), and "end"; a formula hfmath cannot lay out
// gives "formula <id>", "error <message>" and "end". Run at generation time only.
'use strict';
const path = require('path');
const {hfmath} = require(path.join(__dirname, 'npm', 'node_modules', 'hfmath'));
const readline = require('readline');

const out = [];
const rl = readline.createInterface({input: process.stdin});
rl.on('line', (line) => {
  const tab = line.indexOf('\t');
  if (tab < 0) return;
  const id = line.slice(0, tab), latex = line.slice(tab + 1);
  out.push('formula ' + id);
  try {
    const eq = new hfmath(latex);
    const walk = (e) => {
      if (e.type !== 'node') {
        const b = e.bbox;
        out.push(`${e.type === 'symb' ? 's' : 'c'} ${b.x} ${b.y} ${b.w} ${b.h} ${e.text}`);
      }
      for (const c of e.chld || []) walk(c);
    };
    walk(eq._tree);
  } catch (err) {
    out.push('error ' + String(err.message).replace(/\n/g, ' '));
  }
  out.push('end');
  if (out.length > 4096) process.stdout.write(out.splice(0).join('\n') + '\n');
});
rl.on('close', () => { if (out.length) process.stdout.write(out.join('\n') + '\n'); });
