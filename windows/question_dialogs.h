#pragma once

// One-line questions: a prompt, an edit line and OK and Cancel; the choice form adds two
// radio buttons.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "windows/logo_dialog.h"

class QLineEdit;

namespace kestrando {

class TQuestionDialog : public TLogoDialog {
    Q_OBJECT
public:
    // buffer holds the first text and, after OK, the answer (Windows-1252).
    TQuestionDialog(QWidget* parent, const TDialogTemplate& resource, std::string_view caption, std::string_view prompt,
                    std::string& buffer, uint16_t maxLength);

    void SetupWindow() override;
    bool CanClose() override;

protected:
    QLineEdit* Edit() const;

private:
    std::string caption_;
    std::string prompt_;
    std::string& buffer_;
    uint16_t maxLength_;
};

class TQuestionChoiceDialog : public TQuestionDialog {
    Q_OBJECT
public:
    TQuestionChoiceDialog(QWidget* parent, const TDialogTemplate& resource, std::string_view caption,
                          std::string_view prompt, std::string& buffer, uint16_t maxLength, uint8_t& choice);

    void SetupWindow() override;
    bool CanClose() override;

private:
    uint8_t& choice_;
};

// resource is "OTAZKA" or "OTAZKAVAR"; nil for any other name.
std::unique_ptr<TQuestionDialog> CreateQuestionDialog(QWidget* parent, std::string_view resource,
                                                      std::string_view caption, std::string_view prompt,
                                                      std::string& buffer, uint16_t maxLength);
std::unique_ptr<TQuestionChoiceDialog> CreateQuestionChoiceDialog(QWidget* parent, std::string_view resource,
                                                                  std::string_view caption, std::string_view prompt,
                                                                  std::string& buffer, uint16_t maxLength,
                                                                  uint8_t& choice);

}  // namespace kestrando
