#pragma once
// The modal results dialog of a section element: the chart above the month, width-type and
// label-type choices. Rows that do not apply to the record's kind are hidden.

#include <boost/shared_ptr.hpp>

#include <wx/dialog.h>

class wxChoice;
class wxCommandEvent;
class wxStaticText;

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

class ZavokSectionLinesResultsControl;

class ZavokSectionLinesResultsDlgBase : public wxDialog
{
public:
    ZavokSectionLinesResultsDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxString& title = wxEmptyString,
                                    const wxPoint& position = wxDefaultPosition,
                                    const wxSize& size = wxSize(800, 566),
                                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX |
                                                 wxRESIZE_BORDER);
    ~ZavokSectionLinesResultsDlgBase() override;

    ZavokSectionLinesResultsControl* m_resultsControl = nullptr;
    wxStaticText* m_monthLabel = nullptr;
    wxChoice* m_monthChoice = nullptr;
    wxStaticText* m_widthTypeLabel = nullptr;
    wxChoice* m_widthTypeChoice = nullptr;
    wxStaticText* m_labelTypeLabel = nullptr;
    wxChoice* m_labelTypeChoice = nullptr;

protected:
    virtual void onMonthChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void onWidthTypeChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void onLabelTypeChoice(wxCommandEvent& event) { event.Skip(); }

private:
    void dispatchMonth(wxCommandEvent& event) { onMonthChoice(event); }
    void dispatchWidth(wxCommandEvent& event) { onWidthTypeChoice(event); }
    void dispatchLabel(wxCommandEvent& event) { onLabelTypeChoice(event); }
};

class ZavokSectionLinesResultsDlg : public ZavokSectionLinesResultsDlgBase
{
public:
    ZavokSectionLinesResultsDlg(
        wxWindow* parent,
        const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& record,
        const boost::shared_ptr<ky::UnitsManager>& units);

    void onMonthChoice(wxCommandEvent& event) override;
    void onWidthTypeChoice(wxCommandEvent& event) override;
    void onLabelTypeChoice(wxCommandEvent& event) override;
};

} // namespace ZavokInteractiveWidgets
