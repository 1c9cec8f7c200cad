#include "reports/ReportTag.h"

#include "core/StoredLabels.h"
#include "core/UnitsManager.h"

namespace Termivo
{

ReportTag::ReportTag(const std::wstring& parentPath,
                     const boost::shared_ptr<ky::UnitsManager>& units,
                     const parameter_map_t& descriptor_)
    : path(parentPath), descriptor(descriptor_), unitsManager(units)
{
}

ReportTag::~ReportTag() = default;

void ReportTag::releaseGLResources()
{
    for (const ReportTagPtr& child : children)
        child->releaseGLResources();
}

std::wstring ReportTag::programLabel(const std::wstring& text)
{
    return ky::relabel(text);
}

std::wstring ReportTag::programName(const parameter_map_t& descriptor)
{
    const std::wstring name = ::getParameterWString("name", descriptor);
    const std::string bind = ::getParameterString("bind", descriptor);
    const std::string page = "element_";
    const bool userNamed = bind.size() > page.size() && bind.compare(0, page.size(), page) == 0 &&
                           bind.find_first_not_of("0123456789", page.size()) == std::string::npos;
    return userNamed ? name : programLabel(name);
}

void ReportTag::appendKey(const std::wstring& key)
{
    if (path.empty())
        path = key;
    else
        path += L"|" + key;
}

} // namespace Termivo
