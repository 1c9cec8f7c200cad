#pragma once
// The interface every interactive editor of the 2-D views implements: the canvas holds one
// manager per view mode and forwards mouse and key events to it through these virtuals, then
// draws the manager's preview lines, hint markers and status message.
//
// Managers are owned through boost::shared_ptr of their own type; undo records keep a weak
// pointer back to them. Everything here runs on the GUI thread.

#include "core/Vec.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace ky
{
class UnitsManager;

namespace geometry
{

/// A marker the canvas draws over the view during a gesture: a world point (z always 0) with
/// an optional text.
struct HintMarker
{
    ky::math::vec3<double> position;
    std::wstring text;
};

template <class T> class Graph2DGUIManagerBase
{
public:
    typedef ky::math::vec2<T> point_t;
    typedef geometry::HintMarker HintMarker;
    typedef std::chrono::steady_clock steady_clock_t;
    typedef steady_clock_t::time_point time_point_t;
    /// Source of the time that tells a click from a press-drag-release; tests inject their own.
    typedef boost::function<time_point_t()> clock_function_t;

    /// Thrown by value (not an exception class) from onLeftDown, onLeftDoubleClick and
    /// onLeftUp when the gesture would create invalid geometry; the manager's state is then
    /// the state before the offending step.
    enum OperationError
    {
        ZeroSize = 1,         ///< an item with zero size
        SelfIntersection = 2, ///< a shape that intersects itself
    };

    /// modifier values
    enum Modifier
    {
        NoModifier = 0,
        Ctrl = 1,
        Alt = 2,
    };

    /// axisLock values
    enum AxisLock
    {
        NoLock = 0,
        LockX = 1,     ///< the X key: keep the x component
        LockY = 2,     ///< the Y key: keep the y component
        LockShift = 3, ///< Shift: the dominant axis or the 45-degree diagonal
    };

    /// A release at least this many milliseconds after its press is a press-drag-release.
    static constexpr long long dragTimeThreshold = 200;

    /// `unitsManager` may be null: lengths are then shown unconverted under `lengthUnit`.
    explicit Graph2DGUIManagerBase(boost::shared_ptr<ky::UnitsManager> unitsManager_);
    virtual ~Graph2DGUIManagerBase();

    // ---- the operations the canvas calls, in slot order ----------------------------------

    /// Sets modifier 0, empties the hints, clears the message. Overrides call it first.
    virtual void reset();
    virtual void undo() = 0;
    virtual void redo() = 0;
    /// Aborts the gesture in progress; the history stays.
    virtual void cancel() = 0;
    /// Marks the manager's render caches for a rebuild at the next draw.
    virtual void invalidateRenderingData() = 0;
    /// The edited graph was changed or replaced from outside.
    virtual void graphReplaced() = 0;
    /// The highlighted item or null.
    virtual void* getHighlightedItem() = 0;
    /// A line list (consecutive pairs are segments).
    virtual std::vector<point_t>& getPreviewPoints() = 0;
    /// cursor: raw position; gridPoint: cursor on the grid (the cursor when the grid is off);
    /// working: in/out, the point the gesture will use; marker: out, where the snap marker is
    /// drawn; perpendicular (may be null): out, a perpendicular foot was taken.
    virtual bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working,
                      point_t& marker, T radius, T angleTolerance, bool grid, bool vertices,
                      bool lines, bool intersections, bool ortho, bool* perpendicular) = 0;
    virtual bool onLeftDown(const point_t& p, T tolerance) = 0;
    virtual bool onLeftDoubleClick(const point_t& p, T tolerance) = 0;
    virtual bool onRightDown(const point_t& p, T tolerance) = 0;
    virtual bool onLeftUp(const point_t& p, T tolerance) = 0;
    /// The right button was released less than 5 pixels from where it was pressed.
    virtual bool onRightClick(const point_t& p, T tolerance) = 0;
    /// True when the view must be redrawn.
    virtual bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, T tolerance) = 0;
    virtual bool deleteSelection() = 0;
    /// Moves by arrowStep; the base does nothing and returns false.
    virtual bool moveSelectionLeft();
    virtual bool moveSelectionRight();
    virtual bool moveSelectionUp();
    virtual bool moveSelectionDown();

    // ---- helpers ---------------------------------------------------------------------------

    /// Empties the hints and clears the message; the modifier stays.
    void clearHints();

    /// Applies the active axis lock to a displacement in place: X keeps x (y = 0), Y keeps y,
    /// Shift snaps to the diagonal when |x| and |y| differ by less than 20 % and otherwise
    /// keeps the dominant component. True when a lock is active; false, `d` untouched, when not.
    bool applyAxisLock(point_t& d) const;

    /// The length in `lengthUnit` (converted by the units manager when there is one) printed
    /// with `numberFormat`, a blank and the unit's label. A format that is not one plain
    /// floating-point conversion is replaced by "%.2f".
    std::wstring formatLength(T value) const;

    /// Remembers the time of a consumed left press.
    void markPress();
    /// Whether a release now comes at least dragTimeThreshold ms after the last marked press
    /// (whole milliseconds, truncated). False when no press was marked.
    bool isPressDragRelease() const;

    // ---- state -------------------------------------------------------------------------

    int modifier = NoModifier;
    int axisLock = NoLock;
    std::vector<HintMarker> hints;
    std::wstring message;
    std::wstring baseUnit = L"m";
    std::wstring lengthUnit = L"mm";
    std::wstring numberFormat = L"%.2f";
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    /// World length of one arrow-key step; the canvas stores the world size of a pixel here.
    T arrowStep = 0;
    /// Height (world z) of the surface under the cursor of the next press or move: the canvas
    /// sets it before dispatching, 0 in the 2-D view. Areas whose top lies more than the
    /// tolerance below it are not picked.
    T pickHeight = 0;
    /// Time of the last consumed left press; valid while pressMarked.
    time_point_t pressTime{};
    bool pressMarked = false;
    /// Never empty after construction (steady_clock::now); a test may install its own.
    clock_function_t clock;
};

extern template class Graph2DGUIManagerBase<double>;

} // namespace geometry
} // namespace ky
