#include "editing/Graph2DGUIManagerBase.h"

#include "core/PrintfFormatCheck.h"
#include "core/UnitsManager.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>

namespace ky
{
namespace geometry
{

template <class T>
Graph2DGUIManagerBase<T>::Graph2DGUIManagerBase(boost::shared_ptr<ky::UnitsManager> unitsManager_)
    : unitsManager(std::move(unitsManager_)), clock([] { return steady_clock_t::now(); })
{
}

template <class T> Graph2DGUIManagerBase<T>::~Graph2DGUIManagerBase() = default;

template <class T> void Graph2DGUIManagerBase<T>::reset()
{
    modifier = NoModifier;
    hints.clear();
    message.clear();
}

template <class T> bool Graph2DGUIManagerBase<T>::moveSelectionLeft()
{
    return false;
}

template <class T> bool Graph2DGUIManagerBase<T>::moveSelectionRight()
{
    return false;
}

template <class T> bool Graph2DGUIManagerBase<T>::moveSelectionUp()
{
    return false;
}

template <class T> bool Graph2DGUIManagerBase<T>::moveSelectionDown()
{
    return false;
}

template <class T> void Graph2DGUIManagerBase<T>::clearHints()
{
    hints.clear();
    message.clear();
}

template <class T> bool Graph2DGUIManagerBase<T>::applyAxisLock(point_t& d) const
{
    switch (axisLock)
    {
    case LockX:
        d.y = 0;
        return true;
    case LockY:
        d.x = 0;
        return true;
    case LockShift:
    {
        const T eps = std::numeric_limits<double>::epsilon();
        const T ax = std::fabs(d.x);
        const T ay = std::fabs(d.y);
        if (ax > eps && ay > eps &&
            (std::fabs(ax / ay - 1) < T(0.2) || std::fabs(ay / ax - 1) < T(0.2)))
            d.y = d.y > 0 ? ax : -ax;
        else if (ay < ax)
            d.y = 0;
        else
            d.x = 0;
        return true;
    }
    default:
        return false;
    }
}

template <class T> std::wstring Graph2DGUIManagerBase<T>::formatLength(T value) const
{
    double shown = static_cast<double>(value);
    std::wstring label = lengthUnit;
    if (unitsManager)
    {
        shown = shown * unitsManager->getFactor(lengthUnit) + unitsManager->getOffset(lengthUnit);
        label = unitsManager->getUnitName(lengthUnit);
    }
    // The format goes to swprintf with one double.
    const std::wstring format =
        ky::isSinglePrintfConversion(numberFormat, true, 30) ? numberFormat : L"%.2f";
    // The largest double printed with "%.30f" takes 340 characters; width and precision are
    // capped above.
    wchar_t buffer[512];
    const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format.c_str(), shown);
    std::wstring text = n < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(n));
    text += L' ';
    text += label;
    return text;
}

template <class T> void Graph2DGUIManagerBase<T>::markPress()
{
    pressTime = clock ? clock() : steady_clock_t::now();
    pressMarked = true;
}

template <class T> bool Graph2DGUIManagerBase<T>::isPressDragRelease() const
{
    if (!pressMarked)
        return false;
    const time_point_t now = clock ? clock() : steady_clock_t::now();
    const long long micro =
        std::chrono::duration_cast<std::chrono::microseconds>(now - pressTime).count();
    return micro / 1000 >= dragTimeThreshold;
}

template class Graph2DGUIManagerBase<double>;

} // namespace geometry
} // namespace ky
