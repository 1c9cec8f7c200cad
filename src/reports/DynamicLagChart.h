#pragma once
// Drawing of one dynamic-lag chart (Z11, Z12, Z21 or Z22) on a device context, and the window
// that shows it. The chart's lengths follow the point size of the context's current font.

#include <boost/shared_ptr.hpp>

#include <wx/window.h>

#include <string>
#include <vector>

class wxDC;

namespace ky
{
class UnitsManager;
namespace heat_conduction_2d
{
class DynamicLagResults;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

struct PlotRect;
struct DynamicLagText;

/// Fills `rect` white with the current pen, then draws the graph `graphIndex` (0..3) of
/// `results` when it can be drawn. `results` and `units` may be null. Leaves the pen and
/// brush changed.
void drawDynamicLagChart(wxDC& dc, const wxRect& rect,
                         const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
                         const boost::shared_ptr<ky::UnitsManager>& units, int graphIndex);

/// The texts drawDynamicLagChart writes with the context's current font, each with its box
/// as drawn; none when the graph cannot be drawn.
std::vector<DynamicLagText> dynamicLagChartTexts(
    wxDC& dc, const wxRect& rect,
    const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
    const boost::shared_ptr<ky::UnitsManager>& units, int graphIndex);

class ZavokHC2DDynamicLagResultsControl : public wxWindow
{
public:
    ZavokHC2DDynamicLagResultsControl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                      const wxSize& size, long style, const wxString& name,
                                      int graphIndex);
    ~ZavokHC2DDynamicLagResultsControl() override;

    /// Neither repaints.
    void setResults(const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& r)
    {
        results = r;
    }
    void setUnitsManager(const boost::shared_ptr<ky::UnitsManager>& units) { unitsManager = units; }
    const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& getResults() const
    {
        return results;
    }
    int getGraphIndex() const { return graphIndex; }

    void onPaint(wxPaintEvent& event);

private:
    boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults> results;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    const int graphIndex;
};

} // namespace ZavokInteractiveWidgets
