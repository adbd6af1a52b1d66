// Composed handwriting pages for training, checking and testing the layout networks: the page
// sources, each page's strokes as the classifier stores them, and the per-stroke truth.
#ifndef DOCUMENT_MODEL_LAYOUT_PAGES_H
#define DOCUMENT_MODEL_LAYOUT_PAGES_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/core/stroke_storage.h"
#include "document/dla/dla_classifier.h"
#include "tools/ink/page_composer.h"
#include "tools/ink/real_chars.h"

namespace layout_pages {

// The glyph library and page sources; formulas come from a layouts file when one is named.
struct Sources {
  std::optional<ink::GlyphLibrary> library;  // the page sources point into it
  ink::PageSources pages;
  std::unique_ptr<ink::RealHands> hands;     // real-train and real-validation pages: the real hands
};
// Null, with the reason, when the fonts or the CJK sources cannot be read.
std::unique_ptr<Sources> loadSources(const std::string& hanziDir, const std::string& formulaLayouts,
                                     std::string* error);

// A page style by name: train, held-out, writer-train, writer-held-out, or writer-validation (the
// writer-train style from a seed stream of its own, so that validation pages are never training
// pages). The stream is folded into the seed the pages are made from.
// real-train and real-validation are the font styles (training fonts by train writers, validation
// fonts by held-out writers) with the Latin text in real hands (tools/ink/real_chars.h): addRealHands
// gives the sources the hands.
bool parsePageStyle(const std::string& name, ink::Style* style, uint64_t* seedStream);
// For a real style, reads the real hands of its sites into the sources (from $INK_UNIPEN_DIR, else the
// shared data beside the repository); for any other style, nothing. False, with the reason, when
// they cannot be read.
bool addRealHands(const std::string& styleName, Sources* sources, std::string* error);

// Page k of a set: the same seed, index and style always give the same page. Notes pages (the writer,
// font and real styles) are marked up (ink::PageOptions::markedUp) unless `neat`: the pages the
// previous model learnt and was measured on.
ink::Page page(const Sources& sources, ink::Style style, uint64_t seed, uint64_t index, bool neat = false);

// The page's strokes in writing order as classifier strokes (ids 0, 1, ... in that order).
void store(const ink::Page& page, Core::StrokeStorage& storage);

// The truth the networks learn. A ground-truth text group is a run of strokes of one text line
// with no other stroke between them: a drawing stroke or a stroke of another line ends it.
struct Truth {
  std::vector<bool> text;        // per stroke
  std::vector<bool> continues;   // per stroke: text, and the stroke before is text of the same line
  std::vector<int> line;         // -1 for drawings
  std::vector<ink::PageItem> item;
  std::vector<bool> joined;      // a stroke of a Latin word written in one stroke
};
Truth truth(const ink::Page& page);

// The ground-truth groups as the classifier would list its text groups: stroke indexes of each run.
std::vector<std::vector<int>> truthGroups(const Truth& truth);

// What a classifier made of a page: per stroke text or not, and its text groups (stroke indexes).
struct Result {
  std::vector<bool> text;
  std::vector<std::vector<int>> groups;
};
// Resets the classifier, adds the page's strokes (ids then equal stroke indexes) and analyses them.
// False when the analysis fails or the tree is not the non-text group followed by text groups.
bool analyse(DLA::DLAClassifier& classifier, const ink::Page& page, Result* out);

// Per-stroke text accuracy, exactly matched ground-truth groups and errors by content kind.
struct Figures {
  long strokes = 0, right = 0;
  long groups = 0, matched = 0;      // ground-truth groups, and those found exactly
  long found = 0;                    // groups the classifier made
  long kindStrokes[ink::kPageItemCount] = {}, kindErrors[ink::kPageItemCount] = {};
  long joinedStrokes = 0, joinedErrors = 0;  // strokes of Latin words written in one stroke
  // Ground-truth groups by script (CJK, Latin letters and digits, the rest: formulas and symbols).
  long scriptGroups[3] = {}, scriptMatched[3] = {};
  // Why a ground-truth group was missed: a stroke of it called non-text (the analysis ends a group at
  // every non-text stroke), else a drawing stroke called text in its group, else the grouping
  // network's continuation flags (split inside or joined across lines).
  long missedByText = 0, missedByDrawing = 0, missedByContinuation = 0;
  // Whole text lines: every stroke of the line in one group made, and the lines whose strokes were
  // written in one run (no other stroke between them in time): the most the analysis can group whole.
  long lines = 0, linesWhole = 0, linesOneRun = 0;
  void add(const Truth& truth, const Result& result);
  double accuracy() const { return strokes ? double(right) / double(strokes) : 0.0; }
  double groupRecall() const { return groups ? double(matched) / double(groups) : 0.0; }
  std::string report() const;
};

}  // namespace layout_pages

#endif  // DOCUMENT_MODEL_LAYOUT_PAGES_H
