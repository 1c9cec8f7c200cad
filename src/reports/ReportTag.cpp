#include "reports/ReportTag.h"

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

void ReportTag::appendKey(const std::wstring& key)
{
    if (path.empty())
        path = key;
    else
        path += L"|" + key;
}

} // namespace Termivo
