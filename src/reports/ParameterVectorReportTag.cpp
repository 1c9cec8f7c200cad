/*
 * Writes a heading and a body for each element of a list. The elements share one nested descriptor
 * and differ only in name and value, and a child tag built from these writes the body. As the
 * child moves the caret, the position is handed over before it runs and taken back afterwards.
 */
#include "reports/ParameterVectorReportTag.h"

#include "core/DescriptorList.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextInsertion.h"

#include <wx/richtext/richtextctrl.h>

namespace Termivo
{

void ParameterVectorReportTag::insertIntoReport(wxRichTextCtrl& ctrl,
                                                const ReportTagArguments& arguments)
{
    RichTextInsertion insertion(ctrl, true, true);
    parameter_map_t elementDescriptor;
    ky::getNestedParameterMap("parameter_map", descriptor, elementDescriptor);
    const std::wstring heading = programName(descriptor);
    ky::DescriptorList elements(value);
    for (unsigned i = 0; i < elements.size(); ++i)
    {
        const parameter_map_t& element = elements[i];
        const auto elementValue = element.find("value");
        ReportTagPtr child;
        // An element without a "value" entry still gets its heading and a child tag, made with an
        // empty value.
        createReportTag(L"", unitsManager,
                        elementValue == element.end() ? boost::any() : elementValue->second,
                        elementDescriptor, child);
        std::wstring elementHeading = ::getParameterWString("name", element);
        // A list named "A" with an element "B" gives "A - B"; an unnamed list leaves just "B".
        if (!heading.empty())
            elementHeading = heading + L" - " + elementHeading;
        insertion.writeStyled(elementHeading + L"\n");
        ctrl.SetInsertionPoint(insertion.position);
        child->insertIntoReport(ctrl, arguments);
        insertion.syncFromCaret();
        insertion.writeStyled(L"\n");
    }
    ctrl.SetInsertionPoint(insertion.position);
}

} // namespace Termivo
