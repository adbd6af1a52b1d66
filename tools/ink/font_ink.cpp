// Outline glyphs to pen strokes: FreeType rasterises, a thinning finds the centreline, a graph of
// its ends and junctions is traced into strokes the way a pen would draw them.
#include "tools/ink/font_ink.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <queue>
#include <set>

#include "tools/ink/font_readers.h"

namespace ink {
namespace {

constexpr float kPi = 3.14159265358979f;

// ---------------------------------------------------------------------------------------------
// Thinning.

// The eight neighbours clockwise from north, as (dx, dy).
constexpr std::array<std::array<int, 2>, 8> kRing = {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

struct Grid {
  int w = 0, h = 0;
  std::vector<uint8_t> v;
  uint8_t get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? v[static_cast<size_t>(y) * w + x] : 0; }
  uint8_t& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
};

int neighbours(const Grid& g, int x, int y) {
  int n = 0;
  for (const auto& d : kRing) n += g.get(x + d[0], y + d[1]) != 0;
  return n;
}

// 0-to-1 changes going once round the neighbours: 1 where the pixel only touches one run of ink.
int crossings(const Grid& g, int x, int y) {
  int c = 0;
  for (int i = 0; i < 8; ++i) {
    const auto& a = kRing[static_cast<size_t>(i)];
    const auto& b = kRing[static_cast<size_t>((i + 1) % 8)];
    c += g.get(x + a[0], y + a[1]) == 0 && g.get(x + b[0], y + b[1]) != 0;
  }
  return c;
}

// Groups of the neighbours that touch each other (8-connected within the 3x3 square, the middle left out).
int neighbourGroups(const Grid& g, int x, int y) {
  int group[8];
  int groups = 0;
  for (int i = 0; i < 8; ++i) group[i] = g.get(x + kRing[static_cast<size_t>(i)][0], y + kRing[static_cast<size_t>(i)][1]) ? -1 : -2;
  for (int i = 0; i < 8; ++i) {
    if (group[i] != -1) continue;
    int stack[8], top = 0;
    stack[top++] = i;
    group[i] = groups;
    while (top > 0) {
      const int a = stack[--top];
      for (int b = 0; b < 8; ++b) {
        if (group[b] != -1) continue;
        const int dx = kRing[static_cast<size_t>(a)][0] - kRing[static_cast<size_t>(b)][0];
        const int dy = kRing[static_cast<size_t>(a)][1] - kRing[static_cast<size_t>(b)][1];
        if (std::abs(dx) <= 1 && std::abs(dy) <= 1) group[b] = groups, stack[top++] = b;
      }
    }
    ++groups;
  }
  return groups;
}

// Two-subiteration thinning to a one-pixel, 8-connected centreline that keeps every end and hole.
void thin(Grid& g) {
  std::vector<size_t> drop;
  for (bool changed = true; changed;) {
    changed = false;
    for (int pass = 0; pass < 2; ++pass) {
      drop.clear();
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
          if (!g.get(x, y)) continue;
          const int n = neighbours(g, x, y);
          if (n < 2 || n > 6 || crossings(g, x, y) != 1) continue;
          const bool north = g.get(x, y - 1), east = g.get(x + 1, y), south = g.get(x, y + 1), west = g.get(x - 1, y);
          if (pass == 0 ? (north && east && south) || (east && south && west) : (north && east && west) || (north && south && west))
            continue;
          drop.push_back(static_cast<size_t>(y) * g.w + x);
        }
      for (size_t i : drop) g.v[i] = 0;
      changed = changed || !drop.empty();
    }
  }
  // The thinning leaves staircase corners two pixels thick; a pixel with three or more neighbours
  // that touch each other without it is not needed to connect them.
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        if (g.get(x, y) && neighbours(g, x, y) >= 3 && neighbourGroups(g, x, y) == 1) g.at(x, y) = 0, changed = true;
  }
}

// City-block-ish (3-4 chamfer) distance of every ink pixel to the nearest background, in pixels.
std::vector<float> distanceToEdge(const Grid& g) {
  const float inf = 1e9f;
  std::vector<float> d(g.v.size());
  for (size_t i = 0; i < d.size(); ++i) d[i] = g.v[i] ? inf : 0.0f;
  auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= g.w || y >= g.h ? 0.0f : d[static_cast<size_t>(y) * g.w + x]; };
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      float& v = d[static_cast<size_t>(y) * g.w + x];
      if (v == 0.0f) continue;
      v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
    }
  for (int y = g.h - 1; y >= 0; --y)
    for (int x = g.w - 1; x >= 0; --x) {
      float& v = d[static_cast<size_t>(y) * g.w + x];
      if (v == 0.0f) continue;
      v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
    }
  for (float& v : d) v /= 3.0f;
  return d;
}

