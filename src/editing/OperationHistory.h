#pragma once
// Undo records of the editing managers and the bounded history that holds them.
//
// A record does not perform its edit when it is made: the manager edits the graph, stores in
// the record what it did and pushes it. Undo inverts the record, applies it and inverts it
// back; redo applies it as it is.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <list>

namespace ky
{
namespace geometry
{

class Graph2DOperationResultRoot
{
public:
    enum OperationType
    {
        Insert = 0,             ///< insert the nodes and arches
        Remove = 1,             ///< remove the arches and nodes
        MoveToNew = 2,          ///< give the nodes their new positions
        MoveToOld = 3,          ///< give the nodes their old positions
        SelectNew = 4,          ///< the selection becomes the new one
        SelectOld = 5,          ///< the selection becomes the old one
        Compound = 6,           ///< apply the children in order
    };

    typedef boost::shared_ptr<Graph2DOperationResultRoot> pointer_t;

    explicit Graph2DOperationResultRoot(OperationType type_) : type(type_) {}
    virtual ~Graph2DOperationResultRoot();

    /// A compound applies its children in order; other kinds do nothing here. False when a
    /// step could not be applied (its manager is gone); the other children still run.
    virtual bool apply();

    /// Swaps 0 with 1, 2 with 3, 4 with 5; a compound reverses its children and inverts each.
    void invert();

    /// Whether applying the record can change nothing: a compound whose children are all
    /// empty (or that has none). Other kinds are never empty here.
    virtual bool isEmpty() const;

    /// Whether applying the record can change the edited data rather than the selection
    /// alone: false for selection changes and for compounds made only of them.
    bool changesData() const;

    /// Whether applying the record changes only how the data look (an area's colour or
    /// texture), nothing a run reads: false here; a compound when every child does.
    virtual bool changesLooksOnly() const;

    OperationType type;
    /// Used by compound records only.
    std::list<pointer_t> children;
};

/// The undo history of one manager: at most `capacity` records; the records before the cursor
/// are done, those from it on undone.
class OperationHistory
{
public:
    typedef Graph2DOperationResultRoot::pointer_t pointer_t;

    /// A capacity below 1 keeps nothing.
    explicit OperationHistory(int capacity_);
    OperationHistory(const OperationHistory&) = delete;
    OperationHistory& operator=(const OperationHistory&) = delete;

    /// Drops the redo tail, then the oldest records while the history is full, and appends
    /// the record. A null or empty record (see isEmpty) is not pushed: false.
    bool push(pointer_t record);
    /// Steps back one record (invert, apply, invert back). With `discard` the undone record
    /// is dropped so that it cannot be redone. False at the beginning.
    bool undo(bool discard = false);
    /// Applies the record at the cursor and steps forward. False at the end.
    bool redo();
    /// Called after every push, undo and redo of a record that changes data (changesData),
    /// also when a capacity below 1 keeps nothing: the edit was made all the same. Selection
    /// steps and clear() call nothing. Empty to call nothing.
    void setEditListener(boost::function<void()> listener) { editListener = std::move(listener); }
    /// Called instead of the edit listener for a record that changes only how the data look
    /// (changesLooksOnly); while empty, the edit listener is called for those too.
    void setLooksListener(boost::function<void()> listener) { looksListener = std::move(listener); }
    /// Drops every record. Managers call it for every change of the graph the history does
    /// not know of, so that no record can refer to arches or positions that are gone.
    void clear();
    /// The same as clear, under the name the drawing bridge uses.
    void reset() { clear(); }

    bool canUndo() const { return cursor != records.begin(); }
    bool canRedo() const { return cursor != records.end(); }
    std::size_t size() const { return records.size(); }
    /// Number of records that undo can step back over.
    std::size_t doneCount() const;
    int getCapacity() const { return capacity; }
    const std::list<pointer_t>& getRecords() const { return records; }
    /// The record undo would take back next, and the one redo would apply next; null at the
    /// beginning or end.
    pointer_t lastDone() const;
    pointer_t nextUndone() const;

private:
    void announceEdit(const pointer_t& record) const;

    std::list<pointer_t> records;
    std::list<pointer_t>::iterator cursor;
    int capacity;
    boost::function<void()> editListener;
    boost::function<void()> looksListener;
};

} // namespace geometry
} // namespace ky
