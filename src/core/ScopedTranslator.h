#pragma once
// A translator for one thread and one scope, over the one the application installed.

#include "core/Translate.h"

namespace ky
{

/// While alive, translate() on the thread that made it asks `translator` in place of the
/// installed one (a report written in another language than the interface's); other threads
/// are not affected. Scopes nest; an empty function gives the English texts.
class ScopedTranslator
{
public:
    explicit ScopedTranslator(translator_t translator);
    ~ScopedTranslator();
    ScopedTranslator(const ScopedTranslator&) = delete;
    ScopedTranslator& operator=(const ScopedTranslator&) = delete;

private:
    translator_t own;
    const translator_t* previous;
};

} // namespace ky
