/*
 * Carries text written by a script to an output sink: write passes it to the callback, and a
 * TextRedirectorFunc can serve as that callback, putting in the replacement name before it picks
 * the error or the ordinary channel.
 */
#include "scripting/PythonStreamRedirector.h"

#include "core/Text.h"
#include "scripting/PythonOutputSink.h"

#include <utility>

namespace Termivo
{

void TextRedirectorFunc::operator()(const std::string& text) const
{
    static const std::string marker = "<string>";
    std::string shown;
    shown.reserve(text.size());
    std::string::size_type from = 0;
    for (;;)
    {
        const auto at = text.find(marker, from);
        if (at == std::string::npos)
            break;
        shown.append(text, from, at - from);
        shown += replacement;
        // The search goes on behind the marker in the source text, so a replacement that itself
        // holds "<string>" is not expanded again.
        from = at + marker.size();
    }
    shown.append(text, from, std::string::npos);
    if (!outputTarget || shown.empty())
        return;
    std::wstring wide;
    ky::toWide(shown, wide);
    if (errorStream)
        outputTarget->appendError(wide);
    else
        outputTarget->appendText(wide);
}

ScriptStreamRedirector::ScriptStreamRedirector(boost::function<void(const std::string&)> callback_)
    : callback(std::move(callback_))
{
}

void ScriptStreamRedirector::write(const std::string& text) const
{
    if (callback)
        callback(text);
}

} // namespace Termivo
