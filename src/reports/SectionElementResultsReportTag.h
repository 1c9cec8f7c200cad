#pragma once
// The tag of a section element's results: the chart pictures (one, or twelve for a monthly
// record printed for every month) in reports, and the same pictures as textures in view
// labels. Arguments "width" and "height" (pixels, 32..2048; the record's print size by
// default). A tag without a record writes "-" and draws nothing.

#include "reports/ReportTag.h"

#include <boost/any.hpp>

#include <vector>

class wxFont;
class wxImage;

namespace ky
{
namespace heat_conduction_2d
{
class SectionElementResultsInput;
}
} // namespace ky

namespace Termivo
{

typedef boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput> SectionRecordPtr;

class SectionElementResultsReportTag : public ReportTag
{
public:
    /// The key is the descriptor's "__tag__"; the value is copied.
    SectionElementResultsReportTag(const std::wstring& parentPath,
                                   const boost::shared_ptr<ky::UnitsManager>& units,
                                   const boost::any& value, const parameter_map_t& descriptor);
    ~SectionElementResultsReportTag() override;

    void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) override;
    void getName(std::wstring& name) const override;
    bool isDrawableInLabel() const override { return true; }
    /// Renders and uploads the pictures only when the record or the size changed.
    void drawInLabel(const ReportTagArguments& arguments, double currentTime, int x, int y,
                     const LabelFont& font, double scale) override;
    void releaseGLResources() override;
    /// One picture's size; 0 × 0 without a record.
    void getLabelSize(const ReportTagArguments& arguments, const LabelFont& font, int& width,
                      int& height) override;

    /// The record the value holds (any of the four pointer kinds), or an empty pointer.
    SectionRecordPtr record() const;
    const std::vector<unsigned>& getTextures() const { return textures; }

    static const int kMinSize = 32;
    static const int kMaxSize = 2048;

    boost::any value;

private:
    SectionRecordPtr cachedRecord;
    int cachedWidth = -1;
    int cachedHeight = -1;
    std::vector<unsigned> textures;
};

/// The pictures of `record`: twelve for a monthly record whose print month is -1, else one;
/// each with a one-pixel (50, 50, 50) frame.
std::vector<wxImage> renderSectionResultImages(const wxFont& font, const SectionRecordPtr& record,
                                               const boost::shared_ptr<ky::UnitsManager>& units,
                                               int width, int height);

} // namespace Termivo
