/*
 * Writes the entries of a parameter map in the order of the descriptor list, not of the map. A
 * child tag is created for each entry found in the map and writes its own value. Control of the
 * position alternates: the caret is set for the child, then read back from where the child left
 * it. A value that is no parameter map writes nothing.
 */
#include "reports/ParameterMapReportTag.h"

#include "core/DescriptorList.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextInsertion.h"

#include <wx/richtext/richtextctrl.h>

namespace Termivo
{

void ParameterMapReportTag::insertIntoReport(wxRichTextCtrl& ctrl,
                                             const ReportTagArguments& arguments)
{
    const parameter_map_t* values = boost::any_cast<parameter_map_t>(&value);
    if (!values)
        return;
    RichTextInsertion insertion(ctrl, true, true);
    ky::DescriptorList entries = ky::DescriptorList::fromParameter("parameter_map", descriptor);
    for (unsigned i = 0; i < entries.size(); ++i)
    {
        const parameter_map_t& entry = entries[i];
        const std::string bind = ::getParameterString("bind", entry);
        const std::string type = ::getParameterString("type", entry);
        const std::wstring name = programName(entry);
        const auto found = values->find(bind);
        // Entries without a value are skipped entirely, label included.
        if (found == values->end())
            continue;
        ReportTagPtr child;
        createReportTag(L"", unitsManager, found->second, entry, child);
        // Other types get no label but are still written through their child tag.
        const bool labelled = type == "int" || type == "float" || type == "double" ||
                              type == "bool" || type == "string" || type == "color" ||
                              type == "parameter_map" || type == "grid";
        if (labelled && !name.empty())
            insertion.writeStyled(name + L":    ");
        if (type == "parameter_map" || type == "grid")
            insertion.writeStyled(L"\n");
        ctrl.SetInsertionPoint(insertion.position);
        child->insertIntoReport(ctrl, arguments);
        // Without this the next text would go in front of what the child wrote.
        insertion.syncFromCaret();
        if (type == "grid")
            insertion.writeStyled(L"\n\n");
        else if (type != "parameter_map")
            insertion.writeStyled(L"\n");
    }
    ctrl.SetInsertionPoint(insertion.position);
}

} // namespace Termivo
