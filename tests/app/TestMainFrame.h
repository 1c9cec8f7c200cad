#pragma once
// The main window of the project-level window tests: built for a project, shown at 1200 x 800,
// and closed again once its tasks have ended; what its canvas shows in red.

#include "app/MainFrame.h"
#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "rendering/Camera2DGUIManager.h"
#include "scripting/TaskManager.h"
#include "views/GLCanvas.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

namespace termivo_test
{

inline Termivo::MainFrame* showTestFrame(boost::shared_ptr<Termivo::ProjectData> project,
                                         boost::shared_ptr<parameter_map_t> settings,
                                         boost::shared_ptr<ky::UnitsManager> units,
                                         const std::wstring& programFolder,
                                         const std::wstring& userFolder)
{
    auto* frame = new Termivo::MainFrame(nullptr, project, settings, units,
                                         Termivo::MainFrame::climatic_data_t(), programFolder,
                                         userFolder, L"");
    frame->SetSize(1200, 800);
    frame->Show();
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
    return frame;
}

/// The transformation dialog's values for a translation by (dx, dy) metres.
inline parameter_map_t translation(float dx, float dy)
{
    parameter_map_t move;
    move["__descriptor_name__"] = std::string("__traslation__");
    move["traslation"] = ky::math::vec2<float>(dx, dy);
    parameter_map_t values;
    values["transformation"] = move;
    return values;
}

/// The notebook changes to `page` as a click on its tab does; the page's step is let finish.
inline void enterPage(Termivo::MainFrame& frame, int page)
{
    frame.notebook->ChangeSelection(page);
    frame.postPageChanged(page);
    frame.waitForTasks();
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);
}

/// The progress row's text as one line (a long one is broken to fit the side panel).
inline std::wstring progressRow(const Termivo::MainFrame& frame)
{
    wxString text = frame.m_progressText->GetLabel();
    text.Replace("\n", " ");
    return text.ToStdWstring();
}

/// The share of the canvas's pixels inside the world box (x0, y0)-(x1, y1), three pixels clear
/// of its edges, that the canvas draws pure red (as it draws marked areas).
inline double redShare(Termivo::GLCanvas& canvas, double x0, double y0, double x1, double y1)
{
    wxImage image;
    EXPECT_TRUE(canvas.makeCurrent());
    EXPECT_TRUE(canvas.renderToImage(image, canvas.getWidth(), canvas.getHeight()));
    const auto a = canvas.getCameraManager().projectToScreen(ky::math::vec3<double>(x0, y0, 0));
    const auto b = canvas.getCameraManager().projectToScreen(ky::math::vec3<double>(x1, y1, 0));
    int red = 0, all = 0;
    for (int y = int(std::min(a.y, b.y)) + 3; y < int(std::max(a.y, b.y)) - 3; ++y)
        for (int x = int(std::min(a.x, b.x)) + 3; x < int(std::max(a.x, b.x)) - 3; ++x)
        {
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
                continue;
            ++all;
            red += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 &&
                   image.GetBlue(x, y) == 0;
        }
    EXPECT_GT(all, 100) << "the box is on the canvas";
    return all > 0 ? double(red) / all : 0.0;
}

/// Silenced, its tasks joined and their events served, then destroyed.
inline void closeTestFrame(Termivo::MainFrame*& frame)
{
    if (!frame)
        return;
    frame->verbose = false;
    if (frame->taskManager)
        frame->taskManager->waitAll();
    wxTheApp->ProcessPendingEvents();
    frame->Destroy();
    frame = nullptr;
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

} // namespace termivo_test
