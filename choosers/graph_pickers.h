#pragma once

// Pickers on the graphics window: small captioned windows above its right end that read a point
// or a rectangle from the mouse, and the pop-up menu of the choosers.

#include <QString>

#include <cstdint>
#include <string>

#include "platform/draw_types.h"
#include "windows/logo_windows.h"

class QMenu;

namespace kestrando {

class TGraphWindow;

class TGraphPicker : public TLogoWindow {
    Q_OBJECT
public:
    TGraphPicker(std::string& text, const QString& caption, int width, int height);
    ~TGraphPicker() override;

    // The mouse at a turtle point of the graphics window.
    virtual void MoveTo(TPoint turtle);
    // Enter: accept (or, for the rectangle, fix the first corner).
    virtual void Accept();
    virtual void Cancel();
    virtual void Tab() { }
    // The button went down or up at the last point.
    virtual void ButtonDown() { Accept(); }
    virtual void ButtonUp() { }
    QString Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The text shown, and on accepting the request's text.
    virtual QString Reading() const = 0;
    void Refresh();
    void Close(bool cancelled);
    // The turtle point under a global point; false off the graphics window.
    bool TurtleAt(QPoint global, TPoint& turtle) const;
    // A left button event on the page moves the picker there; elsewhere it beeps. False when it
    // did not move.
    bool LeftButtonMoved(QMouseEvent* event);

    std::string& ResultText;
    TPoint Point;  // the point last accepted

private:
    QString text_;
    bool closing_ = false;
};

class TPointPicker : public TGraphPicker {
    Q_OBJECT
public:
    explicit TPointPicker(std::string& text);

protected:
    QString Reading() const override;
};

// A distance read on the ruler laid along the turtle's heading (direction 1) or behind it.
class TRulerPicker : public TGraphPicker {
    Q_OBJECT
public:
    TRulerPicker(std::string& text, int direction);
    ~TRulerPicker() override;

    void MoveTo(TPoint turtle) override;
    void ButtonDown() override;

protected:
    QString Reading() const override;

private:
    int distance_ = 0;
    bool onRuler_ = false;
    bool rulerShown_ = false;
};

class TRectPicker : public TGraphPicker {
    Q_OBJECT
public:
    TRectPicker(std::string& text, uint16_t code);
    ~TRectPicker() override;

    void MoveTo(TPoint turtle) override;
    void Accept() override;
    void Cancel() override;
    void Tab() override;
    void ButtonUp() override;
    // The band is shown between the corners.
    bool BandShown() const { return !firstCorner_; }

protected:
    QString Reading() const override;

private:
    // Inverts the dotted band on the window image (twice gives it back).
    void ToggleBand();
    uint8_t mode_ = 0;  // 0: x y width height; 1: x1 y1 [x2 y2]; 2: distances from the turtle
    bool firstCorner_ = true;
    TPoint first_;
    TPoint turtle_;
};

// Each answers the button: 2 when cancelled, else 1 or 107 as ChooserInsertEnabled says (the
// rectangle picker 1). The point picker brackets the point for setpos.
int RunPointPicker(uint16_t code, std::string& text);
int RunRulerPicker(uint16_t code, std::string& text);
int RunRectPicker(uint16_t code, std::string& text);
// The command picked, 0 for none.
int RunPopupMenu(QMenu& menu);

}  // namespace kestrando
