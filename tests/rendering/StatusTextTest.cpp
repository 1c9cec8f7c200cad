// The view's status texts posted from another thread reach the frame's handler intact, in
// posting order, after the poster's own strings are gone.

#include "RenderingTestSupport.h"

#include "rendering/StatusText.h"
#include "scripting/SimulatorEvent.h"

#include <wx/app.h>

#include <thread>
#include <vector>

// The worker's two posts to the frame are queued until the main thread drains its pending events,
// so the handler and the vector it fills run on the test's thread alone and need no lock.
TEST(StatusText, PostedFromAWorkerReachesTheFrame)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("Status test"));
    struct Seen
    {
        int kind, field;
        wxString text;
    };
    std::vector<Seen> seen;
    frame->Bind(Termivo::EVT_SIMULATOR, [&](Termivo::SimulatorEvent& e)
                { seen.push_back(Seen{e.kind, e.value, e.message}); });

    std::thread worker(
        [](wxFrame* target)
        {
            {
                wxString text = wxString::FromUTF8("x = 1.250 m, y = -0.5 m, 20.5 \xc2\xb0" "C");
                // The same string is overwritten right after posting and then leaves its scope, so
                // the frame can only see the right text if the event carries its own.
                Termivo::postStatusText(target, 0, text);
                text = wxT("overwritten");
            }
            Termivo::postStatusText(target, 1, wxString());
            Termivo::postStatusText(nullptr, 1, wxT("nowhere"));
        },
        frame);
    // Joining first means both events are queued before the pending ones are processed.
    worker.join();
    EXPECT_TRUE(seen.empty()); // posted, not sent
    wxTheApp->ProcessPendingEvents();

    // Two of the three posts arrive: an empty text still counts, a null target yields no event.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, Termivo::SimulatorEvent::StatusText);
    EXPECT_EQ(seen[0].field, 0);
    EXPECT_EQ(seen[0].text, wxString::FromUTF8("x = 1.250 m, y = -0.5 m, 20.5 \xc2\xb0" "C"));
    EXPECT_EQ(seen[1].field, 1);
    EXPECT_TRUE(seen[1].text.empty());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