// ---------------------------------------------------------------------------------------------
// The centreline as a graph: nodes are ends and junctions (a junction is a cluster of touching
// pixels with three or more neighbours), edges the pixel runs between them.

struct Node {
  Point at;
  float radius = 0;  // half the ink's width there
  std::vector<int> pixels;
};

struct Edge {
  int a = -1, b = -1;  // nodes; -1 for both on a closed run without nodes
  std::vector<Point> points;
  bool removed = false;
};

struct Graph {
  std::vector<Node> nodes;
  std::vector<Edge> edges;
};

Graph traceGraph(const Grid& g, const std::vector<float>& radius) {
  Graph out;
  std::vector<int> nodeOf(g.v.size(), -1);
  auto idx = [&](int x, int y) { return y * g.w + x; };
  // Nodes: flood clusters of non-2 pixels.
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      if (!g.get(x, y) || neighbours(g, x, y) == 2 || nodeOf[static_cast<size_t>(idx(x, y))] >= 0) continue;
      const bool end = neighbours(g, x, y) <= 1;
      Node n;
      std::vector<int> stack = {idx(x, y)};
      nodeOf[static_cast<size_t>(idx(x, y))] = static_cast<int>(out.nodes.size());
      while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        n.pixels.push_back(p);
        if (end) continue;
        const int px = p % g.w, py = p / g.w;
        for (const auto& d : kRing) {
          const int qx = px + d[0], qy = py + d[1];
          if (!g.get(qx, qy) || neighbours(g, qx, qy) < 3 || nodeOf[static_cast<size_t>(idx(qx, qy))] >= 0) continue;
          nodeOf[static_cast<size_t>(idx(qx, qy))] = static_cast<int>(out.nodes.size());
          stack.push_back(idx(qx, qy));
        }
      }
      float sx = 0, sy = 0, r = 0;
      for (int p : n.pixels) {
        sx += static_cast<float>(p % g.w), sy += static_cast<float>(p / g.w);
        r = std::max(r, radius[static_cast<size_t>(p)]);
      }
      n.at = {sx / static_cast<float>(n.pixels.size()), sy / static_cast<float>(n.pixels.size())};
      n.radius = r;
      out.nodes.push_back(std::move(n));
    }
  // Edges: from every node pixel along each run of two-neighbour pixels to the next node.
  std::vector<uint8_t> used(g.v.size(), 0);
  std::set<std::pair<int, int>> steps;  // (node pixel, first pixel) already traced, either way
  for (int ni = 0; ni < static_cast<int>(out.nodes.size()); ++ni) {
    for (int start : out.nodes[static_cast<size_t>(ni)].pixels) {
      const int sx = start % g.w, sy = start / g.w;
      for (const auto& d : kRing) {
        const int qx = sx + d[0], qy = sy + d[1];
        if (!g.get(qx, qy)) continue;
        const int q = idx(qx, qy);
        if (nodeOf[static_cast<size_t>(q)] == ni) continue;
        if (steps.count({start, q}) || used[static_cast<size_t>(q)]) continue;
        Edge e;
        e.a = ni;
        e.points.push_back({static_cast<float>(sx), static_cast<float>(sy)});
        int prev = start, cur = q;
        while (true) {
          const int cx = cur % g.w, cy = cur / g.w;
          e.points.push_back({static_cast<float>(cx), static_cast<float>(cy)});
          if (nodeOf[static_cast<size_t>(cur)] >= 0) {
            e.b = nodeOf[static_cast<size_t>(cur)];
            steps.insert({cur, prev});
            break;
          }
          used[static_cast<size_t>(cur)] = 1;
          int next = -1;
          // Prefer a 4-neighbour, so the run does not cut a corner past a pixel it then misses.
          for (int pass = 0; pass < 2 && next < 0; ++pass)
            for (size_t k = static_cast<size_t>(pass); k < 8; k += 2) {
              const int rx = cx + kRing[k][0], ry = cy + kRing[k][1];
              if (!g.get(rx, ry)) continue;
              const int r = idx(rx, ry);
              if (r == prev || (used[static_cast<size_t>(r)] && nodeOf[static_cast<size_t>(r)] < 0)) continue;
              if (nodeOf[static_cast<size_t>(r)] == ni && r == start) continue;
              next = r;
              break;
            }
          if (next < 0) {  // a run that ends without a node (cannot happen in a clean skeleton)
            e.b = -1;
            break;
          }
          prev = cur;
          cur = next;
        }
        steps.insert({start, q});
        // A step from one pixel of a junction back into it is no run.
        if (e.b >= 0 && !(e.b == ni && e.points.size() <= 3)) out.edges.push_back(std::move(e));
      }
    }
  }
  // Closed runs without any node: rings.
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const int p = idx(x, y);
      if (!g.get(x, y) || used[static_cast<size_t>(p)] || nodeOf[static_cast<size_t>(p)] >= 0) continue;
      Edge e;
      int prev = -1, cur = p;
      while (cur >= 0 && !used[static_cast<size_t>(cur)]) {
        used[static_cast<size_t>(cur)] = 1;
        const int cx = cur % g.w, cy = cur / g.w;
        e.points.push_back({static_cast<float>(cx), static_cast<float>(cy)});
        int next = -1;
        for (int pass = 0; pass < 2 && next < 0; ++pass)
          for (size_t k = static_cast<size_t>(pass); k < 8; k += 2) {
            const int rx = cx + kRing[k][0], ry = cy + kRing[k][1];
            if (!g.get(rx, ry)) continue;
            const int r = idx(rx, ry);
            if (r == prev || used[static_cast<size_t>(r)]) continue;
            next = r;
            break;
          }
        prev = cur;
        cur = next;
      }
      if (e.points.size() >= 3) {
        e.points.push_back(e.points.front());
        out.edges.push_back(std::move(e));
      }
    }
  return out;
}

