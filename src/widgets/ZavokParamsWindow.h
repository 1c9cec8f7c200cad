#pragma once
// What users of a parameter dialog reach without knowing which dialog they hold.

#include "core/DescriptorList.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanel;

class ZavokParamsWindow
{
public:
    virtual ~ZavokParamsWindow() = default;
    /// The panel's top-level descriptors.
    virtual const ParameterVector& getDescriptors() = 0;
    virtual void setChangeCallback(boost::function<void()> callback) = 0;
    virtual void setUnitsManager(boost::shared_ptr<ky::UnitsManager> unitsManager) = 0;
    virtual void setValues(const parameter_map_t& values) = 0;
    /// The panel's top-level values.
    virtual const parameter_map_t& getValues() = 0;
    /// Opens the nested map the path of binds leads to.
    virtual bool openPath(const std::vector<std::string>& path) = 0;
    virtual ZavokParamsPanel* getParamsPanel() = 0;
};

} // namespace ZavokInteractiveWidgets
