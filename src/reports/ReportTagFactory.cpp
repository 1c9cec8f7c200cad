#include "reports/ReportTagFactory.h"

#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "reports/DateReportTag.h"
#include "reports/DynamicLagReportTag.h"
#include "reports/GridReportTag.h"
#include "reports/ParameterMapReportTag.h"
#include "reports/ParameterVectorReportTag.h"
#include "reports/PlotReportTag.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportViews.h"
#include "reports/SectionElementResultsReportTag.h"
#include "reports/StandardViewReportTag.h"
#include "reports/ViewReportTag.h"

#include <string>

namespace Termivo
{

bool createReportTag(const std::wstring& parentPath,
                     const boost::shared_ptr<ky::UnitsManager>& units, const boost::any& value,
                     const parameter_map_t& descriptor, ReportTagPtr& tag)
{
    const std::string type = ::getParameterString("type", descriptor);
    if (type == "grid")
        tag.reset(new GridReportTag(parentPath, units, value, descriptor));
    else if (type == "parameter_vector")
        tag.reset(new ParameterVectorReportTag(parentPath, units, value, descriptor));
    else if (type == "plot")
        tag.reset(new PlotReportTag(parentPath, units, value, descriptor));
    else if (type == "section_line_result_dlg")
        tag.reset(new SectionElementResultsReportTag(parentPath, units, value, descriptor));
    else if (type == "hc2d_dynamic_lag_result_dlg")
        tag.reset(new DynamicLagReportTag(parentPath, units, value, descriptor));
    else if (type == "parameter_map")
        tag.reset(new ParameterMapReportTag(parentPath, units, value, descriptor));
    else
        tag.reset(new TextReportTag(parentPath, units, value, descriptor));
    return true;
}

ReportTagFactory::ReportTagFactory(const boost::shared_ptr<ky::UnitsManager>& units,
                                   const boost::shared_ptr<ReportViews>& views)
    : unitsManager(units), viewsManager(views)
{
}

ReportTagFactory::~ReportTagFactory() = default;

void ReportTagFactory::releaseGLResources()
{
    if (tags.empty() || !canvas || !canvas->makeCurrent())
        return;
    for (const ReportTagPtr& tag : tags)
        tag->releaseGLResources();
}

void ReportTagFactory::buildTags(parameter_map_t& results, ParameterVector& descriptors,
                                 ReportCanvas* canvas_, const std::wstring& projectName)
{
    releaseGLResources();
    currentTime = 0.0;
    tags.clear();
    cache.clear();
    canvas = canvas_;

    parameter_map_t nameDescriptor;
    nameDescriptor["type"] = std::string("string");
    nameDescriptor["__tag__"] = std::wstring(L"project_name");
    nameDescriptor["name"] = ky::translate("Project name");
    tags.emplace_back(new TextReportTag(L"", unitsManager, projectName, nameDescriptor));
    tags.emplace_back(new DateReportTag(L"", unitsManager));

    struct StandardView
    {
        const char* name;
        const wchar_t* key;
        int mode;
    };
    static const StandardView standardViews[] = {
        {"Areas and isotherms view", L"Areas_and_isotherms_view", 13},
        {"Temperatures view", L"Temperatures_view", 4},
        {"Isotherms view", L"Isotherms_view", 5},
        {"Areas view", L"Areas_view", 9},
        {"Boundary view", L"Boundary_view", 10},
        {"Flow view", L"Flow_view", 6},
        {"Flow direction view", L"Flow_direction_view", 7},
        {"Condensation view", L"Condensation_view", 8},
        {"Triangulation view", L"Triangulation_view", 11},
    };
    for (const StandardView& view : standardViews)
        tags.emplace_back(new StandardViewReportTag(L"", unitsManager, viewsManager,
                                                    ky::translate(view.name), view.key, view.mode,
                                                    canvas));
    tags.emplace_back(new ViewReportTag(L"", unitsManager, viewsManager, -1, canvas));
    const std::size_t savedViews = viewsManager ? viewsManager->getViewNames().size() : 0;
    for (std::size_t i = 0; i < savedViews; ++i)
        tags.emplace_back(
            new ViewReportTag(L"", unitsManager, viewsManager, static_cast<int>(i), canvas));

    addTagsFromDescriptors(results, ky::DescriptorList(descriptors), tags, L"");
}

void ReportTagFactory::addTagsFromDescriptors(parameter_map_t& values,
                                              const ky::DescriptorList& descriptors,
                                              std::vector<ReportTagPtr>& list,
                                              const std::wstring& parentPath)
{
    std::vector<std::vector<unsigned>> groups;
    ky::groupDescriptorsByBind(descriptors, groups);
    std::vector<unsigned> picked;
    ky::selectGroupDescriptors(descriptors, groups, values, picked);
    for (unsigned index : picked)
    {
        const parameter_map_t& descriptor = descriptors[index];
        const std::string type = ::getParameterString("type", descriptor);
        const std::string bind = ::getParameterString("bind", descriptor);
        const auto found = values.find(bind);
        if (found == values.end() || !ky::hasParameter("__tag__", descriptor))
            continue;
        boost::any& value = found->second;
        ReportTagPtr tag;
        createReportTag(parentPath, unitsManager, value, descriptor, tag);

        if (ky::isNestedMapType(type))
        {
            if (parameter_map_t* nested = boost::any_cast<parameter_map_t>(&value))
                addTagsFromDescriptors(*nested, ky::getSubDescriptors(descriptor), tag->children,
                                       tag->path);
        }
        else if (type == "parameter_vector")
        {
            ky::DescriptorList records(value);
            parameter_map_t elementValues;
            ParameterVector elementDescriptors;
            parameter_map_t elementDescriptor;
            ky::getNestedParameterMap("parameter_map", descriptor, elementDescriptor);
            for (unsigned i = 0; i < records.size(); ++i)
            {
                const parameter_map_t& record = records[i];
                const std::string key = std::to_string(i + 1);
                const auto recordValue = record.find("value");
                elementValues[key] =
                    recordValue == record.end() ? boost::any() : recordValue->second;
                parameter_map_t element = elementDescriptor;
                element["name"] = ::getParameterWString("name", record);
                element["bind"] = key;
                element["__tag__"] = key;
                elementDescriptors.push_back(element);
            }
            addTagsFromDescriptors(elementValues, ky::DescriptorList(elementDescriptors),
                                   tag->children, tag->path);
        }
        list.push_back(tag);
    }
}

ReportTagPtr ReportTagFactory::findInTree(const std::wstring& name,
                                          const std::vector<ReportTagPtr>& list)
{
    for (const ReportTagPtr& tag : list)
    {
        if (tag->path == name)
            return tag;
        if (ReportTagPtr child = findInTree(name, tag->children))
            return child;
        std::string oldKey;
        const std::size_t bar = name.find(L'|');
        if (bar != std::wstring::npos &&
            ky::getStringParameter("__tag___old", tag->descriptor, oldKey))
        {
            std::wstring oldWide, current;
            ky::toWide(oldKey, oldWide);
            if (name.compare(0, bar, oldWide) == 0 &&
                ky::getWStringParameter("__tag__", tag->descriptor, current))
                if (ReportTagPtr child = findInTree(current + name.substr(bar), tag->children))
                    return child;
        }
    }
    return ReportTagPtr();
}

ReportTagPtr ReportTagFactory::findTag(const std::wstring& text, ReportTagArguments& arguments)
{
    const auto cached = cache.find(text);
    if (cached != cache.end())
    {
        arguments = cached->second.second;
        return cached->second.first;
    }
    std::wstring name;
    parseTagText(text, name, arguments);
    ReportTagPtr tag = findInTree(name, tags);
    // The first versions' templates name the first run's entries without the run's key.
    if (!tag && name.find(L'|') != std::wstring::npos)
        tag = findInTree(L"s1|" + name, tags);
    if (tag)
        cache[text] = std::make_pair(tag, arguments);
    return tag;
}

bool ReportTagFactory::insertTag(const std::wstring& text, wxRichTextCtrl& ctrl)
{
    ReportTagArguments arguments;
    ReportTagPtr tag = findTag(text, arguments);
    if (!tag)
        return false;
    tag->insertIntoReport(ctrl, arguments);
    return true;
}

bool ReportTagFactory::getTagText(const std::wstring& text, std::wstring& out)
{
    ReportTagArguments arguments;
    ReportTagPtr tag = findTag(text, arguments);
    const TextReportTag* textTag = dynamic_cast<const TextReportTag*>(tag.get());
    if (!textTag)
        return false;
    textTag->getText(out, arguments);
    return true;
}

bool ReportTagFactory::getTagLabelSize(const std::wstring& text, const LabelFont& font, int& width,
                                       int& height)
{
    ReportTagArguments arguments;
    ReportTagPtr tag = findTag(text, arguments);
    if (!tag || !tag->isDrawableInLabel())
        return false;
    tag->getLabelSize(arguments, font, width, height);
    return true;
}

bool ReportTagFactory::drawTagInLabel(const std::wstring& text, int x, int y, const LabelFont& font,
                                      double scale)
{
    ReportTagArguments arguments;
    ReportTagPtr tag = findTag(text, arguments);
    if (!tag || !tag->isDrawableInLabel())
        return false;
    tag->drawInLabel(arguments, currentTime, x, y, font, scale);
    return true;
}

} // namespace Termivo
