#pragma once
// The one interpreter of the editor's tests, started on first use.

#include "interpreter/heap/regions.h"
#include "interpreter/startup/interpreter_startup.h"
#include "texts/error_texts.h"
#include "texts/ui_strings.h"

namespace kestrando::editor_test {

inline bool EnsureInterpreter()
{
    static const bool started = [] {
        InitUiTexts();
        InitErrorTexts();
        const bool made = InitHeap();
        StartInterpreter();
        return made;
    }();
    return started;
}

}  // namespace kestrando::editor_test
