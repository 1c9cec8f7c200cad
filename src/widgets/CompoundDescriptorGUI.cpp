/*
 * Turns a type name into a newly made editor object for the compound and container types. The one
 * function here walks a chain of string comparisons, constructs the class of the matching branch
 * from the arguments it was given, and hands the object back in a smart pointer. It keeps no state
 * between calls. ControlsCreator has an editor build its controls in a separate step, by calling
 * createControls on it.
 */
#include "widgets/CompoundDescriptorGUI.h"

#include "widgets/ChoiceDescriptorGUI.h"
#include "widgets/ColorDescriptorGUI.h"
#include "widgets/FloatVecDescriptorGUI.h"
#include "widgets/GridDescriptorGUI.h"
#include "widgets/MultiMapDescriptorGUI.h"
#include "widgets/ParameterMapDescriptorGUI.h"
#include "widgets/ResultDescriptorGUI.h"

namespace ZavokInteractiveWidgets
{

// Type names are compared exactly and with regard to case, so "Color" matches no branch and gives
// an empty pointer. The constructors take different arguments: a separator gets no selectorMode, a
// string list gets contextText in its place, and the map and vector editors get both.
ParamDescriptorGUIPtr
createCompoundDescriptorGUI(const std::string& type, const ParamDescriptor& descriptor,
                            ParamDescriptorGUI::change_callback_t changeCallback,
                            boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                            const std::wstring& contextText)
{
    // Stays null when no branch matches, which is how an unknown type is reported.
    ParamDescriptorGUI* made = nullptr;
    // At most one branch runs, so at most one object is allocated. "point2" and "vec2" lead to the
    // same two-component editor.
    if (type == "choice")
        made = new ChoiceDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "string_list")
        made = new StringListDescriptorGUI(descriptor, changeCallback, unitsManager, contextText);
    else if (type == "separator")
        made = new SeparatorDescriptorGUI(descriptor, changeCallback, unitsManager);
    else if (type == "color")
        made = new ColorDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "gained_color")
        made = new GainedColorDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "blackbody")
        made = new BlackbodyDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "point2" || type == "vec2")
        made = new FloatVec2DescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "vec3")
        made = new FloatVec3DescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "parameter_map")
        made = new ParameterMapDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode,
                                             contextText);
    else if (type == "multi_map")
        made = new MultiMapDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode,
                                         contextText);
    else if (type == "parameter_vector")
        made = new ParameterVectorDescriptorGUI(descriptor, changeCallback, unitsManager,
                                                selectorMode, contextText);
    else if (type == "grid")
        made = new GridDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "plot")
        made = new PlotDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode);
    else if (type == "hc2d_dynamic_lag_result_dlg")
        made = new HC2DDynamicLagResultsDescriptorGUI(descriptor, changeCallback, unitsManager,
                                                      selectorMode);
    else if (type == "section_line_result_dlg")
        made = new SectionLineResultsDescriptorGUI(descriptor, changeCallback, unitsManager,
                                                   selectorMode);
    // The smart pointer takes ownership of the raw object here; wrapping a null pointer gives the
    // empty result.
    return ParamDescriptorGUIPtr(made);
}

} // namespace ZavokInteractiveWidgets
