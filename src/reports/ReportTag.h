#pragma once
// One named value or picture of the current project that a report template or a view
// label asks for by its path. Tags hold copies of the values of the moment they were made.
// All operations run on the GUI thread; the label operations need the canvas's GL context.

#include "core/ParameterMap.h"
#include "reports_core/ReportTagText.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class wxRichTextCtrl;

namespace ky
{
class UnitsManager;
namespace rendering
{
template <class CharT> class OGLText;
}
} // namespace ky

namespace Termivo
{

typedef boost::shared_ptr<ky::rendering::OGLText<wchar_t>> LabelFont;

class ReportTag
{
public:
    /// Stores the parent's path; each concrete class appends its own key with appendKey.
    ReportTag(const std::wstring& parentPath, const boost::shared_ptr<ky::UnitsManager>& units,
              const parameter_map_t& descriptor);
    virtual ~ReportTag();
    ReportTag(const ReportTag&) = delete;
    ReportTag& operator=(const ReportTag&) = delete;

    /// Writes the tag's content at the start of the selection (replacing or deleting it) or
    /// at the caret, and leaves the caret behind what was written.
    virtual void insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments) = 0;
    /// The name shown to the user.
    virtual void getName(std::wstring& name) const = 0;
    virtual bool isDrawableInLabel() const { return false; }
    /// Draws into the current GL context in the label's frame.
    virtual void drawInLabel(const ReportTagArguments& arguments, double currentTime, int x, int y,
                             const LabelFont& font, double scale)
    {
    }
    /// Frees GL objects; the canvas's context is current. By default recurses into children.
    virtual void releaseGLResources();
    /// The unscaled size of what drawInLabel draws.
    virtual void getLabelSize(const ReportTagArguments& arguments, const LabelFont& font,
                              int& width, int& height)
    {
        width = 0;
        height = 0;
    }

    /// Keys from the top level down, joined by "|".
    std::wstring path;
    parameter_map_t descriptor;
    std::vector<boost::shared_ptr<ReportTag>> children;
    boost::shared_ptr<ky::UnitsManager> unitsManager;

protected:
    void appendKey(const std::wstring& key);
    /// `text`, a label the program made (a descriptor's name, a choice's, the month a run
    /// took), in the language translate() speaks while the report is written: results keep
    /// the words of the session that made or loaded them.
    static std::wstring programLabel(const std::wstring& text);
    /// The "name" of `descriptor` so, but for a section element's page, which its user named.
    static std::wstring programName(const parameter_map_t& descriptor);
};

typedef boost::shared_ptr<ReportTag> ReportTagPtr;

} // namespace Termivo
