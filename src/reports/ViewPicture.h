#pragma once
// The off-screen picture shared by the view tags: render at f × the asked size, frame,
// insert showing at the asked size, add the legend, and leave canvas and views as found.

#include "reports_core/ReportTagText.h"

#include <boost/shared_ptr.hpp>

#include <functional>

class wxImage;
class wxRichTextCtrl;

namespace Termivo
{

class ReportCanvas;
class ReportViews;

/// `setUp` selects what to show (after the view was pushed and the background made plain);
/// `zoomAlways` zooms to the extent even without "zoom_ex". A failed render writes "-".
void insertViewPicture(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments,
                       ReportCanvas* canvas, ReportViews* views,
                       const std::function<void(const ViewTagSettings&)>& setUp, bool zoomAlways);

/// Sets the outer `thickness` pixels of every side to (50, 50, 50).
void frameImage(wxImage& image, int thickness);

} // namespace Termivo