float lengthOf(const std::vector<Point>& s) {
  float l = 0;
  for (size_t i = 1; i < s.size(); ++i) l += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
  return l;
}

// Short spurs: the thinning grows a twig towards every bump of the outline. A twig from a junction
// to a free end no longer than the ink is wide there is not a stroke.
bool pruneSpurs(Grid& g, const std::vector<float>& radius, float minLength) {
  const Graph graph = traceGraph(g, radius);
  std::vector<int> degree(graph.nodes.size(), 0);
  for (const Edge& e : graph.edges)
    if (e.a >= 0) ++degree[static_cast<size_t>(e.a)], ++degree[static_cast<size_t>(e.b)];
  bool changed = false;
  for (const Edge& e : graph.edges) {
    if (e.a < 0) continue;
    const int da = degree[static_cast<size_t>(e.a)], db = degree[static_cast<size_t>(e.b)];
    if (!((da == 1 && db >= 3) || (db == 1 && da >= 3))) continue;
    // A twig runs from the junction's middle to the outline: about the junction's half-width long.
    // A real arm, however stubby (the right arm of some plus signs), reaches out beyond that by half
    // its own width or more.
    const Node& junction = graph.nodes[static_cast<size_t>(da == 1 ? e.b : e.a)];
    std::vector<float> widths;
    for (const Point& p : e.points) widths.push_back(radius[static_cast<size_t>(static_cast<int>(p.y) * g.w + static_cast<int>(p.x))]);
    std::nth_element(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2), widths.end());
    const float own = widths[widths.size() / 2];
    // At a three-way junction a short stub is a corner's overshoot (the foot of a 2 run on past its
    // diagonal): without it the corner is one stroke, as it is written.
    const float reach = std::max(0.5f * own, (da == 3 || db == 3) ? minLength * 1.5f : 0.0f);
    if (lengthOf(e.points) > std::max(minLength, junction.radius + reach)) continue;
    // Remove the run and its free end, keep the junction's pixels.
    const int keep = da == 1 ? e.b : e.a;
    for (const Point& p : e.points) {
      const int i = static_cast<int>(p.y) * g.w + static_cast<int>(p.x);
      const auto& px = graph.nodes[static_cast<size_t>(keep)].pixels;
      if (std::find(px.begin(), px.end(), i) == px.end()) g.v[static_cast<size_t>(i)] = 0;
    }
    changed = true;
  }
  return changed;
}

// ---------------------------------------------------------------------------------------------
// Strokes from the graph.

Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
float norm(Point a) { return std::hypot(a.x, a.y); }

// The way an edge leaves its end `atStart` (its first point) or its last, over a reach that skips
// the junction's blur.
Point leaving(const Edge& e, bool atStart, float reach) {
  const std::vector<Point>& p = e.points;
  const Point from = atStart ? p.front() : p.back();
  Point to = from;
  float walked = 0;
  const float limit = std::min(reach, 0.45f * lengthOf(p));
  for (size_t k = 1; k < p.size(); ++k) {
    const Point q = atStart ? p[k] : p[p.size() - 1 - k];
    const Point r = atStart ? p[k - 1] : p[p.size() - k];
    walked += norm(sub(q, r));
    to = q;
    if (walked >= limit) break;
  }
  const Point d = sub(to, from);
  const float n = norm(d);
  return n > 0 ? Point{d.x / n, d.y / n} : Point{0, 0};
}

