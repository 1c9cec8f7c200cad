#pragma once
// The tag of a dynamic-lag analysis: the chosen charts as pictures, then the figures as
// labelled lines. Arguments "width" and "height" (pixels, 32..2048; 500 × 350 by default) and
// "z11_graph" … "z22_graph" ("yes" shows; Z11 alone by default). Never drawn in view labels.

#include "reports/ReportTag.h"

#include <boost/any.hpp>

class wxFont;
class wxImage;
class wxRichTextAttr;

namespace ky
{
namespace heat_conduction_2d
{
class DynamicLagResults;
}
} // namespace ky

namespace Termivo
{

class DynamicLagReportTag : public ReportTag
{
public:
    /// The key is the descriptor's "__tag__"; the value is copied.
    DynamicLagReportTag(const std::wstring& parentPath,
                        const boost::shared_ptr<ky::UnitsManager>& units, const boost::any& value,
                        const parameter_map_t& descriptor);
    ~DynamicLagReportTag() override;

    /// Without results the tag writes "-".
    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    void getName(std::wstring& name) const override;

    static const int kDefaultWidth = 500;
    static const int kDefaultHeight = 350;

    boost::any value;
};

/// The chart `graphIndex` of `results` as a width × height picture with a one-pixel
/// (50, 50, 50) frame, drawn with `font`.
wxImage renderDynamicLagChartImage(const wxFont& font,
                                   const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
                                   const boost::shared_ptr<ky::UnitsManager>& units,
                                   int graphIndex, int width, int height);

/// Writes that picture at the caret as a PNG image; `style` gives the font.
void renderDynamicLagChartImage(wxRichTextCtrl& ctrl, const wxRichTextAttr& style,
                                const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
                                const boost::shared_ptr<ky::UnitsManager>& units, int graphIndex,
                                int width, int height);

} // namespace Termivo
