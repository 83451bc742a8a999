#pragma once

// The choosers of a whole command, a debug line, a turtle text and a turtle font.

#include <cstdint>
#include <string>

#include <QFont>

#include "windows/logo_dialog.h"

namespace kestrando {

// A list of the commands of the option "picker"; picking one runs its own chooser.
class TCommandChooser : public TLogoDialog {
    Q_OBJECT
public:
    TCommandChooser(QWidget* parent, std::string& text);
    void SetupWindow() override;
    bool CanClose() override;
    void Command(int id) override;

private:
    void ChooseCommand();
    uint16_t SelectedCode() const;
    std::string& resultText_;
};

// One line of text for debug.
class TDebugChooser : public TLogoDialog {
    Q_OBJECT
public:
    TDebugChooser(QWidget* parent, std::string& text);
    void SetupWindow() override;
    bool CanClose() override;
    void Command(int id) override;

private:
    std::string& resultText_;
};

// A line of Logo text for ttext, shown in the turtle's label font.
class TTextChooser : public TLogoDialog {
    Q_OBJECT
public:
    TTextChooser(QWidget* parent, std::string& text, const QFont& font);
    void SetupWindow() override;
    bool CanClose() override;
    void Command(int id) override;
    QString Shown() const;

private:
    bool ReadLine(std::string& printed) const;
    void Typed();
    std::string& resultText_;
};

// A turtle font: face, size (points), weight, italic, opaque and baseline.
struct TChosenFont {
    std::string Face;
    int16_t Size = 0;
    int16_t Weight = 400;
    int16_t Italic = 0;
    int16_t Opaque = 0;
    int16_t Baseline = 0;
};

class TFontChooser : public TLogoDialog {
    Q_OBJECT
public:
    TFontChooser(QWidget* parent, TChosenFont& font);
    void SetupWindow() override;
    bool CanClose() override;
    void Command(int id) override;

private:
    TChosenFont& font_;
};

// The buttons; the text is the list's printed form in square brackets.
int RunTextChooser(QWidget* parent, std::string& text, const QFont& font);
// The button (107, 1, 2); the font holds the choice.
int RunFontChooser(QWidget* parent, TChosenFont& font);

}  // namespace kestrando
