// The lists a recognizer keeps between calls, and the current set of the calling thread.
#include "shape/geometry/work_lists.h"

#include <algorithm>

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

thread_local WorkLists* current = nullptr;

}  // namespace

template <typename List>
bool WorkLists::takeFrom(std::vector<Slot<List>>& slots, std::size_t slot, List& list)
{
    if (slot >= slots.size()) {
        slots.resize(slot + 1);
    }
    Slot<List>& s = slots[slot];
    if (s.taken) {
        return false;
    }
    list = std::move(s.list);
    s.list = List();
    list.clear();
    s.takenCapacity = list.capacity();
    s.taken = true;
    return true;
}

template <typename List>
void WorkLists::giveTo(std::vector<Slot<List>>& slots, std::size_t slot, List&& list) noexcept
{
    if (slot >= slots.size() || !slots[slot].taken) {
        return;  // not taken here: the list is freed by its owner
    }
    Slot<List>& s = slots[slot];
    if (list.capacity() > s.takenCapacity) {
        ++grown;
    }
    s.list = std::move(list);
    s.taken = false;
}

bool WorkLists::take(std::size_t slot, PointFVector& list) { return takeFrom(pointLists, slot, list); }

bool WorkLists::take(std::size_t slot, std::vector<unsigned>& list) { return takeFrom(indexLists, slot, list); }

void WorkLists::give(std::size_t slot, PointFVector&& list) noexcept { giveTo(pointLists, slot, std::move(list)); }

void WorkLists::give(std::size_t slot, std::vector<unsigned>&& list) noexcept { giveTo(indexLists, slot, std::move(list)); }

void WorkLists::startWith(std::size_t points)
{
    const std::size_t pointSlots[] = {std::size_t(PointSlot::DecomposedStroke), std::size_t(PointSlot::ResampledStroke),
                                      preparedStrokeSlot(0), rawStrokeSlot(0)};
    const std::size_t indexSlots[] = {std::size_t(IndexSlot::Corners), std::size_t(IndexSlot::ResampledCorners)};
    // Resized rather than reserved: the pages under them are written now, not by the first call.
    const auto start = [this, points](std::size_t slot, auto list) {
        if (take(slot, list)) {
            list.resize(points);
            give(slot, std::move(list));
        }
    };
    for (std::size_t slot : pointSlots) start(slot, PointFVector());
    for (std::size_t slot : indexSlots) start(slot, std::vector<unsigned>());
    grown = 0;
}

std::size_t WorkLists::keptBytes() const
{
    std::size_t bytes = 0;
    for (const Slot<PointFVector>& s : pointLists) {
        bytes += s.list.capacity() * sizeof(PointF);
    }
    for (const Slot<std::vector<unsigned>>& s : indexLists) {
        bytes += s.list.capacity() * sizeof(unsigned);
    }
    return bytes;
}

void WorkLists::trim() noexcept
{
    std::size_t bytes = keptBytes();
    while (bytes > keptLimit) {
        // The largest list goes first: it is the one a rare long stroke left behind.
        std::size_t largest = 0;
        PointFVector* points = nullptr;
        std::vector<unsigned>* indexes = nullptr;
        for (Slot<PointFVector>& s : pointLists) {
            if (s.list.capacity() * sizeof(PointF) > largest) {
                largest = s.list.capacity() * sizeof(PointF);
                points = &s.list;
                indexes = nullptr;
            }
        }
        for (Slot<std::vector<unsigned>>& s : indexLists) {
            if (s.list.capacity() * sizeof(unsigned) > largest) {
                largest = s.list.capacity() * sizeof(unsigned);
                indexes = &s.list;
                points = nullptr;
            }
        }
        if (points != nullptr) {
            PointFVector().swap(*points);
        } else if (indexes != nullptr) {
            std::vector<unsigned>().swap(*indexes);
        } else {
            break;
        }
        bytes -= largest;
    }
    // Slots of strokes beyond those of the largest calls seen stay; empty ones at the end go.
    while (!pointLists.empty() && pointLists.back().list.capacity() == 0 && !pointLists.back().taken) {
        pointLists.pop_back();
    }
}

WorkLists* currentWorkLists() { return current; }

ScopedWorkLists::ScopedWorkLists(WorkLists* lists) : previous(current) { current = lists; }

ScopedWorkLists::~ScopedWorkLists() { current = previous; }

}  // namespace RecognitionAlgorithms
}  // namespace NRR