// Signed area, y down: positive for a loop drawn clockwise as seen on the page.
float clockwiseArea(const std::vector<Point>& s) {
  float a = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) a += s[i].x * s[i + 1].y - s[i + 1].x * s[i].y;
  return 0.5f * a;
}

struct End {
  int edge;
  bool atStart;
};

std::vector<Stroke> strokesOf(Graph& graph, float height) {
  // Junctions that the thinning split in two (an X's crossing comes out as two Ys joined by a short
  // run): a run between junctions shorter than their widths is contracted.
  std::vector<int> alias(graph.nodes.size());
  std::iota(alias.begin(), alias.end(), 0);
  auto root = [&](int n) {
    while (alias[static_cast<size_t>(n)] != n) n = alias[static_cast<size_t>(n)];
    return n;
  };
  {
    std::vector<int> degree(graph.nodes.size(), 0);
    for (const Edge& e : graph.edges)
      if (e.a >= 0) ++degree[static_cast<size_t>(e.a)], ++degree[static_cast<size_t>(e.b)];
    for (Edge& e : graph.edges) {
      if (e.a < 0 || e.a == e.b || degree[static_cast<size_t>(e.a)] < 3 || degree[static_cast<size_t>(e.b)] < 3) continue;
      const Node& na = graph.nodes[static_cast<size_t>(e.a)];
      const Node& nb = graph.nodes[static_cast<size_t>(e.b)];
      if (lengthOf(e.points) > 1.2f * (na.radius + nb.radius)) continue;
      const int ra = root(e.a), rb = root(e.b);
      if (ra == rb) continue;
      alias[static_cast<size_t>(rb)] = ra;
      e.removed = true;
    }
  }
  // Merged junctions sit at their parts' mean; the edges end there.
  std::vector<Point> place(graph.nodes.size());
  std::vector<float> weight(graph.nodes.size(), 0.0f);
  for (size_t n = 0; n < graph.nodes.size(); ++n) {
    const int r = root(static_cast<int>(n));
    place[static_cast<size_t>(r)].x += graph.nodes[n].at.x;
    place[static_cast<size_t>(r)].y += graph.nodes[n].at.y;
    weight[static_cast<size_t>(r)] += 1.0f;
  }
  for (size_t n = 0; n < place.size(); ++n)
    if (weight[n] > 0) place[n] = {place[n].x / weight[n], place[n].y / weight[n]};
  for (Edge& e : graph.edges) {
    if (e.removed || e.a < 0) continue;
    e.a = root(e.a), e.b = root(e.b);
    e.points.front() = place[static_cast<size_t>(e.a)];
    e.points.back() = place[static_cast<size_t>(e.b)];
  }

  std::map<int, std::vector<End>> ends;
  auto countEnds = [&] {
    ends.clear();
    for (size_t i = 0; i < graph.edges.size(); ++i) {
      const Edge& e = graph.edges[i];
      if (e.removed || e.a < 0) continue;
      ends[e.a].push_back({static_cast<int>(i), true});
      ends[e.b].push_back({static_cast<int>(i), false});
    }
  };
  // A node where only two runs meet is no junction (a pixel the thinning left with a bump): its two
  // runs become one, so that a loop through it is one run from its junction back to it.
  for (bool merged = true; merged;) {
    merged = false;
    countEnds();
    for (const auto& [node, list] : ends) {
      if (list.size() != 2) continue;
      Edge& e1 = graph.edges[static_cast<size_t>(list[0].edge)];
      Edge& e2 = graph.edges[static_cast<size_t>(list[1].edge)];
      if (list[0].edge == list[1].edge) {  // a ring through this node alone
        e1.a = e1.b = -1;
        merged = true;
        break;
      }
      Edge joined;
      joined.points = e1.points;
      if (list[0].atStart) std::reverse(joined.points.begin(), joined.points.end());  // now ends at the node
      joined.a = list[0].atStart ? e1.b : e1.a;
      std::vector<Point> rest = e2.points;
      if (!list[1].atStart) std::reverse(rest.begin(), rest.end());  // now starts at the node
      joined.points.insert(joined.points.end(), rest.begin() + 1, rest.end());
      joined.b = list[1].atStart ? e2.b : e2.a;
      e1.removed = e2.removed = true;
      graph.edges.push_back(std::move(joined));
      merged = true;
      break;
    }
  }
  // Rings that lost their nodes are walked as rings.
  for (Edge& e : graph.edges)
    if (!e.removed && e.a < 0 && !e.points.empty() && norm(sub(e.points.front(), e.points.back())) > 0.5f) e.points.push_back(e.points.front());
  countEnds();

  // Pair the edge ends at every junction by the smallest turn: the straightest way through.
  auto key = [](End e) { return e.edge * 2 + (e.atStart ? 0 : 1); };
  std::map<int, End> partner;
  const float reach = 0.12f * height;
  for (auto& [node, list] : ends) {
    if (list.size() < 3) continue;
    const float r = std::max(reach, 2.0f * graph.nodes[static_cast<size_t>(node)].radius);
    struct Pair {
      float turn;
      size_t i, j;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = i + 1; j < list.size(); ++j) {
        const Point a = leaving(graph.edges[static_cast<size_t>(list[i].edge)], list[i].atStart, r);
        const Point b = leaving(graph.edges[static_cast<size_t>(list[j].edge)], list[j].atStart, r);
        // Straight on means leaving in opposite directions.
        const float cosTurn = std::clamp(-(a.x * b.x + a.y * b.y), -1.0f, 1.0f);
        pairs.push_back({std::acos(cosTurn), i, j});
      }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.turn < y.turn; });
    std::vector<bool> taken(list.size(), false);
    for (const Pair& p : pairs) {
      if (taken[p.i] || taken[p.j] || p.turn > 100.0f * kPi / 180.0f) continue;
      // Both ends of one loop paired with each other would close it on itself: only with no other way.
      taken[p.i] = taken[p.j] = true;
      partner[key(list[p.i])] = list[p.j];
      partner[key(list[p.j])] = list[p.i];
    }
  }

  // Walk: from every free end along paired ends; what is left are closed rings of edges.
  std::vector<bool> walked(graph.edges.size(), false);
  struct Walk {
    std::vector<Point> points;
    std::vector<std::pair<size_t, size_t>> loops;  // point ranges of one-edge loops at a three-way junction
    bool closed = false;
  };
  std::vector<Walk> walks;
  auto walkFrom = [&](End start) {
    Walk w;
    End at = start;
    while (true) {
      const Edge& e = graph.edges[static_cast<size_t>(at.edge)];
      walked[static_cast<size_t>(at.edge)] = true;
      const size_t first = w.points.size();
      if (at.atStart)
        w.points.insert(w.points.end(), e.points.begin() + (w.points.empty() ? 0 : 1), e.points.end());
      else
        w.points.insert(w.points.end(), e.points.rbegin() + (w.points.empty() ? 0 : 1), e.points.rend());
      if (e.a == e.b && ends[e.a].size() == 3) w.loops.push_back({first == 0 ? 0 : first - 1, w.points.size() - 1});
      const End out{at.edge, !at.atStart};
      const auto p = partner.find(key(out));
      if (p == partner.end()) break;
      if (walked[static_cast<size_t>(p->second.edge)]) {
        w.closed = p->second.edge == start.edge && p->second.atStart == start.atStart;
        break;
      }
      at = p->second;
    }
    walks.push_back(std::move(w));
  };
  for (size_t i = 0; i < graph.edges.size(); ++i) {
    const Edge& e = graph.edges[i];
    if (e.removed || walked[i]) continue;
    if (e.a < 0) continue;
    for (bool atStart : {true, false}) {
      const End end{static_cast<int>(i), atStart};
      if (!walked[i] && !partner.count(key(end))) walkFrom(end);
    }
  }
  for (size_t i = 0; i < graph.edges.size(); ++i) {
    const Edge& e = graph.edges[i];
    if (e.removed || walked[i]) continue;
    if (e.a < 0) {
      walked[i] = true;
      Walk w;
      w.points = e.points;
      w.closed = true;
      walks.push_back(std::move(w));
      continue;
    }
    walkFrom({static_cast<int>(i), true});
    walks.back().closed = true;
  }

  // Direction and start as people write.
  std::vector<Stroke> strokes;
  for (Walk& w : walks) {
    Stroke& s = w.points;
    if (s.size() < 2) continue;
    if (w.closed) {
      // From the top of the ring (its left end where the top is flat, such as a D's corner),
      // anticlockwise.
      if (norm(sub(s.front(), s.back())) > 0.5f) s.push_back(s.front());
      s.pop_back();
      float top = 1e9f;
      for (const Point& p : s) top = std::min(top, p.y);
      size_t at = 0;
      for (size_t i = 0; i < s.size(); ++i)
        if (s[i].y <= top + 0.04f * height && (s[at].y > top + 0.04f * height || s[i].x < s[at].x)) at = i;
      std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), s.end());
      s.push_back(s.front());
      if (clockwiseArea(s) > 0) std::reverse(s.begin(), s.end());
    } else {
      const Point a = s.front(), b = s.back();
      const bool downward = std::fabs(b.y - a.y) > 0.5f * std::fabs(b.x - a.x);
      if (downward ? b.y < a.y : b.x < a.x) {
        std::reverse(s.begin(), s.end());
        for (auto& [from, to] : w.loops) {
          const size_t n = s.size() - 1;
          std::tie(from, to) = std::make_pair(n - to, n - from);
        }
      }
      // A loop that closes where one other run leaves (the bowl of a 6 or 9, the eye of an e) is
      // drawn anticlockwise, as people draw those.
      for (auto [from, to] : w.loops) {
        std::vector<Point> loop(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        if (clockwiseArea(loop) > 0) std::reverse(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to) + 1);
      }
    }
    strokes.push_back(std::move(s));
  }
  return strokes;
}

