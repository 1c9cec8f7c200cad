#pragma once
// The window that shows one plot and, under the mouse pointer, the value of every curve; when
// expandable, a four-arrow mark in its top right corner opens the same plot in a larger,
// resizable dialog.

#include "reports_core/PlotLayout.h"

#include <wx/dialog.h>
#include <wx/window.h>

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class PlotDescriptorGUIControl : public wxWindow
{
public:
    PlotDescriptorGUIControl(wxWindow* parent, wxWindowID id,
                             const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = 0,
                             const wxString& name = "PlotDescriptorGUIControl");
    ~PlotDescriptorGUIControl() override;

    /// Shows `input` (may be empty) and clears the readouts; does not refresh.
    void setInput(const PlotInputPtr& input);
    PlotInputPtr getInput() const { return input; }
    void setUnitsManager(const boost::shared_ptr<ky::UnitsManager>& units) { unitsManager = units; }
    const boost::shared_ptr<ky::UnitsManager>& getUnitsManager() const { return unitsManager; }

    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeaveWindow(wxMouseEvent& event);

    /// Centre and half-size of the expand mark and of its (larger) click zone.
    static void expandSymbol(const wxRect& client, int& cx, int& cy, int& arm);
    static void expandZone(const wxRect& client, int& cx, int& cy, int& halfSize);

    const PlotReadouts& getReadoutValues() const { return readoutValues; }
    const PlotReadouts& getReadoutPositions() const { return readoutPositions; }
    const PlotRect& getPlotArea() const { return plotArea; }

    bool expandable = false;

private:
    PlotInputPtr input;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    PlotReadouts readoutValues;
    PlotReadouts readoutPositions;
    PlotRect plotArea;
    float offsetX = 0.0f, offsetY = 0.0f, scaleX = 0.0f, scaleY = 0.0f;
};

class PlotDescriptorGUIExpandedDlg : public wxDialog
{
public:
    PlotDescriptorGUIExpandedDlg(wxWindow* parent, const PlotInputPtr& input,
                                 const boost::shared_ptr<ky::UnitsManager>& units, wxWindowID id,
                                 const wxString& title, const wxPoint& position = wxDefaultPosition,
                                 const wxSize& size = wxDefaultSize,
                                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~PlotDescriptorGUIExpandedDlg() override;

    PlotDescriptorGUIControl* getControl() const { return control; }

private:
    PlotDescriptorGUIControl* control = nullptr;
};

} // namespace ZavokInteractiveWidgets

namespace Termivo
{

/// Installs the chart editors and the result dialogs of this library into the parameter
/// editors (GUI thread, once at start-up, before any form is built).
void registerResultEditors();

} // namespace Termivo
