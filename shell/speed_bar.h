#pragma once

// The strip of twelve picture buttons along the top of the main window; each sends one command
// of the main window.

#include <QAbstractButton>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "windows/logo_windows.h"

namespace kestrando {

inline constexpr int ShownSpeedBarHeight = 40;

class TBitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    // Nil when one of the three pictures is missing.
    static TBitmapButton* Init(QWidget* parent, uint16_t command, const QString& title, QRect place,
                               std::string_view bitmap);
    uint16_t Command() const { return command_; }
    // The picture shown now: disabled, pressed or normal.
    const QImage& ShownPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBitmapButton(QWidget* parent, uint16_t command, QImage normal, QImage pressed, QImage disabled);
    QImage pressed_;
    QImage normal_;
    QImage disabled_;
    uint16_t command_;
};

class TSpeedBar : public TLogoWindow {
    Q_OBJECT
public:
    // command runs a button's command in the main window; focusBack gives the focus back to it.
    // Nil when a button cannot be made.
    static TSpeedBar* Init(QWidget* parent, std::function<void(uint16_t)> command, std::function<void()> focusBack);

    void SetSpeedButtonEnabled(uint16_t command, bool enable);
    // Every button but Stop, and but Proc while stayAfterRun.
    void EnableSpeedButtons(bool stayAfterRun);
    TBitmapButton* Button(uint16_t command) const;

private:
    explicit TSpeedBar(QWidget* parent);
    std::vector<TBitmapButton*> buttons_;  // in the order of the table, owned as children
};

}  // namespace kestrando
