/*
 * Supplies the two view tags with what their pictures show. Each hands insertViewPicture a
 * callback that runs after the current view was pushed and before the canvas is resized and
 * rendered, so the tags neither render nor restore anything themselves. One callback picks a fixed
 * view mode, the other applies a saved view by index.
 */
#include "reports/ReportCanvas.h"
#include "reports/ReportViews.h"
#include "reports/StandardViewReportTag.h"
#include "reports/ViewPicture.h"
#include "reports/ViewReportTag.h"

#include <algorithm>

namespace Termivo
{

StandardViewReportTag::StandardViewReportTag(const std::wstring& parentPath,
                                             const boost::shared_ptr<ky::UnitsManager>& units,
                                             const boost::shared_ptr<ReportViews>& views,
                                             const std::wstring& displayName_,
                                             const std::wstring& key, int viewMode_,
                                             ReportCanvas* canvas_)
    : ReportTag(parentPath, units, parameter_map_t()), displayName(displayName_),
      viewMode(viewMode_), canvas(canvas_), viewsManager(views)
{
    appendKey(key);
}

void StandardViewReportTag::insertIntoReport(wxRichTextCtrl& ctrl,
                                             const ReportTagArguments& arguments)
{
    ReportViews* views = viewsManager.get();
    insertViewPicture(
        ctrl, arguments, canvas, views,
        [this, views](const ViewTagSettings& settings)
        {
            if (views)
                views->setDynamicStep(settings.sim);
            // The canvas needs no null test: without one insertViewPicture writes "-" and returns
            // before running this callback. The views may be null and are tested.
            canvas->setViewMode(viewMode, true);
            canvas->resetCamera(false, false);
        },
        true);
}

ViewReportTag::ViewReportTag(const std::wstring& parentPath,
                             const boost::shared_ptr<ky::UnitsManager>& units,
                             const boost::shared_ptr<ReportViews>& views, int viewIndex_,
                             ReportCanvas* canvas_)
    : ReportTag(parentPath, units, parameter_map_t()), viewIndex(viewIndex_), canvas(canvas_),
      viewsManager(views)
{
    // The key is fixed here while getName looks the name up on each call, so renaming a saved view
    // changes the shown name but not the key.
    std::wstring key;
    getName(key);
    std::replace(key.begin(), key.end(), L' ', L'_');
    appendKey(key);
}

void ViewReportTag::getName(std::wstring& name) const
{
    if (viewsManager && viewIndex >= 0)
    {
        // Fetched anew each time, as the list may have shrunk since construction: with three views
        // left, index 3 gives the default name.
        const std::vector<std::wstring> names = viewsManager->getViewNames();
        if (static_cast<std::size_t>(viewIndex) < names.size())
        {
            name = names[viewIndex];
            return;
        }
    }
    name = defaultName;
}

void ViewReportTag::insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments)
{
    ReportViews* views = viewsManager.get();
    // The closing false keeps the zoom of the applied view unless the arguments ask for the
    // extent.
    insertViewPicture(
        ctrl, arguments, canvas, views,
        [this, views](const ViewTagSettings&)
        {
            if (views)
                views->applyViewAt(viewIndex, true, true);
        },
        false);
}

} // namespace Termivo
