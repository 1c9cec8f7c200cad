/*
 * Finds the text for an English string: a translator scoped to the calling thread goes first, then
 * the one installed for the whole process, then plain widening by toWide. Each ScopedTranslator
 * remembers the one it displaced, so they must end in reverse order on the thread that made them.
 */
#include "core/ScopedTranslator.h"

#include "core/Text.h"

#include <array>
#include <memory>
#include <mutex>

namespace ky
{
namespace
{

std::mutex translatorMutex;
std::shared_ptr<const translator_t> installed;

struct TranslationRing
{
    std::array<std::wstring, 64> slots;
    int index = -1;
};

// The translator of this thread's innermost ScopedTranslator; null for none.
thread_local const translator_t* scoped = nullptr;

} // namespace

ScopedTranslator::ScopedTranslator(translator_t translator)
    : own(std::move(translator)), previous(scoped)
{
    scoped = &own;
}

ScopedTranslator::~ScopedTranslator()
{
    scoped = previous;
}

void setTranslator(translator_t translator)
{
    auto next = translator ? std::make_shared<const translator_t>(std::move(translator))
                           : std::shared_ptr<const translator_t>();
    std::lock_guard<std::mutex> lock(translatorMutex);
    installed = std::move(next);
}

const std::wstring& translate(const char* englishText)
{
    // One ring per thread: the GUI thread and a worker never hand each other's slots out.
    thread_local TranslationRing ring;
    // Starting from -1, the first call takes slot 0 and the 65th overwrites it.
    ring.index = (ring.index + 1) % static_cast<int>(ring.slots.size());
    std::wstring& slot = ring.slots[ring.index];

    if (scoped)
    {
        // An empty scoped translator still hides the installed one and yields the English text.
        if (*scoped)
            (*scoped)(englishText, slot);
        else
            toWide(englishText ? englishText : "", slot);
        return slot;
    }
    std::shared_ptr<const translator_t> translator;
    {
        // The copied pointer keeps the translator alive through the call below, even if
        // setTranslator replaces it meanwhile, and that call runs without the lock.
        std::lock_guard<std::mutex> lock(translatorMutex);
        translator = installed;
    }
    if (translator)
        (*translator)(englishText, slot);
    else
        toWide(englishText ? englishText : "", slot);
    return slot;
}

} // namespace ky
