#pragma once
// Drawing of the section-line results on a device context: the monthly Glaser diagram, the
// Glaser check on the simulated field and the temperature / heat-flux profile. One routine
// serves the results window, the report pictures and the view labels; every length follows
// the point size of the context's current font. The routines keep no state.

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

#include <wx/gdicmn.h>

class wxDC;

namespace ky
{
class UnitsManager;
namespace heat_conduction_2d
{
class SectionElementResultsInput;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{
/// One text of a drawn chart and the box it covers (a caption's box is that of its rotated
/// text).
struct SectionChartText
{
    std::wstring text;
    wxRect box;
    bool caption = false;
};

} // namespace ZavokInteractiveWidgets

/// Draws `record` in `rect` (the caller fills the background). `month` 0..11, or negative for
/// the record's worst month; `widthKind` 0 Sd, 1 even, 2 real; `labelKind` 0..5 (monthly
/// chart only). `units` may be null (values shown unconverted). A record of no chart kind
/// draws nothing; one that cannot be drawn shows the plot band and its verdict only. Every
/// text goes where layoutSectionChart puts it.
void drawSectionResults(
    wxDC& dc, const wxRect& rect,
    const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& record,
    const boost::shared_ptr<ky::UnitsManager>& units, int widthKind, int labelKind, int month);

/// The same, listing every text drawn with its box in `texts` (when not null).
void drawSectionResults(
    wxDC& dc, const wxRect& rect,
    const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& record,
    const boost::shared_ptr<ky::UnitsManager>& units, int widthKind, int labelKind, int month,
    std::vector<ZavokInteractiveWidgets::SectionChartText>* texts);
