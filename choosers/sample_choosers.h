#pragma once

// The choosers of a line style, a fill pattern, a pen width and a Logo colour: a list of drawn
// samples and an edit for the number.

#include <cstdint>
#include <string>

#include "choosers/chooser_dialog.h"

namespace kestrando {

class TLineStyleChooser : public TChooserDialog {
    Q_OBJECT
public:
    TLineStyleChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value);
    void SetupWindow() override;
    void PaintItem(QPainter& painter, const QRect& rect, int listId, int value, bool selected) override;

private:
    uint8_t value_;
};

class TFillPatternChooser : public TChooserDialog {
    Q_OBJECT
public:
    TFillPatternChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value);
    void SetupWindow() override;
    void PaintItem(QPainter& painter, const QRect& rect, int listId, int value, bool selected) override;

private:
    uint8_t value_;
};

class TPenWidthSample;

class TPenWidthChooser : public TChooserDialog {
    Q_OBJECT
public:
    TPenWidthChooser(QWidget* parent, std::string& text, uint16_t code, uint16_t width);
    void SetupWindow() override;
    void PaintItem(QPainter& painter, const QRect& rect, int listId, int value, bool selected) override;
    TPenWidthSample* Sample() const { return sample_; }

protected:
    void EditChanged(int editId) override;

private:
    uint16_t width_;
    TPenWidthSample* sample_;
};

// The sample of the pen-width chooser: a vertical line of the width.
class TPenWidthSample : public QWidget {
    Q_OBJECT
public:
    explicit TPenWidthSample(QWidget* parent) : QWidget(parent) { }
    void ShowWidth(uint16_t width);
    uint16_t Width() const { return width_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint16_t width_ = 1;
};

class TColourIndexChooser : public TChooserDialog {
    Q_OBJECT
public:
    TColourIndexChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value);
    void SetupWindow() override;
    bool CanClose() override;
    void PaintItem(QPainter& painter, const QRect& rect, int listId, int value, bool selected) override;

protected:
    TColourIndexChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value,
                        const TDialogTemplate& dialogTemplate, uint16_t helpTopic);

    uint8_t Value;
};

// A Logo colour sample: the item filled with the colour, framed when selected.
void PaintColourItem(QPainter& painter, const QRect& rect, int colour, bool selected);
// Puts a widget of type T in the place of the dialog's control id.
QWidget* ReplaceControl(QWidget& dialog, int id, QWidget* widget);

}  // namespace kestrando
