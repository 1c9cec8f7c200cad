/*
 * Steps through a list of edit records with one cursor, undoing by applying a record inverted and
 * redoing by applying it as stored. Compound records pass each operation down to their children,
 * while the base class leaves the actual edit of other kinds to overrides of apply. Push, undo and
 * redo all end by announcing the record, so listeners run after the cursor has moved.
 */
#include "editing/OperationHistory.h"

#include <iterator>

namespace ky
{
namespace geometry
{

Graph2DOperationResultRoot::~Graph2DOperationResultRoot() = default;

bool Graph2DOperationResultRoot::apply()
{
    if (type != Compound)
        return true;
    bool all = true;
    for (const pointer_t& child : children)
        if (child && !child->apply())
            all = false;
    return all;
}

void Graph2DOperationResultRoot::invert()
{
    switch (type)
    {
    case Insert:
        type = Remove;
        break;
    case Remove:
        type = Insert;
        break;
    case MoveToNew:
        type = MoveToOld;
        break;
    case MoveToOld:
        type = MoveToNew;
        break;
    case SelectNew:
        type = SelectOld;
        break;
    case SelectOld:
        type = SelectNew;
        break;
    case Compound:
        // Later children may depend on earlier ones, so A, B must be taken back as B, A; a second
        // invert restores the order.
        children.reverse();
        for (const pointer_t& child : children)
            if (child)
                child->invert();
        break;
    }
}

bool Graph2DOperationResultRoot::isEmpty() const
{
    if (type != Compound)
        return false;
    for (const pointer_t& child : children)
        if (child && !child->isEmpty())
            return false;
    return true;
}

bool Graph2DOperationResultRoot::changesData() const
{
    switch (type)
    {
    case SelectNew:
    case SelectOld:
        return false;
    case Compound:
        for (const pointer_t& child : children)
            if (child && child->changesData())
                return true;
        return false;
    default:
        return true;
    }
}

bool Graph2DOperationResultRoot::changesLooksOnly() const
{
    if (type != Compound)
        return false;
    // Selection children are ignored, but a compound made only of them yields false because no
    // child set this.
    bool any = false;
    for (const pointer_t& child : children)
        if (child && child->changesData())
        {
            if (!child->changesLooksOnly())
                return false;
            any = true;
        }
    return any;
}

OperationHistory::OperationHistory(int capacity_) : cursor(records.end()), capacity(capacity_) {}

bool OperationHistory::push(pointer_t record)
{
    if (!record || record->isEmpty())
        return false;
    if (capacity < 1)
    {
        announceEdit(record);
        return false;
    }
    // With A, B, C and the cursor at B, pushing D leaves A, D. The erase invalidates a cursor that
    // pointed at a record, hence the reset below.
    records.erase(cursor, records.end());
    while (records.size() >= static_cast<std::size_t>(capacity))
        records.pop_front();
    records.push_back(record);
    cursor = records.end();
    announceEdit(record);
    return true;
}

bool OperationHistory::undo(bool discard)
{
    if (cursor == records.begin())
        return false;
    --cursor;
    // Held by a local copy: applying may call back into the manager, which may clear us.
    const pointer_t record = *cursor;
    record->invert();
    record->apply();
    // Back to the forward form, so redo can apply it directly.
    record->invert();
    // If applying cleared the history, the cursor is already at the end and nothing is left to
    // erase.
    if (discard && cursor != records.end())
    {
        records.erase(cursor, records.end());
        cursor = records.end();
    }
    announceEdit(record);
    return true;
}

bool OperationHistory::redo()
{
    if (cursor == records.end())
        return false;
    const pointer_t record = *cursor;
    // Advance before applying: a callback that clears the history resets the cursor to the end,
    // which must not be incremented.
    ++cursor;
    record->apply();
    announceEdit(record);
    return true;
}

void OperationHistory::announceEdit(const pointer_t& record) const
{
    if (!record->changesData())
        return;
    if (looksListener && record->changesLooksOnly())
        looksListener();
    else if (editListener)
        editListener();
}

OperationHistory::pointer_t OperationHistory::lastDone() const
{
    if (cursor == records.begin())
        return pointer_t();
    auto before = cursor;
    return *--before;
}

OperationHistory::pointer_t OperationHistory::nextUndone() const
{
    return cursor == records.end() ? pointer_t() : *cursor;
}

void OperationHistory::clear()
{
    records.clear();
    // Clearing invalidates iterators to the erased records.
    cursor = records.end();
}

std::size_t OperationHistory::doneCount() const
{
    // Walks the list, so the cost grows with the number of done records.
    return static_cast<std::size_t>(
        std::distance(records.begin(), std::list<pointer_t>::const_iterator(cursor)));
}

} // namespace geometry
} // namespace ky
