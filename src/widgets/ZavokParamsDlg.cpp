/*
 * Joins a parameter panel to two dialog layouts, one plain and one with a scrolled window, through
 * one template over the layout class. The constructor hands units, style and context text to the
 * panel before the parameters, then sizes the dialog round the finished form. Later size changes
 * come back from the panel through the layout callback, which refits the dialog. The value and
 * path calls pass straight on to the panel, which owns the values. OK commits the editors first
 * and lets the dialog close only when no field holds a refused text.
 */
#include "widgets/ZavokParamsDlg.h"

#include "core/ParameterMap.h"
#include "widgets/FramedWindow.h"
#include "widgets/RefusedText.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace ZavokInteractiveWidgets
{

// The first editable descriptor settles the answer. An empty list never enters the loop and gives
// true, so a dialog without parameters hides its buttons too.
bool allDescriptorsReadOnly(const ParameterVector& descriptors)
{
    for (const ParamDescriptor& d : descriptors)
        if (!ky::boolParameter("read_only", d))
            return false;
    return true;
}

template <class LayoutBase>
ZavokParamsDialogOf<LayoutBase>::ZavokParamsDialogOf(wxWindow* parent,
                                                 const ParameterVector& descriptors,
                                                 const parameter_map_t& values,
                                                 const ControlsStyle& style,
                                                 const std::wstring& contextText,
                                                 boost::shared_ptr<ky::UnitsManager> unitsManager,
                                                 bool freezeOnLayout)
    : LayoutBase(parent, wxID_ANY, _("Parameters"))
{
    // Set before the parameters: the panel rebuilds its form only when it replaces an earlier
    // manager, so a first one given after setParameters would cause no rebuild.
    this->paramsPanel->setUnitsManager(unitsManager);
    // The dialog follows the size of its form.
    this->paramsPanel->setLayoutCallback(
        [this, freezeOnLayout]
        {
            // Freeze and Thaw must stay paired, since wxWidgets counts them; both test the same
            // captured flag.
            if (freezeOnLayout)
                this->Freeze();
            this->Layout();
            // Layout alone keeps the dialog's size; Fit is what makes it grow or shrink with the
            // form.
            this->mainSizer->Fit(this);
            this->Refresh();
            if (freezeOnLayout)
                this->Thaw();
        });
    this->paramsPanel->setStyle(style);
    this->paramsPanel->setContextText(contextText);
    // Already runs the callback above once, because the new form marks the panel's layout as
    // changed.
    this->paramsPanel->setParameters(descriptors, values);
    // With nothing to edit there is nothing to confirm. Hidden before the Fit below, so that the
    // row leaves no gap.
    if (allDescriptorsReadOnly(descriptors))
        this->mainSizer->Hide(this->buttonSizer);
    this->buttonSizerOK->SetDefault();
    this->Layout();
    this->mainSizer->Fit(this);
    // The base centred the empty form; centred again at its full size, or its top left corner
    // stays where the small form's was. Callers may place it elsewhere afterwards.
    centreOnParent(*this);
}

template <class LayoutBase> bool ZavokParamsDialogOf<LayoutBase>::buttonsShown() const
{
    return this->mainSizer->IsShown(this->buttonSizer);
}

template <class LayoutBase> const ParameterVector& ZavokParamsDialogOf<LayoutBase>::getDescriptors()
{
    return this->paramsPanel->getDescriptors();
}

template <class LayoutBase>
void ZavokParamsDialogOf<LayoutBase>::setChangeCallback(boost::function<void()> callback)
{
    this->paramsPanel->setChangeCallback(callback);
}

template <class LayoutBase>
void ZavokParamsDialogOf<LayoutBase>::setUnitsManager(boost::shared_ptr<ky::UnitsManager> units)
{
    this->paramsPanel->setUnitsManager(units);
}

template <class LayoutBase> void ZavokParamsDialogOf<LayoutBase>::setValues(const parameter_map_t& values)
{
    this->paramsPanel->setValues(values);
}

template <class LayoutBase> const parameter_map_t& ZavokParamsDialogOf<LayoutBase>::getValues()
{
    return this->paramsPanel->getValues();
}

template <class LayoutBase>
bool ZavokParamsDialogOf<LayoutBase>::openPath(const std::vector<std::string>& path)
{
    return this->paramsPanel->openPath(path);
}

template <class LayoutBase> void ZavokParamsDialogOf<LayoutBase>::onOk(wxCommandEvent& event)
{
    // Runs before the check for refused fields, so that the check sees what the editors made of
    // their last text.
    this->paramsPanel->commitValues();
    // A refused text leaves its field at the held number: OK names that field instead of
    // going on with a number the user did not mean.
    if (stopAtRefusedField(this))
        return;
    // Without Skip, as in the return above, wxDialog's own OK handling does not run and the dialog
    // stays open.
    event.Skip();
}

// The header declares these two instantiations extern, so the template bodies are compiled here
// only. A further layout class needs a line in both places.
template class ZavokParamsDialogOf<ZavokParamsDlgBase>;
template class ZavokParamsDialogOf<ZavokParamsScrolledDlgBase>;

ZavokParamsDlg::ZavokParamsDlg(wxWindow* parent, const ParameterVector& descriptors,
                               const parameter_map_t& values, const ControlsStyle& style,
                               const std::wstring& contextText,
                               boost::shared_ptr<ky::UnitsManager> unitsManager)
    : ZavokParamsDialogOf(parent, descriptors, values, style, contextText, unitsManager, true)
{
}

ZavokParamsScrolledDlg::ZavokParamsScrolledDlg(wxWindow* parent,
                                               const ParameterVector& descriptors,
                                               const parameter_map_t& values,
                                               const ControlsStyle& style,
                                               const std::wstring& contextText,
                                               boost::shared_ptr<ky::UnitsManager> unitsManager)
    : ZavokParamsDialogOf(parent, descriptors, values, style, contextText, unitsManager, false)
{
}

// Scrolls before opening, and opens even when no offset was found; the view then goes to whatever
// offset was gathered so far.
bool ZavokParamsScrolledDlg::openPath(const std::vector<std::string>& path)
{
    if (path.empty())
        return false;
    // Must start at zero, as computeOffset adds to it.
    int position[2] = {0, 0};
    paramsPanel->computeOffset(path, position);
    int unitX = 0, unitY = 0;
    scrolledWindow->GetScrollPixelsPerUnit(&unitX, &unitY);
    // Scroll takes units, not pixels: with 5 pixels per unit, an offset of 123 gives unit 24,
    // which is pixel 120. A direction that does not scroll reports 0 and is kept out of the
    // division.
    scrolledWindow->Scroll(unitX > 0 ? position[0] / unitX : 0,
                           unitY > 0 ? position[1] / unitY : 0);
    return paramsPanel->openPath(path);
}

} // namespace ZavokInteractiveWidgets
