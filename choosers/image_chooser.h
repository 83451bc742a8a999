#pragma once

// The image file chooser: the open-file dialog whose files of the image folder and names whose
// value is an image are preview cells, with the phases of the chosen image to show and choose.

#include <cstdint>
#include <string>

#include "choosers/phase_set_text.h"
#include "files/open_file_dialog.h"
#include "graphics/images/image_files.h"

class QListWidget;
class QPainter;
class QStyleOptionViewItem;

namespace kestrando {

class TCellDelegate;

class TImageFileChooser : public TOpenFileDialog {
    Q_OBJECT
public:
    // cursorForm: for setmousecursor, the phases read as cursor-sized pictures.
    TImageFileChooser(QWidget* parent, const std::string& folder, uint16_t code, bool cursorForm, uint16_t helpTopic);
    ~TImageFileChooser() override;

    void SetupWindow() override;
    void Command(int id) override;

    // ":" and a variable's name, or the quote and a file's name; empty while nothing is chosen.
    const std::string& ChoiceText() const { return choiceText_; }
    bool ChoiceFromNames() const { return fromNames_; }
    // Empty: all phases.
    const TPhaseSet& ChoicePhases() const { return choicePhases_; }

private:
    QListWidget* List(int id) const;
    bool Checked(int id) const;
    void LayOut(bool names);
    void FillNameList();
    void Finish(int button);
    void UpdateChoice(int listId);
    void FillPhaseList();
    void ClearPhaseList();
    void SelectEveryPhase();
    void ShowSummary();
    void PhasesShown(bool on);
    void PhasesChosen(bool on);
    void SourceChanged();
    void ShowFolders();
    void TryCursor();
    bool TrialPhases(unsigned& first, unsigned& second) const;
    std::string ItemPath(const QString& name) const;
    void PaintImageCell(QPainter& painter, const QStyleOptionViewItem& option, int listId, int row) const;
    void PaintPhaseCell(QPainter& painter, const QStyleOptionViewItem& option, int row) const;

    uint16_t code_;
    bool cursorForm_;
    uint16_t helpTopic_;
    std::string choiceText_;
    TPhaseSet choicePhases_;
    bool fromNames_ = false;
    // The phases shown in list 110; their bitmaps are the chooser's unless they are a
    // variable's own (a name's phases outside the cursor form).
    TPhaseTable phases_;
    bool phasesOwned_ = false;
    TCellDelegate* phaseDelegate_ = nullptr;
    int cellHeight_ = 0;
    bool trialActive_ = false;
};

// The help topic of the chooser in image form.
constexpr uint16_t ImageHelpTopic = 703;

// 107 (insert and run), 1 (insert) or 2 (cancelled). text: ":" and a name, or the chosen file's
// full name; empty when cancelled. With autopath a chosen file's folder becomes the image folder.
int RunImageFileChooser(QWidget* parent, std::string& text, uint16_t code, const std::string& folder, bool cursorForm,
                        TPhaseSet& phases, uint16_t helpTopic);
// The image chooser as another dialog's picture source: the chooser of setshape with insert and
// run off, under the main window (disabling the main window disables the windows it owns).
// Focus then returns to the dialog's control focusId.
int ChoosePictureForDialog(QWidget& dialog, int focusId, std::string& text, const std::string& folder,
                           TPhaseSet& phases);

}  // namespace kestrando
