#pragma once
// The side panel of drawing tools: bitmap buttons for the line tools of the Lines page and the
// closed-path tools of the Elements page. It only shows which tool is active; the bridges that
// listen to its buttons decide what a tool does.

#include <wx/panel.h>

#include <set>
#include <vector>

class wxBitmapButton;

namespace ZavokInteractiveWidgets
{

class ZavokGraph2DPrimitivesPanel : public wxPanel
{
public:
    enum Tools
    {
        LINE = 0x001,
        LINE_STRIP = 0x002,
        RECTANGLE = 0x004,
        ARCHES = 0x008,
        LAYERS = 0x010,
        CUT_LINE = 0x020,
        REMOVE_LINE = 0x040,
        MOVE = 0x080,
        DUPLICATE = 0x100,
        CREATE_CLOSED_PATH = 0x200,
        REMOVE_CLOSED_PATH = 0x400,
        KEYBOARD = 0x800,
    };

    ZavokGraph2DPrimitivesPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                const wxPoint& pos = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, int tools = 0x9FF,
                                long style = wxTAB_TRAVERSAL,
                                const wxString& name = "ZavokGraph2DPrimitivesPanel");
    ~ZavokGraph2DPrimitivesPanel() override;

    /// Window ids of the buttons; -2 for a button the panel does not have, so that it never
    /// equals an event's id.
    int getLineId() const;
    int getLineStripId() const;
    int getRectangleId() const;
    int getArchesId() const;
    int getLayersId() const;
    int getCutLineId() const;
    int getRemoveLineId() const;
    int getMoveId() const;
    int getDuplicateId() const;
    int getCreateClosedPathId() const;
    int getRemoveClosedPathId() const;
    int getKeyboardId() const;

    /// On: the active colour and disabled; off: the default colour and enabled.
    void highlightButton(bool on, wxWindow* button);
    /// No tool highlighted, the keyboard button disabled.
    void resetTools();

    wxBitmapButton* getKeyboardButton() const { return keyboardButton; }
    const std::vector<wxBitmapButton*>& getToolButtons() const { return toolButtons; }

    static const wxColour& activeColour();

protected:
    void onToolButton(wxCommandEvent& event);

private:
    static int idOf(const wxBitmapButton* button);

    wxBitmapButton* lineButton = nullptr;
    wxBitmapButton* lineStripButton = nullptr;
    wxBitmapButton* rectangleButton = nullptr;
    wxBitmapButton* archesButton = nullptr;
    wxBitmapButton* layersButton = nullptr;
    wxBitmapButton* cutLineButton = nullptr;
    wxBitmapButton* removeLineButton = nullptr;
    wxBitmapButton* moveButton = nullptr;
    wxBitmapButton* duplicateButton = nullptr;
    wxBitmapButton* createClosedPathButton = nullptr;
    wxBitmapButton* removeClosedPathButton = nullptr;
    wxBitmapButton* keyboardButton = nullptr;

    std::vector<wxBitmapButton*> toolButtons;
    std::set<wxWindow*> keyboardTools;
};

} // namespace ZavokInteractiveWidgets