// Moving average over a few pixels (ends kept), then points closer than `step` to the last dropped.
Stroke smooth(const Stroke& s, float step) {
  if (s.size() < 3) return s;
  const bool closed = norm(sub(s.front(), s.back())) < 0.5f;
  Stroke out(s.size());
  const int k = 2;
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n; ++i) {
    if (!closed && (i == 0 || i == n - 1)) {
      out[static_cast<size_t>(i)] = s[static_cast<size_t>(i)];
      continue;
    }
    float x = 0, y = 0;
    int c = 0;
    for (int j = i - k; j <= i + k; ++j) {
      int m = j;
      if (closed) m = ((j % (n - 1)) + (n - 1)) % (n - 1);
      else m = std::clamp(j, 0, n - 1);
      x += s[static_cast<size_t>(m)].x, y += s[static_cast<size_t>(m)].y, ++c;
    }
    out[static_cast<size_t>(i)] = {x / static_cast<float>(c), y / static_cast<float>(c)};
  }
  if (closed) out.back() = out.front();
  Stroke thin = {out.front()};
  for (size_t i = 1; i + 1 < out.size(); ++i)
    if (norm(sub(out[i], thin.back())) >= step) thin.push_back(out[i]);
  thin.push_back(out.back());
  return thin;
}

struct Extent {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  void add(Point p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  float size() const { return std::max(maxX - minX, maxY - minY); }
};

Extent extentOf(const Stroke& s) {
  Extent e;
  for (const Point& p : s) e.add(p);
  return e;
}

// Top to bottom, a stroke starting about as high as another from the left; a dot set above a
// stroke it belongs to (i, j) after that stroke.
void orderStrokes(std::vector<Stroke>& strokes, float height) {
  const float band = 0.15f * height;
  std::stable_sort(strokes.begin(), strokes.end(), [](const Stroke& a, const Stroke& b) { return extentOf(a).minY < extentOf(b).minY; });
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < strokes.size(); ++i) {
      const Extent a = extentOf(strokes[i]), b = extentOf(strokes[i + 1]);
      if (b.minY - a.minY > band) continue;
      const float ax = strokes[i].front().x, bx = strokes[i + 1].front().x;
      const bool left = bx < ax - 0.05f * height || (std::fabs(bx - ax) <= 0.05f * height && b.minX < a.minX - 0.05f * height);
      if (left) std::swap(strokes[i], strokes[i + 1]), swapped = true;
    }
  }
  for (size_t i = 0; i < strokes.size(); ++i) {
    if (strokes[i].size() != 1) continue;
    const Point dot = strokes[i][0];
    for (size_t j = i + 1; j < strokes.size(); ++j) {
      const Extent e = extentOf(strokes[j]);
      if (strokes[j].size() > 1 && e.maxY - e.minY > 0.3f * height && dot.y < e.minY && dot.x > e.minX - 0.15f * height &&
          dot.x < e.maxX + 0.15f * height) {
        const Stroke tap = strokes[i];
        strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(i));
        strokes.insert(strokes.begin() + static_cast<std::ptrdiff_t>(j), tap);
        --i;
        break;
      }
    }
  }
}

}  // namespace

