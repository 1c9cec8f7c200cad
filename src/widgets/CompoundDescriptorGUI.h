#pragma once
// The editors of compound and container types (choices, lists, colours, vectors, nested
// maps, grids and results), made for createDescriptorGUI.

#include "widgets/ParamDescriptorGUI.h"

namespace ZavokInteractiveWidgets
{

/// The editor of `type` when it is one of the compound types; empty otherwise.
ParamDescriptorGUIPtr
createCompoundDescriptorGUI(const std::string& type, const ParamDescriptor& descriptor,
                            ParamDescriptorGUI::change_callback_t changeCallback,
                            boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                            const std::wstring& contextText);

} // namespace ZavokInteractiveWidgets
