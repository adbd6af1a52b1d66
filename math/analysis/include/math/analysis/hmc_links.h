/* Neighbour links: the settled relation matrix reduced to a few links per symbol (right neighbour,
 * the base of a script, the bar above or below, the containing radical), from which the tree builder
 * works. A nearest-candidate choice per slot, then repairs where two symbols claim one neighbour. */
#ifndef MATH_ANALYSIS_HMC_LINKS_H
#define MATH_ANALYSIS_HMC_LINKS_H

#include "math/analysis/hmc_expr_tree.h"
#include "math/analysis/hmc_relations.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The repairs, one bit each, for the caller that needs to leave some out. The four of doubly
 * claimed neighbours run first, then those tied to symbol shapes (from FAR_RIGHT on). */
enum {
  HMC_LINK_REPAIR_SHARED_RIGHT = 1, /* a base and its script claiming one right neighbour */
  HMC_LINK_REPAIR_LIMITS = 2,       /* the right neighbour of an operator with limits */
  HMC_LINK_REPAIR_MUTUAL = 4,       /* two symbols naming each other */
  HMC_LINK_REPAIR_LOW_LEFT = 8,     /* a left neighbour below a script's base */
  HMC_LINK_REPAIR_FAR_RIGHT = 16,   /* a base's right neighbour too far away */
  HMC_LINK_REPAIR_FAR_LIMITS = 32,  /* limits too far from their big operator */
  HMC_LINK_REPAIR_BRACKET = 64,     /* neighbours of a closing square bracket */
  HMC_LINK_REPAIR_LEVEL = 128,      /* "=" and a minus take their neighbours by centre height */
  HMC_LINK_REPAIR_LONE_BAR = 256,   /* a bar with nothing above or below and a left neighbour off its line */
  HMC_LINK_REPAIR_RADICAND = 512,   /* a radical's contents within its height */
  HMC_LINK_REPAIR_SCRIPT_REACH = 1024, /* scripts of letters close to them */
  HMC_LINK_REPAIR_STACKED_BARS = 2048, /* a lower bar of a stack names the upper one above it */
  HMC_LINK_REPAIR_ROW_BEFORE_BAR = 4096, /* a row's first symbol written before its fraction bar starts */
  HMC_LINK_REPAIR_OWN_OPERATOR = 8192,   /* a limit under two operators goes to the one it stands under */
  HMC_LINK_REPAIRS_ALL = 16383,
};

/* Fills tree->links from relation, the core boxes in tree->boxes and the core centres of work. */
void hmcNeighbourLinks(HMC_EXPR_TREE* tree, const HMC_ANALYSIS_WORK* work, int repairs);

#ifdef __cplusplus
}
#endif

#endif /* MATH_ANALYSIS_HMC_LINKS_H */
