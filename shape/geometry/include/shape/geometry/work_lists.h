// Point and index lists a recognizer keeps between its calls. A recognition copies the strokes it is
// given several times over (the prepared strokes, the raw strokes, the stroke being decomposed, its
// resampled form) and lists their corners; for a long stroke these lists are larger than what the C
// library keeps for reuse, so each call would fault their pages in afresh. A recognizer owns a
// WorkLists instead and makes it current for its call: each of those uses then takes the list its
// slot held at the end of the call before, cleared but with its capacity, and gives it back when it
// is done. Their contents never leave the call: whatever becomes part of a result is copied out.
//
// Outside a recognizer's call (no current WorkLists), or when another use holds the slot, a use simply
// gets a new empty list, freed as usual when it is done.
#ifndef SHAPE_GEOMETRY_WORK_LISTS_H
#define SHAPE_GEOMETRY_WORK_LISTS_H

#include <cstddef>
#include <utility>
#include <vector>

#include "shape/geometry/point_vector.h"

namespace NRR {
namespace RecognitionAlgorithms {

// The uses of kept lists. A slot is held by one use at a time; the strokes' own slots are numbered by
// the stroke's index.
enum class PointSlot : std::size_t {
    DecomposedStroke = 0,  // the linearizer's copy of the stroke it decomposes
    ResampledStroke = 1,   // ... and its resampled points
    FirstPerStroke = 2,    // then per input stroke: the prepared stroke, then its raw stroke
};
inline std::size_t preparedStrokeSlot(std::size_t stroke) { return std::size_t(PointSlot::FirstPerStroke) + 2 * stroke; }
inline std::size_t rawStrokeSlot(std::size_t stroke) { return preparedStrokeSlot(stroke) + 1; }

enum class IndexSlot : std::size_t {
    Corners = 0,           // the decomposed stroke's corners
    ResampledCorners = 1,  // ... and those of its resampled points
};

class WorkLists {
public:
    explicit WorkLists(std::size_t keptBytes) : keptLimit(keptBytes) {}
    WorkLists(const WorkLists&) = delete;
    WorkLists& operator=(const WorkLists&) = delete;

    // Moves the slot's list into list, empty, with the capacity it was given back with (none the first
    // time), and marks the slot held. False, and list untouched, when another use holds the slot.
    // Point and index lists have slots of their own. Used through KeptSlot and KeptList.
    bool take(std::size_t slot, PointFVector& list);
    bool take(std::size_t slot, std::vector<unsigned>& list);
    // Gives a list back to the slot it was taken from (only by the use that took it).
    void give(std::size_t slot, PointFVector&& list) noexcept;
    void give(std::size_t slot, std::vector<unsigned>&& list) noexcept;

    // Gives the lists of a one-stroke call (the stroke's prepared and raw copies, the decomposed and
    // resampled stroke, their corners) room for points points, written once, so that a recognizer's
    // first stroke of up to that length finds them in place like every later one.
    void startWith(std::size_t points);

    // Frees the largest lists until at most the kept limit stays allocated; called at the end of
    // every call, so that one huge stroke does not hold its lists for the recognizer's lifetime.
    void trim() noexcept;

    // For tests and benchmarks: bytes held by the kept lists, and how many lists a use had to grow
    // (reallocate) since the WorkLists was made.
    std::size_t keptBytes() const;
    std::size_t grownLists() const { return grown; }
    std::size_t keptLimitBytes() const { return keptLimit; }

private:
    template <typename List>
    struct Slot {
        List list;
        std::size_t takenCapacity = 0;  // the list's capacity when its use took it
        bool taken = false;
    };
    template <typename List>
    static bool takeFrom(std::vector<Slot<List>>& slots, std::size_t slot, List& list);
    template <typename List>
    void giveTo(std::vector<Slot<List>>& slots, std::size_t slot, List&& list) noexcept;

    std::vector<Slot<PointFVector>> pointLists;
    std::vector<Slot<std::vector<unsigned>>> indexLists;
    std::size_t keptLimit;
    std::size_t grown = 0;
};

// The WorkLists of the recognition running on this thread, set by a ScopedWorkLists; null outside one.
WorkLists* currentWorkLists();

class ScopedWorkLists {
public:
    explicit ScopedWorkLists(WorkLists* lists);
    ~ScopedWorkLists();
    ScopedWorkLists(const ScopedWorkLists&) = delete;
    ScopedWorkLists& operator=(const ScopedWorkLists&) = delete;

private:
    WorkLists* previous;
};

// When a use gives its kept list back.
enum class GiveBack {
    Always,       // the use ends inside the call that lent the list
    WhileCurrent  // the use may outlive that call: the list goes back only while the lists it came from
                  // are still the current ones, and is freed as usual after
};

// One use of a kept list held in a list the user owns (one of a list of lists, say): the slot's list
// is taken into it from lists (if not null, and if no other use holds the slot) when made, and given
// back from it when it goes. The list must outlive its KeptSlot.
template <typename List>
class KeptSlot {
public:
    KeptSlot(WorkLists* lists, std::size_t listSlot, List& into, GiveBack when = GiveBack::Always)
        : list(&into), slot(listSlot), giveBack(when)
    {
        if (lists != nullptr && lists->take(slot, into)) {
            owner = lists;
        }
    }
    // The duty to give back moves; the list itself stays where it is.
    KeptSlot(KeptSlot&& other) noexcept : owner(other.owner), list(other.list), slot(other.slot), giveBack(other.giveBack)
    {
        other.owner = nullptr;
    }
    ~KeptSlot()
    {
        if (owner != nullptr && (giveBack == GiveBack::Always || owner == currentWorkLists())) {
            owner->give(slot, std::move(*list));
        }
    }
    KeptSlot(const KeptSlot&) = delete;
    KeptSlot& operator=(const KeptSlot&) = delete;
    KeptSlot& operator=(KeptSlot&&) = delete;

private:
    WorkLists* owner = nullptr;  // the lists the slot's list was taken from
    List* list;
    std::size_t slot;
    GiveBack giveBack;
};

// One use of a kept list that holds its own list: by default for the length of a scope inside a
// recognizer's call, taken from the current WorkLists.
template <typename List>
class KeptList {
public:
    explicit KeptList(std::size_t listSlot) : KeptList(currentWorkLists(), listSlot) {}
    KeptList(WorkLists* lists, std::size_t listSlot, GiveBack when = GiveBack::Always)
        : kept(lists, listSlot, list, when)
    {
    }
    KeptList(const KeptList&) = delete;
    KeptList& operator=(const KeptList&) = delete;

    List& operator*() { return list; }
    const List& operator*() const { return list; }

private:
    List list;  // declared before kept: it is given back before it goes
    KeptSlot<List> kept;
};

using KeptPoints = KeptList<PointFVector>;

class KeptIndexes : public KeptList<std::vector<unsigned>> {
public:
    explicit KeptIndexes(IndexSlot listSlot) : KeptList(static_cast<std::size_t>(listSlot)) {}
};

}  // namespace RecognitionAlgorithms
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_WORK_LISTS_H
