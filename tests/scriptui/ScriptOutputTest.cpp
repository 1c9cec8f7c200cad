// Script output reaches the "Output" pane as queued events: in order from a worker thread, and
// from a simulation script run through a task with the editor's sink.

#include "ScriptEditorTestSupport.h"

#include "heat_conduction_2d/ClimaticData.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/PythonOutputEventSink.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace script_output_test
{

using namespace scriptui_test;

// Feeds the sink from worker threads and compares the pane's text once the queue is drained.
// Output reaches the pane when the GUI thread processes pending events, so both tests join the
// worker and then process events again before they look. The first calls the sink directly; the
// second prints from Python inside a running task.
TEST(ScriptOutput, EventsFromAWorkerArriveInOrder)
{
    InDataFolder inData;
    EditorPtr editor = makeEditor();
    Termivo::PythonOutputEventSink sink(editor.get());
    // The worker sets this while the GUI thread polls it, so a plain bool would be a data race.
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 1000; ++i)
                sink.appendText(std::to_wstring(i) + L"\n");
            done = true;
        });
    // The GUI keeps running its loop while the worker writes.
    while (!done)
        wxTheApp->ProcessPendingEvents();
    worker.join();
    // Events queued after the loop's last pass are still pending here; without this call the last
    // lines could be missing.
    wxTheApp->ProcessPendingEvents();

    wxString expected;
    for (int i = 0; i < 1000; ++i)
        expected << i << "\n";
    EXPECT_EQ(expected, editor->m_outputText->GetValue());
}

TEST(ScriptOutput, SimulationScriptPrintShowsInThePane)
{
    // Finalizing depends on this result alone, and isPythonRunning is checked apart, so false here
    // does not fail the test.
    const bool started = Termivo::initializePython();
    ASSERT_TRUE(Termivo::isPythonRunning());
    {
        InDataFolder inData;
        EditorPtr editor = makeEditor();
        editor->addPage("results.py", "print('hello from results', 6 * 7)\n"
                                      "Output = dict(Input)\nOutputDescriptors = []\n");
        // The task fetches its text through the editor, captured on this (GUI) thread.
        auto task = boost::make_shared<Termivo::SimulationTask>(
            1, "results.py",
            [&editor](std::string& text)
            {
                wxString page;
                editor->getScriptText("results.py", page);
                text = page.utf8_string();
            });
        task->setOutputSink(boost::make_shared<Termivo::PythonOutputEventSink>(editor.get()));
        task->captureScript();
        auto context = boost::make_shared<Termivo::SimulationContext>(
            std::vector<ky::heat_conduction_2d::ClimaticData>());
        boost::shared_ptr<Termivo::SimulationContext> contextHandle = context;
        parameter_map_t output;
        ParameterVector outputDescriptors;
        bool ok = false;
        std::thread worker(
            [&]
            {
                ok = task->run(contextHandle, parameter_map_t(), ParameterVector(), output,
                               outputDescriptors, ky::task_progress_function_t());
            });
        // Joining blocks the event loop, so the sink may only queue output; one that waited for
        // the GUI thread would hang here. After the join, ok can be read without a lock.
        worker.join();
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(ok) << editor->m_outputText->GetValue();
        // The script contains 6 * 7, not 42, so a match proves that Python evaluated the print
        // call.
        EXPECT_NE(wxNOT_FOUND, editor->m_outputText->GetValue().Find("hello from results 42"))
            << editor->m_outputText->GetValue();
    }
    if (started)
        Termivo::finalizePython();
}

} // namespace script_output_test
