#pragma once
// The tag of a plot value: a PNG picture in reports, a chart with a time cursor in view labels.
// Arguments "width" and "height" (pixels, 64..2048; 500 x 350 by default).

#include "reports/ReportTag.h"
#include "reports_core/PlotLayout.h"

#include <boost/any.hpp>

class wxFont;
class wxImage;
class wxRichTextAttr;

namespace Termivo
{

class PlotReportTag : public ReportTag
{
public:
    /// The key is the descriptor's "__tag__"; the value is copied.
    PlotReportTag(const std::wstring& parentPath, const boost::shared_ptr<ky::UnitsManager>& units,
                  const boost::any& value, const parameter_map_t& descriptor);
    ~PlotReportTag() override;

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    void getName(std::wstring& name) const override;
    bool isDrawableInLabel() const override { return true; }
    /// Reads the plot again only when its "__seed__" is missing or differs from the cached one.
    void drawInLabel(const ReportTagArguments& arguments, double currentTime, int x, int y,
                     const LabelFont& font, double scale) override;
    /// "width" and "height"; a later argument wins, one that is not an integer is ignored.
    void getLabelSize(const ReportTagArguments& arguments, const LabelFont& font, int& width,
                      int& height) override;

    const ZavokInteractiveWidgets::PlotInputPtr& getCachedInput() const { return cachedInput; }

    static constexpr int kDefaultWidth = 500;
    static constexpr int kDefaultHeight = 350;
    static constexpr int kMinSize = 64;
    static constexpr int kMaxSize = 2048;

    /// The tag's copy of the plot value.
    boost::any value;

private:
    ZavokInteractiveWidgets::PlotInputPtr cachedInput;
    ZavokInteractiveWidgets::PlotLayoutPtr cachedLayout;
};

/// Draws `value` as a width x height picture with a one-pixel (50, 50, 50) border and writes
/// it at the caret as a PNG image. `style` gives the chart's font.
void insertPlotImage(wxRichTextCtrl& ctrl, const wxRichTextAttr& style, const boost::any& value,
                     const boost::shared_ptr<ky::UnitsManager>& units, int width, int height);

/// The picture alone, for the report and for tests.
wxImage renderPlotImage(const wxFont& font, const boost::any& value,
                        const boost::shared_ptr<ky::UnitsManager>& units, int width, int height);

} // namespace Termivo