std::vector<Stroke> centerlineStrokes(const Bitmap& ink, float height) {
  // A border of background so that the thinning and the neighbourhoods never leave the grid.
  Grid g;
  g.w = ink.width + 2, g.h = ink.height + 2;
  g.v.assign(static_cast<size_t>(g.w) * g.h, 0);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) g.at(x + 1, y + 1) = ink.at(x, y) ? 1 : 0;
  const std::vector<float> radius = distanceToEdge(g);

  // Connected pieces of ink: a blob about as long as it is wide is a dot.
  std::vector<Stroke> strokes;
  std::vector<int> piece(g.v.size(), -1);
  Grid skeleton = g;
  thin(skeleton);
  int pieces = 0;
  for (size_t i = 0; i < g.v.size(); ++i) {
    if (!g.v[i] || piece[i] >= 0) continue;
    std::vector<size_t> stack = {i}, members;
    piece[i] = pieces;
    float widest = 0;
    while (!stack.empty()) {
      const size_t p = stack.back();
      stack.pop_back();
      members.push_back(p);
      widest = std::max(widest, radius[p]);
      const int px = static_cast<int>(p) % g.w, py = static_cast<int>(p) / g.w;
      for (const auto& d : kRing) {
        const int qx = px + d[0], qy = py + d[1];
        if (!g.get(qx, qy)) continue;
        const size_t q = static_cast<size_t>(qy) * g.w + qx;
        if (piece[q] < 0) piece[q] = pieces, stack.push_back(q);
      }
    }
    ++pieces;
    Extent e;
    float sx = 0, sy = 0;
    for (size_t p : members) {
      const Point q{static_cast<float>(static_cast<int>(p) % g.w), static_cast<float>(static_cast<int>(p) / g.w)};
      e.add(q), sx += q.x, sy += q.y;
    }
    if (e.size() < 0.03f * height) {
      for (size_t p : members) skeleton.v[p] = 0;  // specks
      continue;
    }
    if (e.size() <= 2.6f * widest + 2.0f) {
      for (size_t p : members) skeleton.v[p] = 0;
      strokes.push_back({{sx / static_cast<float>(members.size()) - 1.0f, sy / static_cast<float>(members.size()) - 1.0f}});
    }
  }
  for (int round = 0; round < 6 && pruneSpurs(skeleton, radius, 0.04f * height); ++round) {
    thin(skeleton);
  }
  Graph graph = traceGraph(skeleton, radius);
  for (Stroke& s : strokesOf(graph, height)) {
    if (lengthOf(s) < 0.04f * height) continue;
    for (Point& p : s) p.x -= 1.0f, p.y -= 1.0f;
    strokes.push_back(smooth(s, 0.012f * height));
  }
  orderStrokes(strokes, height);
  return strokes;
}

