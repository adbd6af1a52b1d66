// The lists a recognizer keeps between calls, and the current set of the calling thread.
#include "shape/geometry/work_lists.h"

#include <algorithm>

namespace NRR {
namespace RecognitionAlgorithms {

namespace {

thread_local WorkLists* current = nullptr;

}  // namespace

template <typename List>
bool WorkLists::take(std::vector<Slot<List>>& slots, std::size_t slot, List& list)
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
void WorkLists::give(std::vector<Slot<List>>& slots, std::size_t slot, List&& list) noexcept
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

bool WorkLists::takePoints(std::size_t slot, PointFVector& list) { return take(pointLists, slot, list); }

bool WorkLists::takeIndexes(std::size_t slot, std::vector<unsigned>& list) { return take(indexLists, slot, list); }

void WorkLists::givePoints(std::size_t slot, PointFVector&& list) noexcept { give(pointLists, slot, std::move(list)); }

void WorkLists::giveIndexes(std::size_t slot, std::vector<unsigned>&& list) noexcept
{
    give(indexLists, slot, std::move(list));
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

KeptPoints::KeptPoints(std::size_t listSlot) : slot(listSlot)
{
    WorkLists* lists = currentWorkLists();
    if (lists != nullptr && lists->takePoints(slot, list)) {
        owner = lists;
    }
}

KeptPoints::~KeptPoints()
{
    if (owner != nullptr) {
        owner->givePoints(slot, std::move(list));
    }
}

KeptIndexes::KeptIndexes(IndexSlot listSlot) : slot(static_cast<std::size_t>(listSlot))
{
    WorkLists* lists = currentWorkLists();
    if (lists != nullptr && lists->takeIndexes(slot, list)) {
        owner = lists;
    }
}

KeptIndexes::~KeptIndexes()
{
    if (owner != nullptr) {
        owner->giveIndexes(slot, std::move(list));
    }
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
