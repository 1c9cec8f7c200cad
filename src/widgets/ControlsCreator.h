#pragma once
// Builds the editors of the level a ZavokParamsPanel shows into the panel's grid-bag
// sizer: one editor per bind group, a choice selector for groups of alternatives and one
// notebook for the tabbed nested maps.

#include "widgets/ControlsStyle.h"
#include "widgets/ParamDescriptorGUI.h"

#include <boost/function.hpp>

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class wxBookCtrlEvent;
class wxChoice;
class wxGridBagSizer;
class wxNotebook;
class wxWindow;

namespace ZavokInteractiveWidgets
{

class ControlsCreator
{
public:
    typedef std::map<std::string, ParamDescriptorGUIPtr> editor_map_t;
    /// Selector window identifier -> (the editor of its group, the selector).
    typedef std::map<int, std::pair<ParamDescriptorGUIPtr, wxChoice*>> selector_map_t;
    typedef boost::function<void(wxBookCtrlEvent&)> page_handler_t;

    /// parent and sizer belong to the panel and outlive the creator's use of them.
    ControlsCreator(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                    ParamDescriptorGUI::change_callback_t changeCallback,
                    boost::shared_ptr<ky::UnitsManager> unitsManager,
                    const std::wstring& contextText);
    ~ControlsCreator();
    ControlsCreator(const ControlsCreator&) = delete;
    ControlsCreator& operator=(const ControlsCreator&) = delete;

    /// Editors made afterwards get the new units manager; existing ones keep theirs.
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> unitsManager);
    void setStyle(const ControlsStyle& style) { this->style = style; }
    const ControlsStyle& getStyle() const { return style; }
    void setContextText(const std::wstring& text) { contextText = text; }
    const std::wstring& getContextText() const { return contextText; }
    /// Receives the notebook's page changes (the panel's onPageChanged).
    void setPageHandler(page_handler_t handler) { pageHandler = std::move(handler); }

    /// Replaces the whole level: destroys the sizer's windows and builds one editor per
    /// group of `groups` (member `chosen`[i] of group i). selectorMap, emptied by the
    /// caller, receives every selector made. Returns the editors by "bind".
    editor_map_t createControls(const ParameterVector& levelDescriptors,
                                const std::vector<std::vector<unsigned>>& groups,
                                const std::vector<unsigned>& chosen, selector_map_t& selectorMap);

    ParamDescriptorGUIPtr createGUI(const ParamDescriptor& descriptor, int selectorMode);
    /// The page of a tabbed nested map (creating the notebook at (row, column) first).
    wxWindow* createContainer(int row, int column, const ParamDescriptor& descriptor);
    void addPage(const ParamDescriptor& descriptor, wxWindow* page);
    /// (key, label) of each member of a group of alternatives; "parameter_map" members
    /// without "__descriptor_name__" are left out.
    void listAlternatives(const ParameterVector& levelDescriptors,
                          const std::vector<unsigned>& group, std::vector<std::wstring>& keys,
                          std::vector<std::wstring>& labels);
    /// A "choice" selector of the labels, keys as item client data; null for fewer than
    /// two keys. In the nested panel's sizer when one is given, else in grid cell (row, 1).
    wxChoice* createChoiceSelector(const std::vector<std::wstring>& keys,
                                   const std::vector<std::wstring>& labels, int row,
                                   wxWindow* nestedPanel);

    wxNotebook* getNotebook() const { return notebook; }
    const std::vector<std::string>& getPageBinds() const { return pageBinds; }
    const editor_map_t& getEditors() const { return editors; }

private:
    wxWindow* parent;
    wxGridBagSizer* sizer;
    ControlsStyle style;
    wxNotebook* notebook = nullptr;
    std::vector<std::string> pageBinds;
    ParamDescriptorGUI::change_callback_t changeCallback;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    std::wstring contextText;
    editor_map_t editors;
    /// Keys behind the selectors' item client data; freed at the next build.
    std::list<std::wstring> selectorKeys;
    page_handler_t pageHandler;
};

} // namespace ZavokInteractiveWidgets