bool insideOutline(const Outline& outline, Point p) {
  int winding = 0;
  for (const auto& contour : outline) {
    for (size_t i = 0; i < contour.size(); ++i) {
      const Point a = contour[i], b = contour[(i + 1) % contour.size()];
      if (a.y <= p.y) {
        if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
      } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
        --winding;
      }
    }
  }
  return winding != 0;
}

const std::vector<uint32_t>& fontInkCodes() {
  static const std::vector<uint32_t> codes = [] {
    std::vector<uint32_t> c;
    for (uint32_t k = 0x21; k < 0x7F; ++k) c.push_back(k);
    for (uint32_t k = 0x391; k <= 0x3A9; ++k)
      if (k != 0x3A2) c.push_back(k);
    for (uint32_t k = 0x3B1; k <= 0x3C9; ++k) c.push_back(k);
    return c;
  }();
  return codes;
}

namespace {

// The cap height the glyphs are rasterised at: thin hairlines of script faces stay two pixels wide
// or more, and a blob of ink stays cheap to thin.
constexpr float kCapPixels = 200.0f;

struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  float capUnits = 0;  // cap height in font units
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::string lowered(std::string s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool openFace(const std::string& path, Face* f, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (isReservedFont(path)) return fail("kept out for the independent check");
  if (FT_Init_FreeType(&f->library) != 0) return fail("FreeType does not start");
  if (FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0) return fail("not a font FreeType reads");
  // The family name inside the file decides too: a kept-out face renamed on disk stays out.
  if (f->face->family_name != nullptr && isReservedFont(lowered(f->face->family_name) + ".ttf"))
    return fail("kept out for the independent check (family " + std::string(f->face->family_name) + ")");
  const FT_UInt h = FT_Get_Char_Index(f->face, 'H');
  if (h != 0 && FT_Load_Glyph(f->face, h, FT_LOAD_NO_SCALE) == 0 && f->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&f->face->glyph->outline, &box);
    f->capUnits = static_cast<float>(box.yMax);
  }
  if (f->capUnits <= 0) f->capUnits = 0.7f * static_cast<float>(f->face->units_per_EM);
  const float em = kCapPixels * static_cast<float>(f->face->units_per_EM) / f->capUnits;
  if (FT_Set_Char_Size(f->face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0f)), 72, 72) != 0) return fail("cannot be sized");
  return true;
}

