/*
 * Lets report tags draw and switch views without a real window scene. The fakes turn
 * state-changing calls into short strings in a log that the test owns, so one list shows how
 * canvas and view calls interleave; the log must outlive both fakes. Plain queries, such as those
 * for sizes, view names or the legend, give fixed or preset answers and log nothing. Public fields
 * let a test choose a failed render, a missing legend, a smaller image limit or the view names
 * before the tag runs.
 */
#pragma once
// Fakes of the canvas and the views manager that record every call in one shared log, and a
// frame holding a rich-text control for the tags to write into.

#include "reports/ReportCanvas.h"
#include "reports/ReportViews.h"
#include "support/TestOutput.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace reports_test
{

typedef std::vector<std::string> CallLog;

class FakeCanvas : public Termivo::ReportCanvas
{
public:
    explicit FakeCanvas(CallLog& log_) : log(log_) {}

    void getClientSize(int& width, int& height) const override
    {
        width = 800;
        height = 600;
    }
    bool makeCurrent() override
    {
        log.push_back("makeCurrent");
        return true;
    }
    void setViewMode(int mode, bool reset) override
    {
        log.push_back("setViewMode " + std::to_string(mode) + (reset ? " reset" : ""));
    }
    void resetCamera(bool threeD, bool fromTarget) override
    {
        // The flags are written as adjacent digits: true and false give "resetCamera 10".
        log.push_back("resetCamera " + std::to_string(threeD) + std::to_string(fromTarget));
    }
    void zoomToExtent(bool flag, double enlargement) override
    {
        // std::to_string writes six decimals, so four characters keep two of them: 1.1 becomes
        // "1.10".
        log.push_back("zoomToExtent " + std::to_string(flag) + " " +
                      std::to_string(enlargement).substr(0, 4));
    }
    void setViewportSize(int width, int height) override
    {
        log.push_back("viewport " + std::to_string(width) + "x" + std::to_string(height));
    }
    void setRenderScale(double scale) override
    {
        // The cast drops any fraction, so a scale of 2.5 is logged as 2.
        log.push_back("renderScale " + std::to_string(static_cast<int>(scale)));
    }
    bool renderToImage(wxImage& image, int width, int height) override
    {
        // Logged before the failure check, so a failed render also leaves its entry; the image is
        // then untouched.
        log.push_back("render " + std::to_string(width) + "x" + std::to_string(height));
        if (failRender)
            return false;
        image.Create(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
        return true;
    }
    void getMaxImageSize(int& width, int& height) const override
    {
        width = maxSize;
        height = maxSize;
    }
    bool getColorScaleLegend(wxBitmap& legend, std::wstring& lower, std::wstring& upper) override
    {
        if (!hasLegend)
            return false;
        // Blue to red, as the canvas's temperature scale runs.
        wxImage scale(100, 10);
        // Dividing by 99 lets the last column reach full red: x = 0 gives (0, 0, 255), x = 50
        // gives (128, 0, 127) and x = 99 gives (255, 0, 0).
        for (int x = 0; x < 100; ++x)
            scale.SetRGB(wxRect(x, 0, 1, 10), static_cast<unsigned char>(255 * x / 99), 0,
                         static_cast<unsigned char>(255 - 255 * x / 99));
        legend = wxBitmap(scale);
        lower = L"0.00 °C";
        upper = L"20.00 °C";
        return true;
    }

    CallLog& log;
    int maxSize = 16384;
    bool failRender = false;
    bool hasLegend = true;
};

class FakeViews : public Termivo::ReportViews
{
public:
    explicit FakeViews(CallLog& log_) : log(log_) {}

    void pushView() override { log.push_back("pushView"); }
    void popView(bool immediate, bool keepLayout) override
    {
        log.push_back("popView " + std::to_string(immediate) + std::to_string(keepLayout));
    }
    void setPlainBackground() override { log.push_back("setPlainBackground"); }
    void restoreRenderingSettings() override { log.push_back("restoreRenderingSettings"); }
    void setDynamicStep(int step) override
    {
        log.push_back("setDynamicStep " + std::to_string(step));
    }
    void applyViewAt(int index, bool immediate, bool keepLayout) override
    {
        log.push_back("applyViewAt " + std::to_string(index) + " " + std::to_string(immediate) +
                      std::to_string(keepLayout));
    }
    // Returns the current names, so a test can change them after the tags are built.
    std::vector<std::wstring> getViewNames() const override { return names; }

    CallLog& log;
    std::vector<std::wstring> names;
};

/// A frame with a rich-text control; destroyed with the fixture.
class RichTextFrame
{
public:
    RichTextFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "report", wxDefaultPosition, wxSize(800, 600));
        ctrl = new wxRichTextCtrl(frame, wxID_ANY);
        frame->Show();
    }
    // Deleting the frame also destroys its child control, so ctrl is not deleted separately.
    ~RichTextFrame() { delete frame; }
    // A copy would delete the same frame a second time.
    RichTextFrame(const RichTextFrame&) = delete;
    RichTextFrame& operator=(const RichTextFrame&) = delete;

    std::wstring text() const { return ctrl->GetValue().ToStdWstring(); }

    wxFrame* frame = nullptr;
    wxRichTextCtrl* ctrl = nullptr;
};

} // namespace reports_test
