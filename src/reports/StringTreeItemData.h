#pragma once
// The tag a picker's tree item stands for; holding it keeps the tag alive after the factory
// has rebuilt its tree.

#include "reports/ReportTag.h"

#include <wx/treebase.h>

namespace Termivo
{

class StringTreeItemData : public wxTreeItemData
{
public:
    explicit StringTreeItemData(const ReportTagPtr& tag_) : tag(tag_) {}
    ReportTagPtr tag;
};

} // namespace Termivo
