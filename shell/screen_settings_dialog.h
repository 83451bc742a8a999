#pragma once

// The screen settings: page size and layout flags, text window rows and the prompt.

#include <cstdint>
#include <memory>
#include <string>

#include "windows/logo_dialog.h"

namespace kestrando {

struct TScreenSettings {
    uint16_t PictureWidth = 0;
    uint16_t PictureHeight = 0;
    uint16_t TextRows = 0;
    bool Centred = true;
    bool Scrollable = false;
    std::string Prompt;  // at most 16 characters
};

class TScreenSettingsDialog : public TLogoDialog {
    Q_OBJECT
public:
    TScreenSettingsDialog(QWidget* parent, TScreenSettings& settings);
    void SetupWindow() override;
    void Command(int id) override;
    bool CanClose() override;

private:
    void Show(const TScreenSettings& settings);
    TScreenSettings& settings_;
};

std::unique_ptr<TScreenSettingsDialog> CreateScreenSettingsDialog(QWidget* parent, TScreenSettings& settings);

}  // namespace kestrando