bool loadOutline(const Face& f, uint32_t code) {
  const FT_UInt index = FT_Get_Char_Index(f.face, code);
  if (index == 0) return false;
  if (FT_Load_Glyph(f.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  return f.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && f.face->glyph->outline.n_points > 0;
}

}  // namespace

std::optional<FontStrokes> readFontStrokes(const std::string& path, const std::vector<uint32_t>& codes, std::string* error) {
  Face f;
  if (!openFace(path, &f, error)) return std::nullopt;
  FontStrokes out;
  out.family = f.face->family_name != nullptr ? f.face->family_name : "";
  for (uint32_t code : codes) {
    if (!loadOutline(f, code)) continue;
    if (FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& bm = f.face->glyph->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    Bitmap ink;
    ink.width = static_cast<int>(bm.width);
    ink.height = static_cast<int>(bm.rows);
    ink.on.assign(static_cast<size_t>(ink.width) * ink.height, 0);
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x)
        ink.on[static_cast<size_t>(y) * ink.width + x] = bm.buffer[static_cast<ptrdiff_t>(y) * bm.pitch + x] >= 96;
    const float left = static_cast<float>(f.face->glyph->bitmap_left), top = static_cast<float>(f.face->glyph->bitmap_top);
    Glyph g;
    for (const Stroke& s : centerlineStrokes(ink, kCapPixels)) {
      Stroke t;
      for (const Point& p : s) t.push_back({(left + p.x + 0.5f) / kCapPixels, 1.0f - (top - p.y - 0.5f) / kCapPixels});
      g.strokes.push_back(std::move(t));
    }
    if (g.strokes.empty()) continue;
    g.left = 0.0f;
    g.right = static_cast<float>(f.face->glyph->advance.x) / 64.0f / kCapPixels;
    out.glyphs.emplace(code, std::move(g));
  }
  if (out.glyphs.empty()) {
    if (error) *error = path + ": no ink for any of the codes";
    return std::nullopt;
  }
  return out;
}

std::optional<Outline> readGlyphOutline(const std::string& path, uint32_t code) {
  Face f;
  if (!openFace(path, &f, nullptr) || !loadOutline(f, code)) return std::nullopt;
  struct Sink {
    Outline out;
    Point last;
  } sink;
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* user) {
    auto* s = static_cast<Sink*>(user);
    s->out.emplace_back();
    s->last = Point{static_cast<float>(to->x) / 64.0f / kCapPixels, 1.0f - static_cast<float>(to->y) / 64.0f / kCapPixels};
    s->out.back().push_back(s->last);
    return 0;
  };
  funcs.line_to = [](const FT_Vector* to, void* user) {
    auto* s = static_cast<Sink*>(user);
    s->last = Point{static_cast<float>(to->x) / 64.0f / kCapPixels, 1.0f - static_cast<float>(to->y) / 64.0f / kCapPixels};
    s->out.back().push_back(s->last);
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* s = static_cast<Sink*>(user);
    const Point p0 = s->last;
    const Point p1{static_cast<float>(c->x) / 64.0f / kCapPixels, 1.0f - static_cast<float>(c->y) / 64.0f / kCapPixels};
    const Point p2{static_cast<float>(to->x) / 64.0f / kCapPixels, 1.0f - static_cast<float>(to->y) / 64.0f / kCapPixels};
    for (int i = 1; i <= 16; ++i) {
      const float t = static_cast<float>(i) / 16.0f, u = 1 - t;
      s->out.back().push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    s->last = p2;
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<Sink*>(user);
    const Point p0 = s->last;
    const Point p1{static_cast<float>(c1->x) / 64.0f / kCapPixels, 1.0f - static_cast<float>(c1->y) / 64.0f / kCapPixels};
    const Point p2{static_cast<float>(c2->x) / 64.0f / kCapPixels, 1.0f - static_cast<float>(c2->y) / 64.0f / kCapPixels};
    const Point p3{static_cast<float>(to->x) / 64.0f / kCapPixels, 1.0f - static_cast<float>(to->y) / 64.0f / kCapPixels};
    for (int i = 1; i <= 16; ++i) {
      const float t = static_cast<float>(i) / 16.0f, u = 1 - t;
      const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      s->out.back().push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    s->last = p3;
    return 0;
  };
  if (FT_Outline_Decompose(&f.face->glyph->outline, &funcs, &sink) != 0) return std::nullopt;
  return sink.out;
}

}  // namespace ink
