#pragma once
// A shown 500 × 400 GL canvas in a frame for tests that draw report tags into view labels;
// `ready` tells whether its context could be made current (an X server is needed).

#include "rendering/ZavokGLCanvas.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

namespace reports_test
{

class LabelCanvas : public ZavokGLCanvas
{
public:
    using ZavokGLCanvas::ZavokGLCanvas;
};

class LabelCanvasFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "label", wxPoint(0, 0), wxSize(520, 420));
        canvas = createGLCanvas<LabelCanvas>(frame, wxID_ANY, 0, 16, 0, wxDefaultPosition,
                                             wxSize(500, 400));
        frame->Show();
        for (int i = 0; i < 200 && !canvas->isInitialised(); ++i)
        {
            wxTheApp->Yield(true);
            canvas->Refresh(false);
            canvas->Update();
        }
        ready = canvas->isInitialised() && canvas->makeCurrent();
    }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    wxFrame* frame = nullptr;
    LabelCanvas* canvas = nullptr;
    bool ready = false;
};

} // namespace reports_test
