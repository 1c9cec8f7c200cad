#pragma once
// The window that draws one section element's results (Glaser diagram or profile) with the
// month, width kind and label kind the results dialog chose.

#include <boost/shared_ptr.hpp>

#include <wx/window.h>

#include <vector>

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

struct SectionChartText;

class ZavokSectionLinesResultsControl : public wxWindow
{
public:
    ZavokSectionLinesResultsControl(wxWindow* parent, wxWindowID id,
                                    const wxPoint& position = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, long style = 0,
                                    const wxString& name = wxPanelNameStr);
    ~ZavokSectionLinesResultsControl() override;

    /// Shows `record` (may be empty; kept alive by the control). A monthly record brings its
    /// own width and label kinds.
    void setInput(const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& r);
    const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& getInput() const
    {
        return record;
    }
    void setUnitsManager(const boost::shared_ptr<ky::UnitsManager>& units) { unitsManager = units; }

    void OnPaint(wxPaintEvent& event);
    /// What a paint draws, on any device context of the control's client size; `texts` (when
    /// not null) receives every text drawn with its box.
    void render(wxDC& dc, std::vector<SectionChartText>* texts = nullptr);

    int month = 0;
    int widthKind = 0;
    int labelKind = 0;

private:
    boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput> record;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
};

} // namespace ZavokInteractiveWidgets
