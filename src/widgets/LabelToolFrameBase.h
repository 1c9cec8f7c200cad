#pragma once
// Window layout of the "Labels" tool window: a tool bar that creates, removes and clones view
// labels, inserts report tags and opens the library; the labels and layers lists; the
// properties of the selected label. Layout only; included only by the derived label tool and
// its tests.

#include <wx/frame.h>

class wxListBox;
class wxScrolledWindow;
class wxStaticText;
class wxToolBar;

namespace ZavokInteractiveWidgets
{
class ZavokParamsPanel;
}

namespace Termivo
{

class LabelToolFrameBase : public wxFrame
{
public:
    LabelToolFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxSize(500, 500),
                       long style = wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxSYSTEM_MENU |
                                    wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR);
    ~LabelToolFrameBase() override;

protected:
    wxToolBar* m_toolBar;
    wxStaticText* m_labelsListLabel;
    wxListBox* m_labelsList;
    wxStaticText* m_layersListLabel;
    wxListBox* m_layersList;
    wxScrolledWindow* m_scrolledPanel;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_labelParamsPanel;

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnCreateScreenLabel(wxCommandEvent& event);
    virtual void OnCreateWorldLabel(wxCommandEvent& event);
    virtual void OnCreateDirectedLabel(wxCommandEvent& event);
    virtual void OnCreateDimensionLabel(wxCommandEvent& event);
    virtual void OnCreateSampleLabel(wxCommandEvent& event);
    virtual void OnRemoveLabels(wxCommandEvent& event);
    virtual void OnCloneLabels(wxCommandEvent& event);
    virtual void OnInsertTag(wxCommandEvent& event);
    virtual void OnUpdateInsertTagTool(wxUpdateUIEvent& event);
    virtual void OnOpenLibrary(wxCommandEvent& event);
    virtual void OnLabelsListSelect(wxCommandEvent& event);
    virtual void OnLayersListSelect(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace Termivo
