#pragma once
// The tree of the current project's report tags, rebuilt from the simulation results, and
// the lookup of a tag text ("path?arguments") for reports and view labels. GUI thread only.

#include "core/DescriptorList.h"
#include "reports/ReportTag.h"

#include <map>
#include <utility>

namespace Termivo
{

class ReportCanvas;
class ReportViews;

/// Makes the tag class that the descriptor's "type" asks for ("grid", "parameter_vector",
/// "parameter_map"; any other type a text tag). Always true.
bool createReportTag(const std::wstring& parentPath,
                     const boost::shared_ptr<ky::UnitsManager>& units, const boost::any& value,
                     const parameter_map_t& descriptor, ReportTagPtr& tag);

class ReportTagFactory
{
public:
    /// `views` may be empty: view tags then render the current view without saving it.
    ReportTagFactory(const boost::shared_ptr<ky::UnitsManager>& units,
                     const boost::shared_ptr<ReportViews>& views);
    ~ReportTagFactory();
    ReportTagFactory(const ReportTagFactory&) = delete;
    ReportTagFactory& operator=(const ReportTagFactory&) = delete;

    /// Rebuilds the tree: project name, date, the nine standard views, the current view, the
    /// saved views, then the tagged result descriptors. `canvas` is lent and must outlive the
    /// tags (null: view tags write "-"). Resets currentTime and the cache.
    void buildTags(parameter_map_t& results, ParameterVector& descriptors, ReportCanvas* canvas,
                   const std::wstring& projectName);

    /// Appends to `list` a tag per picked descriptor that has "__tag__" and a value, with
    /// children for nested maps and one child per record of a parameter vector.
    void addTagsFromDescriptors(parameter_map_t& values, const ky::DescriptorList& descriptors,
                                std::vector<ReportTagPtr>& list, const std::wstring& parentPath);

    /// The tag a text names, or empty; `arguments` gets the text's arguments. A path without
    /// the run's key, as the first versions' templates wrote it ("adv|bc|list"), names the
    /// first run's entry ("s1|adv|bc|list").
    ReportTagPtr findTag(const std::wstring& text, ReportTagArguments& arguments);
    /// Depth first in tree order; children of a renamed tag are also found under its old key.
    static ReportTagPtr findInTree(const std::wstring& name, const std::vector<ReportTagPtr>& list);

    /// Lets the tag write itself at the caret; false (nothing written) for an unknown tag.
    bool insertTag(const std::wstring& text, wxRichTextCtrl& ctrl);
    /// The text of a textual tag; false for an unknown or non-textual one.
    bool getTagText(const std::wstring& text, std::wstring& out);
    /// Size in a label; false (outputs untouched) unless the tag is drawable in labels.
    bool getTagLabelSize(const std::wstring& text, const LabelFont& font, int& width, int& height);
    /// Draws a tag in a label with currentTime; false when not drawable.
    bool drawTagInLabel(const std::wstring& text, int x, int y, const LabelFont& font,
                        double scale);
    /// Makes the canvas current and releases the GL objects of every tag.
    void releaseGLResources();

    /// The top level of the tree, read by the tag pickers.
    std::vector<ReportTagPtr> tags;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    boost::shared_ptr<ReportViews> viewsManager;
    std::map<std::wstring, std::pair<ReportTagPtr, ReportTagArguments>> cache;
    /// Time of the dynamic results the time slider points at; 0 after every build.
    double currentTime = 0.0;
    /// Start and end (seconds) of the transient result the canvas shows, kept by the canvas
    /// whenever it applies its view state; invalid for a steady result or none.
    struct TimeSpan
    {
        bool valid = false;
        double start = 0.0;
        double end = 0.0;
    };
    TimeSpan dynamicTimeSpan;

private:
    ReportCanvas* canvas = nullptr;
};

} // namespace Termivo
