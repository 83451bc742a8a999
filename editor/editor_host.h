#pragma once

// What the source editor asks of windows built later: the search dialogs. An unset entry
// is a part that is absent; the command then does nothing.

#include <functional>

class QWidget;

namespace kestrando {

struct TSearchRecord;

struct TEditorHost {
    // The search dialog (replace false) or the replace dialog, modal over the owner, with the
    // record as its transfer record; true when it ended with OK.
    std::function<bool(QWidget* owner, TSearchRecord& record, bool replace)> searchDialog;
};

TEditorHost& EditorHost();

}  // namespace kestrando
