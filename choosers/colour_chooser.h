#pragma once

// The colour chooser: one of the 16 Logo colours, or any colour from red, green and blue bars;
// and the text-colour chooser of the text window's two colours.

#include <cstdint>
#include <string>
#include <string_view>

#include "choosers/sample_choosers.h"
#include "choosers/scroll_bar_control.h"
#include "platform/logo_colours.h"

namespace kestrando {

class TColourChooser;

class TColourBar : public TScrollBarControl {
    Q_OBJECT
public:
    TColourBar(QWidget* parent, TColourChooser& owner);
    void SetPosition(int position) override;

private:
    TColourChooser& owner_;
};

class TColourSample : public QWidget {
    Q_OBJECT
public:
    explicit TColourSample(QWidget* parent) : QWidget(parent) { }
    void ShowColour(TColourValue rgb);
    // How often the colour was put in; one change of the user's is one refill.
    int Refills() const { return refills_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColourValue rgb_ = 0;
    int refills_ = 0;
};

class TColourChooser : public TChooserDialog {
    Q_OBJECT
public:
    // colour: 0x01000000 + n for Logo colour n, else an RGB colour.
    TColourChooser(QWidget* parent, std::string& text, uint16_t code, TColourValue colour);
    void SetupWindow() override;
    bool CanClose() override;
    void PaintItem(QPainter& painter, const QRect& rect, int listId, int value, bool selected) override;
    void SyncFromBars();
    TColourSample* Sample() const { return sample_; }

protected:
    void EditChanged(int editId) override;

private:
    uint8_t colourIndex_;    // 255 for an RGB colour
    TColourValue colour_;    // the colour shown; 0xFF000000 before the edit is first read
    bool barsLive_ = false;  // bar moves update the dialog only while set; made before the bars
    TColourBar* bars_[3];
    TColourSample* sample_;
};

// While typing: empty, 0 to 15, or a list of up to three bytes being typed.
bool AcceptsColourTyping(std::string_view text);
// To close: 0 to 15 or [r g b].
bool IsCompleteColourText(std::string_view text);

class TTextColourChooser : public TColourIndexChooser {
    Q_OBJECT
public:
    // attribute: background * 16 + text colour.
    TTextColourChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t attribute);
    void SetupWindow() override;
    bool CanClose() override;

protected:
    void EditChanged(int editId) override;

private:
    void SyncAttribute();
    uint8_t attribute_;
    bool updating_ = false;  // stops the edits from echoing each other
};

}  // namespace kestrando
